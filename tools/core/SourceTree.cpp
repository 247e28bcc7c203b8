#include "tools/core/SourceTree.h"

namespace Tools
{
const SSourceNode* SSourceNode::Find(const std::string& _strName) const
{
    for (const auto& pChild : m_Children)
        if (pChild->m_strName == _strName)
            return pChild.get();
    return nullptr;
}

bool CSourceTree::Read(const std::string& _strText, std::string& _strError, int& _iErrorLine)
{
    m_Root = SSourceNode();
    std::vector<SSourceNode*> open;
    // The indentation (leading tabs) of each open block's node.
    std::vector<size_t> indents;
    SSourceNode* pLast = nullptr;
    bool bRootSeen = false;
    // Indentation tells where a brace is missing when every indented line is
    // indented with tabs alone.
    const bool bTabs =
        _strText.find("\n\t") != std::string::npos && _strText.find("\n ") == std::string::npos;
    int iLine = 0;
    size_t uStart = 0;
    while (uStart < _strText.size())
    {
        const size_t uEnd = std::min(_strText.find('\n', uStart), _strText.size());
        std::string strLine = _strText.substr(uStart, uEnd - uStart);
        uStart = uEnd + 1;
        ++iLine;
        const size_t uFirst = strLine.find_first_not_of(" \t\r");
        const size_t uIndent = strLine.find_first_not_of('\t');
        if (uFirst == std::string::npos)
            continue;
        strLine = strLine.substr(uFirst, strLine.find_last_not_of(" \t\r") - uFirst + 1);
        if (strLine == "{")
        {
            if (!pLast || pLast->HasBlock())
            {
                _strError = "a \"{\" that follows no node";
                _iErrorLine = iLine;
                return false;
            }
            pLast->m_iBlockLine = iLine;
            open.push_back(pLast);
            indents.push_back(uIndent);
            continue;
        }
        if (strLine == "}")
        {
            if (open.empty())
            {
                _strError = "a \"}\" that closes no block";
                _iErrorLine = iLine;
                return false;
            }
            // Indented for an outer block: the innermost one lacks its "}".
            if (bTabs && uIndent < indents.back())
            {
                _strError = "the block of \"" + open.back()->m_strName +
                            "\" is not closed (the \"}\" of line " + std::to_string(iLine) +
                            " is indented for an outer block)";
                _iErrorLine = open.back()->m_iLine;
                return false;
            }
            // Indented deeper: a "{" is missing before it.
            if (bTabs && uIndent > indents.back())
            {
                _strError =
                    "this \"}\" closes a block whose \"{\" is missing (it is indented deeper than the "
                    "block of \"" +
                    open.back()->m_strName + "\" of line " + std::to_string(open.back()->m_iLine) + ")";
                _iErrorLine = iLine;
                return false;
            }
            open.pop_back();
            indents.pop_back();
            pLast = nullptr;
            continue;
        }
        const size_t uBlank = strLine.find_first_of(" \t");
        auto pNode = std::make_unique<SSourceNode>();
        pNode->m_strName = strLine.substr(0, uBlank);
        if (uBlank != std::string::npos)
            pNode->m_strValue = strLine.substr(strLine.find_first_not_of(" \t", uBlank));
        pNode->m_iLine = iLine;
        if (!bRootSeen)
        {
            bRootSeen = true;
            m_Root.m_strName = pNode->m_strName;
            m_Root.m_iLine = iLine;
            pLast = &m_Root;
            continue;
        }
        if (open.empty())
        {
            _strError = "\"" + pNode->m_strName + "\" stands outside the root's block";
            _iErrorLine = iLine;
            return false;
        }
        if (bTabs && uIndent <= indents.back())
        {
            _strError = "the block of \"" + open.back()->m_strName + "\" is not closed before line " +
                        std::to_string(iLine);
            _iErrorLine = open.back()->m_iLine;
            return false;
        }
        // Two levels deeper: the node before lacks the "{" of its children.
        if (bTabs && uIndent > indents.back() + 1 && pLast && pLast != open.back())
        {
            _strError = "\"" + pLast->m_strName + "\" has no \"{\" before its children (line " +
                        std::to_string(iLine) + ")";
            _iErrorLine = pLast->m_iLine;
            return false;
        }
        pLast = pNode.get();
        open.back()->m_Children.push_back(std::move(pNode));
    }
    if (!open.empty())
    {
        _strError = "the block of \"" + open.back()->m_strName + "\" is not closed";
        _iErrorLine = open.back()->m_iLine;
        return false;
    }
    return true;
}
} // namespace Tools

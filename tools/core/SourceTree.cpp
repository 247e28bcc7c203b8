#include "tools/core/SourceTree.h"

#include <algorithm>

namespace Tools
{
namespace
{
// The tree as it is read, line by line; each step is false with the reason
// and its line.
class CTreeReader
{
public:
    CTreeReader(SSourceNode& _Root, bool _bTabs) : m_Root(_Root), m_bTabs(_bTabs) {}

    // A "{": opens the block of the node before.
    bool Open(int _iLine, size_t _uIndent)
    {
        if (!m_pLast || m_pLast->HasBlock())
            return Fault("a \"{\" that follows no node", _iLine);
        m_pLast->m_iBlockLine = _iLine;
        m_Open.push_back(m_pLast);
        m_Indents.push_back(_uIndent);
        return true;
    }

    // A "}": closes the innermost block.
    bool Close(int _iLine, size_t _uIndent)
    {
        if (m_Open.empty())
            return Fault("a \"}\" that closes no block", _iLine);
        // Indented for an outer block: the innermost one lacks its "}".
        if (m_bTabs && _uIndent < m_Indents.back())
            return Fault("the block of \"" + m_Open.back()->m_strName + "\" is not closed (the \"}\" of line " +
                             std::to_string(_iLine) + " is indented for an outer block)",
                         m_Open.back()->m_iLine);
        // Indented deeper: a "{" is missing before it.
        if (m_bTabs && _uIndent > m_Indents.back())
            return Fault("this \"}\" closes a block whose \"{\" is missing (it is indented deeper than the "
                         "block of \"" +
                             m_Open.back()->m_strName + "\" of line " + std::to_string(m_Open.back()->m_iLine) + ")",
                         _iLine);
        m_Open.pop_back();
        m_Indents.pop_back();
        m_pLast = nullptr;
        return true;
    }

    // A node: "<name> [value]", the root first, then children of the
    // innermost block.
    bool Node(const std::string& _strLine, int _iLine, size_t _uIndent)
    {
        const size_t uBlank = _strLine.find_first_of(" \t");
        auto pNode = std::make_unique<SSourceNode>();
        pNode->m_strName = _strLine.substr(0, uBlank);
        if (uBlank != std::string::npos)
            pNode->m_strValue = _strLine.substr(_strLine.find_first_not_of(" \t", uBlank));
        pNode->m_iLine = _iLine;
        if (!m_bRootSeen)
        {
            m_bRootSeen = true;
            m_Root.m_strName = pNode->m_strName;
            m_Root.m_iLine = _iLine;
            m_pLast = &m_Root;
            return true;
        }
        if (m_Open.empty())
            return Fault("\"" + pNode->m_strName + "\" stands outside the root's block", _iLine);
        if (m_bTabs && _uIndent <= m_Indents.back())
            return Fault("the block of \"" + m_Open.back()->m_strName + "\" is not closed before line " +
                             std::to_string(_iLine),
                         m_Open.back()->m_iLine);
        // Two levels deeper: the node before lacks the "{" of its children.
        if (m_bTabs && _uIndent > m_Indents.back() + 1 && m_pLast && m_pLast != m_Open.back())
            return Fault("\"" + m_pLast->m_strName + "\" has no \"{\" before its children (line " +
                             std::to_string(_iLine) + ")",
                         m_pLast->m_iLine);
        m_pLast = pNode.get();
        m_Open.back()->m_Children.push_back(std::move(pNode));
        return true;
    }

    // Every block closed at the end.
    bool End()
    {
        if (m_Open.empty())
            return true;
        return Fault("the block of \"" + m_Open.back()->m_strName + "\" is not closed", m_Open.back()->m_iLine);
    }

    const std::string& GetError() const { return m_strError; }
    int GetErrorLine() const { return m_iErrorLine; }

private:
    bool Fault(const std::string& _strError, int _iLine)
    {
        m_strError = _strError;
        m_iErrorLine = _iLine;
        return false;
    }

    SSourceNode& m_Root;
    // Indentation tells where a brace is missing when every indented line is
    // indented with tabs alone.
    const bool m_bTabs;
    std::vector<SSourceNode*> m_Open;
    // The indentation (leading tabs) of each open block's node.
    std::vector<size_t> m_Indents;
    SSourceNode* m_pLast = nullptr;
    bool m_bRootSeen = false;
    std::string m_strError;
    int m_iErrorLine = 0;
};
} // namespace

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
    CTreeReader reader(m_Root, _strText.find("\n\t") != std::string::npos && _strText.find("\n ") == std::string::npos);
    int iLine = 0;
    size_t uStart = 0;
    bool bRead = true;
    while (bRead && uStart < _strText.size())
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
        bRead = strLine == "{"   ? reader.Open(iLine, uIndent)
                : strLine == "}" ? reader.Close(iLine, uIndent)
                                 : reader.Node(strLine, iLine, uIndent);
    }
    if (bRead && reader.End())
        return true;
    _strError = reader.GetError();
    _iErrorLine = reader.GetErrorLine();
    return false;
}
} // namespace Tools

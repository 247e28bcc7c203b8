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
    SSourceNode* pLast = nullptr;
    bool bRootSeen = false;
    int iLine = 0;
    size_t uStart = 0;
    while (uStart < _strText.size())
    {
        const size_t uEnd = std::min(_strText.find('\n', uStart), _strText.size());
        std::string strLine = _strText.substr(uStart, uEnd - uStart);
        uStart = uEnd + 1;
        ++iLine;
        const size_t uFirst = strLine.find_first_not_of(" \t\r");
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
            open.pop_back();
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
        pLast = pNode.get();
        open.back()->m_Children.push_back(std::move(pNode));
    }
    if (!open.empty())
    {
        _strError = "the block of \"" + open.back()->m_strName + "\" is not closed";
        _iErrorLine = open.back()->m_iBlockLine;
        return false;
    }
    return true;
}
} // namespace Tools

#include "foundation/HierarchicalName.h"

#include <algorithm>

namespace Base
{
CHierarchicalName::CHierarchicalName(const CString& _strText)
{
    AppendPath(_strText);
}

void CHierarchicalName::Append(const CString& _strLevel)
{
    if (!m_strText.empty())
        m_strText.push_back('/');
    m_strText += _strLevel;
}

void CHierarchicalName::AppendPath(const CString& _strPath)
{
    Append(_strPath);
    std::replace(m_strText.begin(), m_strText.end(), '\\', '/');
}

void CHierarchicalName::PrependLevel(const CString& _strParent)
{
    m_strText = m_strText.empty() ? _strParent : _strParent + "/" + m_strText;
}

void CHierarchicalName::Prepend(const CString& _strParent)
{
    PrependLevel(_strParent);
    std::replace(m_strText.begin(), m_strText.end(), '\\', '/');
}

uint32_t CHierarchicalName::GetLevelCount() const
{
    if (m_strText.empty())
        return 0;
    return 1 + uint32_t(std::count(m_strText.begin(), m_strText.end(), '/'));
}

CString CHierarchicalName::GetLevel(uint32_t _uIndex) const
{
    if (m_strText.empty())
        return CString();
    std::string::size_type uStart = 0;
    for (uint32_t i = 0; i < _uIndex; ++i)
    {
        std::string::size_type uSlash = m_strText.find('/', uStart);
        if (uSlash == std::string::npos)
            return CString();
        uStart = uSlash + 1;
    }
    std::string::size_type uEnd = m_strText.find('/', uStart);
    return CString(m_strText.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart));
}

void CHierarchicalName::GetLevels(std::vector<CString>* _pLevels) const
{
    if (_pLevels)
        m_strText.Split(*_pLevels, "/");
}

bool CHierarchicalName::IsValid(const CString& _strText)
{
    if (_strText.empty() || _strText[0] == '/' || _strText[0] == '\\')
        return false;
    if (_strText.size() == 1)
        return true;
    const char cLast = _strText.back();
    if (cLast == '/' || cLast == '\\')
        return false;
    return _strText.find("//") == std::string::npos && _strText.find("\\\\") == std::string::npos;
}

CHierarchicalName MakeHierarchicalName(const CString& _strText)
{
    return CHierarchicalName(_strText);
}
} // namespace Base

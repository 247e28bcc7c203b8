/*
 * Keeps a name as one string with "/" between levels and finds the levels by scanning for "/" on
 * each call. The Path and Prepend forms turn backslashes into "/", while Append and PrependLevel
 * store the text as given, so a backslash they leave is not seen as a level break.
 */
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
    // An empty level still adds the separator: "arm" plus "" gives "arm/", which counts as two
    // levels.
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
    return CString(std::string(GetLevelView(_uIndex)));
}

std::string_view CHierarchicalName::GetLevelView(uint32_t _uIndex) const
{
    const std::string_view text(m_strText);
    std::string_view::size_type uStart = 0;
    // Each pass moves past one "/": for "root/arm/hand" and index 1, uStart becomes 5, the next
    // "/" is at 8 and the result is "arm". Index 3 runs out of separators and gives an empty view,
    // as does an empty level, so emptiness alone does not prove the index is too high.
    for (uint32_t i = 0; i < _uIndex; ++i)
    {
        const std::string_view::size_type uSlash = text.find('/', uStart);
        if (uSlash == std::string_view::npos)
            return std::string_view();
        uStart = uSlash + 1;
    }
    const std::string_view::size_type uEnd = text.find('/', uStart);
    return text.substr(uStart, uEnd == std::string_view::npos ? std::string_view::npos : uEnd - uStart);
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

/*
 * Brings directory text into one backslash form and classifies it by its leading characters.
 * Non-empty text reaches an object through Set, which checks validity only after normalising.
 */
#include "foundation/DirName.h"

#include "foundation/Assert.h"

#include <algorithm>

namespace Base
{
CDirName::CDirName(const CString& _strText)
{
    Set(_strText);
}

void CDirName::Set(const CString& _strText)
{
    m_strText = _strText;
    std::replace(m_strText.begin(), m_strText.end(), '/', '\\');
    // "Data/Scripts" becomes "Data\Scripts\", while empty text stays empty instead of turning into
    // the root "\".
    if (!m_strText.empty() && m_strText.back() != '\\')
        m_strText.push_back('\\');
    ZK_CHECK_AS(IsValid(), "IsValid()", "\"" + _strText + "\" is an invalid dir name");
}

CDirName CDirName::FromPath(const CString& _strPath)
{
    const CString strText = TextFromPath(_strPath);
    return strText.empty() ? CDirName() : CDirName(strText);
}

CString CDirName::TextFromPath(const CString& _strPath)
{
    CString strPath(_strPath);
    std::replace(strPath.begin(), strPath.end(), '/', '\\');
    std::string::size_type uLast = strPath.rfind('\\');
    if (uLast == std::string::npos)
        return CString();
    // Up to and with the last separator, so that a lone leading one stays.
    return CString(strPath.substr(0, uLast + 1));
}

bool CDirName::IsValidText(const CString& _strText)
{
    if (_strText.empty())
        return true;
    if (_strText.back() != '\\')
        return false;
    if (_strText.ContainsAny("?%*|\"<>"))
        return false;
    // Starting at position 2 lets the drive colon of "C:\" pass, while "ab:\" is refused.
    std::string::size_type uColon = _strText.find(':', 2);
    if (uColon != std::string::npos)
        return false;
    // "..\Data\" passes; ".\" and ".git\" do not.
    if (_strText[0] == '.' && _strText.compare(0, 3, "..\\") != 0)
        return false;
    return true;
}

bool CDirName::IsRelative() const
{
    if (m_strText.empty())
        return true;
    if (m_strText.size() >= 2 && m_strText[1] == ':')
        return false;
    return m_strText[0] != '\\';
}

bool CDirName::IsNetworkPath() const
{
    return m_strText.size() >= 2 && m_strText[0] == '\\' && m_strText[1] == '\\';
}

CDirName CDirName::operator+(const CString& _strText) const
{
    // The stored text already ends with a separator unless it is empty, so "Data\" + "Scripts"
    // gives "Data\Scripts\" once the constructor has closed it.
    return CDirName(m_strText + _strText);
}
} // namespace Base

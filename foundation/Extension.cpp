/*
 * Takes an extension from a path or a text and checks its characters, storing the text first
 * because IsValid reads the member.
 */
#include "foundation/Extension.h"

#include "foundation/Assert.h"

namespace Base
{
CExtension::CExtension(const CString& _strText)
{
    Set(_strText);
}

void CExtension::Set(const CString& _strText)
{
    m_strText = _strText;
    ZK_CHECK_AS(IsValid(), "IsValid()", "\"" + _strText + "\" is an invalid extension");
}

CExtension CExtension::FromPath(const CString& _strPath)
{
    std::string::size_type uDot = _strPath.rfind('.');
    std::string::size_type uSeparator = _strPath.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "a.b/c" has its dot at 1 and separator
    // at 3.
    if (uDot == std::string::npos || (uSeparator != std::string::npos && uDot < uSeparator))
        return CExtension();
    return CExtension(CString(_strPath.substr(uDot + 1)));
}

bool CExtension::IsValidText(const CString& _strText)
{
    return !_strText.empty() && !_strText.ContainsAny("?%*|\"<>.\\:");
}
} // namespace Base

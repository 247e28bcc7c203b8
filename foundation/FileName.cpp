/*
 * Splits a path into directory, bare name and extension, and joins them again for output, ordering
 * and operator+. Set splits first and then checks the stored parts, whereas IsValidText works on
 * the raw text and stores nothing.
 */
#include "foundation/FileName.h"

#include "foundation/Assert.h"

namespace Base
{
CFileName::CFileName(const CString& _strPath)
{
    Set(_strPath);
}

void CFileName::Set(const CString& _strPath)
{
    Split(_strPath);
    if (!_strPath.empty())
        ZK_CHECK_AS(IsValid(), "IsValid()", "\"" + _strPath + "\" is an invalid file name");
}

bool CFileName::IsValidText(const CString& _strPath)
{
    const CString strDir = CDirName::TextFromPath(_strPath);
    if (_strPath.empty() || !CDirName::IsValidText(strDir))
        return false;
    const std::string::size_type uDot = _strPath.rfind('.');
    // A last dot inside the directory text means the file itself has no extension.
    if (uDot == std::string::npos || uDot < strDir.size())
        return false;
    return CExtension::IsValidText(CString(_strPath.substr(uDot + 1))) &&
           IsValidName(CString(_strPath.substr(strDir.size(), uDot - strDir.size())));
}

bool CFileName::IsValidName(const CString& _strName)
{
    // Since the split is at the last dot, "a.b.txt" leaves the name "a.b", which is refused for
    // its dot.
    return !_strName.empty() && !_strName.ContainsAny("?%*|\"<>.\\:");
}

void CFileName::Split(const CString& _strPath)
{
    m_DirName = CDirName::FromPath(_strPath);
    m_Extension = CExtension::FromPath(_strPath);
    m_strName.clear();
    if (_strPath.empty())
        return;

    // The name lies between the directory and the last dot after it (or the end
    // when there is none).
    const std::string::size_type uStart = m_DirName.GetString().size();
    std::string::size_type uEnd = _strPath.size();
    std::string::size_type uDot = _strPath.rfind('.');
    // With "dir\" as the directory, "dir\a.txt" has uStart 4 and its dot at 5, so the name is the
    // one character "a".
    if (uDot != std::string::npos && uDot >= uStart)
        uEnd = uDot;
    m_strName = CString(_strPath.substr(uStart, uEnd - uStart));
}

CString CFileName::GetFileName() const
{
    return m_strName + "." + m_Extension.GetString();
}

CString CFileName::GetFullFileName() const
{
    return m_DirName.GetString() + m_strName + "." + m_Extension.GetString();
}

bool CFileName::IsValid() const
{
    return m_DirName.IsValid() && m_Extension.IsValid() && IsValidName(m_strName);
}

bool CFileName::operator==(const CFileName& _Other) const
{
    return m_DirName == _Other.m_DirName && m_strName == _Other.m_strName &&
           m_Extension == _Other.m_Extension;
}

bool CFileName::operator<(const CFileName& _Other) const
{
    return GetFullFileName() < _Other.GetFullFileName();
}

const CFileName& CFileName::Null()
{
    static const CFileName s_Null;
    return s_Null;
}

CFileName MakeFileName(const CString& _strPath)
{
    return CFileName(_strPath);
}

CFileName operator+(const CDirName& _DirName, const CFileName& _FileName)
{
    // An empty _FileName still contributes ".", so the joined path is not empty and Set does not
    // skip its check.
    return CFileName(_DirName.GetString() + _FileName.GetFullFileName());
}
} // namespace Base

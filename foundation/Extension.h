#pragma once

// Base::CExtension: a file extension without its dot (pvkproj).

#include "foundation/String.h"

namespace Base
{
class CExtension
{
public:
    CExtension() = default;
    // A text that fails IsValid is a failed check ("\"<text>\" is an invalid extension").
    CExtension(const CString& _strText);
    CExtension(const char* _pText) : CExtension(CString(_pText)) {}

    void Set(const CString& _strText);

    // The text after the last "." of the path, validated. Empty, without
    // validation, for an empty path or a path with no "." after its last separator.
    static CExtension FromPath(const CString& _strPath);

    // Not empty, and none of ? % * | " < > . \ :
    bool IsValid() const { return IsValidText(m_strText); }
    static bool IsValidText(const CString& _strText);

    const CString& GetString() const { return m_strText; }
    bool IsEmpty() const { return m_strText.IsEmpty(); }

    bool operator==(const CExtension& _Other) const { return m_strText == _Other.m_strText; }
    bool operator!=(const CExtension& _Other) const { return m_strText != _Other.m_strText; }
    bool operator<(const CExtension& _Other) const { return m_strText < _Other.m_strText; }

private:
    CString m_strText;
};
} // namespace Base

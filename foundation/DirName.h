#pragma once

// Base::CDirName: a directory as the engine writes it: backslash separators and,
// when not empty, a closing backslash (Data\Scripts\). The text is converted to
// "/" only when it is handed to the operating system (NativePath.h).

#include "foundation/String.h"

namespace Base
{
class CDirName
{
public:
    CDirName() = default;
    // Stores the text with "/" turned into backslashes and a closing backslash
    // added; a text that fails IsValid is a failed check ("\"<text>\" is an
    // invalid dir name").
    CDirName(const CString& _strText);
    CDirName(const char* _pText) : CDirName(CString(_pText)) {}

    void Set(const CString& _strText);

    // The directory part of a path: empty when the path holds no separator,
    // otherwise the text before the last one.
    static CDirName FromPath(const CString& _strPath);
    // The same text (with backslashes), unchecked.
    static CString TextFromPath(const CString& _strPath);

    // Valid: empty, or ending with a backslash, without ? % * | " < >, with a
    // ":" only at position 0 or 1, and, when it begins with ".", beginning with "..\".
    bool IsValid() const { return IsValidText(m_strText); }
    static bool IsValidText(const CString& _strText);
    // False for an absolute path: a drive ("C:\...") or a leading separator
    // ("\home\...", which includes network paths). True for the empty text.
    bool IsRelative() const;
    // Begins with two backslashes.
    bool IsNetworkPath() const;

    const CString& GetString() const { return m_strText; }
    bool IsEmpty() const { return m_strText.IsEmpty(); }

    // The directory's text followed by _strText, as a new directory.
    // (A file name is joined with CDirName + CFileName instead.)
    CDirName operator+(const CString& _strText) const;
    CDirName operator+(const char* _pText) const { return *this + CString(_pText); }

    bool operator==(const CDirName& _Other) const { return m_strText == _Other.m_strText; }
    bool operator!=(const CDirName& _Other) const { return m_strText != _Other.m_strText; }
    bool operator<(const CDirName& _Other) const { return m_strText < _Other.m_strText; }

private:
    CString m_strText;
};
} // namespace Base

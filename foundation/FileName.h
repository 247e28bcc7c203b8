#pragma once

// Base::CFileName: a file path split into a directory (CDirName), a bare name
// and an extension (CExtension). "/" and "\" are both accepted as separators;
// the directory keeps backslashes. A non-empty path that does not give a valid
// name is a failed check ("\"<path>\" is an invalid file name").

#include "foundation/DirName.h"
#include "foundation/Extension.h"
#include "foundation/String.h"

namespace Base
{
class CFileName
{
public:
    // All parts empty (not valid).
    CFileName() = default;
    CFileName(const CString& _strPath);
    CFileName(const char* _pPath) : CFileName(CString(_pPath)) {}

    void Set(const CString& _strPath);

    const CDirName& GetDirName() const { return m_DirName; }
    const CExtension& GetExtension() const { return m_Extension; }
    // Replaces the extension (no check).
    void SetExtension(const CExtension& _Extension) { m_Extension = _Extension; }

    // The bare name.
    CString GetFileNameNoExt() const { return m_strName; }
    // Name "." extension.
    CString GetFileName() const;
    // Directory, name, "." and extension; the dot is written even when the
    // extension is empty.
    CString GetFullFileName() const;

    // The directory and the extension are valid and the name is neither empty
    // nor holds ? % * | " < > . \ :
    bool IsValid() const;

    // Whether the path makes a valid file name, decided on the text without the
    // failed check that constructing one from an invalid path is (for outside text).
    static bool IsValidText(const CString& _strPath);

    // Part by part, case-sensitive.
    bool operator==(const CFileName& _Other) const;
    bool operator!=(const CFileName& _Other) const { return !(*this == _Other); }
    // By the full file names as bytes.
    bool operator<(const CFileName& _Other) const;

    // A shared empty file name.
    static const CFileName& Null();

private:
    // Fills the three parts from the path (the directory and the extension
    // check themselves; the whole is checked by Set).
    void Split(const CString& _strPath);
    // A bare name: not empty, without ? % * | " < > . \ :
    static bool IsValidName(const CString& _strName);

    CDirName m_DirName;
    CExtension m_Extension;
    CString m_strName;
};

CFileName MakeFileName(const CString& _strPath);
// The directory's text followed by the file's full name, split and validated again.
CFileName operator+(const CDirName& _DirName, const CFileName& _FileName);
} // namespace Base

#pragma once

// Base::CFileSystem: the folders and files of the operating system as the rest
// of the program sees them: whether a folder exists, creating a chain of
// folders, describing one file, listing the files and sub-folders of a folder,
// and deleting files and folders. Paths are CDirName and CFileName values
// (backslashes); they become "/" paths only at the operating-system call.
//
// Listings are sorted by name, so results do not depend on the order in which
// the operating system returns its entries. An entry whose name is not a valid
// CFileName (no extension, two dots, ...) or CDirName is skipped with a warning.

#include "foundation/DirName.h"
#include "foundation/FileName.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <vector>

namespace Base
{
// Base of the listing entries.
class CFileSystemElement
{
    ZK_DECLARE_ROOT_TYPE(CFileSystemElement)

    CFileSystemElement() = default;
    explicit CFileSystemElement(int _iSizeInKiB) : m_iSize(_iSizeInKiB) {}
    virtual ~CFileSystemElement() = default;

    // Size in KiB (the byte size shifted right by 10).
    int GetSize() const { return m_iSize; }

protected:
    int m_iSize = 0;
};

class CFileSystemFile : public CFileSystemElement
{
    ZK_DECLARE_TYPE(CFileSystemFile, CFileSystemElement)

    CFileSystemFile() = default;
    CFileSystemFile(const CFileName& _FileName, int _iSizeInKiB, int64_t _iTime)
        : CFileSystemElement(_iSizeInKiB), m_FileName(_FileName), m_iTime(_iTime)
    {
    }

    const CFileName& GetFileName() const { return m_FileName; }
    // Last modification, in seconds since 1970.
    int64_t GetTime() const { return m_iTime; }

private:
    CFileName m_FileName;
    int64_t m_iTime = 0;
};

class CFileSystemDir : public CFileSystemElement
{
    ZK_DECLARE_TYPE(CFileSystemDir, CFileSystemElement)

    CFileSystemDir() = default;
    explicit CFileSystemDir(const CDirName& _DirName) : m_DirName(_DirName) {}

    const CDirName& GetDirName() const { return m_DirName; }

private:
    CDirName m_DirName;
};

// A volume. There are no drive letters here: a drive describes the volume that
// holds the start folder, under the letter asked for.
class CFileSystemDrive
{
    ZK_DECLARE_ROOT_TYPE(CFileSystemDrive)

    CFileSystemDrive() = default;
    CFileSystemDrive(char _cLetter, int _iTotalMiB, int _iFreeMiB)
        : m_cLetter(_cLetter), m_iTotal(_iTotalMiB), m_iFree(_iFreeMiB), m_iState(_iFreeMiB > 0 ? 1 : 2)
    {
    }
    virtual ~CFileSystemDrive() = default;

    char GetLetter() const { return m_cLetter; }
    int GetTotalSize() const { return m_iTotal; }
    int GetFreeSize() const { return m_iFree; }
    // 1 when there is free space, else 2.
    int GetState() const { return m_iState; }

    bool operator==(const CFileSystemDrive& _Other) const { return m_cLetter == _Other.m_cLetter; }
    bool operator!=(const CFileSystemDrive& _Other) const { return m_cLetter != _Other.m_cLetter; }

private:
    char m_cLetter = 0;
    int m_iTotal = 0;
    int m_iFree = 0;
    int m_iState = 2;
};

class CFileSystem : public IUncopyable
{
    ZK_DECLARE_TYPE(CFileSystem, IUncopyable)

    // The single file system, built on first use.
    static CFileSystem& GetInstance();

    // True for the empty name and for an existing folder that can be entered.
    bool DoesFolderExist(const CDirName& _DirName) const;
    // Creates every missing folder of the path (relative paths from the working
    // folder, which does not change). True when the folder exists afterwards.
    bool CreateDirectoryTree(const CDirName& _DirName);
    // The file's entry (the name passed in, its size in KiB and modification
    // time), or an entry with an empty name, size 0 and time 0 when there is no
    // such file.
    CFileSystemFile GetFile(const CFileName& _FileName) const;
    // Appends an entry for every file of the folder that matches the pattern
    // without regard to letter case ("*.*" matches every file) and whose name does not contain the exclusion
    // text (when it is not empty). Returns the number of matching files,
    // excluded ones included; folders are neither listed nor counted.
    int ListFiles(std::vector<CFileSystemFile>& _Files, const CDirName& _DirName, const CString& _strPattern,
                  const CString& _strExclusion) const;
    // Appends an entry (folder + name + "\") for every sub-folder; never "." or
    // "..". Returns how many were appended.
    int ListFolders(std::vector<CFileSystemDir>& _Folders, const CDirName& _DirName) const;
    // Deletes the file; false (and a warning in the log) when it cannot.
    bool DeleteFile(const CFileName& _FileName);
    // Removes an empty folder; 0 on success, else -1.
    int RemoveFolder(const CDirName& _DirName);
    // Deletes the folder with everything below it. Symbolic links are removed
    // themselves, never followed. True when the folder is gone.
    bool DeleteFolder(const CDirName& _DirName);
    // Makes the folder the process's working folder; false when it does not exist.
    bool SetCurrentFolder(const CDirName& _DirName);
    // Goes back to the start folder after SetCurrentFolder.
    void RestoreStartFolder();
    // The volume of the start folder, under the letter 0x40 + _iNumber (1 gives A).
    CFileSystemDrive GetDrive(int _iNumber) const;

    const CDirName& GetCurrentFolder() const { return m_CurrentFolder; }
    const CDirName& GetStartFolder() const { return m_StartFolder; }

private:
    CFileSystem();
    ~CFileSystem() override = default;

    CDirName m_CurrentFolder;
    CDirName m_StartFolder;
    bool m_bFolderChanged = false;
};

// The same as CFileSystem::GetInstance.
CFileSystem& GetFileSystem();
} // namespace Base

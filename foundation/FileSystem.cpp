#include "foundation/FileSystem.h"

#include "foundation/Logger.h"
#include "foundation/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Base
{
namespace
{
namespace fs = std::filesystem;

void Warn(const CString& _strText)
{
    CLogger::GetInstance().Log(_strText, LogLevel::Warning);
}

// The folder as the operating system names it: "/" separators, no closing
// separator (except for the root), "." for the empty name. Like CFile, a path
// that does not exist as written is looked up without regard to letter case.
std::string NativeFolder(const CDirName& _DirName)
{
    std::string strPath = ToNativePath(_DirName.GetString());
    while (strPath.size() > 1 && strPath.back() == '/')
        strPath.pop_back();
    return strPath.empty() ? std::string(".") : std::string(ResolveNativePath(CString(strPath)));
}

std::string NativeFile(const CFileName& _FileName)
{
    return ResolveNativePath(_FileName.GetFullFileName());
}

// The engine's form of an operating-system folder ("\" separators and a
// closing one), when it makes a valid CDirName.
bool ToDirName(const std::string& _strNative, CDirName& _DirName)
{
    CString strText(_strNative);
    std::replace(strText.begin(), strText.end(), '/', '\\');
    if (!strText.empty() && strText.back() != '\\')
        strText += '\\';
    if (!CDirName::IsValidText(strText))
        return false;
    _DirName = CDirName(strText);
    return true;
}

// True when a listed entry's name makes a valid CFileName on its own: a bare
// name and an extension around the last dot, neither empty, with none of the
// characters a name may not hold.
bool IsValidEntryName(const std::string& _strName)
{
    size_t uDot = _strName.rfind('.');
    if (uDot == std::string::npos || uDot == 0)
        return false;
    CString strBare(_strName.substr(0, uDot));
    if (strBare.find_first_of("?%*|\"<>.\\:") != std::string::npos)
        return false;
    return CExtension::IsValidText(CString(_strName.substr(uDot + 1)));
}

bool MatchesPattern(const CString& _strPattern, const std::string& _strName)
{
    // "*.*" means every file, as it does on the system the pattern comes from.
    if (_strPattern == "*.*" || _strPattern == "*")
        return true;
    // Without regard to letter case, as paths resolve ("*.pvkvunsave" lists
    // "DEF.PVKVUNSAVE"); the program never sets a locale, so only A-Z fold.
    return fnmatch(_strPattern.c_str(), _strName.c_str(), FNM_CASEFOLD) == 0;
}

// The entries of a folder, sorted by name; empty when it cannot be read.
std::vector<std::string> SortedEntries(const std::string& _strFolder)
{
    std::vector<std::string> Names;
    std::error_code Error;
    for (fs::directory_iterator It(_strFolder, Error), End; !Error && It != End; It.increment(Error))
        Names.push_back(It->path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

std::string Join(const std::string& _strFolder, const std::string& _strName)
{
    return _strFolder == "/" ? "/" + _strName : _strFolder + "/" + _strName;
}

int ClampToInt(unsigned long long _uValue)
{
    return _uValue > unsigned(INT_MAX) ? INT_MAX : int(_uValue);
}
} // namespace

CFileSystem& CFileSystem::GetInstance()
{
    static CFileSystem s_FileSystem;
    return s_FileSystem;
}

CFileSystem& GetFileSystem()
{
    return CFileSystem::GetInstance();
}

CFileSystem::CFileSystem()
{
    std::error_code Error;
    fs::path WorkingFolder = fs::current_path(Error);
    if (Error || !ToDirName(WorkingFolder.string(), m_StartFolder))
        Warn("Cannot read the working folder " + CString(WorkingFolder.string()));
    m_CurrentFolder = m_StartFolder;
}

bool CFileSystem::DoesFolderExist(const CDirName& _DirName) const
{
    if (_DirName.IsEmpty())
        return true;
    std::string strPath = NativeFolder(_DirName);
    struct stat Status{};
    return stat(strPath.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode) && access(strPath.c_str(), X_OK) == 0;
}

bool CFileSystem::CreateDirectoryTree(const CDirName& _DirName)
{
    if (_DirName.IsEmpty())
        return true;
    std::string strPath = NativeFolder(_DirName);
    std::error_code Error;
    fs::create_directories(strPath, Error);
    return fs::is_directory(strPath, Error);
}

CFileSystemFile CFileSystem::GetFile(const CFileName& _FileName) const
{
    struct stat Status{};
    std::string strPath = NativeFile(_FileName);
    if (stat(strPath.c_str(), &Status) != 0 || S_ISDIR(Status.st_mode))
        return CFileSystemFile();
    return CFileSystemFile(_FileName, int(Status.st_size >> 10), int64_t(Status.st_mtime));
}

int CFileSystem::ListFiles(std::vector<CFileSystemFile>& _Files, const CDirName& _DirName, const CString& _strPattern,
                           const CString& _strExclusion) const
{
    std::string strFolder = NativeFolder(_DirName);
    int iCount = 0;
    for (const std::string& strName : SortedEntries(strFolder))
    {
        struct stat Status{};
        if (stat(Join(strFolder, strName).c_str(), &Status) != 0 || S_ISDIR(Status.st_mode))
            continue;
        if (!MatchesPattern(_strPattern, strName))
            continue;
        if (!IsValidEntryName(strName))
        {
            Warn("Skipping \"" + CString(strName) + "\" in " + ToNativePath(_DirName.GetString()) +
                 ": not a valid file name");
            continue;
        }
        ++iCount;
        if (!_strExclusion.IsEmpty() && strName.find(_strExclusion) != std::string::npos)
            continue;
        _Files.emplace_back(_DirName + CFileName(CString(strName)), int(Status.st_size >> 10),
                            int64_t(Status.st_mtime));
    }
    return iCount;
}

int CFileSystem::ListFolders(std::vector<CFileSystemDir>& _Folders, const CDirName& _DirName) const
{
    std::string strFolder = NativeFolder(_DirName);
    int iCount = 0;
    for (const std::string& strName : SortedEntries(strFolder))
    {
        struct stat Status{};
        if (stat(Join(strFolder, strName).c_str(), &Status) != 0 || !S_ISDIR(Status.st_mode))
            continue;
        CString strText = _DirName.GetString() + strName + "\\";
        if (strName.find('\\') != std::string::npos || !CDirName::IsValidText(strText))
        {
            Warn("Skipping \"" + CString(strName) + "\" in " + ToNativePath(_DirName.GetString()) +
                 ": not a valid folder name");
            continue;
        }
        _Folders.emplace_back(CDirName(strText));
        ++iCount;
    }
    return iCount;
}

bool CFileSystem::DeleteFile(const CFileName& _FileName)
{
    std::string strPath = NativeFile(_FileName);
    if (unlink(strPath.c_str()) == 0)
        return true;
    Warn("Cannot delete file " + ToNativePath(_FileName.GetFullFileName()) + ": " + std::strerror(errno));
    return false;
}

int CFileSystem::RemoveFolder(const CDirName& _DirName)
{
    return rmdir(NativeFolder(_DirName).c_str()) == 0 ? 0 : -1;
}

bool CFileSystem::DeleteFolder(const CDirName& _DirName)
{
    // The empty name would be the working folder itself.
    if (_DirName.IsEmpty())
        return false;
    std::string strPath = NativeFolder(_DirName);
    std::error_code Error;
    fs::file_status Status = fs::symlink_status(strPath, Error);
    if (Error || !fs::exists(Status))
        return false;
    if (fs::is_symlink(Status))
        return fs::remove(strPath, Error) && !Error;
    if (!fs::is_directory(Status))
        return false;
    // remove_all removes symbolic links themselves and never descends into them.
    fs::remove_all(strPath, Error);
    if (Error)
        Warn("Cannot delete folder " + ToNativePath(_DirName.GetString()) + ": " + CString(Error.message()));
    return !fs::exists(fs::symlink_status(strPath, Error));
}

bool CFileSystem::SetCurrentFolder(const CDirName& _DirName)
{
    if (!DoesFolderExist(_DirName))
        return false;
    if (chdir(NativeFolder(_DirName).c_str()) != 0)
        return false;
    m_bFolderChanged = true;
    std::error_code Error;
    fs::path WorkingFolder = fs::current_path(Error);
    if (Error || !ToDirName(WorkingFolder.string(), m_CurrentFolder))
        m_CurrentFolder = _DirName;
    return true;
}

void CFileSystem::RestoreStartFolder()
{
    if (!m_bFolderChanged)
        return;
    m_CurrentFolder = m_StartFolder;
    m_bFolderChanged = false;
    if (!m_StartFolder.IsEmpty() && chdir(NativeFolder(m_StartFolder).c_str()) != 0)
        Warn("Cannot go back to the folder " + ToNativePath(m_StartFolder.GetString()));
}

CFileSystemDrive CFileSystem::GetDrive(int _iNumber) const
{
    struct statvfs Volume{};
    char cLetter = char(0x40 + _iNumber);
    if (statvfs(NativeFolder(m_StartFolder).c_str(), &Volume) != 0)
        return CFileSystemDrive(cLetter, 0, 0);
    const unsigned long long uMiB = 1024ull * 1024ull;
    return CFileSystemDrive(cLetter, ClampToInt(Volume.f_blocks * Volume.f_frsize / uMiB),
                            ClampToInt(Volume.f_bavail * Volume.f_frsize / uMiB));
}
} // namespace Base

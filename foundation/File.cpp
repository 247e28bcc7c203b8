#include "foundation/File.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/NativePath.h"

#include <cerrno>
#include <climits>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Base
{
CFile::CFile() = default;

CFile::~CFile()
{
    Close();
}

bool CFile::Open(const CFileName& _FileName, const char* _pMode, const char* _pPurpose,
                 bool _bAssertOnFailure)
{
    m_FileName = _FileName;
    const CString strFullName = _FileName.GetFullFileName();
    // A file opened for writing is never reached through a link (its target,
    // anywhere, would be written), and it is emptied only once it is known to
    // be a regular file.
    int iFlags = O_RDONLY;
    if (_pMode[0] == 'w')
        iFlags = O_WRONLY | O_CREAT | O_NOFOLLOW;
    else if (_pMode[0] == 'a')
        iFlags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW;
    // Non-blocking, so that a FIFO cannot hold the open; only a regular file is
    // a file here (a folder, a FIFO or a device is a failed open).
    const int iFile = ::open(ResolveNativePath(strFullName).c_str(), iFlags | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat info;
    if (iFile >= 0 && (::fstat(iFile, &info) != 0 || !S_ISREG(info.st_mode) ||
                       (_pMode[0] == 'w' && ::ftruncate(iFile, 0) != 0)))
    {
        ::close(iFile);
        errno = EINVAL;
    }
    else if (iFile >= 0)
    {
        ::fcntl(iFile, F_SETFL, ::fcntl(iFile, F_GETFL) & ~O_NONBLOCK);
        m_pFile = ::fdopen(iFile, _pMode);
        if (!m_pFile)
            ::close(iFile);
    }
    if (!m_pFile)
    {
        if (_bAssertOnFailure)
            FailCheck("m_pFile", "Cannot open file " + ToNativePath(strFullName) + " for " + _pPurpose + ".");
        return false;
    }
    m_bOpen = true;
    m_uPosition = 0;
    return true;
}

bool CFile::OpenForRead(const CFileName& _FileName, bool _bAssertOnFailure)
{
    if (!Open(_FileName, "rb", "read", _bAssertOnFailure))
        return false;
    m_bOpenForRead = true;
    m_uSize = 0;
    if (std::fseek(m_pFile, 0, SEEK_END) == 0)
    {
        long iSize = std::ftell(m_pFile);
        if (iSize > 0)
            m_uSize = iSize > long(UINT32_MAX) ? UINT32_MAX : uint32_t(iSize);
    }
    std::fseek(m_pFile, 0, SEEK_SET);
    return true;
}

bool CFile::OpenForCreation(const CFileName& _FileName, bool _bAssertOnFailure)
{
    if (!Open(_FileName, "wb", "creation", _bAssertOnFailure))
        return false;
    m_bOpenForRead = false;
    m_uSize = 0;
    return true;
}

bool CFile::OpenForAppend(const CFileName& _FileName, bool _bAssertOnFailure)
{
    if (!Open(_FileName, "ab", "append", _bAssertOnFailure))
        return false;
    m_bOpenForRead = false;
    // The write point of an append is the end of the file.
    std::fseek(m_pFile, 0, SEEK_END);
    long iSize = std::ftell(m_pFile);
    m_uSize = iSize > 0 ? (iSize > long(UINT32_MAX) ? UINT32_MAX : uint32_t(iSize)) : 0;
    return true;
}

void CFile::Close()
{
    m_bOpen = false;
    if (m_pFile)
    {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    m_bOpenForRead = false;
    m_uSize = 0;
}

bool CFile::IsEndOfFile() const
{
    return !m_pFile || m_uPosition >= m_uSize;
}

int CFile::SetPosition(uint32_t _uOffset)
{
    if (!m_pFile)
        return -1;
    int iResult = std::fseek(m_pFile, long(_uOffset), SEEK_SET);
    if (iResult == 0)
        m_uPosition = _uOffset;
    return iResult;
}

void CFile::Read(CBuffer& _Destination, uint32_t _uOffset, uint32_t _uLength)
{
    _Destination.Clear();
    if (!m_pFile || _uLength == 0)
        return;
    if (_uOffset != m_uPosition && SetPosition(_uOffset) != 0)
        return;
    // Only the bytes read are kept.
    _Destination.ResizeForOverwrite(_uLength);
    size_t uRead = std::fread(_Destination.GetData(), 1, _uLength, m_pFile);
    m_uPosition += uint32_t(uRead);
    if (uRead < _uLength)
        _Destination.ResizeForOverwrite(uint32_t(uRead));
}

uint32_t CFile::ReadTo(uint8_t* _pDestination, uint32_t _uOffset, uint32_t _uLength)
{
    if (!m_pFile || _uLength == 0)
        return 0;
    if (_uOffset != m_uPosition && SetPosition(_uOffset) != 0)
        return 0;
    const size_t uRead = std::fread(_pDestination, 1, _uLength, m_pFile);
    m_uPosition += uint32_t(uRead);
    return uint32_t(uRead);
}

uint32_t CFile::Write(const CBuffer& _Buffer)
{
    if (!m_pFile || _Buffer.IsEmpty())
        return 0;
    size_t uWritten = std::fwrite(_Buffer.GetData(), 1, _Buffer.GetSize(), m_pFile);
    // Push the bytes to the system now, so that a full disk shows here.
    if (std::fflush(m_pFile) != 0)
        return 0;
    return uint32_t(uWritten);
}

namespace
{
// "<path>~"; for a name already as long as a file name may be, the path with
// its last character replaced by "~" (by "_" when it is one), so the
// temporary name is never longer than the final one.
CString TemporaryName(const CString& _strPath)
{
    const size_t uSlash = _strPath.rfind('/');
    const size_t uNameLength = _strPath.size() - (uSlash == std::string::npos ? 0 : uSlash + 1);
    if (uNameLength < NAME_MAX)
        return _strPath + "~";
    CString strTemporary = _strPath;
    strTemporary.back() = strTemporary.back() == '~' ? '_' : '~';
    return strTemporary;
}
} // namespace

bool ReplaceFile(const CString& _strPath, const uint8_t* _pBytes, size_t _uSize)
{
    const CString strPath = ResolveNativePath(_strPath);
    const CString strTemporary = TemporaryName(strPath);
    // A temporary left by an interrupted write (or a link put in its place) goes
    // first; the new one is created exclusively, so nothing is written through
    // a link.
    ::unlink(strTemporary.c_str());
    const int iFile = ::open(strTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (iFile < 0)
        return false;
    bool bWritten = true;
    for (size_t uDone = 0; uDone < _uSize && bWritten;)
    {
        const ssize_t iCount = ::write(iFile, _pBytes + uDone, _uSize - uDone);
        if (iCount > 0)
            uDone += size_t(iCount);
        else if (iCount < 0 && errno == EINTR)
            continue;
        else
        {
            // Nothing written and no cause given.
            if (iCount == 0)
                errno = EIO;
            bWritten = false;
        }
    }
    bWritten = bWritten && ::fsync(iFile) == 0;
    int iError = bWritten ? 0 : errno;
    if (::close(iFile) != 0 && bWritten)
    {
        bWritten = false;
        iError = errno;
    }
    if (bWritten && std::rename(strTemporary.c_str(), strPath.c_str()) != 0)
    {
        bWritten = false;
        iError = errno;
    }
    if (!bWritten)
    {
        std::remove(strTemporary.c_str());
        errno = iError;
        return false;
    }
    return true;
}
} // namespace Base

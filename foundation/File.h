#pragma once

// Base::CFile: the stream over a file on disk (C library FILE). Names are
// resolved at the open: backslashes become "/", and a missing path is looked up
// case-insensitively (NativePath.h).

#include "foundation/FileName.h"
#include "foundation/Stream.h"

#include <cstdio>

namespace Base
{
class CFile : public CStream
{
    ZK_DECLARE_TYPE(CFile, CStream)

    CFile();
    ~CFile() override;

    // The size measured when opened for reading; 0 after opening for creation;
    // the offset at which an append started.
    uint32_t GetSize() const override { return m_uSize; }
    // Writes every byte at the file's write point; returns the number written
    // (0 when no file is open or the bytes could not be written). Neither the
    // position nor the size changes.
    uint32_t Write(const CBuffer& _Buffer) override;
    // Seeks to _uOffset when it differs from the position and reads up to
    // _uLength bytes; the destination holds what was read (nothing after a
    // failed seek or when no file is open).
    void Read(CBuffer& _Destination, uint32_t _uOffset, uint32_t _uLength) override;
    // The same straight into memory; the number of bytes read.
    uint32_t ReadTo(uint8_t* _pDestination, uint32_t _uOffset, uint32_t _uLength) override;
    bool IsReadable() const override { return !IsEndOfFile(); }
    // Seeks from the start; the position changes only when that succeeds.
    // Returns 0 on success, non-zero otherwise.
    int SetPosition(uint32_t _uOffset) override;

    // A failed open is a failed check ("Cannot open file <name> for read.", ...)
    // unless _bAssertOnFailure is false; then it returns false.
    virtual bool OpenForRead(const CFileName& _FileName, bool _bAssertOnFailure = true);
    // Creates the file, emptying an existing one. For writing (creation or
    // append) the name must not be a symbolic link: the open fails then.
    virtual bool OpenForCreation(const CFileName& _FileName, bool _bAssertOnFailure = true);
    virtual bool OpenForAppend(const CFileName& _FileName, bool _bAssertOnFailure = true);
    // Closes the file when one is open; safe to call twice.
    virtual void Close();
    // True when no file is open or the position is at or beyond the size.
    virtual bool IsEndOfFile() const;

    bool IsOpen() const { return m_bOpen; }
    bool IsOpenForRead() const { return m_bOpenForRead; }
    const CFileName& GetFileName() const { return m_FileName; }

private:
    bool Open(const CFileName& _FileName, const char* _pMode, const char* _pPurpose, bool _bAssertOnFailure);

    CFileName m_FileName;
    std::FILE* m_pFile = nullptr;
    uint32_t m_uSize = 0;
    bool m_bOpenForRead = false;
    bool m_bOpen = false;
};

// Replaces the whole file with the bytes: they are written to "<path>~" in the
// same folder (for a name of the longest length a file name may have, the
// name with its last character replaced by "~"), flushed to the disk and
// renamed over the target, so the old file
// stays whole until the new one is complete (a crash or a full disk mid-write
// never leaves a half-written file). On failure the target is unchanged, the
// temporary file removed, the result false and errno the system's cause (of
// the step that failed: ENOSPC for a full disk, ENOTDIR for a folder that is
// a file, ...). A stale temporary (file or
// link) is removed first and the new one created exclusively.
bool ReplaceFile(const CString& _strPath, const uint8_t* _pBytes, size_t _uSize);
} // namespace Base

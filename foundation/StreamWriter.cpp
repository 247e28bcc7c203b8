/*
 * Puts text, numbers and blocks at a write position in a buffer, which is the caller's own or,
 * over a stream, one that gathers bytes for it. Text and blocks pass through WriteBytes to
 * PutBytes, which overwrites or appends, counts line feeds and calls Flush when a block is full.
 * Flush restarts the write position at 0, so over a stream it is no stream offset. A short write
 * sets m_bError for good, and the bytes are not kept for another try.
 */
#include "foundation/StreamWriter.h"

#include "foundation/BinaryStreamReader.h"
#include "foundation/Buffer.h"
#include "foundation/Stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

namespace Base
{
CStreamWriter::CStreamWriter(CBuffer& _Buffer) : m_pBuffer(&_Buffer) {}

CStreamWriter::CStreamWriter(CStream& _Stream)
    : m_pStream(&_Stream), m_pOwnBuffer(std::make_unique<CBuffer>())
{
    m_pBuffer = m_pOwnBuffer.get();
    m_pStream->Attach(this);
}

CStreamWriter::~CStreamWriter()
{
    if (m_pStream)
    {
        // Must come before Detach, while the stream still counts this writer as a user. The result
        // is lost here, so a caller who needs it calls Flush before destroying the writer.
        Flush();
        m_pStream->Detach(this);
    }
}

bool CStreamWriter::Flush()
{
    if (!m_pStream || m_pBuffer->IsEmpty())
        return !m_bError;
    const uint32_t uPending = m_pBuffer->GetSize();
    const uint32_t uWritten = m_pStream->Write(*m_pBuffer);
    // Cleared even after a short write: PutBytes waits for room by calling Flush and would loop
    // forever if the position were not reset.
    m_pBuffer->Clear();
    m_uWritePosition = 0;
    if (uWritten != uPending)
    {
        m_bError = true;
        return false;
    }
    return !m_bError;
}

void CStreamWriter::WriteByte(uint8_t _uByte)
{
    PutValue(_uByte);
}

void CStreamWriter::PutBytes(const uint8_t* _pBytes, uint32_t _uLength)
{
    while (_uLength > 0)
    {
        // Over a stream the own buffer is flushed every FlushSize bytes.
        uint32_t uCount = _uLength;
        // Fills the block exactly: at position 4000 a write of 200 bytes puts 96, flushes, then
        // puts the other 104.
        if (m_pStream)
            uCount = std::min(uCount, FlushSize - std::min(m_uWritePosition, FlushSize));
        if (uCount == 0)
        {
            Flush();
            continue;
        }
        // Overwrite what the buffer holds at the write position, then append
        // (the buffer's storage grows geometrically).
        const uint32_t uSize = m_pBuffer->GetSize();
        // In a caller's buffer of 10 bytes, writing 5 at position 8 overwrites 2 and appends 3.
        const uint32_t uOverwrite = m_uWritePosition < uSize ? std::min(uCount, uSize - m_uWritePosition) : 0;
        if (uOverwrite > 0)
            std::memcpy(m_pBuffer->GetData() + m_uWritePosition, _pBytes, uOverwrite);
        if (uCount > uOverwrite)
            m_pBuffer->Append(_pBytes + uOverwrite, uCount - uOverwrite);
        m_uWritePosition += uCount;
        m_uLine += uint32_t(std::count(_pBytes, _pBytes + uCount, uint8_t(10)));
        OnBytesWritten(_pBytes, uCount);
        _pBytes += uCount;
        _uLength -= uCount;
        if (m_pStream && m_uWritePosition >= FlushSize)
            Flush();
    }
}

void CStreamWriter::WriteBytes(const void* _pData, uint32_t _uLength)
{
    const uint8_t* pBytes = static_cast<const uint8_t*>(_pData);
    std::vector<uint8_t> copy;
    const uint8_t* pStart = m_pBuffer->GetData();
    // std::less orders pointers into unrelated arrays, for which the built-in comparison promises
    // no result.
    if (_uLength > 0 && pStart && std::less_equal<const uint8_t*>()(pStart, pBytes) &&
        std::less<const uint8_t*>()(pBytes, pStart + m_pBuffer->GetSize()))
    {
        // Bytes of the writer's own buffer, which may move while it grows.
        copy.assign(pBytes, pBytes + _uLength);
        pBytes = copy.data();
    }
    PutBytes(pBytes, _uLength);
}

void CStreamWriter::PutChar(char _cChar)
{
    WriteByte(uint8_t(_cChar));
}

void CStreamWriter::Write(const CString& _strText)
{
    WriteBytes(_strText.data(), _strText.GetLength());
}

void CStreamWriter::WriteWord(const CString& _strText)
{
    Write(_strText);
    WriteByte(32);
}

void CStreamWriter::WriteLine(const CString& _strText)
{
    Write(_strText);
    WriteByte(13);
    WriteByte(10);
}

CStreamWriter& CStreamWriter::operator<<(const CString& _strValue)
{
    Write(_strValue);
    WriteByte(0);
    return *this;
}

CStreamWriter& CStreamWriter::operator<<(IBinaryStreamReader& _Reader)
{
    // Every byte the reader still has (ReadInto copies them in blocks).
    _Reader.ReadInto(*this, 0xFFFFFFFFu);
    return *this;
}

void CStreamWriter::Write(const void* _pData, uint32_t _uLength)
{
    WriteBytes(_pData, _uLength);
}

void CStreamWriter::Reserve(uint32_t _uCount)
{
    // Only a hint: over a stream the buffer stays within a block anyway, and a total beyond 32
    // bits is ignored.
    if (m_pStream || _uCount > 0xFFFFFFFFu - m_uWritePosition)
        return;
    m_pBuffer->Reserve(m_uWritePosition + _uCount);
}

void CStreamWriter::Write(const CBuffer& _Buffer)
{
    WriteBytes(_Buffer.GetData(), _Buffer.GetSize());
}
} // namespace Base

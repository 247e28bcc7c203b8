/*
 * Keeps one block in either of two buffers and converts between them with zlib. The form flag
 * tells which buffer and size count, and a conversion to the form already held returns at once.
 * The source buffer is released and the flag switched only after zlib succeeds, so a failed
 * conversion can still fall back on the source.
 */
#include "foundation/CompressionBuffer.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace Base
{
namespace
{
// zlib wants valid pointers even for zero bytes.
uint8_t g_uNoByte = 0;

const Bytef* Source(const CBuffer& _Buffer)
{
    return _Buffer.IsEmpty() ? &g_uNoByte : _Buffer.GetData();
}

Bytef* Destination(CBuffer& _Buffer)
{
    return _Buffer.IsEmpty() ? &g_uNoByte : _Buffer.GetData();
}

// Drops the bytes and their storage.
void Release(CBuffer& _Buffer)
{
    _Buffer = CBuffer();
}
} // namespace

uint32_t CCompressionBuffer::SetPlainData(const CBuffer& _Data)
{
    m_bCompressed = false;
    Release(m_CompressedBuffer);
    m_PlainBuffer = _Data;
    m_uPlainSize = _Data.GetSize();
    m_uCompressedSize = uint32_t(compressBound(uLong(m_uPlainSize)));
    return m_uCompressedSize;
}

uint32_t CCompressionBuffer::SetCompressedData(const CBuffer& _Data, uint32_t _uPlainSize)
{
    m_bCompressed = true;
    Release(m_PlainBuffer);
    m_CompressedBuffer = _Data;
    m_uPlainSize = _uPlainSize;
    m_uCompressedSize = _Data.GetSize();
    return m_uCompressedSize;
}

bool CCompressionBuffer::Compress()
{
    if (m_bCompressed)
        return true;
    // Read again because the non-const GetPlainBuffer lets callers resize the bytes after
    // SetPlainData.
    m_uPlainSize = m_PlainBuffer.GetSize();
    const uLong uBound = compressBound(uLong(m_uPlainSize));
    // The bound is larger than the plain size, so a size close to 4 GiB can pass the 32-bit range.
    if (uBound > std::numeric_limits<uint32_t>::max())
        return false;
    m_uCompressedSize = uint32_t(uBound);
    m_CompressedBuffer.Resize(m_uCompressedSize);
    // Goes in as the room available and comes back as the bytes written, to which the buffer is
    // then cut.
    uLongf uLength = uBound;
    const int iResult = compress2(Destination(m_CompressedBuffer), &uLength, Source(m_PlainBuffer),
                                  uLong(m_uPlainSize), Z_DEFAULT_COMPRESSION);
    if (iResult != Z_OK)
    {
        Release(m_CompressedBuffer);
        return false;
    }
    m_uCompressedSize = uint32_t(uLength);
    m_CompressedBuffer.Resize(m_uCompressedSize);
    Release(m_PlainBuffer);
    m_bCompressed = true;
    return true;
}

bool CCompressionBuffer::Uncompress()
{
    if (!m_bCompressed)
        return true;
    Release(m_PlainBuffer);
    if (m_uPlainSize > MaxPlainSize)
        return false;
    m_PlainBuffer.Resize(m_uPlainSize);
    // With a stated size of 100, a stream holding 80 bytes succeeds and the buffer shrinks to 80;
    // with a stated size of 60 zlib reports an error.
    uLongf uLength = uLongf(m_uPlainSize);
    const int iResult = uncompress(Destination(m_PlainBuffer), &uLength, Source(m_CompressedBuffer),
                                   uLong(m_CompressedBuffer.GetSize()));
    if (iResult != Z_OK)
    {
        Release(m_PlainBuffer);
        return false;
    }
    m_uPlainSize = uint32_t(uLength);
    m_PlainBuffer.Resize(m_uPlainSize);
    Release(m_CompressedBuffer);
    m_bCompressed = false;
    return true;
}

void CCompressionBuffer::Clear()
{
    Release(m_CompressedBuffer);
    Release(m_PlainBuffer);
    m_uPlainSize = 0;
    m_uCompressedSize = 0;
}
} // namespace Base

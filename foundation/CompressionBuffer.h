#pragma once

// Base::CCompressionBuffer: one block of bytes, held either plain or as a zlib
// stream, with conversions between the two forms (zlib's compress2 at the
// default level and its one-shot uncompress). The PNG decoder and the SWF
// reader inflate image data with it.
//
// The plain size of compressed data comes from the file that carried it, so
// Uncompress refuses a stated plain size above MaxPlainSize instead of
// allocating it.

#include "foundation/Buffer.h"
#include "foundation/TypeId.h"

#include <cstdint>

namespace Base
{
class CCompressionBuffer
{
    ZK_DECLARE_ROOT_TYPE(CCompressionBuffer)

    // The largest plain size that Uncompress accepts (256 MiB).
    static constexpr uint32_t MaxPlainSize = 256u * 1024u * 1024u;

    // Empty and plain.
    CCompressionBuffer() = default;
    virtual ~CCompressionBuffer() = default;

    // Holds a copy of _Data as plain bytes; the compressed size becomes zlib's
    // bound for that many bytes, which is returned.
    uint32_t SetPlainData(const CBuffer& _Data);
    // Holds a copy of _Data as a zlib stream that inflates to _uPlainSize bytes;
    // returns the count of compressed bytes.
    uint32_t SetCompressedData(const CBuffer& _Data, uint32_t _uPlainSize);

    // Each returns true when the data ends in the requested form. A failure
    // (corrupt data, a stated plain size too small or above MaxPlainSize, no
    // memory) leaves the data in its former form; after a failed Uncompress
    // the plain bytes are empty.
    bool Compress();
    bool Uncompress();

    // The compressed bytes while compressed, else the plain bytes.
    const CBuffer& GetBuffer() const { return m_bCompressed ? m_CompressedBuffer : m_PlainBuffer; }
    // The compressed size while compressed, else the plain size.
    uint32_t GetSize() const { return m_bCompressed ? m_uCompressedSize : m_uPlainSize; }
    const CBuffer& GetPlainBuffer() const { return m_PlainBuffer; }
    CBuffer& GetPlainBuffer() { return m_PlainBuffer; }
    uint32_t GetPlainSize() const { return m_uPlainSize; }
    uint32_t GetCompressedSize() const { return m_uCompressedSize; }
    bool IsCompressed() const { return m_bCompressed; }

    // Empties both buffers and zeroes both sizes; the form flag stays.
    void Clear();
    bool IsEmpty() const { return m_CompressedBuffer.IsEmpty() && m_PlainBuffer.IsEmpty(); }

private:
    uint32_t m_uPlainSize = 0;
    uint32_t m_uCompressedSize = 0;
    bool m_bCompressed = false;
    CBuffer m_CompressedBuffer;
    CBuffer m_PlainBuffer;
};
} // namespace Base

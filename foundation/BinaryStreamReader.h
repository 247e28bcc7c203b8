#pragma once

// Base::IBinaryStreamReader: the binary side of a stream reader. Values are
// little-endian (the first byte read is the least significant); strings end
// with a NUL byte. Extractions return the reader, so they chain.

#include "foundation/StreamAttachable.h"
#include "foundation/String.h"

#include <cstdint>

namespace Base
{
class CBuffer;
class IBinaryStreamWriter;

class IBinaryStreamReader : public virtual IStreamAttachable
{
    ZK_DECLARE_TYPE(IBinaryStreamReader, IStreamAttachable)

    ~IBinaryStreamReader() override = default;

    // Appends the bytes up to a NUL (consumed, not kept) or the end of the data
    // to the target, which is not cleared first.
    virtual IBinaryStreamReader& operator>>(CString& _strValue) = 0;
    // Numbers: 8, 4, 2 or 1 bytes; missing bytes at the end read as 0.
    virtual IBinaryStreamReader& operator>>(int64_t& _iValue) = 0;
    virtual IBinaryStreamReader& operator>>(uint64_t& _uValue) = 0;
    virtual IBinaryStreamReader& operator>>(float& _fValue) = 0;
    virtual IBinaryStreamReader& operator>>(int32_t& _iValue) = 0;
    virtual IBinaryStreamReader& operator>>(uint32_t& _uValue) = 0;
    virtual IBinaryStreamReader& operator>>(int16_t& _iValue) = 0;
    virtual IBinaryStreamReader& operator>>(uint16_t& _uValue) = 0;
    virtual IBinaryStreamReader& operator>>(int8_t& _iValue) = 0;
    virtual IBinaryStreamReader& operator>>(uint8_t& _uValue) = 0;
    virtual IBinaryStreamReader& operator>>(bool& _bValue) = 0;

    // Copies up to _uCount bytes to the writer, one byte at a time; returns the count.
    virtual uint32_t ReadInto(IBinaryStreamWriter& _Writer, uint32_t _uCount) = 0;
    // Copies up to _uLength bytes to _pDestination; returns the count.
    virtual uint32_t ReadBytes(void* _pDestination, uint32_t _uLength) = 0;
    // Appends up to _uCount bytes to the buffer; returns the count.
    virtual uint32_t ReadBuffer(CBuffer& _Buffer, uint32_t _uCount) = 0;
    // _uBits bits (0 to 32), most significant first, right-aligned.
    virtual uint32_t ReadBits(uint32_t _uBits) = 0;
    // Drops the bits left of the current bit byte.
    virtual void ResetBits() = 0;
    // Appends every byte left to the buffer; returns the count.
    virtual uint32_t ReadAll(CBuffer& _Buffer) = 0;
    virtual void Skip(uint32_t _uCount) = 0;
    virtual bool IsEndOfStream() const = 0;
    virtual uint32_t GetPosition() const = 0;
};
} // namespace Base

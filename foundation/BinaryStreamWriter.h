#pragma once

// Base::IBinaryStreamWriter: the binary side of a stream writer, in the forms
// the binary reader expects: little-endian numbers, strings followed by a NUL.
// Insertions return the writer, so they chain.

#include "foundation/StreamAttachable.h"
#include "foundation/String.h"

#include <cstdint>

namespace Base
{
class CBuffer;
class IBinaryStreamReader;

class IBinaryStreamWriter : public virtual IStreamAttachable
{
    ZK_DECLARE_TYPE(IBinaryStreamWriter, IStreamAttachable)

    ~IBinaryStreamWriter() override = default;

    // The string's bytes, then one NUL byte.
    virtual IBinaryStreamWriter& operator<<(const CString& _strValue) = 0;
    virtual IBinaryStreamWriter& operator<<(int64_t _iValue) = 0;
    virtual IBinaryStreamWriter& operator<<(uint64_t _uValue) = 0;
    virtual IBinaryStreamWriter& operator<<(float _fValue) = 0;
    virtual IBinaryStreamWriter& operator<<(int32_t _iValue) = 0;
    virtual IBinaryStreamWriter& operator<<(uint32_t _uValue) = 0;
    virtual IBinaryStreamWriter& operator<<(int16_t _iValue) = 0;
    virtual IBinaryStreamWriter& operator<<(uint16_t _uValue) = 0;
    virtual IBinaryStreamWriter& operator<<(int8_t _iValue) = 0;
    virtual IBinaryStreamWriter& operator<<(uint8_t _uValue) = 0;
    virtual IBinaryStreamWriter& operator<<(bool _bValue) = 0;
    // Copies every byte the reader still has.
    virtual IBinaryStreamWriter& operator<<(IBinaryStreamReader& _Reader) = 0;
    // Raw bytes.
    virtual void Write(const void* _pData, uint32_t _uLength) = 0;
    virtual void Write(const CBuffer& _Buffer) = 0;
    virtual bool Flush() = 0;
    // A hint that about _uCount more bytes follow, so that a writer into
    // memory makes room once; nothing by default.
    virtual void Reserve(uint32_t /*_uCount*/) {}

    // A C string is written as a string (not as a bool).
    IBinaryStreamWriter& operator<<(const char* _pValue) { return *this << CString(_pValue); }
};
} // namespace Base

#pragma once

// Base::CCRC32: a 32-bit CRC value with its computation. The standard CRC-32
// (polynomial 0x04C11DB7 processed bit-reflected, start 0xFFFFFFFF, final
// inversion): the check value of "123456789" is 0xCBF43926, that of no bytes 0.

#include <cstdint>

namespace Base
{
class CBuffer;
class CString;

class CCRC32
{
public:
    // Value 0.
    CCRC32();
    // The CRC-32 of the bytes.
    CCRC32(const void* _pData, uint32_t _uLength);
    // An already computed CRC value.
    explicit CCRC32(uint32_t _uValue);
    // The CRC-32 of every byte of the buffer.
    explicit CCRC32(const CBuffer& _Buffer);
    CCRC32(const CCRC32&) = default;
    CCRC32& operator=(const CCRC32&) = default;
    virtual ~CCRC32();

    virtual bool operator==(const CCRC32& _Other) const { return m_uValue == _Other.m_uValue; }
    virtual bool operator!=(const CCRC32& _Other) const { return m_uValue != _Other.m_uValue; }

    // Runs the CRC register from _uStart over the bytes and stores the inverted
    // register. _uStart 0xFFFFFFFF gives the standard CRC-32; a stored value
    // passed as start chains (the result is then not the CRC of the joined bytes).
    void Update(const void* _pData, uint32_t _uLength, uint32_t _uStart);
    // The CRC-32 of the string's bytes (no terminating NUL).
    void Compute(const CString& _strText);
    // Update over every byte of the buffer from the given start value.
    void Compute(const CBuffer& _Buffer, uint32_t _uStart = 0xFFFFFFFFu);

    uint32_t GetValue() const { return m_uValue; }

    // A shared CRC of value 0: "no CRC recorded".
    static const CCRC32& Null();

    // The register step over a block of bytes (no inversion at either end).
    static uint32_t Run(uint32_t _uRegister, const void* _pData, uint32_t _uLength);
    // The shared table of 256 entries.
    static const uint32_t* GetTable();

protected:
    uint32_t m_uValue;
};
} // namespace Base

#pragma once

// Base::CBuffer: a contiguous, growable array of bytes; the storage under every
// stream, resource file and compression buffer.

#include "foundation/TypeId.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Base
{
class CBuffer
{
    ZK_DECLARE_ROOT_TYPE(CBuffer)

    CBuffer() = default;
    // _uSize bytes, all 0.
    explicit CBuffer(uint32_t _uSize);
    CBuffer(const CBuffer& _Other);
    // The other buffer is left empty (no bytes, no capacity).
    CBuffer(CBuffer&& _Other) noexcept;
    CBuffer& operator=(const CBuffer& _Other);
    CBuffer& operator=(CBuffer&& _Other) noexcept;
    virtual ~CBuffer();

    uint32_t GetSize() const { return uint32_t(m_uSize); }
    uint32_t GetCapacity() const { return uint32_t(m_uCapacity); }
    bool IsEmpty() const { return m_uSize == 0; }

    // Copies _uLength bytes from _uOffset on into _pDestination. Length 0
    // copies nothing; a range that does not lie inside the buffer is a failed check.
    void Read(void* _pDestination, uint32_t _uOffset, uint32_t _uLength) const;

    // Address of the byte at _uIndex, which must be below the size.
    uint8_t* operator[](uint32_t _uIndex);
    const uint8_t* operator[](uint32_t _uIndex) const;

    // The bytes (null or dangling-free only while the buffer is not empty).
    uint8_t* GetData() { return m_pData.get(); }
    const uint8_t* GetData() const { return m_pData.get(); }

    // Grows the capacity to at least _uCapacity; contents and size unchanged.
    void Reserve(uint32_t _uCapacity);
    // Size becomes _uSize; new bytes are 0.
    void Resize(uint32_t _uSize);
    // Size becomes _uSize; new bytes are left unset, for a caller that writes
    // every one of them before anything reads them (a decoder's output): no
    // time goes into zeroing bytes about to be overwritten.
    void ResizeForOverwrite(uint32_t _uSize);
    void PushBack(uint8_t _uByte)
    {
        if (m_uSize == m_uCapacity)
            Grow(m_uSize + 1);
        m_pData[m_uSize++] = _uByte;
    }
    // Appends a few bytes that do not lie in the buffer (inline, for the
    // stream writer's numbers; Append takes any bytes).
    void AppendFew(const uint8_t* _pBytes, uint32_t _uLength)
    {
        if (m_uSize + _uLength > m_uCapacity)
            Grow(m_uSize + _uLength);
        for (uint32_t i = 0; i < _uLength; ++i)
            m_pData[m_uSize + i] = _pBytes[i];
        m_uSize += _uLength;
    }
    void Append(const CBuffer& _Other);
    void Append(const void* _pData, uint32_t _uLength);
    // Replaces the contents by the given bytes.
    void Assign(const void* _pData, uint32_t _uLength);
    // Size 0; the capacity is kept.
    void Clear() { m_uSize = 0; }

    bool operator==(const CBuffer& _Other) const;
    bool operator!=(const CBuffer& _Other) const { return !(*this == _Other); }

private:
    bool IsInside(const uint8_t* _pBytes) const;
    // The capacity becomes at least _uNeeded (at least twice the old one when
    // it grows, so that appends move the bytes a handful of times); the bytes
    // up to the size are kept.
    void Grow(size_t _uNeeded);

    // Allocated without being set: only the bytes below the size are defined.
    std::unique_ptr<uint8_t[]> m_pData;
    size_t m_uSize = 0;
    size_t m_uCapacity = 0;
};
} // namespace Base

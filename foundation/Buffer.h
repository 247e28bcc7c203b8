#pragma once

// Base::CBuffer: a contiguous, growable array of bytes; the storage under every
// stream, resource file and compression buffer.

#include "foundation/TypeId.h"

#include <cstdint>
#include <vector>

namespace Base
{
class CBuffer
{
    ZK_DECLARE_ROOT_TYPE(CBuffer)

    CBuffer() = default;
    // _uSize bytes, all 0.
    explicit CBuffer(uint32_t _uSize);
    CBuffer(const CBuffer&) = default;
    CBuffer(CBuffer&&) noexcept = default;
    CBuffer& operator=(const CBuffer&) = default;
    CBuffer& operator=(CBuffer&&) noexcept = default;
    virtual ~CBuffer();

    uint32_t GetSize() const { return uint32_t(m_Data.size()); }
    uint32_t GetCapacity() const { return uint32_t(m_Data.capacity()); }
    bool IsEmpty() const { return m_Data.empty(); }

    // Copies _uLength bytes from _uOffset on into _pDestination. Length 0
    // copies nothing; a range that does not lie inside the buffer is a failed check.
    void Read(void* _pDestination, uint32_t _uOffset, uint32_t _uLength) const;

    // Address of the byte at _uIndex, which must be below the size.
    uint8_t* operator[](uint32_t _uIndex);
    const uint8_t* operator[](uint32_t _uIndex) const;

    // The bytes (null or dangling-free only while the buffer is not empty).
    uint8_t* GetData() { return m_Data.data(); }
    const uint8_t* GetData() const { return m_Data.data(); }

    // Grows the capacity to at least _uCapacity; contents and size unchanged.
    void Reserve(uint32_t _uCapacity);
    // Size becomes _uSize; new bytes are 0.
    void Resize(uint32_t _uSize);
    void PushBack(uint8_t _uByte) { m_Data.push_back(_uByte); }
    // Appends a few bytes that do not lie in the buffer (inline, for the
    // stream writer's numbers; Append takes any bytes).
    void AppendFew(const uint8_t* _pBytes, uint32_t _uLength) { m_Data.insert(m_Data.end(), _pBytes, _pBytes + _uLength); }
    void Append(const CBuffer& _Other);
    void Append(const void* _pData, uint32_t _uLength);
    // Replaces the contents by the given bytes.
    void Assign(const void* _pData, uint32_t _uLength);
    // Size 0; the capacity is kept.
    void Clear() { m_Data.clear(); }

    bool operator==(const CBuffer& _Other) const { return m_Data == _Other.m_Data; }
    bool operator!=(const CBuffer& _Other) const { return m_Data != _Other.m_Data; }

private:
    bool IsInside(const uint8_t* _pBytes) const;

    std::vector<uint8_t> m_Data;
};
} // namespace Base

#pragma once

// Engine::CGeometryBuffer: a device buffer of a fixed size in bytes, written
// through Lock/Unlock. Engine::CVertexBuffer and Engine::CIndexBuffer (32-bit
// indices) are its two kinds; each back end derives its own classes.

#include "foundation/Uncopyable.h"

#include <cstdint>
#include <vector>

namespace Base
{
class CBuffer;
}

namespace Engine
{
class CGeometryBuffer : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CGeometryBuffer, Base::IUncopyable)

    explicit CGeometryBuffer(uint32_t _uSize) : m_uSize(_uSize) {}
    ~CGeometryBuffer() override = default;

    // Address of the byte at _uOffset for writing or reading _uSize bytes
    // (0: up to the end); null when the range does not lie inside the buffer.
    virtual void* Lock(uint32_t _uOffset, uint32_t _uSize, uint32_t _uFlags) = 0;
    virtual void Unlock() = 0;

    // Copies the whole byte buffer to _uOffset (lock, copy, unlock). Nothing is
    // written when the lock fails.
    void Write(const Base::CBuffer& _Data, uint32_t _uOffset);
    void Write(const void* _pData, uint32_t _uSize, uint32_t _uOffset);
    // Replaces _Data's contents by the whole buffer.
    void Read(Base::CBuffer& _Data);

    uint32_t GetSize() const { return m_uSize; }

protected:
    // Lock of a buffer kept as a block of memory: the address of _uOffset when
    // _uSize bytes from there (0: up to the end) lie inside _Bytes, else null.
    // _uSize becomes the size locked.
    static uint8_t* LockBytes(std::vector<uint8_t>& _Bytes, uint32_t _uOffset, uint32_t& _uSize);

private:
    uint32_t m_uSize;
};

class CVertexBuffer : public CGeometryBuffer
{
    ZK_DECLARE_TYPE(CVertexBuffer, CGeometryBuffer)

    explicit CVertexBuffer(uint32_t _uSize) : CGeometryBuffer(_uSize) {}
};

class CIndexBuffer : public CGeometryBuffer
{
    ZK_DECLARE_TYPE(CIndexBuffer, CGeometryBuffer)

    explicit CIndexBuffer(uint32_t _uSize) : CGeometryBuffer(_uSize) {}
};
} // namespace Engine

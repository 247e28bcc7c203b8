/*
 * Copies data in and out of a device buffer through the back end's Lock and Unlock, and offers
 * LockBytes as the range check for buffers kept in memory.
 */
#include "engine/render/GeometryBuffer.h"

#include "foundation/Buffer.h"

#include <cstring>

namespace Engine
{
void CGeometryBuffer::Write(const Base::CBuffer& _Data, uint32_t _uOffset)
{
    Write(_Data.GetData(), _Data.GetSize(), _uOffset);
}

void CGeometryBuffer::Write(const void* _pData, uint32_t _uSize, uint32_t _uOffset)
{
    // Must return here, because Lock takes a size of 0 as "up to the end".
    if (_uSize == 0)
        return;
    void* pBytes = Lock(_uOffset, _uSize, 0);
    if (!pBytes)
        return;
    std::memcpy(pBytes, _pData, _uSize);
    Unlock();
}

uint8_t* CGeometryBuffer::LockBytes(std::vector<uint8_t>& _Bytes, uint32_t _uOffset, uint32_t& _uSize)
{
    // In a buffer of 100 bytes, offset 40 with size 0 locks 60. Offset 120 gives 0 here and is
    // then refused, as 120 exceeds 100. The 64-bit sum cannot wrap for large offsets.
    const uint64_t uSize = _uSize == 0 ? (_uOffset <= _Bytes.size() ? _Bytes.size() - _uOffset : 0) : _uSize;
    if (uint64_t(_uOffset) + uSize > _Bytes.size())
        return nullptr;
    _uSize = uint32_t(uSize);
    return _Bytes.data() + _uOffset;
}

void CGeometryBuffer::Read(Base::CBuffer& _Data)
{
    _Data.Resize(m_uSize);
    const void* pBytes = Lock(0, 0, 0);
    if (!pBytes)
    {
        // A failed lock gives an empty result, not a block of the right size with no data.
        _Data.Clear();
        return;
    }
    if (m_uSize > 0)
        std::memcpy(_Data.GetData(), pBytes, m_uSize);
    Unlock();
}
} // namespace Engine

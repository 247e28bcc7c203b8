#include "engine/render/GeometryBuffer.h"

#include "foundation/Buffer.h"

#include <cstring>

namespace Engine
{
void CGeometryBuffer::Write(const Base::CBuffer& _Data, uint32_t _uOffset)
{
    if (_Data.IsEmpty())
        return;
    void* pBytes = Lock(_uOffset, _Data.GetSize(), 0);
    if (!pBytes)
        return;
    std::memcpy(pBytes, _Data.GetData(), _Data.GetSize());
    Unlock();
}

void CGeometryBuffer::Read(Base::CBuffer& _Data)
{
    _Data.Resize(m_uSize);
    const void* pBytes = Lock(0, 0, 0);
    if (!pBytes)
    {
        _Data.Clear();
        return;
    }
    if (m_uSize > 0)
        std::memcpy(_Data.GetData(), pBytes, m_uSize);
    Unlock();
}
} // namespace Engine

#pragma once

// Streams over memory for the reader and writer tests: they record every call
// the reader or writer makes.

#include "foundation/Buffer.h"
#include "foundation/Stream.h"

#include <algorithm>
#include <vector>

namespace TestSupport
{
class CMemoryStream : public Base::CStream
{
public:
    // Bytes to deliver; _uSize is what GetSize answers (the data size by default).
    explicit CMemoryStream(Base::CBuffer _Data = Base::CBuffer(), uint32_t _uSize = 0xFFFFFFFEu)
        : m_Data(std::move(_Data)), m_uSize(_uSize == 0xFFFFFFFEu ? m_Data.GetSize() : _uSize)
    {
    }

    uint32_t GetSize() const override { return m_uSize; }

    uint32_t Write(const Base::CBuffer& _Buffer) override
    {
        m_WriteSizes.push_back(_Buffer.GetSize());
        uint32_t uAccepted = std::min(_Buffer.GetSize(), m_uWriteLimit);
        m_uWriteLimit -= uAccepted;
        m_Written.Append(_Buffer.GetData(), uAccepted);
        return uAccepted;
    }

    void Read(Base::CBuffer& _Destination, uint32_t _uOffset, uint32_t _uLength) override
    {
        m_ReadOffsets.push_back(_uOffset);
        _Destination.Clear();
        if (_uOffset < m_Data.GetSize())
            _Destination.Append(m_Data.GetData() + _uOffset, std::min(_uLength, m_Data.GetSize() - _uOffset));
        m_ReadSizes.push_back(_Destination.GetSize());
    }

    bool IsReadable() const override { return true; }

    Base::CBuffer m_Data;
    uint32_t m_uSize;
    // Bytes accepted by Write before the "disk" is full.
    uint32_t m_uWriteLimit = 0xFFFFFFFFu;
    Base::CBuffer m_Written;
    std::vector<uint32_t> m_WriteSizes;
    std::vector<uint32_t> m_ReadOffsets;
    std::vector<uint32_t> m_ReadSizes;
};

inline Base::CBuffer MakeBuffer(std::initializer_list<uint8_t> _Bytes)
{
    Base::CBuffer buffer;
    for (uint8_t uByte : _Bytes)
        buffer.PushBack(uByte);
    return buffer;
}

inline Base::CBuffer MakeBuffer(const char* _pText, uint32_t _uLength)
{
    Base::CBuffer buffer;
    buffer.Assign(_pText, _uLength);
    return buffer;
}
} // namespace TestSupport

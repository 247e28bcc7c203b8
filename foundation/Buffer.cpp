#include "foundation/Buffer.h"

#include "foundation/Assert.h"

#include <cstring>
#include <functional>
#include <string>

namespace Base
{
CBuffer::CBuffer(uint32_t _uSize) : m_Data(_uSize, 0) {}

CBuffer::~CBuffer() = default;

void CBuffer::Read(void* _pDestination, uint32_t _uOffset, uint32_t _uLength) const
{
    if (_uLength == 0)
        return;
    if (uint64_t(_uOffset) + _uLength > m_Data.size())
    {
        FailCheck("_uOffset + _uLength <= GetSize()",
                  "CBuffer::Read of " + std::to_string(_uLength) + " bytes at " + std::to_string(_uOffset) +
                      " outside a buffer of " + std::to_string(m_Data.size()));
    }
    std::memcpy(_pDestination, m_Data.data() + _uOffset, _uLength);
}

uint8_t* CBuffer::operator[](uint32_t _uIndex)
{
    if (_uIndex >= m_Data.size())
        FailCheck("_uIndex < GetSize()", "CBuffer index " + std::to_string(_uIndex) +
                                             " outside a buffer of " + std::to_string(m_Data.size()));
    return &m_Data[_uIndex];
}

const uint8_t* CBuffer::operator[](uint32_t _uIndex) const
{
    return (*const_cast<CBuffer*>(this))[_uIndex];
}

void CBuffer::Reserve(uint32_t _uCapacity)
{
    m_Data.reserve(_uCapacity);
}

void CBuffer::Resize(uint32_t _uSize)
{
    m_Data.resize(_uSize, 0);
}

bool CBuffer::IsInside(const uint8_t* _pBytes) const
{
    std::less_equal<const uint8_t*> lessEqual;
    return !m_Data.empty() && lessEqual(m_Data.data(), _pBytes) &&
           !lessEqual(m_Data.data() + m_Data.size(), _pBytes);
}

void CBuffer::Append(const CBuffer& _Other)
{
    if (&_Other == this)
    {
        Append(m_Data.data(), GetSize());
        return;
    }
    m_Data.insert(m_Data.end(), _Other.m_Data.begin(), _Other.m_Data.end());
}

void CBuffer::Append(const void* _pData, uint32_t _uLength)
{
    if (_uLength == 0)
        return;
    const uint8_t* pBytes = static_cast<const uint8_t*>(_pData);
    if (IsInside(pBytes))
    {
        std::vector<uint8_t> copy(pBytes, pBytes + _uLength);
        m_Data.insert(m_Data.end(), copy.begin(), copy.end());
        return;
    }
    m_Data.insert(m_Data.end(), pBytes, pBytes + _uLength);
}

void CBuffer::Assign(const void* _pData, uint32_t _uLength)
{
    const uint8_t* pBytes = static_cast<const uint8_t*>(_pData);
    if (IsInside(pBytes))
    {
        std::vector<uint8_t> copy(pBytes, pBytes + _uLength);
        m_Data.swap(copy);
        return;
    }
    m_Data.assign(pBytes, pBytes + _uLength);
}
} // namespace Base

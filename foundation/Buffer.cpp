/*
 * Keeps a byte array whose size and capacity move separately: bytes below the size are content,
 * those from there up to the capacity are unset or stale. Appends and resizes go through Grow,
 * which moves the content to a larger block, while Reserve and Assign allocate exactly what is
 * asked. Any reallocation invalidates pointers handed out earlier, so Append and Assign first ask
 * IsInside whether the source is the buffer's own memory.
 */
#include "foundation/Buffer.h"

#include "foundation/Assert.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace Base
{
CBuffer::CBuffer(uint32_t _uSize)
{
    Resize(_uSize);
}

CBuffer::CBuffer(const CBuffer& _Other)
{
    Assign(_Other.GetData(), _Other.GetSize());
}

CBuffer::CBuffer(CBuffer&& _Other) noexcept
    : m_pData(std::move(_Other.m_pData)), m_uSize(_Other.m_uSize), m_uCapacity(_Other.m_uCapacity)
{
    // Moving the unique_ptr nulls the source's pointer, so its size and capacity must drop to 0
    // with it.
    _Other.m_uSize = 0;
    _Other.m_uCapacity = 0;
}

CBuffer& CBuffer::operator=(const CBuffer& _Other)
{
    if (&_Other != this)
        Assign(_Other.GetData(), _Other.GetSize());
    return *this;
}

CBuffer& CBuffer::operator=(CBuffer&& _Other) noexcept
{
    // Without this test a self-move would keep the array but zero the size and capacity.
    if (&_Other != this)
    {
        m_pData = std::move(_Other.m_pData);
        m_uSize = _Other.m_uSize;
        m_uCapacity = _Other.m_uCapacity;
        _Other.m_uSize = 0;
        _Other.m_uCapacity = 0;
    }
    return *this;
}

CBuffer::~CBuffer() = default;

void CBuffer::Read(void* _pDestination, uint32_t _uOffset, uint32_t _uLength) const
{
    if (_uLength == 0)
        return;
    // Summed in 64 bits: offset 4294967295 plus length 2 would wrap to 1 in 32 bits and pass.
    if (uint64_t(_uOffset) + _uLength > m_uSize)
    {
        FailCheck("_uOffset + _uLength <= GetSize()", "CBuffer::Read of " + std::to_string(_uLength) +
                                                          " bytes at " + std::to_string(_uOffset) +
                                                          " outside a buffer of " + std::to_string(m_uSize));
    }
    std::memcpy(_pDestination, m_pData.get() + _uOffset, _uLength);
}

uint8_t* CBuffer::operator[](uint32_t _uIndex)
{
    if (_uIndex >= m_uSize)
        FailCheck("_uIndex < GetSize()", "CBuffer index " + std::to_string(_uIndex) +
                                             " outside a buffer of " + std::to_string(m_uSize));
    return m_pData.get() + _uIndex;
}

const uint8_t* CBuffer::operator[](uint32_t _uIndex) const
{
    return (*const_cast<CBuffer*>(this))[_uIndex];
}

void CBuffer::Grow(size_t _uNeeded)
{
    if (_uNeeded <= m_uCapacity)
        return;
    // At least doubles: from capacity 16, a need of 17 gives 32 and a need of 100 gives 100.
    const size_t uCapacity = std::max(_uNeeded, 2 * m_uCapacity);
    std::unique_ptr<uint8_t[]> pData(new uint8_t[uCapacity]);
    if (m_uSize > 0)
        std::memcpy(pData.get(), m_pData.get(), m_uSize);
    m_pData = std::move(pData);
    m_uCapacity = uCapacity;
}

void CBuffer::Reserve(uint32_t _uCapacity)
{
    if (_uCapacity <= m_uCapacity)
        return;
    std::unique_ptr<uint8_t[]> pData(new uint8_t[_uCapacity]);
    if (m_uSize > 0)
        std::memcpy(pData.get(), m_pData.get(), m_uSize);
    m_pData = std::move(pData);
    m_uCapacity = _uCapacity;
}

void CBuffer::Resize(uint32_t _uSize)
{
    const size_t uOldSize = m_uSize;
    ResizeForOverwrite(_uSize);
    // Bytes past the old size may hold earlier content, so shrinking from 10 to 4 and growing back
    // to 10 clears bytes 4 to 9.
    if (_uSize > uOldSize)
        std::memset(m_pData.get() + uOldSize, 0, _uSize - uOldSize);
}

void CBuffer::ResizeForOverwrite(uint32_t _uSize)
{
    Grow(_uSize);
    m_uSize = _uSize;
}

bool CBuffer::IsInside(const uint8_t* _pBytes) const
{
    // std::less_equal orders unrelated pointers too, where a plain <= gives an unspecified result.
    // The end is exclusive, and an empty buffer contains nothing.
    std::less_equal<const uint8_t*> lessEqual;
    return m_uSize > 0 && lessEqual(m_pData.get(), _pBytes) && !lessEqual(m_pData.get() + m_uSize, _pBytes);
}

void CBuffer::Append(const CBuffer& _Other)
{
    Append(_Other.GetData(), _Other.GetSize());
}

void CBuffer::Append(const void* _pData, uint32_t _uLength)
{
    if (_uLength == 0)
        return;
    const uint8_t* pBytes = static_cast<const uint8_t*>(_pData);
    if (IsInside(pBytes))
    {
        // Its own bytes: they move when the buffer grows.
        const size_t uOffset = size_t(pBytes - m_pData.get());
        Grow(m_uSize + _uLength);
        std::memmove(m_pData.get() + m_uSize, m_pData.get() + uOffset, _uLength);
    }
    else
    {
        Grow(m_uSize + _uLength);
        std::memcpy(m_pData.get() + m_uSize, pBytes, _uLength);
    }
    m_uSize += _uLength;
}

void CBuffer::Assign(const void* _pData, uint32_t _uLength)
{
    const uint8_t* pBytes = static_cast<const uint8_t*>(_pData);
    if (IsInside(pBytes))
    {
        // Its own bytes: they lie within the buffer already.
        std::memmove(m_pData.get(), pBytes, _uLength);
        m_uSize = _uLength;
        return;
    }
    // The source lies outside the content, so the old block is dropped before the copy without
    // carrying its bytes over.
    if (_uLength > m_uCapacity)
    {
        m_pData.reset(new uint8_t[_uLength]);
        m_uCapacity = _uLength;
    }
    if (_uLength > 0)
        std::memcpy(m_pData.get(), pBytes, _uLength);
    m_uSize = _uLength;
}

bool CBuffer::operator==(const CBuffer& _Other) const
{
    // Sizes are compared first, so memcmp stays within both arrays; two empty buffers are equal
    // without reading pointers that may be null.
    return m_uSize == _Other.m_uSize &&
           (m_uSize == 0 || std::memcmp(m_pData.get(), _Other.m_pData.get(), m_uSize) == 0);
}
} // namespace Base

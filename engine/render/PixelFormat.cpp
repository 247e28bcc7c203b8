/*
 * Holds the size rules for CPU images and the in-place conversions of their pixels. The byte
 * conversions share ForEachGroup, which hands them four bytes at a time, and differ only in what
 * they do to a group. They work by byte position, so the caller must know which channel order the
 * buffer has.
 */
#include "engine/render/PixelFormat.h"

#include "foundation/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Engine
{
uint32_t GetBytesPerPixel(uint32_t _uFormat)
{
    switch (_uFormat)
    {
    case PixelFormat::ARGB32:
    case PixelFormat::Converted32:
        return 4;
    case PixelFormat::RGB24:
        return 3;
    default:
        return 1;
    }
}

bool CPixelRect::IsInside(uint32_t _uWidth, uint32_t _uHeight) const
{
    // An empty rectangle fails even within the surface: on 4 x 4, (0, 0, 4, 4) passes and (4, 0,
    // 4, 4) does not.
    return m_iLeft >= 0 && m_iTop >= 0 && m_iLeft < m_iRight && m_iTop < m_iBottom &&
           int64_t(m_iRight) <= int64_t(_uWidth) && int64_t(m_iBottom) <= int64_t(_uHeight);
}

CSurface::CSurface(uint32_t _uWidth, uint32_t _uHeight, uint32_t _uFormat)
    : m_uWidth(_uWidth), m_uHeight(_uHeight), m_uFormat(_uFormat),
      m_Bytes(_uWidth * _uHeight * GetBytesPerPixel(_uFormat))
{
}

CSurface::CSurface(uint32_t _uWidth, uint32_t _uHeight, uint32_t _uFormat, Base::CBuffer&& _Bytes)
    : m_uWidth(_uWidth), m_uHeight(_uHeight), m_uFormat(_uFormat), m_Bytes(std::move(_Bytes))
{
    // Measures m_Bytes because _Bytes has already been moved from.
    ZK_CHECK(uint64_t(m_Bytes.GetSize()) == uint64_t(_uWidth) * _uHeight * GetBytesPerPixel(_uFormat),
             "The surface's bytes do not match its size");
}

namespace
{
template <class F> void ForEachGroup(Base::CBuffer& _Buffer, F _Function)
{
    uint8_t* pBytes = _Buffer.GetData();
    // Rounds down: a 10-byte buffer has two groups and its last two bytes stay as they are.
    const uint32_t uGroups = _Buffer.GetSize() / 4;
    for (uint32_t i = 0; i < uGroups; ++i)
        _Function(pBytes + size_t(i) * 4);
}
} // namespace

void DropColorKey(uint8_t* _pPixels, size_t _uPixelCount)
{
    static constexpr uint8_t ColorKey[4] = {0xFF, 0x00, 0x00, 0x00}; // ARGB 0x000000FF as B, G, R, A bytes
    // All four bytes must match, so opaque blue (FF 00 00 FF) is kept.
    for (size_t i = 0; i < _uPixelCount; ++i)
        if (std::memcmp(_pPixels + i * 4, ColorKey, 4) == 0)
            std::memset(_pPixels + i * 4, 0, 4);
}

void SwapRedBlue(Base::CBuffer& _Buffer)
{
    ForEachGroup(_Buffer, [](uint8_t* _p) { std::swap(_p[0], _p[2]); });
}

void ReverseBytes(Base::CBuffer& _Buffer)
{
    ForEachGroup(_Buffer,
                 [](uint8_t* _p)
                 {
                     std::swap(_p[0], _p[3]);
                     std::swap(_p[1], _p[2]);
                 });
}

void UnpremultiplyAlpha(Base::CBuffer& _Buffer)
{
    ForEachGroup(_Buffer,
                 [](uint8_t* _p)
                 {
                     // Avoids dividing by zero; the colour bytes of such a pixel stay unchanged.
                     if (_p[0] == 0)
                         return;
                     // With alpha 128 the factor is 1.992: a colour of 64 gives 127.5 and becomes
                     // 128, while 200 gives 398.4 and is held at 255.
                     const float fFactor = 255.0f / float(_p[0]);
                     for (int i = 1; i < 4; ++i)
                         _p[i] = uint8_t(std::min(255.0f, std::floor(float(_p[i]) * fFactor + 0.5f)));
                 });
}

void AlphaToWhite(Base::CBuffer& _Buffer)
{
    ForEachGroup(_Buffer,
                 [](uint8_t* _p)
                 {
                     // Saved first, since the next line overwrites it.
                     const uint8_t uAlpha = _p[0];
                     _p[0] = 255;
                     _p[1] = 255;
                     _p[2] = 255;
                     _p[3] = uAlpha;
                 });
}
} // namespace Engine

#pragma once

// Pixel formats of textures and texture data, the surface (a CPU image) they
// share, and the byte conversions used by image loaders and the SWF importer.
//
// Format 2 holds the bytes B, G, R, A of each pixel (a little-endian ARGB
// word). Format 3 is 32-bit data that needs a conversion first: R, G, B, A
// bytes for textures (PNG; SwapRedBlue) and A, R, G, B bytes for texture data
// (SWF; ReverseBytes); both end as format 2. Format 1 is 24-bit R, G, B.

#include "foundation/Buffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Engine
{
namespace PixelFormat
{
enum Type : uint32_t
{
    None = 0,
    RGB24 = 1,
    ARGB32 = 2,
    Converted32 = 3
};
}

// The largest width and height of textures, texture data and PNG files.
constexpr uint32_t MaxSurfaceSide = 16384;

// Bytes per pixel of texture data: formats 2 and 3 take 4, format 1 takes 3, others 1.
uint32_t GetBytesPerPixel(uint32_t _uFormat);

// A pixel rectangle: left and top inclusive, right and bottom exclusive.
class CPixelRect
{
public:
    constexpr CPixelRect() = default;
    constexpr CPixelRect(int32_t _iLeft, int32_t _iTop, int32_t _iRight, int32_t _iBottom)
        : m_iLeft(_iLeft), m_iTop(_iTop), m_iRight(_iRight), m_iBottom(_iBottom)
    {
    }
    int32_t GetWidth() const { return m_iRight - m_iLeft; }
    int32_t GetHeight() const { return m_iBottom - m_iTop; }
    // Not empty and inside a _uWidth x _uHeight surface.
    bool IsInside(uint32_t _uWidth, uint32_t _uHeight) const;
    bool operator==(const CPixelRect&) const = default;

    int32_t m_iLeft = 0;
    int32_t m_iTop = 0;
    int32_t m_iRight = 0;
    int32_t m_iBottom = 0;
};

// An image in memory: rows top-down, pitch = width x bytes per pixel; format
// 1 (R, G, B) or 2 (B, G, R, A).
class CSurface
{
public:
    // Every byte 0.
    CSurface(uint32_t _uWidth, uint32_t _uHeight, uint32_t _uFormat);
    // Takes the bytes as its own; they must be exactly width x height x bytes
    // per pixel (a failed check otherwise).
    CSurface(uint32_t _uWidth, uint32_t _uHeight, uint32_t _uFormat, Base::CBuffer&& _Bytes);

    uint32_t GetWidth() const { return m_uWidth; }
    uint32_t GetHeight() const { return m_uHeight; }
    uint32_t GetFormat() const { return m_uFormat; }
    uint32_t GetPitch() const { return m_uWidth * GetBytesPerPixel(m_uFormat); }
    Base::CBuffer& GetBytes() { return m_Bytes; }
    const Base::CBuffer& GetBytes() const { return m_Bytes; }

private:
    uint32_t m_uWidth;
    uint32_t m_uHeight;
    uint32_t m_uFormat;
    Base::CBuffer m_Bytes;
};

using SurfacePtr = std::shared_ptr<CSurface>;

// Pixels of format 2 (B, G, R, A) equal to the colour key ARGB 0x000000FF
// (blue 255, alpha 0) become 0, as surface copies have always done.
void DropColorKey(uint8_t* _pPixels, size_t _uPixelCount);

// On every complete group of 4 bytes (b0, b1, b2, b3):
// (b2, b1, b0, b3): RGBA bytes become BGRA and back.
void SwapRedBlue(Base::CBuffer& _Buffer);
// (b3, b2, b1, b0).
void ReverseBytes(Base::CBuffer& _Buffer);
// Alpha in b0: when b0 > 0, b1..b3 become min(255, floor(b x (255 / b0) + 0.5)).
void UnpremultiplyAlpha(Base::CBuffer& _Buffer);
// (255, 255, 255, b0).
void AlphaToWhite(Base::CBuffer& _Buffer);
} // namespace Engine

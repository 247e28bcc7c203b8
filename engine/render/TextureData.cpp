/*
 * Holds an image in memory for reading, writing, copying and saving. The surface comes either from
 * Create, which allocates it, or from AttachSurface, which shares an existing one; until then the
 * other methods do nothing or return false. Format 3 is accepted from callers but stored as format
 * 2, and m_bConvert remembers that WritePixels has to convert. The kept width and height match the
 * surface, which the bounds test in WritePixels relies on.
 */
#include "engine/render/TextureData.h"

#include "engine/render/PngWriter.h"
#include "foundation/Assert.h"
#include "foundation/BinaryStreamWriter.h"
#include "foundation/FileName.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
bool CMemoryTextureData::Create(uint32_t _uWidth, uint32_t _uHeight, uint32_t _uFormat)
{
    if (_uWidth == 0 || _uHeight == 0 || _uWidth > MaxSurfaceSide || _uHeight > MaxSurfaceSide)
        return false;
    // m_uFormat keeps the requested format, so for format 3 it differs from the surface's own
    // format, which is 2.
    m_uFormat = _uFormat;
    m_uWidth = _uWidth;
    m_uHeight = _uHeight;
    m_bConvert = _uFormat == PixelFormat::Converted32;
    const uint32_t uSurfaceFormat = m_bConvert ? uint32_t(PixelFormat::ARGB32) : _uFormat;
    m_pSurface = std::make_shared<CSurface>(_uWidth, _uHeight, uSurfaceFormat);
    return true;
}

void CMemoryTextureData::Clear()
{
    if (m_pSurface)
        std::fill_n(m_pSurface->GetBytes().GetData(), m_pSurface->GetBytes().GetSize(), uint8_t(0));
}

// Copies a block without scaling; a null rectangle means the whole surface. Nothing is copied when
// either surface is missing, the pixel sizes differ or the clipped block is empty.
void CMemoryTextureData::CopyTo(CTextureData& _Destination, const CPixelRect* _pDestinationRect,
                                const CPixelRect* _pSourceRect)
{
    CMemoryTextureData* pDestination = Base::DynamicCast<CMemoryTextureData>(&_Destination, true);
    if (!m_pSurface || !pDestination->m_pSurface)
        return;
    CSurface& Source = *m_pSurface;
    CSurface& Target = *pDestination->m_pSurface;
    const uint32_t uBpp = Engine::GetBytesPerPixel(Source.GetFormat());
    // Rows are copied as raw bytes, so both sides need the same number of bytes per pixel.
    if (uBpp != Engine::GetBytesPerPixel(Target.GetFormat()))
        return;

    const CPixelRect SourceRect =
        _pSourceRect ? *_pSourceRect
                     : CPixelRect(0, 0, int32_t(Source.GetWidth()), int32_t(Source.GetHeight()));
    const CPixelRect TargetRect =
        _pDestinationRect ? *_pDestinationRect
                          : CPixelRect(0, 0, int32_t(Target.GetWidth()), int32_t(Target.GetHeight()));
    // The copied block: the smaller of both rectangles, then clipped to both surfaces.
    int64_t iWidth = std::min<int64_t>(SourceRect.GetWidth(), TargetRect.GetWidth());
    // The 64-bit values keep the negations and subtractions below from overflowing on extreme
    // rectangle coordinates.
    int64_t iHeight = std::min<int64_t>(SourceRect.GetHeight(), TargetRect.GetHeight());
    int64_t iSourceX = SourceRect.m_iLeft;
    int64_t iSourceY = SourceRect.m_iTop;
    int64_t iTargetX = TargetRect.m_iLeft;
    int64_t iTargetY = TargetRect.m_iTop;
    // Moves both starts by the same amount, so source and target pixels stay paired. With source x
    // -2, target x 3 and width 10 the shift is 2, giving source 0, target 5 and width 8.
    const auto ClipStart = [](int64_t& _iA, int64_t& _iB, int64_t& _iLength)
    {
        const int64_t iShift = std::max<int64_t>({0, -_iA, -_iB});
        _iA += iShift;
        _iB += iShift;
        _iLength -= iShift;
    };
    ClipStart(iSourceX, iTargetX, iWidth);
    ClipStart(iSourceY, iTargetY, iHeight);
    // Cuts the far edge: continuing with target x 5 and width 8, a target 10 pixels wide leaves 5.
    // A start beyond the edge makes the length negative, which the next test catches.
    iWidth = std::min({iWidth, int64_t(Source.GetWidth()) - iSourceX, int64_t(Target.GetWidth()) - iTargetX});
    iHeight =
        std::min({iHeight, int64_t(Source.GetHeight()) - iSourceY, int64_t(Target.GetHeight()) - iTargetY});
    if (iWidth <= 0 || iHeight <= 0)
        return;

    // Within one surface, a block moved down is copied from its last row up,
    // so that no row is overwritten before it is read.
    const bool bBottomUp = &Source == &Target && iTargetY > iSourceY;
    for (int64_t i = 0; i < iHeight; ++i)
    {
        // For three rows copied bottom-up, y runs 2, 1, 0.
        const int64_t y = bBottomUp ? iHeight - 1 - i : i;
        const uint8_t* pFrom =
            Source.GetBytes().GetData() + size_t(iSourceY + y) * Source.GetPitch() + size_t(iSourceX) * uBpp;
        uint8_t* pTo =
            Target.GetBytes().GetData() + size_t(iTargetY + y) * Target.GetPitch() + size_t(iTargetX) * uBpp;
        // memmove, because a block shifted sideways within one surface overlaps itself in the same
        // row.
        std::memmove(pTo, pFrom, size_t(iWidth) * uBpp);
        if (uBpp == 4)
            DropColorKey(pTo, size_t(iWidth));
    }
}

// Expects the pixels tightly packed, row after row, in the format given to Create. False, with
// nothing written, when the rectangle does not fit or the buffer is too short.
bool CMemoryTextureData::WritePixels(const CPixelRect& _Rect, const Base::CBuffer& _Pixels)
{
    if (!m_pSurface || !_Rect.IsInside(m_uWidth, m_uHeight))
        return false;
    const uint32_t uBpp = Engine::GetBytesPerPixel(m_pSurface->GetFormat());
    const uint32_t uRowBytes = uint32_t(_Rect.GetWidth()) * uBpp;
    // Multiplied in 64 bits so that a large rectangle cannot wrap round and pass the test.
    if (uint64_t(uRowBytes) * uint32_t(_Rect.GetHeight()) > _Pixels.GetSize())
        return false;
    // The conversion works in place, and the caller's buffer must stay unchanged.
    Base::CBuffer Copy(_Pixels);
    if (m_bConvert)
        ReverseBytes(Copy);
    // For a 4 x 2 rectangle at left 1, top 3 with 4 bytes per pixel, a row is 16 bytes: the second
    // one is read from byte 16 and written to surface row 4, 4 bytes in.
    for (int32_t y = 0; y < _Rect.GetHeight(); ++y)
        std::memcpy(m_pSurface->GetBytes().GetData() + size_t(_Rect.m_iTop + y) * m_pSurface->GetPitch() +
                        size_t(_Rect.m_iLeft) * uBpp,
                    Copy.GetData() + size_t(y) * uRowBytes, uRowBytes);
    return true;
}

// Writes the bytes as stored, so an image created as format 3 comes out in format 2 order.
void CMemoryTextureData::ReadPixels(Base::IBinaryStreamWriter& _Stream)
{
    if (m_pSurface && !m_pSurface->GetBytes().IsEmpty())
        _Stream.Write(m_pSurface->GetBytes().GetData(), m_pSurface->GetBytes().GetSize());
}

bool CMemoryTextureData::SaveToFile(const Base::CFileName& _FileName)
{
    if (!m_pSurface)
        return false;
    const CSurface& Surface = *m_pSurface;
    if (Surface.GetFormat() == PixelFormat::RGB24)
        return CPngWriter::Save(_FileName.GetFullFileName(), Surface.GetBytes().GetData(), Surface.GetWidth(),
                                Surface.GetHeight(), 3);
    if (Surface.GetFormat() != PixelFormat::ARGB32)
        return false;
    // PNG stores red first, while the surface has blue first; swapping a copy leaves the surface
    // as it is.
    Base::CBuffer Rgba(Surface.GetBytes());
    SwapRedBlue(Rgba);
    return CPngWriter::Save(_FileName.GetFullFileName(), Rgba.GetData(), Surface.GetWidth(),
                            Surface.GetHeight(), 4);
}

// Shares the surface instead of copying it, so a caller that wants its own pixels kept apart
// passes a copy, as CMemoryTexture::CopyToTextureData does. An existing surface is never replaced.
bool CMemoryTextureData::AttachSurface(const SurfacePtr& _pSurface)
{
    if (m_pSurface || !_pSurface)
        return false;
    m_pSurface = _pSurface;
    m_uWidth = _pSurface->GetWidth();
    m_uHeight = _pSurface->GetHeight();
    m_uFormat = _pSurface->GetFormat();
    // The surface is taken in its own format, so later WritePixels calls store their bytes
    // unconverted.
    m_bConvert = false;
    return true;
}
} // namespace Engine

/*
 * Turns decoded pixels into an in-memory surface that a derived class can upload. Create and
 * CreateFromTextureData both end in SetSurface, which replaces the surface, takes size and format
 * from it and calls OnSurfaceChanged. Only Create also runs the base Create, which marks the
 * resource loaded.
 */
#include "engine/render/Texture.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureData.h"
#include "foundation/Assert.h"

#include <utility>

namespace Engine
{
bool CTexture::Create(Base::CBuffer /*_Pixels*/)
{
    NotifyLoaded();
    return true;
}

// Falls back to a memory texture also when the active renderer returns null.
CTexture* CTexture::CreateResource()
{
    if (CRenderer* pRenderer = CRenderer::GetActive())
        if (CTexture* pTexture = pRenderer->CreateTexture())
            return pTexture;
    return new CMemoryTexture();
}

bool CMemoryTexture::Create(Base::CBuffer _Pixels)
{
    const uint32_t uFormat = m_uFormat;
    if (uFormat < PixelFormat::RGB24 || uFormat > PixelFormat::Converted32 || m_uWidth == 0 ||
        m_uHeight == 0 || m_uWidth > MaxSurfaceSide || m_uHeight > MaxSurfaceSide)
        return false;
    const uint32_t uStoredFormat =
        uFormat == PixelFormat::RGB24 ? uint32_t(PixelFormat::RGB24) : uint32_t(PixelFormat::ARGB32);
    // Computed in 64 bits and bounded by the side limit: 16384 x 16384 x 4 is 2^30, so the casts
    // to uint32_t below lose nothing.
    const uint64_t uSize = uint64_t(m_uWidth) * m_uHeight * GetBytesPerPixel(uStoredFormat);
    if (_Pixels.GetSize() < uSize)
        return false;
    // Trims surplus bytes: a 3 x 2 RGB24 image needs 18, so a buffer of 20 is cut to 18.
    _Pixels.ResizeForOverwrite(uint32_t(uSize));
    if (uFormat == PixelFormat::Converted32)
        SwapRedBlue(_Pixels);
    SurfacePtr pSurface = std::make_shared<CSurface>(m_uWidth, m_uHeight, uStoredFormat, std::move(_Pixels));

    // The resource is announced before the device copy exists; subscribers
    // read only the size and format at that point.
    CTexture::Create(Base::CBuffer());
    // Until here the format is the one the caller set, so subscribers to Loaded still see format 3
    // for pixels already stored as format 2.
    m_uFormat = uStoredFormat;
    return SetSurface(pSurface);
}

bool CMemoryTexture::SetSurface(const SurfacePtr& _pSurface)
{
    m_pSurface = _pSurface;
    m_uWidth = _pSurface->GetWidth();
    m_uHeight = _pSurface->GetHeight();
    m_uFormat = _pSurface->GetFormat();
    OnSurfaceChanged();
    return true;
}

bool CMemoryTexture::CreateFromTextureData(CTextureData& _Data)
{
    CMemoryTextureData* pData = Base::DynamicCast<CMemoryTextureData>(&_Data, true);
    if (!pData->GetSurface())
        return false;
    const CSurface& Source = *pData->GetSurface();
    if (Source.GetFormat() != PixelFormat::RGB24 && Source.GetFormat() != PixelFormat::ARGB32)
        return false;
    // A deep copy, so that later writes to the texture data do not reach the texture.
    SurfacePtr pSurface = std::make_shared<CSurface>(Source);
    // The count is in pixels, hence the division by 4 bytes.
    if (pSurface->GetFormat() == PixelFormat::ARGB32)
        DropColorKey(pSurface->GetBytes().GetData(), pSurface->GetBytes().GetSize() / 4);
    return SetSurface(pSurface);
}

bool CMemoryTexture::CopyToTextureData(uint32_t _uLevel, CTextureData& _Data)
{
    CMemoryTextureData* pData = Base::DynamicCast<CMemoryTextureData>(&_Data, true);
    // Only the top level is kept in memory, so any other level fails.
    if (_uLevel != 0 || !m_pSurface)
        return false;
    // Fails when the data already has a surface, as AttachSurface does not replace one.
    return pData->AttachSurface(std::make_shared<CSurface>(*m_pSurface));
}
} // namespace Engine

#pragma once

// Engine::CTextureData: a plain off-screen surface that is not a resource. It
// can be cleared, filled from and read into byte buffers, copied into another
// texture data, saved as a PNG file and made into a texture. Its pixels live
// in memory (Engine::CMemoryTextureData), so tools and the SWF importer work
// without a graphics context.
//
// Data created with format 3 stores format 2 pixels and reverses the bytes of
// every pixel written (A, R, G, B in, B, G, R, A stored); it still reports
// format 3.

#include "engine/render/PixelFormat.h"
#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Base
{
class CFileName;
class IBinaryStreamWriter;
} // namespace Base

namespace Engine
{
class CTextureData : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CTextureData, Base::IUncopyable)

    CTextureData() = default;
    ~CTextureData() override = default;

    // False when the size is 0 or larger than 16384 on a side.
    virtual bool Create(uint32_t _uWidth, uint32_t _uHeight, uint32_t _uFormat) = 0;
    virtual bool IsCreated() const = 0;
    // Every pixel byte becomes 0.
    virtual void Clear() = 0;
    // Copies a rectangle (null: the whole surface) into the destination's
    // rectangle (null: its whole surface), clipped to both surfaces, without
    // scaling; pixels equal to the colour key ARGB 0x000000FF become 0.
    virtual void CopyTo(CTextureData& _Destination, const CPixelRect* _pDestinationRect,
                        const CPixelRect* _pSourceRect) = 0;
    // Writes the rectangle's rows from the buffer (width x bytes per pixel a
    // row). False, and nothing written, when the rectangle does not lie inside
    // the surface or the buffer is too short.
    virtual bool WritePixels(const CPixelRect& _Rect, const Base::CBuffer& _Pixels) = 0;
    // Writes width x height x bytes per pixel bytes to the stream as one block.
    virtual void ReadPixels(Base::IBinaryStreamWriter& _Stream) = 0;
    // Saves the surface as a PNG file (RGBA, or RGB for format 1).
    virtual bool SaveToFile(const Base::CFileName& _FileName) = 0;

    uint32_t GetFormat() const { return m_uFormat; }
    uint32_t GetWidth() const { return m_uWidth; }
    uint32_t GetHeight() const { return m_uHeight; }
    uint32_t GetBytesPerPixel() const { return Engine::GetBytesPerPixel(m_uFormat); }

protected:
    uint32_t m_uFormat = PixelFormat::None;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
};

class CMemoryTextureData : public CTextureData
{
    ZK_DECLARE_TYPE(CMemoryTextureData, CTextureData)

    CMemoryTextureData() = default;
    ~CMemoryTextureData() override = default;

    bool Create(uint32_t _uWidth, uint32_t _uHeight, uint32_t _uFormat) override;
    bool IsCreated() const override { return m_pSurface != nullptr; }
    void Clear() override;
    void CopyTo(CTextureData& _Destination, const CPixelRect* _pDestinationRect,
                const CPixelRect* _pSourceRect) override;
    bool WritePixels(const CPixelRect& _Rect, const Base::CBuffer& _Pixels) override;
    void ReadPixels(Base::IBinaryStreamWriter& _Stream) override;
    bool SaveToFile(const Base::CFileName& _FileName) override;
    // Takes the surface (shared) when none is held yet; false otherwise.
    virtual bool AttachSurface(const SurfacePtr& _pSurface);

    const SurfacePtr& GetSurface() const { return m_pSurface; }

private:
    SurfacePtr m_pSurface;
    bool m_bConvert = false;
};
} // namespace Engine

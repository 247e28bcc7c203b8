#pragma once

// Engine::CTexture: an image resource that materials draw with (size and pixel
// format). Image loaders decode a file, set the size and format, and call
// Create with the pixels, handing their buffer over (std::move): the texture
// keeps it as its own, so a decoded image is neither copied nor filled again. Engine::CMemoryTexture keeps
// the top level in memory (formats 1: R, G, B and 2: B, G, R, A) and needs no graphics context; the OpenGL
// back end derives its device texture from it.
//
// A texture resource is made through the active renderer's CreateTexture
// (CreateResource); without a renderer it is a memory texture.

#include "engine/render/PixelFormat.h"
#include "engine/resources/Resource.h"

#include <cstdint>

namespace Engine
{
class CTextureData;

class CTexture : public IResource
{
    ZK_DECLARE_TYPE(CTexture, IResource)

    CTexture() = default;
    ~CTexture() override = default;

    // The base marks the resource loaded (raising Loaded) and returns true;
    // derived classes run it first. The pixels are the texture's to keep: a
    // caller that hands its buffer over (std::move) gives it without a copy.
    virtual bool Create(Base::CBuffer _Pixels);
    // Takes the pixels of the texture data (format 3 data as format 2).
    virtual bool CreateFromTextureData(CTextureData& _Data) = 0;
    // Gives a copy of the level's surface to the data's AttachSurface.
    virtual bool CopyToTextureData(uint32_t _uLevel, CTextureData& _Data) = 0;
    virtual bool IsCreated() const = 0;

    uint32_t GetWidth() const { return m_uWidth; }
    uint32_t GetHeight() const { return m_uHeight; }
    uint32_t GetFormat() const { return m_uFormat; }
    void SetWidth(uint32_t _uWidth) { m_uWidth = _uWidth; }
    void SetHeight(uint32_t _uHeight) { m_uHeight = _uHeight; }
    void SetFormat(uint32_t _uFormat) { m_uFormat = _uFormat; }

    // The resource manager's creation function: the active renderer's texture,
    // or a memory texture when no renderer is active.
    static CTexture* CreateResource();

protected:
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    uint32_t m_uFormat = PixelFormat::None;
};

class CMemoryTexture : public CTexture
{
    ZK_DECLARE_TYPE(CMemoryTexture, CTexture)

    CMemoryTexture() = default;
    ~CMemoryTexture() override = default;

    // The pixels' buffer becomes the surface (bytes past width x height x
    // bytes per pixel are dropped); format 3 (R, G, B, A) is stored as format
    // 2 (B, G, R, A), swapped in place. False, and nothing changes, when the
    // format is not 1 to 3, the size is 0 or larger than 16384 on a side, or
    // the buffer holds fewer than width x height x bytes per pixel bytes.
    bool Create(Base::CBuffer _Pixels) override;
    bool CreateFromTextureData(CTextureData& _Data) override;
    bool CopyToTextureData(uint32_t _uLevel, CTextureData& _Data) override;
    bool IsCreated() const override { return m_pSurface != nullptr; }

    // The top level as uploaded (null before Create).
    const SurfacePtr& GetSurface() const { return m_pSurface; }

protected:
    // Called after the surface changed (the device copy is out of date).
    virtual void OnSurfaceChanged() {}

private:
    bool SetSurface(const SurfacePtr& _pSurface);

    SurfacePtr m_pSurface;
};
} // namespace Engine

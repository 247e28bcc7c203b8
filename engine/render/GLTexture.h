#pragma once

// Engine::CGLTexture: the OpenGL form of a texture. The pixels are kept in
// memory (CMemoryTexture) and uploaded to a GL texture of one level (clamped,
// linear filtering) when the texture is first bound after a change: format 2
// as B, G, R, A bytes into RGBA8, format 1 as R, G, B with a row alignment of
// 1. Rows are uploaded top row first, so v = 0 is the image's top as on the
// original device. Without a current context nothing is uploaded, so loaders
// and tools work with it too. The renderer may keep a small texture as a
// layer of a shared array instead (GLTexturePool.h): such a texture has no GL
// texture of its own until something binds it as one.
//
// Once uploaded, a texture the arrays never take (larger than they hold, or
// R, G, B) lets go of its pixels in memory: the device's copy is the one
// kept. Its size and format stay; CopyToTextureData reads the pixels back
// from GL, and new pixels (Create) are kept until they are uploaded in turn.

#include "engine/render/Texture.h"

#include <memory>

namespace Engine
{
class CGLTexturePool;

// Shared by a GL renderer and its textures: false once the renderer's context
// is gone, so late texture destruction does not call GL. The renderer's
// texture arrays, while they exist.
class CGLContextToken
{
public:
    bool m_bAlive = true;
    CGLTexturePool* m_pPool = nullptr;
    // Counts the changes of the textures' pixels (a frame that draws the
    // same quads may still look different).
    uint64_t m_uTextureChanges = 0;
};

// Sets the sampling of the texture bound to the target (GL_TEXTURE_2D or
// GL_TEXTURE_2D_ARRAY) on the active unit: one level, clamped, linear.
void SetGLTextureSampling(uint32_t _eTarget);

class CGLTexture : public CMemoryTexture
{
    ZK_DECLARE_TYPE(CGLTexture, CMemoryTexture)

    explicit CGLTexture(std::weak_ptr<CGLContextToken> _pToken);
    ~CGLTexture() override;

    // Binds the texture to texture unit 0, uploading it first when needed;
    // false (and nothing bound) when the texture has no pixels.
    bool Bind();
    // The GL texture name (0 before the first upload).
    uint32_t GetName() const { return m_uName; }
    // Uploaded, and unchanged since.
    bool IsUploaded() const { return m_uName != 0 && !m_bDirty; }
    // Reads level 0 back from GL (B, G, R, A or R, G, B bytes); false when not uploaded.
    bool ReadBack(Base::CBuffer& _Pixels);
    // Level 0's pixels, from memory or, once dropped, read back from GL.
    bool CopyToTextureData(uint32_t _uLevel, CTextureData& _Data) override;
    // The pixels in memory were let go after the upload.
    bool HasDroppedPixels() const { return m_bPixelsDropped; }
    // Made by the renderer of this token's context.
    bool BelongsTo(const std::shared_ptr<CGLContextToken>& _pToken) const
    {
        return !m_pToken.owner_before(_pToken) && !_pToken.owner_before(m_pToken);
    }

    // Where the texture's pixels sit in a texture pool (kept by the pool).
    struct SPoolPlace
    {
        const CGLTexturePool* m_pPool = nullptr;
        uint32_t m_uArray = 0;
        uint32_t m_uLayer = 0;
        // The layer holds the current pixels.
        bool m_bCurrent = false;
    };
    SPoolPlace& GetPoolPlace() { return m_PoolPlace; }
    const SPoolPlace& GetPoolPlace() const { return m_PoolPlace; }

protected:
    void OnSurfaceChanged() override;

private:
    std::weak_ptr<CGLContextToken> m_pToken;
    uint32_t m_uName = 0;
    bool m_bDirty = false;
    bool m_bPixelsDropped = false;
    SPoolPlace m_PoolPlace;
};
} // namespace Engine

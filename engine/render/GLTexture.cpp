/*
 * Carries pixels from a memory surface into a GL texture lazily: a change only sets flags, and the
 * next Bind does the upload. The weak context token is the state shared with the renderer and the
 * texture pool; destruction and read-back look at it before calling GL. After an upload the pixels
 * stay in memory only if the pool would accept the texture; otherwise later reads go through
 * ReadBack.
 */
#include "engine/render/GLTexture.h"
#include "engine/render/GLTexturePool.h"
#include "engine/render/TextureData.h"
#include "foundation/Assert.h"

#include <epoxy/gl.h>

namespace Engine
{
// A maximum level of 0 makes a texture with just level 0 complete; GL's default settings expect a
// mipmap chain and would leave it unusable for sampling.
void SetGLTextureSampling(uint32_t _eTarget)
{
    const GLenum eTarget = _eTarget;
    glTexParameteri(eTarget, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(eTarget, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(eTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(eTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(eTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(eTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

CGLTexture::CGLTexture(std::weak_ptr<CGLContextToken> _pToken) : m_pToken(std::move(_pToken)) {}

CGLTexture::~CGLTexture()
{
    const std::shared_ptr<CGLContextToken> pToken = m_pToken.lock();
    // The pool keeps a raw pointer to the texture in its layer, so that entry is cleared before
    // the object goes.
    if (pToken && pToken->m_bAlive && pToken->m_pPool)
        pToken->m_pPool->Remove(*this);
    if (m_uName != 0 && pToken && pToken->m_bAlive)
    {
        const GLuint uName = m_uName;
        glDeleteTextures(1, &uName);
    }
}

void CGLTexture::OnSurfaceChanged()
{
    m_bDirty = true;
    m_bPixelsDropped = false;
    // The layer stays reserved: the next Place rewrites it, or moves the texture if its size
    // changed.
    m_PoolPlace.m_bCurrent = false;
    if (const std::shared_ptr<CGLContextToken> pToken = m_pToken.lock())
        ++pToken->m_uTextureChanges;
}

bool CGLTexture::Bind()
{
    const SurfacePtr& pSurface = GetSurface();
    if (!pSurface)
        return false;
    if (m_uName == 0)
    {
        GLuint uName = 0;
        glGenTextures(1, &uName);
        m_uName = uName;
        // A new name has no image yet, so the upload below must run.
        m_bDirty = true;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_uName);
    if (m_bDirty)
    {
        m_bDirty = false;
        SetGLTextureSampling(GL_TEXTURE_2D);
        const GLsizei iWidth = GLsizei(pSurface->GetWidth());
        const GLsizei iHeight = GLsizei(pSurface->GetHeight());
        if (pSurface->GetFormat() == PixelFormat::RGB24)
        {
            // Texels are three bytes here: a row 5 wide is 15 bytes, but the default alignment of
            // 4 would make GL step 16 and skew the image.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, iWidth, iHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         pSurface->GetBytes().GetData());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        }
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iWidth, iHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         pSurface->GetBytes().GetData());
        // The arrays copy from memory; what they never take keeps GL's copy only.
        const std::shared_ptr<CGLContextToken> pToken = m_pToken.lock();
        if (!pToken || !pToken->m_pPool || !pToken->m_pPool->Accepts(*this))
        {
            // glTexImage2D has already copied the bytes, so they can go. Accepted textures keep
            // theirs because the pool uploads from them again when an array grows.
            pSurface->GetBytes() = Base::CBuffer();
            m_bPixelsDropped = true;
        }
    }
    return true;
}

bool CGLTexture::ReadBack(Base::CBuffer& _Pixels)
{
    // A dirty texture is refused, since GL does not hold its current pixels.
    if (m_uName == 0 || m_bDirty || !GetSurface())
        return false;
    const CSurface& Surface = *GetSurface();
    _Pixels.Resize(Surface.GetPitch() * Surface.GetHeight());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_uName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (Surface.GetFormat() == PixelFormat::RGB24)
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, _Pixels.GetData());
    else
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, _Pixels.GetData());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return true;
}

bool CGLTexture::CopyToTextureData(uint32_t _uLevel, CTextureData& _Data)
{
    if (!m_bPixelsDropped)
        return CMemoryTexture::CopyToTextureData(_uLevel, _Data);
    const std::shared_ptr<CGLContextToken> pToken = m_pToken.lock();
    auto* pData = Base::DynamicCast<CMemoryTextureData>(&_Data, true);
    // Reading back calls GL, so the context must still be alive; the texture has no level but 0.
    if (_uLevel != 0 || !pToken || !pToken->m_bAlive)
        return false;
    const CSurface& Surface = *GetSurface();
    auto pCopy = std::make_shared<CSurface>(Surface.GetWidth(), Surface.GetHeight(), Surface.GetFormat());
    // The pixels go into a fresh surface, so the texture's own stays empty and still counts as
    // dropped.
    return ReadBack(pCopy->GetBytes()) && pData->AttachSurface(pCopy);
}
} // namespace Engine

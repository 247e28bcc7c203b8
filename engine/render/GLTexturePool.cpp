/*
 * Packs small textures of equal size into layers of GL array textures. Place does the main work:
 * it finds or makes an array, reserves a layer, grows the GL storage if needed and uploads stale
 * pixels. The array's layer list and the texture's pool place point at each other, so both must
 * change together, as in Place and Remove. Arrays stay in the list until the pool goes, which
 * keeps the stored array indices valid.
 */
#include "engine/render/GLTexturePool.h"

#include "engine/render/GLTexture.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace Engine
{
namespace
{
constexpr uint32_t LargestSide = 256;
constexpr uint32_t MostLayers = 64;
constexpr uint32_t MostBytes = 4u << 20;
constexpr uint32_t FirstCapacity = 4;
} // namespace

CGLTexturePool::CGLTexturePool(std::shared_ptr<CGLContextToken> _pToken) : m_pToken(std::move(_pToken)) {}

// Surviving textures get an empty place, so they do not point at a pool that is gone. GL names are
// deleted only while the context lives.
CGLTexturePool::~CGLTexturePool()
{
    for (const std::unique_ptr<SArray>& pArray : m_Arrays)
    {
        for (CGLTexture* pTexture : pArray->m_Layers)
            if (pTexture)
                pTexture->GetPoolPlace() = CGLTexture::SPoolPlace();
        const GLuint uName = pArray->m_uName;
        if (uName != 0 && m_pToken && m_pToken->m_bAlive)
            glDeleteTextures(1, &uName);
    }
}

// CGLTexture::Bind uses the same answer to decide whether to drop the pixels, so an accepted
// texture keeps the memory copy that Upload reads. Refusing empty sizes also keeps the layer
// computation in Place from dividing by zero.
bool CGLTexturePool::Accepts(const CGLTexture& _Texture) const
{
    const SurfacePtr& pSurface = _Texture.GetSurface();
    return pSurface && pSurface->GetFormat() != PixelFormat::RGB24 && pSurface->GetWidth() > 0 &&
           pSurface->GetHeight() > 0 && pSurface->GetWidth() <= LargestSide &&
           pSurface->GetHeight() <= LargestSide && _Texture.BelongsTo(m_pToken);
}

bool CGLTexturePool::IsCurrent(const CGLTexture& _Texture) const
{
    const CGLTexture::SPoolPlace& Place = _Texture.GetPoolPlace();
    return Place.m_pPool == this && Place.m_bCurrent;
}

bool CGLTexturePool::Place(CGLTexture& _Texture, uint32_t& _uArray, uint32_t& _uLayer)
{
    if (!Accepts(_Texture))
        return false;
    CGLTexture::SPoolPlace& Place = _Texture.GetPoolPlace();
    const CSurface& Surface = *_Texture.GetSurface();
    const uint32_t uWidth = Surface.GetWidth();
    const uint32_t uHeight = Surface.GetHeight();
    // A texture that changed size moves to the arrays of its new size.
    if (Place.m_pPool == this && (m_Arrays[Place.m_uArray]->m_uWidth != uWidth ||
                                  m_Arrays[Place.m_uArray]->m_uHeight != uHeight))
        Remove(_Texture);
    if (Place.m_pPool != this)
    {
        SArray* pArray = nullptr;
        uint32_t uLayer = 0;
        for (size_t i = 0; i < m_Arrays.size() && !pArray; ++i)
        {
            SArray& Array = *m_Arrays[i];
            if (Array.m_uWidth != uWidth || Array.m_uHeight != uHeight)
                continue;
            const auto itFree = std::find(Array.m_Layers.begin(), Array.m_Layers.end(), nullptr);
            // With no free layer itFree is the end, so uLayer becomes the layer count and a new
            // layer is appended below, unless the array is at its maximum.
            if (itFree == Array.m_Layers.end() && Array.m_Layers.size() >= Array.m_uMaximum)
                continue;
            pArray = &Array;
            Place.m_uArray = uint32_t(i);
            uLayer = uint32_t(itFree - Array.m_Layers.begin());
        }
        if (!pArray)
        {
            auto pNew = std::make_unique<SArray>();
            pNew->m_uWidth = uWidth;
            pNew->m_uHeight = uHeight;
            // A 256 x 256 layer takes 262144 bytes, which gives 16 layers; 64 x 64 would give 256
            // and is cut to 64.
            pNew->m_uMaximum = std::clamp(MostBytes / (uWidth * uHeight * 4), 1u, MostLayers);
            Place.m_uArray = uint32_t(m_Arrays.size());
            pArray = pNew.get();
            m_Arrays.push_back(std::move(pNew));
        }
        if (uLayer == pArray->m_Layers.size())
            pArray->m_Layers.push_back(nullptr);
        pArray->m_Layers[uLayer] = &_Texture;
        Place.m_pPool = this;
        Place.m_uLayer = uLayer;
        // Cleared before Allocate, which then skips this layer; the upload further down fills it
        // once.
        Place.m_bCurrent = false;
        // The first layer gives a capacity of 4; layer 4 then asks for 8, and so on up to the
        // maximum.
        if (uLayer >= pArray->m_uCapacity)
            Allocate(*pArray, std::min(std::max(pArray->m_uCapacity * 2, FirstCapacity), pArray->m_uMaximum));
    }
    const SArray& Array = *m_Arrays[Place.m_uArray];
    if (!Place.m_bCurrent)
    {
        Upload(Array, Place.m_uLayer, _Texture);
        Place.m_bCurrent = true;
    }
    // Read after any Allocate, as that gives the array a new GL name.
    _uArray = Array.m_uName;
    _uLayer = Place.m_uLayer;
    return true;
}

// The array keeps its storage; the emptied layer is found again by the search in Place. A texture
// without a place in this pool is left alone.
void CGLTexturePool::Remove(CGLTexture& _Texture)
{
    CGLTexture::SPoolPlace& Place = _Texture.GetPoolPlace();
    if (Place.m_pPool != this)
        return;
    m_Arrays[Place.m_uArray]->m_Layers[Place.m_uLayer] = nullptr;
    Place = CGLTexture::SPoolPlace();
}

// Deleting the old GL texture loses its layers, so they are filled again from the pixels in
// memory. Array names handed out earlier for this array are no longer valid.
void CGLTexturePool::Allocate(SArray& _Array, uint32_t _uCapacity)
{
    if (_Array.m_uName != 0)
    {
        const GLuint uOld = _Array.m_uName;
        glDeleteTextures(1, &uOld);
    }
    GLuint uName = 0;
    glGenTextures(1, &uName);
    _Array.m_uName = uName;
    _Array.m_uCapacity = _uCapacity;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, uName);
    SetGLTextureSampling(GL_TEXTURE_2D_ARRAY);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, GLsizei(_Array.m_uWidth), GLsizei(_Array.m_uHeight),
                 GLsizei(_uCapacity), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // The layers placed so far, from their textures' pixels (those not
    // current are uploaded when placed).
    for (uint32_t uLayer = 0; uLayer < _Array.m_Layers.size(); ++uLayer)
    {
        CGLTexture* pTexture = _Array.m_Layers[uLayer];
        if (pTexture && pTexture->GetPoolPlace().m_bCurrent)
            Upload(_Array, uLayer, *pTexture);
    }
}

// The array's size describes the source too, so the surface must match it; Place moves a resized
// texture before uploading. Four-byte texels fit the default row alignment of 4.
void CGLTexturePool::Upload(const SArray& _Array, uint32_t _uLayer, const CGLTexture& _Texture)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _Array.m_uName);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, GLint(_uLayer), GLsizei(_Array.m_uWidth),
                    GLsizei(_Array.m_uHeight), 1, GL_BGRA, GL_UNSIGNED_BYTE,
                    _Texture.GetSurface()->GetBytes().GetData());
}
} // namespace Engine

#pragma once

// Engine::CGLTexturePool: small textures of one size kept as layers of shared
// GL array textures, so that quads with different textures of that size are
// drawn in one go (a software rasteriser pays for every texture change).
// Taken are B, G, R, A textures of at most 256 x 256 texels; each size has
// its own arrays, made with room for a few layers and made again twice as
// large (the layers uploaded anew from the textures' pixels) up to 64 layers
// or 4 MiB; a full array starts another. A layer holds the pixels the texture
// had when it was placed: a texture whose pixels change is uploaded again
// when next placed, and one that goes away frees its layer. Filtering and
// clamping are those of the textures' own GL textures.

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class CGLContextToken;
class CGLTexture;

class CGLTexturePool
{
public:
    explicit CGLTexturePool(std::shared_ptr<CGLContextToken> _pToken);
    ~CGLTexturePool();
    CGLTexturePool(const CGLTexturePool&) = delete;
    CGLTexturePool& operator=(const CGLTexturePool&) = delete;

    // Whether the texture goes into an array (its format, size and context).
    bool Accepts(const CGLTexture& _Texture) const;
    // Whether the texture sits in a layer with its current pixels (Place
    // changes no GL state for it then).
    bool IsCurrent(const CGLTexture& _Texture) const;
    // Gives the array and layer that hold the texture's pixels, placing and
    // uploading them first where needed (which changes the binding of
    // GL_TEXTURE_2D_ARRAY on unit 0, and may delete an array the texture's
    // size had: the caller draws what it queued first). False when the
    // texture is not accepted.
    bool Place(CGLTexture& _Texture, uint32_t& _uArray, uint32_t& _uLayer);
    // Frees the texture's layer.
    void Remove(CGLTexture& _Texture);
    // The number of arrays made (for tests).
    size_t GetArrayCount() const { return m_Arrays.size(); }

private:
    struct SArray
    {
        uint32_t m_uWidth = 0;
        uint32_t m_uHeight = 0;
        uint32_t m_uName = 0;
        uint32_t m_uCapacity = 0;
        uint32_t m_uMaximum = 0;
        // The texture in each layer (null: free).
        std::vector<CGLTexture*> m_Layers;
    };

    // Makes the array's GL texture with room for _uCapacity layers and
    // uploads every texture it holds.
    void Allocate(SArray& _Array, uint32_t _uCapacity);
    void Upload(const SArray& _Array, uint32_t _uLayer, const CGLTexture& _Texture);

    std::shared_ptr<CGLContextToken> m_pToken;
    std::vector<std::unique_ptr<SArray>> m_Arrays;
};
} // namespace Engine

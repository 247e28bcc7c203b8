/*
 * Swaps a resource manager's "png" loader for one that looks a file's bytes up in a cache before
 * decoding them. A lookup that hits goes straight to building the texture. One that misses counts
 * the decode, checks the result against the size limits, stores the pixels and then builds the
 * texture the same way. The cache is one static object, so it outlives the loaders and every
 * manager given such a loader shares it.
 */
#include "tools/core/PictureCache.h"

#include "engine/render/PngDecoder.h"
#include "engine/render/PngLoader.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/CRCString.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tools
{
namespace
{
struct SPicture
{
    // The byte count of the PNG file, not of the pixels: it is compared along with the hash on
    // lookup.
    size_t m_uSize = 0;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    uint32_t m_uFormat = 0;
    Base::CBuffer m_Pixels;
};

struct SPictureCache
{
    // By the hash of the file's bytes (64 bits, and the size: pictures are
    // not chosen to collide).
    std::unordered_multimap<size_t, SPicture> m_Pictures;
    // Counts attempts, so a picture that fails to decode is counted at each load.
    std::map<std::string, int> m_Decodes;
};

SPictureCache& Cache()
{
    static SPictureCache s_Cache;
    return s_Cache;
}

class CCachedPngLoader : public Engine::CPngLoader
{
public:
    void Decode(const uint8_t* _pBytes, uint32_t _uSize, const Engine::CResourceHandle& _Handle) override
    {
        Engine::CTypedResourceHandle<Engine::CTexture> texture(_Handle);
        const std::string_view bytes(reinterpret_cast<const char*>(_pBytes), _uSize);
        const size_t uHash = std::hash<std::string_view>()(bytes);
        SPictureCache& cache = Cache();
        // Files of equal hash but different size sit side by side in the multimap, so the whole
        // range is searched for the size.
        const auto [first, last] = cache.m_Pictures.equal_range(uHash);
        for (auto it = first; it != last; ++it)
            if (it->second.m_uSize == bytes.size())
            {
                Create(texture, it->second);
                return;
            }
        // With slashes unified, "a\b.png" and "a/b.png" share one count.
        std::string strName = texture->GetName().c_str();
        std::replace(strName.begin(), strName.end(), '\\', '/');
        ++cache.m_Decodes[strName];
        Engine::CPngImage image;
        // The product is taken in 64 bits because 65536 x 65536 x 4 would wrap to 0 in 32.
        if (Engine::CPngDecoder::Decode(_pBytes, _uSize, image) != Engine::PngResult::Ok ||
            image.m_uWidth > MaxTextureSide || image.m_uHeight > MaxTextureSide ||
            uint64_t(image.m_uWidth) * image.m_uHeight * 4 > MaxTextureBytes)
        {
            // The engine's loader tells what is wrong with it.
            CPngLoader::Decode(_pBytes, _uSize, _Handle);
            return;
        }
        // The entry is added only after the checks passed, so a hit needs no checks of its own.
        SPicture& picture = cache.m_Pictures.emplace(uHash, SPicture())->second;
        picture.m_uSize = bytes.size();
        picture.m_uWidth = image.m_uWidth;
        picture.m_uHeight = image.m_uHeight;
        picture.m_uFormat = image.m_uFormat;
        picture.m_Pixels = std::move(image.m_Pixels);
        Create(texture, picture);
    }

private:
    static void Create(Engine::CTypedResourceHandle<Engine::CTexture>& _Texture, const SPicture& _Picture)
    {
        _Texture->SetWidth(_Picture.m_uWidth);
        _Texture->SetHeight(_Picture.m_uHeight);
        _Texture->SetFormat(_Picture.m_uFormat);
        // The texture takes its pixels over (and may reorder them): a copy.
        if (!_Texture->Create(Base::CBuffer(_Picture.m_Pixels)))
            Engine::LogResource(_Texture->GetName() + ": the texture could not be created",
                                Base::LogLevel::Error);
    }
};
} // namespace

void UsePictureCache(Engine::CResourceManager& _Manager)
{
    Engine::CResourceLoaderManager* pLoaders = _Manager.GetLoaderManager();
    if (!pLoaders)
        return;
    const Base::CCRCString key("png");
    // The info is taken out, given the new loader and registered again under the same key, so
    // whatever else it holds is kept. A second call replaces one caching loader with another and
    // loses no pictures.
    Engine::CResourceInfo* pInfo = pLoaders->RemoveLoader(key);
    if (!pInfo)
        return;
    delete pInfo->m_pLoader;
    pInfo->m_pLoader = new CCachedPngLoader();
    pLoaders->RegisterLoader(key, pInfo);
}

const std::map<std::string, int>& GetPictureDecodes()
{
    return Cache().m_Decodes;
}

void ForgetPictures()
{
    // Assigns into the static object, so a reference from GetPictureDecodes stays valid and then
    // shows an empty map.
    Cache() = SPictureCache();
}
} // namespace Tools

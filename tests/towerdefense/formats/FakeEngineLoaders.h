#pragma once

// Loaders for the engine's skin, animation, 2D collision, visual effect and
// trail files that read nothing: each makes the bare resource of its class, so
// that template files naming such files load without them. Load templates with
// deferred loading on: the fake resources are requested, never read.
//
// Without GoogleTest, for the tests and the fuzz target.

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/animation/TrailData.h"
#include "engine/animation/VfxData.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"

namespace FormatsTest
{
template <class T> class CFakeLoader : public Engine::CResourceLoader
{
public:
    void Load(const Engine::CResourceHandle&, Base::CStreamReader&, uint32_t) override {}
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override
    {
        return GetResourceManager().GetResource<T>(_strName);
    }
};

// Puts the fake loaders in place of the records of "tvkskin", "tvkanimation",
// "tvk2dcollision", "tvkvfx" and "tvktrail" (they leave with the manager).
// Their files carry no header: an empty file serves.
inline void RegisterFakeEngineLoaders(Engine::CResourceManager& _Manager)
{
    Engine::CResourceLoaderManager& loaders = *_Manager.GetLoaderManager();
    const auto add =
        [&loaders](const char* _pExtension, const char* _pType, Engine::CResourceLoader* _pLoader)
    {
        loaders.RegisterLoader(_pExtension, new Engine::CResourceInfo(Engine::ResourceEncoding::Text, "tvk",
                                                                      _pType, 1, false, _pLoader, nullptr));
    };
    add("tvkskin", "skin", new CFakeLoader<Engine::CSkinData>());
    add("tvkanimation", "animation", new CFakeLoader<Engine::CAnimation>());
    add("tvk2dcollision", "2dcollision", new CFakeLoader<Engine::C2DCollisionData>());
    add("tvkvfx", "vfx", new CFakeLoader<Engine::CVfxData>());
    add("tvktrail", "trail", new CFakeLoader<Engine::CTrailData>());
}
} // namespace FormatsTest

#pragma once

// Game::CTvkGameParamsLoader ("tvkgameparams") and
// Game::CTvkGameResourcePathsLoader ("tvkgameresourcepaths"): each direct
// child of the root is one entry, appended in file order: its name, and its
// value read as a float or as a file name. Nested nodes are not entries. There
// is no saver.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Game
{
class CTvkGameParamsLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkGameParamsLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkGameResourcePathsLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkGameResourcePathsLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CTvkGameParamsLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkGameParamsLoader>;
using CTvkGameResourcePathsLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkGameResourcePathsLoader>;
} // namespace Game

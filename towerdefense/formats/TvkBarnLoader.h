#pragma once

// The "tvkbarn" and "tvkship" text formats, alike but for the class they fill
// (TD::CBarnData, TD::CShipData). Keys under the root, both optional for the
// reader:
//   Rtc <cinematic>   the scene, loaded through the resource manager
//   Size x y          the extent in world units
// The saver writes "Rtc" (by registered name; left out while the data has no
// scene) and then "Size".

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace TD
{
class CBarnData;
class CShipData;

// TData: the data class the format fills.
template <class TData> class TTvkPreviewSceneLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(TTvkPreviewSceneLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

template <class TData> class TTvkPreviewSceneSaver : public Engine::CResourceSaver
{
    ZK_DECLARE_TYPE(TTvkPreviewSceneSaver, Engine::CResourceSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkBarnLoader = TTvkPreviewSceneLoader<CBarnData>;
using CTvkBarnSaver = TTvkPreviewSceneSaver<CBarnData>;
using CTvkShipLoader = TTvkPreviewSceneLoader<CShipData>;
using CTvkShipSaver = TTvkPreviewSceneSaver<CShipData>;

extern template class TTvkPreviewSceneLoader<CBarnData>;
extern template class TTvkPreviewSceneSaver<CBarnData>;
extern template class TTvkPreviewSceneLoader<CShipData>;
extern template class TTvkPreviewSceneSaver<CShipData>;

using CTvkBarnLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkBarnLoader>;
using CTvkBarnSaverFactory = Engine::CTypedResourceSaverFactory<CTvkBarnSaver>;
using CTvkShipLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkShipLoader>;
using CTvkShipSaverFactory = Engine::CTypedResourceSaverFactory<CTvkShipSaver>;
} // namespace TD

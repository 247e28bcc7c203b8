#include "engine/resources/ResourceSaverManager.h"

#include "engine/animation/Tvk2DCollisionLoader.h"
#include "engine/animation/TvkAnimationLoader.h"
#include "engine/animation/TvkCompositeControllerDataLoader.h"
#include "engine/animation/TvkSkinDataLoader.h"
#include "engine/render/TvkFontLoader.h"
#include "engine/render/TvkMaterialLoader.h"
#include "engine/resources/PvkMasterFileLoader.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceSaverFactory.h"
#include "engine/sound/TvkSoundMixDataSaver.h"

namespace Engine
{
namespace
{
template <class TFactory> CResourceSaverFactory* MakeFactory(const Base::CCRCString& _Key)
{
    return new TFactory(_Key);
}

using SSaverRow = SResourceRow<CResourceSaverFactory>;

using ResourceEncoding::Binary;
using ResourceEncoding::Text;

// The engine's extensions, in registration order. A subsystem that builds one of
// these savers puts MakeFactory<its factory> in its row.
const SSaverRow g_EngineSavers[] = {
    {"tvkmaterial", "tvk", "material", Text, true, &MakeFactory<CTvkMaterialSaverFactory>},
    {"tvkskin", "tvk", "skin", Text, true, &MakeFactory<CTvkSkinDataSaverFactory>},
    {"tvkanimation", "tvk", "animation", Text, true, &MakeFactory<CTvkAnimationSaverFactory>},
    {"tvkcompositecontroller", "tvk", "compositecontroller", Text, true,
     &MakeFactory<CTvkCompositeControllerDataSaverFactory>},
    {"tvk2dcollision", "tvk", "2dcollision", Text, true, &MakeFactory<CTvk2DCollisionSaverFactory>},
    {"tvkfont", "tvk", "font", Text, true, &MakeFactory<CTvkFontSaverFactory>},
    {"tvksoundmixdata", "tvk", "soundmixdata", Text, true, &MakeFactory<CTvkSoundMixDataSaverFactory>},
    {"pvkmasterfile", "pvk", "masterfile", Binary, true, &MakeFactory<CPvkMasterFileSaverFactory>},
};
} // namespace

bool CResourceSaverManager::Start()
{
    RegisterRows(g_EngineSavers);
    return true;
}

void CResourceSaverManager::Stop()
{
    UnregisterRows(g_EngineSavers);
}

void CResourceSaverManager::UnregisterSaver(const Base::CCRCString& _Key)
{
    if (!Unregister(_Key))
        LogResource("Unregistering a saver that is not registered", Base::LogLevel::Warning);
}
} // namespace Engine

#include "engine/resources/ResourceLoaderManager.h"

#include "engine/animation/Tvk2DCollisionLoader.h"
#include "engine/animation/TvkAnimationLoader.h"
#include "engine/animation/TvkCompositeControllerDataLoader.h"
#include "engine/animation/TvkRtcLoader.h"
#include "engine/animation/TvkSkinDataLoader.h"
#include "engine/animation/TvkTrailLoader.h"
#include "engine/animation/TvkVfxDataLoader.h"
#include "engine/render/PngLoader.h"
#include "engine/render/TTFontLoader.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/TvkFontLoader.h"
#include "engine/render/TvkMaterialLoader.h"
#include "engine/resources/PvkMasterFileLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ScriptLoader.h"
#include "engine/resources/ScriptProjectLoader.h"
#include "engine/resources/TvkLocalizedTextLoader.h"
#include "engine/sound/OggLoader.h"
#include "engine/sound/TvkSoundMixDataLoader.h"
#include "engine/sound/WaveLoader.h"

namespace Engine
{
namespace
{
template <class TFactory> CResourceLoaderFactory* MakeFactory(const Base::CCRCString& _Key)
{
    return new TFactory(_Key);
}

using SLoaderRow = SResourceRow<CResourceLoaderFactory>;

constexpr int Text = ResourceEncoding::Text;
constexpr int Binary = ResourceEncoding::Binary;

// The engine's extensions, in registration order. A subsystem that builds one of
// these loaders puts MakeFactory<its factory> in its row.
const SLoaderRow g_EngineLoaders[] = {
    {"pvkproj", "pvk", "proj", Text, false, &MakeFactory<CScriptProjectLoaderFactory>},
    {"tvkmaterial", "tvk", "material", Text, true, &MakeFactory<CTvkMaterialLoaderFactory>},
    {"tvkskin", "tvk", "skin", Text, true, &MakeFactory<CTvkSkinDataLoaderFactory>},
    {"tvkanimation", "tvk", "animation", Text, true, &MakeFactory<CTvkAnimationLoaderFactory>},
    {"tvkcompositecontroller", "tvk", "compositecontroller", Text, true,
     &MakeFactory<CTvkCompositeControllerDataLoaderFactory>},
    {"tvk2dcollision", "tvk", "2dcollision", Text, true, &MakeFactory<CTvk2DCollisionLoaderFactory>},
    {"tvkfont", "tvk", "font", Text, true, &MakeFactory<CTvkFontLoaderFactory>},
    {"pssource", "", "pssource", Text, false, &MakeFactory<CPixelShaderSourceLoaderFactory>},
    {"psobject", "", "psobject", Binary, false, &MakeFactory<CPixelShaderObjectLoaderFactory>},
    {"vssource", "", "vssource", Text, false, &MakeFactory<CVertexShaderSourceLoaderFactory>},
    {"vsobject", "", "vsobject", Binary, false, &MakeFactory<CVertexShaderObjectLoaderFactory>},
    {"tvksoundmixdata", "tvk", "soundmixdata", Text, true, &MakeFactory<CTvkSoundMixDataLoaderFactory>},
    {"tvklocalizedtexts", "tvk", "localizedtexts", Text, true, &MakeFactory<CTvkLocalizedTextLoaderFactory>},
    {"tvkvfx", "tvk", "vfx", Text, true, &MakeFactory<CTvkVfxDataLoaderFactory>},
    {"tvkrtc", "tvk", "rtc", Text, true, &MakeFactory<CTvkRtcLoaderFactory>},
    {"tvktrail", "tvk", "trail", Text, true, &MakeFactory<CTvkTrailLoaderFactory>},
    {"pvkmasterfile", "pvk", "masterfile", Binary, true, &MakeFactory<CPvkMasterFileLoaderFactory>},
    {"wav", "", "wav", Binary, false, &MakeFactory<CWaveLoaderFactory>},
    {"ogg", "", "ogg", Binary, false, &MakeFactory<COggLoaderFactory>},
    {"bmp", "", "bmp", Binary, false, &MakeFactory<CBmpLoaderFactory>},
    {"dds", "", "dds", Binary, false, &MakeFactory<CDdsLoaderFactory>},
    {"jpg", "", "jpg", Binary, false, &MakeFactory<CJpgLoaderFactory>},
    {"png", "", "png", Binary, false, &MakeFactory<CPngLoaderFactory>},
    {"tga", "", "tga", Binary, false, &MakeFactory<CTgaLoaderFactory>},
    {"ttf", "", "ttf", Binary, false, &MakeFactory<CTTFontLoaderFactory>},
};
} // namespace

bool CResourceLoaderManager::Start()
{
    RegisterRows(g_EngineLoaders);
    return true;
}

void CResourceLoaderManager::Stop()
{
    UnregisterRows(g_EngineLoaders);
}

void CResourceLoaderManager::UnregisterLoader(const Base::CCRCString& _Key)
{
    if (!Unregister(_Key))
        LogResource("Unregistering a loader that is not registered", Base::LogLevel::Warning);
}
} // namespace Engine

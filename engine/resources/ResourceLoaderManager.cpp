#include "engine/resources/ResourceLoaderManager.h"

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

#include <memory>

namespace Engine
{
namespace
{
using MakeFactoryFunction = CResourceLoaderFactory* (*)(const Base::CCRCString&);

template <class TFactory> CResourceLoaderFactory* MakeFactory(const Base::CCRCString& _Key)
{
    return new TFactory(_Key);
}

struct SLoaderRow
{
    const char* m_pExtension;
    const char* m_pFormat;
    const char* m_pTypeName;
    int m_iEncoding;
    bool m_bHasHeader;
    // Null while the row's loader is not part of the build: the row is then
    // registered without loader.
    MakeFactoryFunction m_pMakeFactory;
};

constexpr int Text = ResourceEncoding::Text;
constexpr int Binary = ResourceEncoding::Binary;

// The engine's extensions, in registration order. A subsystem that builds one of
// these loaders puts MakeFactory<its factory> in its row.
const SLoaderRow g_EngineLoaders[] = {
    {"pvkproj", "pvk", "proj", Text, false, &MakeFactory<CScriptProjectLoaderFactory>},
    {"tvkmaterial", "tvk", "material", Text, true, &MakeFactory<CTvkMaterialLoaderFactory>},
    {"tvkskin", "tvk", "skin", Text, true, nullptr},           // CTvkSkinDataLoader
    {"tvkanimation", "tvk", "animation", Text, true, nullptr}, // CTvkAnimationLoader
    // CTvkCompositeControllerDataLoader
    {"tvkcompositecontroller", "tvk", "compositecontroller", Text, true, nullptr},
    {"tvk2dcollision", "tvk", "2dcollision", Text, true, nullptr}, // CTvk2DCollisionLoader
    {"tvkfont", "tvk", "font", Text, true, &MakeFactory<CTvkFontLoaderFactory>},
    {"pssource", "", "pssource", Text, false, &MakeFactory<CPixelShaderSourceLoaderFactory>},
    {"psobject", "", "psobject", Binary, false, &MakeFactory<CPixelShaderObjectLoaderFactory>},
    {"vssource", "", "vssource", Text, false, &MakeFactory<CVertexShaderSourceLoaderFactory>},
    {"vsobject", "", "vsobject", Binary, false, &MakeFactory<CVertexShaderObjectLoaderFactory>},
    {"tvksoundmixdata", "tvk", "soundmixdata", Text, true, &MakeFactory<CTvkSoundMixDataLoaderFactory>},
    {"tvklocalizedtexts", "tvk", "localizedtexts", Text, true, &MakeFactory<CTvkLocalizedTextLoaderFactory>},
    {"tvkvfx", "tvk", "vfx", Text, true, nullptr},     // CTvkVfxDataLoader
    {"tvkrtc", "tvk", "rtc", Text, true, nullptr},     // CTvkRtcLoader
    {"tvktrail", "tvk", "trail", Text, true, nullptr}, // CTvkTrailLoader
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

CResourceLoaderManager::~CResourceLoaderManager()
{
    for (auto& entry : m_Infos)
        delete entry.second;
}

bool CResourceLoaderManager::Start()
{
    for (const SLoaderRow& row : g_EngineLoaders)
    {
        const Base::CCRCString key(row.m_pExtension);
        CResourceLoader* pLoader = nullptr;
        if (row.m_pMakeFactory)
        {
            // A temporary factory: only the loader outlives this step.
            std::unique_ptr<CResourceLoaderFactory> pFactory(row.m_pMakeFactory(key));
            pLoader = pFactory->Create(key);
        }
        RegisterLoader(key, new CResourceInfo(row.m_iEncoding, row.m_pFormat, row.m_pTypeName, 1,
                                              row.m_bHasHeader, pLoader, nullptr));
    }
    return true;
}

void CResourceLoaderManager::Stop()
{
    for (const SLoaderRow& row : g_EngineLoaders)
    {
        auto it = m_Infos.find(Base::CCRCString(row.m_pExtension));
        if (it == m_Infos.end())
            continue;
        delete it->second;
        m_Infos.erase(it);
    }
}

void CResourceLoaderManager::RegisterLoader(const Base::CCRCString& _Key, CResourceInfo* _pInfo)
{
    CResourceInfo*& pSlot = m_Infos[_Key];
    if (pSlot != _pInfo)
        delete pSlot;
    pSlot = _pInfo;
}

void CResourceLoaderManager::UnregisterLoader(const Base::CCRCString& _Key)
{
    auto it = m_Infos.find(_Key);
    if (it == m_Infos.end())
    {
        LogResource("Unregistering a loader that is not registered", Base::LogLevel::Warning);
        return;
    }
    delete it->second;
    m_Infos.erase(it);
}

CResourceInfo* CResourceLoaderManager::RemoveLoader(const Base::CCRCString& _Key)
{
    auto it = m_Infos.find(_Key);
    if (it == m_Infos.end())
        return nullptr;
    CResourceInfo* pInfo = it->second;
    m_Infos.erase(it);
    return pInfo;
}

CResourceInfo* CResourceLoaderManager::GetResourceInfo(const Base::CCRCString& _Key) const
{
    auto it = m_Infos.find(_Key);
    return it == m_Infos.end() ? nullptr : it->second;
}

CResourceInfo* CResourceLoaderManager::GetResourceInfo(const Base::CFileName& _FileName) const
{
    return GetResourceInfo(MakeKey(_FileName));
}

bool CResourceLoaderManager::HasLoader(const Base::CFileName& _FileName, bool* _pbHasHeader) const
{
    const CResourceInfo* pInfo = GetResourceInfo(_FileName);
    if (_pbHasHeader)
        *_pbHasHeader = pInfo && pInfo->m_bHasHeader;
    return pInfo != nullptr;
}

Base::CCRCString CResourceLoaderManager::MakeKey(const Base::CFileName& _FileName)
{
    return Base::CCRCString(_FileName.GetExtension().GetString());
}
} // namespace Engine

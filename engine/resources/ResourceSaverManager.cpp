#include "engine/resources/ResourceSaverManager.h"

#include "engine/render/TvkFontLoader.h"
#include "engine/render/TvkMaterialLoader.h"
#include "engine/resources/PvkMasterFileLoader.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceSaverFactory.h"
#include "engine/sound/TvkSoundMixDataSaver.h"

#include <memory>

namespace Engine
{
namespace
{
using MakeFactoryFunction = CResourceSaverFactory* (*)(const Base::CCRCString&);

template <class TFactory> CResourceSaverFactory* MakeFactory(const Base::CCRCString& _Key)
{
    return new TFactory(_Key);
}

struct SSaverRow
{
    const char* m_pExtension;
    const char* m_pFormat;
    const char* m_pTypeName;
    int m_iEncoding;
    bool m_bHasHeader;
    // Null while the row's saver is not part of the build: the row is then
    // registered without saver.
    MakeFactoryFunction m_pMakeFactory;
};

constexpr int Text = ResourceEncoding::Text;
constexpr int Binary = ResourceEncoding::Binary;

// The engine's extensions, in registration order. A subsystem that builds one of
// these savers puts MakeFactory<its factory> in its row.
const SSaverRow g_EngineSavers[] = {
    {"tvkmaterial", "tvk", "material", Text, true, &MakeFactory<CTvkMaterialSaverFactory>},
    {"tvkskin", "tvk", "skin", Text, true, nullptr},           // CTvkSkinDataSaver
    {"tvkanimation", "tvk", "animation", Text, true, nullptr}, // CTvkAnimationSaver
    // CTvkCompositeControllerDataSaver
    {"tvkcompositecontroller", "tvk", "compositecontroller", Text, true, nullptr},
    {"tvk2dcollision", "tvk", "2dcollision", Text, true, nullptr}, // CTvk2DCollisionSaver
    {"tvkfont", "tvk", "font", Text, true, &MakeFactory<CTvkFontSaverFactory>},
    {"tvksoundmixdata", "tvk", "soundmixdata", Text, true, &MakeFactory<CTvkSoundMixDataSaverFactory>},
    {"pvkmasterfile", "pvk", "masterfile", Binary, true, &MakeFactory<CPvkMasterFileSaverFactory>},
};
} // namespace

CResourceSaverManager::~CResourceSaverManager()
{
    for (auto& entry : m_Infos)
        delete entry.second;
}

bool CResourceSaverManager::Start()
{
    for (const SSaverRow& row : g_EngineSavers)
    {
        const Base::CCRCString key(row.m_pExtension);
        CResourceSaver* pSaver = nullptr;
        if (row.m_pMakeFactory)
        {
            // A temporary factory: only the saver outlives this step.
            std::unique_ptr<CResourceSaverFactory> pFactory(row.m_pMakeFactory(key));
            pSaver = pFactory->Create(key);
        }
        RegisterSaver(key, new CResourceInfo(row.m_iEncoding, row.m_pFormat, row.m_pTypeName, 1,
                                             row.m_bHasHeader, nullptr, pSaver));
    }
    return true;
}

void CResourceSaverManager::Stop()
{
    for (const SSaverRow& row : g_EngineSavers)
    {
        auto it = m_Infos.find(Base::CCRCString(row.m_pExtension));
        if (it == m_Infos.end())
            continue;
        delete it->second;
        m_Infos.erase(it);
    }
}

void CResourceSaverManager::RegisterSaver(const Base::CCRCString& _Key, CResourceInfo* _pInfo)
{
    CResourceInfo*& pSlot = m_Infos[_Key];
    if (pSlot != _pInfo)
        delete pSlot;
    pSlot = _pInfo;
}

void CResourceSaverManager::UnregisterSaver(const Base::CCRCString& _Key)
{
    auto it = m_Infos.find(_Key);
    if (it == m_Infos.end())
    {
        LogResource("Unregistering a saver that is not registered", Base::LogLevel::Warning);
        return;
    }
    delete it->second;
    m_Infos.erase(it);
}

CResourceInfo* CResourceSaverManager::RemoveSaver(const Base::CCRCString& _Key)
{
    auto it = m_Infos.find(_Key);
    if (it == m_Infos.end())
        return nullptr;
    CResourceInfo* pInfo = it->second;
    m_Infos.erase(it);
    return pInfo;
}

CResourceInfo* CResourceSaverManager::GetResourceInfo(const Base::CCRCString& _Key) const
{
    auto it = m_Infos.find(_Key);
    return it == m_Infos.end() ? nullptr : it->second;
}

CResourceInfo* CResourceSaverManager::GetResourceInfo(const Base::CFileName& _FileName) const
{
    return GetResourceInfo(MakeKey(_FileName));
}

bool CResourceSaverManager::HasSaver(const Base::CFileName& _FileName, bool* _pbHasHeader) const
{
    const CResourceInfo* pInfo = GetResourceInfo(_FileName);
    if (_pbHasHeader)
        *_pbHasHeader = pInfo && pInfo->m_bHasHeader;
    return pInfo != nullptr;
}

Base::CCRCString CResourceSaverManager::MakeKey(const Base::CFileName& _FileName)
{
    return Base::CCRCString(_FileName.GetExtension().GetString());
}
} // namespace Engine

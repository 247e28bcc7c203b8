/*
 * Fills a level info resource from a Tvk document. Load runs ReadStep and then ReadLevelInfo on
 * the same root node, so the step's keys and the level's keys lie side by side in the file.
 */
#include "towerdefense/formats/TvkTDLevelInfoLoader.h"

#include "towerdefense/formats/TDLevelInfoData.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"

namespace TD
{
void CTvkTDLevelInfoLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                 uint32_t /*_uSize*/)
{
    CTDLevelInfoData* pData = Base::DynamicCast<CTDLevelInfoData>(_Handle.Get(), true);
    // Two failures are told apart: a resource of another class fails inside the cast, while an
    // empty handle gives null and fails here.
    ZK_CHECK(pData != nullptr, "A level info is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadStep(*pData, *document.GetRoot());
    ReadLevelInfo(*pData, *document.GetRoot());
}

Engine::CResourceHandle CTvkTDLevelInfoLoader::CreateHandle(const Base::CString& _strName)
{
    // Load casts to this same class, so the two must change together.
    return GetResourceManager().GetResource<CTDLevelInfoData>(_strName);
}

void CTvkTDLevelInfoLoader::ReadLevelInfo(CTDLevelInfoData& _Data, const Engine::CTvkNode& _Node)
{
    // The key names are static so that they are built on the first call and reused for later
    // levels.
    static const Base::CCRCString s_MenuRtc("MenuRtc");
    static const Base::CCRCString s_WinRtcIdentifier("WinRtcIdentifier");
    static const Base::CCRCString s_LoseRtcIdentifier("LoseRtcIdentifier");
    static const Base::CCRCString s_CowCount("CowCount");
    static const Base::CCRCString s_Category("Category");
    static const Base::CCRCString s_LevelUnlocked("LevelUnlocked");

    // A key that is absent skips its setter, so the data keeps the value it had before the call.
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_MenuRtc))
        _Data.SetMenuRtcName(Base::CFileName(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_WinRtcIdentifier))
        _Data.SetWinRtcIdentifier(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_LoseRtcIdentifier))
        _Data.SetLoseRtcIdentifier(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_CowCount))
        _Data.SetCowCount(Base::ConvertToUInt(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_Category))
        _Data.SetCategory(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_LevelUnlocked))
        _Data.SetLevelUnlocked(Base::CFileName(pNode->GetValue()));
}
} // namespace TD

/*
 * Turns a level document into CLevelData and back. Load parses the whole document, then ReadLevel
 * walks it: barn and ship, templates, map, counts, then the creep templates, which must be known
 * before the waves because each wave entry refers to one by number. Referenced resources are
 * loaded along the way, and a broken entry is refused with a message naming the file. WriteLevel
 * goes the other way: it checks the level and numbers its creep templates first, and only then
 * adds nodes. ReadLevel adds waves and elements without clearing, so it expects level data that
 * hold none yet.
 */
#include "towerdefense/formats/TvkLevelLoader.h"

#include "towerdefense/field/MapData.h"
#include "towerdefense/formats/BarnData.h"
#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/ShipData.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/formats/TextFormatHelpers.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/formats/ZapperTemplate.h"

#include "engine/animation/VfxData.h"
#include "engine/app/Application.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourcePack.h"
#include "engine/resources/TvkDocument.h"
#include "engine/sound/SoundMixData.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <vector>

namespace TD
{
namespace
{
// Holds the names looked up in the root and in the nested nodes alike, so "Time" and "BuildTower"
// sit beside "Map". WriteLevel spells the same names as literals: a key renamed here has to be
// renamed there too, or a saved level no longer reads back.
struct SLevelKeys
{
    Base::CCRCString m_Barn{"Barn"};
    Base::CCRCString m_BarnIdentifier{"BarnIdentifier"};
    Base::CCRCString m_Ship{"Ship"};
    Base::CCRCString m_ShipIdentifier{"ShipIdentifier"};
    Base::CCRCString m_CowTemplate{"CowTemplate"};
    Base::CCRCString m_HaystackTemplate{"HaystackTemplate"};
    Base::CCRCString m_RockTemplate{"RockTemplate"};
    Base::CCRCString m_PortalTemplate{"PortalTemplate"};
    Base::CCRCString m_MushroomsTemplate{"MushroomsTemplate"};
    Base::CCRCString m_FrostEnabled{"FrostEnabled"};
    Base::CCRCString m_TowerTemplate{"TowerTemplate"};
    Base::CCRCString m_BarneyTemplate{"BarneyTemplate"};
    Base::CCRCString m_ZapperTemplate{"ZapperTemplate"};
    Base::CCRCString m_Map{"Map"};
    Base::CCRCString m_DeckSize{"DeckSize"};
    Base::CCRCString m_StartingCogsCount{"StartingCogsCount"};
    Base::CCRCString m_Music{"Music"};
    Base::CCRCString m_MixFile{"MixFile"};
    Base::CCRCString m_WeatherEffect{"WeatherEffect"};
    Base::CCRCString m_AvailableElements{"AvailableElements"};
    Base::CCRCString m_ScriptProjectFileName{"ScriptProjectFileName"};
    Base::CCRCString m_AlienTemplates{"AlienTemplates"};
    Base::CCRCString m_Waves{"Waves"};
    Base::CCRCString m_Time{"Time"};
    Base::CCRCString m_EntranceID{"EntranceID"};
    Base::CCRCString m_TemplateID{"TemplateID"};
    Base::CCRCString m_Skills{"Skills"};
    Base::CCRCString m_BuildTower{"BuildTower"};
    Base::CCRCString m_UseCowBell{"UseCowBell"};
    Base::CCRCString m_UseScrapper{"UseScrapper"};
    Base::CCRCString m_UseZapper{"UseZapper"};
    Base::CCRCString m_AdditionalResource{"AdditionalResource"};
};

const SLevelKeys& LevelKeys()
{
    static const SLevelKeys s_Keys;
    return s_Keys;
}

// The reference of an optional key into the handle (left alone when absent).
template <class T>
void ReadOptional(const Engine::CTvkNode& _Root, const Base::CCRCString& _Key,
                  Engine::CTypedResourceHandle<T>& _Handle)
{
    if (const Engine::CTvkNode* pNode = _Root.FindNode(_Key))
        _Handle = LoadReference(*pNode);
}

// The reference of a required key, which must name a resource.
Engine::CResourceHandle ReadRequired(const Engine::CTvkNode& _Root, const Base::CCRCString& _Key,
                                     const char* _pKey, const Base::CString& _strFile)
{
    // Two separate refusals: a key that is absent, then one that is present without a value, so
    // the message tells which of them happened.
    const Engine::CTvkNode& node = RequireKey(_Root.FindNode(_Key), _pKey, _strFile);
    ZK_CHECK_AS(!node.GetValue().empty(), "!Value.IsEmpty()",
                _strFile + ": the key \"" + _pKey + "\" is empty");
    return LoadReference(node);
}

// The barn (or ship) of "Barn", replaced by the localized file of
// "BarnIdentifier" when a texts table is loaded.
template <class T>
void ReadLocalizable(const Engine::CTvkNode& _Root, const Base::CCRCString& _Key,
                     const Base::CCRCString& _IdentifierKey, const char* _pIdentifierKey,
                     Engine::CTypedResourceHandle<T>& _Handle, Base::CString& _strIdentifier,
                     const Base::CString& _strFile)
{
    // The plain reference is loaded even when an identifier follows; it is what remains when the
    // texts cannot supply a localized file.
    ReadOptional(_Root, _Key, _Handle);
    const Engine::CTvkNode* pIdentifier = _Root.FindNode(_IdentifierKey);
    if (!pIdentifier)
        return;
    // Stored before the tests below, so the level keeps its identifier, and saving writes it
    // again, even where nothing could be localized.
    _strIdentifier = pIdentifier->GetValue();
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    // Having no application, no localizer or no texts is not an error: the plain reference read
    // above then stays in place.
    const Engine::CLocalizer* pLocalizer = pApplication ? pApplication->GetLocalizer() : nullptr;
    if (_strIdentifier.empty() || !pLocalizer || !pLocalizer->AreTextsAvailable())
        return;
    const Base::CFileName& file = pLocalizer->LocalizeResource(_strIdentifier);
    // Once texts are available, an unknown identifier is refused rather than falling back to the
    // plain reference, so a mistyped one shows up on loading.
    ZK_CHECK_AS(file.IsValid(), "LocalizeResource(Identifier).IsValid()",
                _strFile + ": the " + _pIdentifierKey + " \"" + _strIdentifier +
                    "\" names no file in the texts table");
    _Handle = Engine::CResourceManager::GetInstance()->LoadResource(file);
}

// Leaves out the node of an unset reference, which ReadOptional then treats as absent; a node
// without a value would instead be handed to LoadReference.
void AddReference(Engine::CTvkNode& _Root, const char* _pKey, const Engine::CResourceHandle& _Handle)
{
    if (_Handle.IsValid())
        _Root.AddChild(_pKey, ReferencePath(_Handle));
}
} // namespace

void CTvkLevelLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                           uint32_t /*_uSize*/)
{
    CLevelData* pData = Base::DynamicCast<CLevelData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A level is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadLevel(*document.GetRoot(), *pData, DescribeResource(*pData));
}

Engine::CResourceHandle CTvkLevelLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CLevelData>(_strName);
}

void CTvkLevelLoader::ReadLevel(const Engine::CTvkNode& _Root, CLevelData& _Data,
                                const Base::CString& _strFile)
{
    const SLevelKeys& keys = LevelKeys();

    // The handle starts empty, so a level with neither "Barn" nor "BarnIdentifier" stores an empty
    // barn and an empty identifier instead of keeping earlier ones.
    Engine::CTypedResourceHandle<CBarnData> barn;
    Base::CString strBarnIdentifier;
    ReadLocalizable(_Root, keys.m_Barn, keys.m_BarnIdentifier, "BarnIdentifier", barn, strBarnIdentifier,
                    _strFile);
    _Data.SetBarnData(barn);
    _Data.SetBarnIdentifier(strBarnIdentifier);
    Engine::CTypedResourceHandle<CShipData> ship;
    Base::CString strShipIdentifier;
    ReadLocalizable(_Root, keys.m_Ship, keys.m_ShipIdentifier, "ShipIdentifier", ship, strShipIdentifier,
                    _strFile);
    _Data.SetShipData(ship);
    _Data.SetShipIdentifier(strShipIdentifier);

    _Data.SetCowTemplate(ReadRequired(_Root, keys.m_CowTemplate, "CowTemplate", _strFile));
    // One handle serves the four obstacle keys in turn. ReadOptional leaves it alone when a key is
    // absent, so it must be released between two reads: without that, a level with
    // "HaystackTemplate" but no "RockTemplate" would use the haystack for its rocks.
    Engine::CTypedResourceHandle<CObstacleTemplate> obstacle;
    ReadOptional(_Root, keys.m_HaystackTemplate, obstacle);
    _Data.SetHaystackTemplate(obstacle);
    obstacle.Release();
    ReadOptional(_Root, keys.m_RockTemplate, obstacle);
    _Data.SetRockTemplate(obstacle);
    obstacle.Release();
    ReadOptional(_Root, keys.m_PortalTemplate, obstacle);
    _Data.SetPortalTemplate(obstacle);
    obstacle.Release();
    ReadOptional(_Root, keys.m_MushroomsTemplate, obstacle);
    _Data.SetMushroomsTemplate(obstacle);
    // A setter guarded this way is skipped when its key is absent, so the level data keep the
    // value they had; the template handles around it are set in either case, to empty when absent.
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_FrostEnabled))
        _Data.SetFrostEnabled(Base::ConvertToBool(pNode->GetValue()));
    Engine::CTypedResourceHandle<CTowerTemplate> tower;
    ReadOptional(_Root, keys.m_TowerTemplate, tower);
    _Data.SetTowerTemplate(tower);
    Engine::CTypedResourceHandle<CBarneyTemplate> barney;
    ReadOptional(_Root, keys.m_BarneyTemplate, barney);
    _Data.SetBarneyTemplate(barney);
    Engine::CTypedResourceHandle<CZapperTemplate> zapper;
    ReadOptional(_Root, keys.m_ZapperTemplate, zapper);
    _Data.SetZapperTemplate(zapper);
    _Data.SetMapData(ReadRequired(_Root, keys.m_Map, "Map", _strFile));

    // Counts the game keeps in 32-bit signed numbers: a value they cannot hold
    // (a deck of 4294967295 slots reads as -1) is refused.
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_DeckSize))
        _Data.SetDeckSize(ReadCount(*pNode, _strFile));
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_StartingCogsCount))
        _Data.SetStartingCogsCount(ReadCount(*pNode, _strFile));
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_Music))
        _Data.SetMusic(pNode->GetValueString());
    Engine::CTypedResourceHandle<Engine::CSoundMixData> mix;
    ReadOptional(_Root, keys.m_MixFile, mix);
    _Data.SetSoundMix(mix);
    Engine::CTypedResourceHandle<Engine::CVfxData> weather;
    ReadOptional(_Root, keys.m_WeatherEffect, weather);
    _Data.SetWeatherEffect(weather);

    if (const Engine::CTvkNode* pElements = _Root.FindNode(keys.m_AvailableElements))
    {
        // Each child's name is itself the path of an element, and its value is not read; this is
        // why WriteLevel limits which characters such a path may hold.
        for (const Engine::CTvkNode* pChild = pElements->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
            _Data.AddAvailableElement(
                Engine::CResourceManager::GetInstance()->LoadResource(Base::CFileName(pChild->GetName())));
    }
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_ScriptProjectFileName))
    {
        // Empty: a level without program. Anything else must name a file.
        const Base::CString& strProject = pNode->GetValue();
        ZK_CHECK_AS(strProject.empty() || Base::CFileName::IsValidText(strProject),
                    "ScriptProjectFileName.IsValid()",
                    _strFile + ": \"ScriptProjectFileName\" \"" + strProject + "\" is not a valid file name");
        _Data.SetScriptProjectFileName(Base::CFileName(strProject));
    }

    std::vector<Engine::CTypedResourceHandle<CCreepTemplate>> creepTemplates;
    if (const Engine::CTvkNode* pTemplates = _Root.FindNode(keys.m_AlienTemplates))
    {
        // Children are found by the names "0", "1" and so on, so their order in the file does not
        // matter and vector index i holds the child named i. With three children named 0, 1 and 3
        // the search for "2" fails and the level is refused. The uCount - 1 in the message cannot
        // wrap, as the loop body runs only when uCount is at least 1.
        const uint32_t uCount = pTemplates->GetChildCount();
        for (uint32_t i = 0; i < uCount; ++i)
        {
            const Base::CString strIndex = Base::ConvertToString(i);
            const Engine::CTvkNode* pChild = pTemplates->FindChild(strIndex);
            ZK_CHECK_AS(pChild != nullptr, "pAlienTemplate != NULL",
                        _strFile + ": \"AlienTemplates\" has no child \"" + strIndex + "\" (its " +
                            Base::ConvertToString(uCount) + " children must be named 0 to " +
                            Base::ConvertToString(uCount - 1) + ")");
            creepTemplates.emplace_back(LoadReference(*pChild));
        }
    }

    if (const Engine::CTvkNode* pWaves = _Root.FindNode(keys.m_Waves))
    {
        // Waves and entries are taken in file order and their node names are ignored; the two
        // counters serve only the messages, counting from 0.
        uint32_t uWave = 0;
        for (const Engine::CTvkNode* pWave = pWaves->GetFirstChild(); pWave;
             pWave = pWave->GetNextSibling(), ++uWave)
        {
            CCreepWaveInfo wave;
            uint32_t uEntry = 0;
            for (const Engine::CTvkNode* pEntry = pWave->GetFirstChild(); pEntry;
                 pEntry = pEntry->GetNextSibling(), ++uEntry)
            {
                const Base::CString strWhere = "wave " + Base::ConvertToString(uWave) + ", entry " +
                                               Base::ConvertToString(uEntry) + ": ";
                const Engine::CTvkNode* pTime = pEntry->FindNode(keys.m_Time);
                const Engine::CTvkNode* pEntrance = pEntry->FindNode(keys.m_EntranceID);
                const Engine::CTvkNode* pTemplate = pEntry->FindNode(keys.m_TemplateID);
                ZK_CHECK_AS(pTime != nullptr, "pTime != NULL", _strFile + ": " + strWhere + "no \"Time\"");
                ZK_CHECK_AS(pEntrance != nullptr, "pEntranceID != NULL",
                            _strFile + ": " + strWhere + "no \"EntranceID\"");
                ZK_CHECK_AS(pTemplate != nullptr, "pTemplateID != NULL",
                            _strFile + ": " + strWhere + "no \"TemplateID\"");
                const uint32_t uTemplate = Base::ConvertToUInt(pTemplate->GetValue());
                // Also covers a level without "AlienTemplates": the list is then empty and no
                // number is below 0. With three templates the numbers 0 to 2 pass and 3 is
                // refused, which keeps the index used below within the vector.
                ZK_CHECK_AS(uTemplate < creepTemplates.size(), "TemplateID < AlienTemplates.GetSize()",
                            _strFile + ": " + strWhere + "\"TemplateID\" " +
                                Base::ConvertToString(uTemplate) + " is not below the " +
                                Base::ConvertToString(uint32_t(creepTemplates.size())) +
                                " \"AlienTemplates\"");
                CCreepWaveKey entry;
                // A time that is not a finite number of seconds from 0 (NaN, a
                // negative time that sends the creep at once) is refused.
                entry.m_fTime = ReadSeconds(*pTime, _strFile, strWhere);
                // Entrances are signed in memory but written unsigned: WriteLevel casts -1 to
                // 4294967295, and this cast turns that back into -1.
                entry.m_iEntrance = int32_t(Base::ConvertToUInt(pEntrance->GetValue()));
                // The entry holds the template by handle, not by number; the list and its
                // numbering are dropped when ReadLevel returns.
                entry.m_CreepTemplate = creepTemplates[uTemplate];
                wave.AddEntry(entry);
            }
            _Data.AddWave(wave);
        }
    }

    // Each skill is read on its own: a missing block, or a missing key in it, leaves that skill as
    // the level data had it.
    if (const Engine::CTvkNode* pSkills = _Root.FindNode(keys.m_Skills))
    {
        if (const Engine::CTvkNode* pNode = pSkills->FindNode(keys.m_BuildTower))
            _Data.SetBuildTowerAvailability(Base::ConvertToBool(pNode->GetValue()));
        if (const Engine::CTvkNode* pNode = pSkills->FindNode(keys.m_UseCowBell))
            _Data.SetCowBellAvailability(Base::ConvertToBool(pNode->GetValue()));
        if (const Engine::CTvkNode* pNode = pSkills->FindNode(keys.m_UseScrapper))
            _Data.SetScrapperAvailability(Base::ConvertToBool(pNode->GetValue()));
        if (const Engine::CTvkNode* pNode = pSkills->FindNode(keys.m_UseZapper))
            _Data.SetZapperAvailability(Base::ConvertToBool(pNode->GetValue()));
    }

    if (const Engine::CTvkNode* pResources = _Root.FindNode(keys.m_AdditionalResource))
    {
        // The pack's name is derived from the level's, so levels with different names ask for
        // different packs. It is attached to the level first, and ReadResourcePack then fills it
        // through the same handle.
        const Engine::CTypedResourceHandle<Engine::CResourcePack> pack =
            Engine::CResourceManager::GetInstance()->GetResource<Engine::CResourcePack>(
                _Data.GetName() + Engine::CResourcePack::NameSuffix);
        _Data.SetAdditionalResources(pack);
        Engine::ReadResourcePack(pack, *pResources);
    }
}

void CTvkLevelSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CLevelData* pData = Base::DynamicCast<CLevelData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "Cannot save an empty level handle");
    Engine::CTvkDocument document;
    // The document is complete before anything goes to the writer, so a level refused by
    // WriteLevel leaves the stream untouched.
    WriteLevel(*pData, *document.GetRoot());
    document.Write(_Writer);
}

bool CTvkLevelSaver::IsWritableName(const Base::CString& _strName)
{
    if (_strName.empty())
        return false;
    const char cFirst = _strName[0];
    // Plain ASCII ranges, so the answer does not depend on the locale: "tiles/a" and "2x" pass,
    // while "_a", "/a" and an accented first letter do not.
    if (!((cFirst >= '0' && cFirst <= '9') || (cFirst >= 'A' && cFirst <= 'Z') ||
          (cFirst >= 'a' && cFirst <= 'z')))
        return false;
    return _strName.find_first_of(" \t\r\n{}") == Base::CString::npos;
}

void CTvkLevelSaver::WriteLevel(const CLevelData& _Data, Engine::CTvkNode& _Root)
{
    const Base::CString strLevel = DescribeResource(_Data);
    // The map and the cow template are the two top-level keys that ReadLevel requires, so a level
    // without either is refused here rather than saved in a form that could not be loaded.
    ZK_CHECK_AS(_Data.GetMapData().IsValid(), "GetMapData().IsValidHandle()",
                "Cannot save the level " + strLevel + ": \"Map\" names no map");
    ZK_CHECK_AS(_Data.GetCowTemplate().IsValid(), "GetCowTemplate().IsValidHandle()",
                "Cannot save the level " + strLevel + ": \"CowTemplate\" names no template");

    // The creep templates in order of first use, and each entry's index.
    std::vector<Engine::CResourceHandle> creepTemplates;
    std::vector<std::vector<uint32_t>> templateIds(_Data.GetWaveCount());
    for (uint32_t uWave = 0; uWave < _Data.GetWaveCount(); ++uWave)
    {
        const CCreepWaveInfo& wave = _Data.GetWave(uWave);
        for (uint32_t uEntry = 0; uEntry < wave.GetEntryCount(); ++uEntry)
        {
            const Engine::CResourceHandle& creep = wave.GetEntry(uEntry).m_CreepTemplate;
            ZK_CHECK_AS(creep.IsValid(), "Entry.m_CreepTemplate.IsValidHandle()",
                        "Cannot save the level " + strLevel + ": \"Waves\" wave " +
                            Base::ConvertToString(uWave) + ", entry " + Base::ConvertToString(uEntry) +
                            " has no creep template");
            // Linear search by handle. When nothing matches, uId stops at the size of the list,
            // which is the index push_back then gives the new template. Entries using A, B, A get
            // 0, 1, 0 and the list holds A, B.
            uint32_t uId = 0;
            while (uId < creepTemplates.size() && creepTemplates[uId] != creep)
                ++uId;
            if (uId == creepTemplates.size())
                creepTemplates.push_back(creep);
            templateIds[uWave].push_back(uId);
        }
    }
    // Last of the checks made before any node is added, so a refused level leaves _Root as it was.
    for (const auto& element : _Data.GetAvailableElements())
    {
        const Base::CString strPath = ReferencePath(element);
        ZK_CHECK_AS(IsWritableName(strPath), "IsWritableName(ElementPath)",
                    "Cannot save the level " + strLevel + ": the \"AvailableElements\" path \"" + strPath +
                        "\" cannot be written as a name (it must start with a letter or a digit and hold no "
                        "blank, tab, line break or brace)");
    }

    _Root.AddChild("Map", ReferencePath(_Data.GetMapData()));
    AddReference(_Root, "Barn", _Data.GetBarnData());
    if (!_Data.GetBarnIdentifier().empty())
        _Root.AddChild("BarnIdentifier", _Data.GetBarnIdentifier());
    AddReference(_Root, "Ship", _Data.GetShipData());
    if (!_Data.GetShipIdentifier().empty())
        _Root.AddChild("ShipIdentifier", _Data.GetShipIdentifier());
    // The counts are signed in the level data; ReadCount refuses what a 32-bit signed number
    // cannot hold, so they must not be negative here if the level is to load again.
    _Root.AddChild("DeckSize")->SetValueUInt(uint32_t(_Data.GetDeckSize()));
    _Root.AddChild("StartingCogsCount")->SetValueUInt(uint32_t(_Data.GetStartingCogsCount()));
    Engine::CTvkNode* pSkills = _Root.AddChild("Skills");
    pSkills->AddChild("BuildTower")->SetValueBool(_Data.GetBuildTowerAvailability());
    pSkills->AddChild("UseCowBell")->SetValueBool(_Data.GetCowBellAvailability());
    pSkills->AddChild("UseScrapper")->SetValueBool(_Data.GetScrapperAvailability());
    pSkills->AddChild("UseZapper")->SetValueBool(_Data.GetZapperAvailability());
    _Root.AddChild("CowTemplate", ReferencePath(_Data.GetCowTemplate()));
    AddReference(_Root, "HaystackTemplate", _Data.GetHaystackTemplate());
    AddReference(_Root, "RockTemplate", _Data.GetRockTemplate());
    AddReference(_Root, "PortalTemplate", _Data.GetPortalTemplate());
    AddReference(_Root, "MushroomsTemplate", _Data.GetMushroomsTemplate());
    AddReference(_Root, "TowerTemplate", _Data.GetTowerTemplate());
    AddReference(_Root, "BarneyTemplate", _Data.GetBarneyTemplate());
    AddReference(_Root, "ZapperTemplate", _Data.GetZapperTemplate());
    _Root.AddChild("FrostEnabled")->SetValueBool(_Data.IsFrostEnabled());
    if (_Data.GetMusic().IsValid())
        _Root.AddChild("Music", _Data.GetMusic().GetFullFileName());
    // Written even when no project is set: the empty text is a value ReadLevel accepts.
    _Root.AddChild("ScriptProjectFileName", _Data.GetScriptProjectFileName().IsValid()
                                                ? _Data.GetScriptProjectFileName().GetFullFileName()
                                                : Base::CString());
    if (_Data.GetSoundMix().IsValid())
        _Root.AddChild("MixFile", ReferenceName(_Data.GetSoundMix()));
    if (_Data.GetWeatherEffect().IsValid())
        _Root.AddChild("WeatherEffect", ReferenceName(_Data.GetWeatherEffect()));

    Engine::CTvkNode* pElements = _Root.AddChild("AvailableElements");
    for (const auto& element : _Data.GetAvailableElements())
        pElements->AddChild(ReferencePath(element));

    // Only templates used by a wave are listed, numbered afresh: a level read with A as 0 and B as
    // 1, whose waves use only B, is saved with B as 0. The names must run from 0 without a gap, as
    // ReadLevel looks for them that way.
    Engine::CTvkNode* pTemplates = _Root.AddChild("AlienTemplates");
    for (uint32_t i = 0; i < creepTemplates.size(); ++i)
        pTemplates->AddChild(Base::ConvertToString(i), ReferencePath(creepTemplates[i]));

    Engine::CTvkNode* pWaves = _Root.AddChild("Waves");
    for (uint32_t uWave = 0; uWave < _Data.GetWaveCount(); ++uWave)
    {
        const CCreepWaveInfo& wave = _Data.GetWave(uWave);
        // All waves share one node name, and so do all entries; ReadLevel relies on their order
        // alone, so both must be added in sequence.
        Engine::CTvkNode* pWave = pWaves->AddChild("Composition");
        for (uint32_t uEntry = 0; uEntry < wave.GetEntryCount(); ++uEntry)
        {
            const CCreepWaveKey& entry = wave.GetEntry(uEntry);
            Engine::CTvkNode* pKey = pWave->AddChild("Key");
            pKey->AddChild("Time")->SetValueFloat(entry.m_fTime);
            pKey->AddChild("EntranceID")->SetValueUInt(uint32_t(entry.m_iEntrance));
            // templateIds was filled by the same two loops over the same waves, so this pair of
            // indices finds the number of this very entry.
            pKey->AddChild("TemplateID")->SetValueUInt(templateIds[uWave][uEntry]);
        }
    }

    const Engine::CTypedResourceHandle<Engine::CResourcePack>& pack = _Data.GetAdditionalResources();
    // The node is added only inside the branch, so an unset or empty pack leaves none and
    // ReadLevel then attaches no pack. IsValid is tested first because the handle is dereferenced
    // next.
    if (pack.IsValid() && !pack->IsEmpty())
        Engine::WriteResourcePack(pack, *_Root.AddChild("AdditionalResource"));
}
} // namespace TD

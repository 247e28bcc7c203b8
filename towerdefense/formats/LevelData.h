/*
 * Holds a level's settings in memory as plain fields with inline getters and mostly independent
 * setters. Getters for handles, texts and lists return references into the object, so they cost no
 * copy but last only as long as the level does. The one setter that touches two fields is
 * SetAssaultCount, which stores the count and resizes the wave list; the other wave methods change
 * the list alone. A caller filling a level should therefore set the assault count first and then
 * replace the waves by index, or append waves and keep the count in step itself.
 */
#pragma once

// TD::CLevelData ("tvklevel"): everything a level needs before it starts: the
// map, barn and ship, the templates of the actors the level places itself,
// the deck elements it offers, the starting cogs and deck size, the tools it
// unlocks, its music, sound mix, weather effect and script project, its extra
// resources and its waves of creeps.

#include "towerdefense/formats/CreepWaveInfo.h"

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/FileName.h"
#include "foundation/String.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// Forward declarations are enough for the handle fields and the reference parameters below, and
// they spare users of this header the definitions of those resources.
class CResourcePack;
class CSoundMixData;
class CVfxData;
} // namespace Engine

namespace TD
{
class CBarnData;
class CBarneyTemplate;
class CCowTemplate;
class CMapData;
class CObstacleTemplate;
class CShipData;
class CTDActorFromDeckTemplate;
class CTowerTemplate;
class CZapperTemplate;

class CLevelData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CLevelData, Engine::IResource)

    template <class T> using Handle = Engine::CTypedResourceHandle<T>;
    using ElementList = std::vector<Handle<CTDActorFromDeckTemplate>>;
    using WaveList = std::vector<CCreepWaveInfo>;

    // Assault count 1, deck size 4, no cogs, every flag false, every handle
    // invalid, lists and texts empty.
    CLevelData();
    // Defined in the source file, where the types behind the handles are complete.
    ~CLevelData() override;
    // Returns a new object and keeps no pointer to it, so whoever calls this takes over its
    // lifetime.
    static CLevelData* CreateResource() { return new CLevelData(); }

    // The reference follows the field: after a later SetBarnData it shows the new handle. Copy the
    // handle to keep the old one.
    const Handle<CBarnData>& GetBarnData() const { return m_BarnData; }
    void SetBarnData(const Handle<CBarnData>& _Data);
    const Handle<CShipData>& GetShipData() const { return m_ShipData; }
    void SetShipData(const Handle<CShipData>& _Data);
    const Handle<Engine::CVfxData>& GetWeatherEffect() const { return m_WeatherEffect; }
    void SetWeatherEffect(const Handle<Engine::CVfxData>& _Effect);
    const Handle<Engine::CSoundMixData>& GetSoundMix() const { return m_SoundMix; }
    void SetSoundMix(const Handle<Engine::CSoundMixData>& _Mix);
    const Handle<Engine::CResourcePack>& GetAdditionalResources() const { return m_AdditionalResources; }
    void SetAdditionalResources(const Handle<Engine::CResourcePack>& _Pack);
    // The identifiers are separate from the barn and ship handles; setting one leaves the other as
    // it was.
    const Base::CString& GetBarnIdentifier() const { return m_strBarnIdentifier; }
    void SetBarnIdentifier(const Base::CString& _strIdentifier) { m_strBarnIdentifier = _strIdentifier; }
    const Base::CString& GetShipIdentifier() const { return m_strShipIdentifier; }
    void SetShipIdentifier(const Base::CString& _strIdentifier) { m_strShipIdentifier = _strIdentifier; }

    const Handle<CMapData>& GetMapData() const { return m_MapData; }
    void SetMapData(const Handle<CMapData>& _Data);

    const Handle<CCowTemplate>& GetCowTemplate() const { return m_CowTemplate; }
    void SetCowTemplate(const Handle<CCowTemplate>& _Template);
    const Handle<CObstacleTemplate>& GetHaystackTemplate() const { return m_HaystackTemplate; }
    void SetHaystackTemplate(const Handle<CObstacleTemplate>& _Template);
    const Handle<CObstacleTemplate>& GetMushroomsTemplate() const { return m_MushroomsTemplate; }
    void SetMushroomsTemplate(const Handle<CObstacleTemplate>& _Template);
    const Handle<CObstacleTemplate>& GetRockTemplate() const { return m_RockTemplate; }
    void SetRockTemplate(const Handle<CObstacleTemplate>& _Template);
    const Handle<CObstacleTemplate>& GetPortalTemplate() const { return m_PortalTemplate; }
    void SetPortalTemplate(const Handle<CObstacleTemplate>& _Template);
    const Handle<CTowerTemplate>& GetTowerTemplate() const { return m_TowerTemplate; }
    void SetTowerTemplate(const Handle<CTowerTemplate>& _Template);
    const Handle<CZapperTemplate>& GetZapperTemplate() const { return m_ZapperTemplate; }
    void SetZapperTemplate(const Handle<CZapperTemplate>& _Template);
    const Handle<CBarneyTemplate>& GetBarneyTemplate() const { return m_BarneyTemplate; }
    void SetBarneyTemplate(const Handle<CBarneyTemplate>& _Template);

    const Base::CFileName& GetScriptProjectFileName() const { return m_ScriptProjectFileName; }
    void SetScriptProjectFileName(const Base::CFileName& _FileName) { m_ScriptProjectFileName = _FileName; }
    const Base::CFileName& GetMusic() const { return m_Music; }
    void SetMusic(const Base::CFileName& _FileName) { m_Music = _FileName; }
    int32_t GetDeckSize() const { return m_iDeckSize; }
    // Stored without a range check, as is the starting cogs count, so limits are up to the caller.
    void SetDeckSize(int32_t _iSize) { m_iDeckSize = _iSize; }
    int32_t GetStartingCogsCount() const { return m_iStartingCogsCount; }
    void SetStartingCogsCount(int32_t _iCount) { m_iStartingCogsCount = _iCount; }
    bool IsFrostEnabled() const { return m_bFrostEnabled; }
    void SetFrostEnabled(bool _bEnabled) { m_bFrostEnabled = _bEnabled; }
    // The flag is independent of the zapper template: neither setter looks at or changes the other
    // value.
    bool GetZapperAvailability() const { return m_bUseZapper; }
    void SetZapperAvailability(bool _bAvailable) { m_bUseZapper = _bAvailable; }
    bool GetCowBellAvailability() const { return m_bUseCowBell; }
    void SetCowBellAvailability(bool _bAvailable) { m_bUseCowBell = _bAvailable; }
    bool GetBuildTowerAvailability() const { return m_bBuildTower; }
    void SetBuildTowerAvailability(bool _bAvailable) { m_bBuildTower = _bAvailable; }
    bool GetScrapperAvailability() const { return m_bUseScrapper; }
    void SetScrapperAvailability(bool _bAvailable) { m_bUseScrapper = _bAvailable; }

    int32_t GetAssaultCount() const { return m_iAssaultCount; }
    // Also resizes the wave list to the count (new waves empty).
    void SetAssaultCount(int32_t _iCount);

    // The waves, in file order.
    const WaveList& GetWaves() const { return m_Waves; }
    // Counts the waves actually in the list, which can differ from GetAssaultCount: on a new level
    // this is 0 while the assault count is 1.
    uint32_t GetWaveCount() const { return uint32_t(m_Waves.size()); }
    // The wave at the index, which must be below the count.
    const CCreepWaveInfo& GetWave(uint32_t _uIndex) const;
    // Appends without touching the assault count. After SetAssaultCount(3), one AddWave gives four
    // waves while the assault count stays 3. Growing the vector may move its contents, so
    // references obtained from GetWave must not be kept across this call.
    void AddWave(const CCreepWaveInfo& _Wave) { m_Waves.push_back(_Wave); }
    // Replaces the entries of the wave at the index (below the count).
    void SetWave(uint32_t _uIndex, const CCreepWaveInfo& _Wave);
    // Cuts waves from the end or appends default ones, and leaves the assault count alone, unlike
    // SetAssaultCount.
    void SetWaveCount(uint32_t _uCount) { m_Waves.resize(_uCount); }

    // The deck elements the level offers, in file order.
    const ElementList& GetAvailableElements() const { return m_AvailableElements; }
    // May reallocate the list, which invalidates iterators and element references taken from
    // GetAvailableElements.
    void AddAvailableElement(const Handle<CTDActorFromDeckTemplate>& _Element);
    // Erases the first element equal to the handle, if any.
    void RemoveAvailableElement(const Handle<CTDActorFromDeckTemplate>& _Element);
    // Empties only the list; no other setting of the level depends on it here.
    void ClearAvailableElements();

private:
    // Fields are built in this order and destroyed in the opposite one, so moving a declaration
    // also changes when its handle is released.
    Handle<CBarnData> m_BarnData;
    Handle<CShipData> m_ShipData;
    Handle<Engine::CVfxData> m_WeatherEffect;
    Handle<Engine::CSoundMixData> m_SoundMix;
    Handle<Engine::CResourcePack> m_AdditionalResources;
    Base::CString m_strBarnIdentifier;
    Base::CString m_strShipIdentifier;
    Handle<CMapData> m_MapData;
    // Starts at 1 although the list below starts empty, so GetWave(0) fails its check on a new
    // level until a wave is added or a count is set.
    int32_t m_iAssaultCount = 1;
    WaveList m_Waves;
    Handle<CCowTemplate> m_CowTemplate;
    Handle<CObstacleTemplate> m_HaystackTemplate;
    Handle<CObstacleTemplate> m_MushroomsTemplate;
    Handle<CObstacleTemplate> m_RockTemplate;
    Handle<CObstacleTemplate> m_PortalTemplate;
    Handle<CTowerTemplate> m_TowerTemplate;
    Handle<CZapperTemplate> m_ZapperTemplate;
    Handle<CBarneyTemplate> m_BarneyTemplate;
    // Order and duplicates are preserved as added; removal closes the gap and keeps the rest in
    // sequence.
    ElementList m_AvailableElements;
    Base::CFileName m_Music;
    // The default applies whenever no caller sets a size, because the constructor is defaulted and
    // relies on these initialisers.
    int32_t m_iDeckSize = 4;
    int32_t m_iStartingCogsCount = 0;
    Base::CFileName m_ScriptProjectFileName;
    // These flags start off, so each tool and frost must be enabled explicitly.
    bool m_bUseZapper = false;
    bool m_bUseCowBell = false;
    bool m_bBuildTower = false;
    bool m_bUseScrapper = false;
    bool m_bFrostEnabled = false;
};
} // namespace TD

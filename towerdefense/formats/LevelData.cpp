/*
 * Stores what callers hand to a level: the resource handle setters copy the handle into its field,
 * and the wave and element methods edit two vectors. The header only forward-declares the types
 * the handles refer to, so the members that assign or destroy handles sit here, where the full
 * definitions are included. Waves are addressed by index and must exist before they are read or
 * replaced, while deck elements are found by comparing handles.
 */
#include "towerdefense/formats/LevelData.h"

#include "towerdefense/field/MapData.h"
#include "towerdefense/formats/BarnData.h"
#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/ShipData.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/formats/ZapperTemplate.h"

#include "engine/animation/VfxData.h"
#include "engine/resources/ResourcePack.h"
#include "engine/sound/SoundMixData.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"

#include <algorithm>

namespace TD
{
CLevelData::CLevelData() = default;

// Fields go in reverse order of declaration.
CLevelData::~CLevelData() = default;

void CLevelData::SetBarnData(const Handle<CBarnData>& _Data)
{
    m_BarnData = _Data;
}

void CLevelData::SetShipData(const Handle<CShipData>& _Data)
{
    m_ShipData = _Data;
}

void CLevelData::SetWeatherEffect(const Handle<Engine::CVfxData>& _Effect)
{
    m_WeatherEffect = _Effect;
}

void CLevelData::SetSoundMix(const Handle<Engine::CSoundMixData>& _Mix)
{
    m_SoundMix = _Mix;
}

void CLevelData::SetAdditionalResources(const Handle<Engine::CResourcePack>& _Pack)
{
    m_AdditionalResources = _Pack;
}

void CLevelData::SetMapData(const Handle<CMapData>& _Data)
{
    m_MapData = _Data;
}

void CLevelData::SetCowTemplate(const Handle<CCowTemplate>& _Template)
{
    m_CowTemplate = _Template;
}

void CLevelData::SetHaystackTemplate(const Handle<CObstacleTemplate>& _Template)
{
    m_HaystackTemplate = _Template;
}

void CLevelData::SetMushroomsTemplate(const Handle<CObstacleTemplate>& _Template)
{
    m_MushroomsTemplate = _Template;
}

void CLevelData::SetRockTemplate(const Handle<CObstacleTemplate>& _Template)
{
    m_RockTemplate = _Template;
}

void CLevelData::SetPortalTemplate(const Handle<CObstacleTemplate>& _Template)
{
    m_PortalTemplate = _Template;
}

void CLevelData::SetTowerTemplate(const Handle<CTowerTemplate>& _Template)
{
    m_TowerTemplate = _Template;
}

void CLevelData::SetZapperTemplate(const Handle<CZapperTemplate>& _Template)
{
    m_ZapperTemplate = _Template;
}

void CLevelData::SetBarneyTemplate(const Handle<CBarneyTemplate>& _Template)
{
    m_BarneyTemplate = _Template;
}

void CLevelData::SetAssaultCount(int32_t _iCount)
{
    // The count is kept as given, even below zero, while the list size is clamped: -2 is stored as
    // -2 but leaves no waves. Without the clamp a negative count would turn into a huge size_t.
    // Going from 5 to 2 drops the last three waves; going from 2 to 5 keeps both and appends
    // three.
    m_iAssaultCount = _iCount;
    m_Waves.resize(size_t(std::max(_iCount, 0)));
}

const CCreepWaveInfo& CLevelData::GetWave(uint32_t _uIndex) const
{
    // Vector indexing does no bounds check of its own, so the index is tested first; on an empty
    // list no index passes.
    ZK_CHECK_AS(_uIndex < m_Waves.size(), "_uIndex < GetWaveCount()",
                "No wave " + Base::ConvertToString(_uIndex) + " in a level of " +
                    Base::ConvertToString(GetWaveCount()));
    return m_Waves[_uIndex];
}

void CLevelData::SetWave(uint32_t _uIndex, const CCreepWaveInfo& _Wave)
{
    ZK_CHECK_AS(_uIndex < m_Waves.size(), "_uIndex < GetWaveCount()",
                "No wave " + Base::ConvertToString(_uIndex) + " to replace in a level of " +
                    Base::ConvertToString(GetWaveCount()));
    m_Waves[_uIndex] = _Wave;
}

void CLevelData::AddAvailableElement(const Handle<CTDActorFromDeckTemplate>& _Element)
{
    // Duplicates are kept, so an element added twice is listed twice.
    m_AvailableElements.push_back(_Element);
}

void CLevelData::RemoveAvailableElement(const Handle<CTDActorFromDeckTemplate>& _Element)
{
    auto it = std::find(m_AvailableElements.begin(), m_AvailableElements.end(), _Element);
    // Erasing end() is undefined, hence the test. With A, B, A in the list, removing A leaves B,
    // A.
    if (it != m_AvailableElements.end())
        m_AvailableElements.erase(it);
}

void CLevelData::ClearAvailableElements()
{
    m_AvailableElements.clear();
}
} // namespace TD

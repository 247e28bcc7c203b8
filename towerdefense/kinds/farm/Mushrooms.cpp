/*
 * Drives growth and spreading from one number, the level, which falls as the mushrooms grow.
 * Update gathers time and lowers the level. Each level change, whether from growth or zapping,
 * passes through OnLevelChanged, which keeps the level in range, restarts the growth time and
 * brings the tile's flag into line. Spreading is separate: an animation message starts it, and it
 * plants through the same helper that creates other obstacles on the map.
 */
#include "towerdefense/kinds/farm/Mushrooms.h"

#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/kinds/farm/ObstacleStates.h"

#include "engine/animation/Animation.h"

#include "game/Game.h"

#include <algorithm>

namespace TD
{
namespace
{
constexpr int32_t MushroomsDoEventMessage = 5;
constexpr uint32_t MushroomsGrowthParam = 48;
constexpr uint32_t MushroomsGrowthFactorParam = 49;
} // namespace

CMushrooms::CMushrooms(const ObstacleTemplateHandle& _Template) : CObstacle(_Template)
{
    // Inside a constructor, virtual calls resolve to this class, so this gives 4 - 1 = 3 and
    // already runs the OnLevelChanged below.
    SetLevel(GetMaxLevel() - 1);
}

bool CMushrooms::Update(float _fDt)
{
    if (!CObstacle::Update(_fDt))
        return false;
    if (CanGrow())
    {
        m_fGrowthTime += _fDt;
        // Counts the stages already grown: 0 at level 3, 1 at level 2, 2 at level 1. With
        // parameters of 10 and 0.5 the stages last 10, 15 and 20 seconds.
        const float fSteps = float(GetMaxLevel() - GetLevel() - 1);
        const float fTime = GetGameParam(MushroomsGrowthParam) * (1.0f + GetGameParam(MushroomsGrowthFactorParam) * fSteps);
        if (m_fGrowthTime >= fTime)
        {
            // What ran past the stage's time (at most this frame's) counts
            // for the next stage.
            const float fPast = std::min(m_fGrowthTime - fTime, _fDt);
            // This resets m_fGrowthTime through OnLevelChanged, so the excess has to be taken
            // before the call and put back after it. The second CanGrow keeps it from being stored
            // once level 0 is reached.
            DecreaseLevel();
            if (CanGrow())
                m_fGrowthTime = fPast;
        }
    }
    return true;
}

bool CMushrooms::IsBuildableOver() const
{
    return GetLevel() == GetMaxLevel() - 1;
}

void CMushrooms::OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew)
{
    CObstacle::OnPositionChanged(_vOld, _vNew);
    if (GetMap())
        UpdateTileFlag();
}

void CMushrooms::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    CObstacle::OnAnimationMessage(_Message);
    if (_Message.m_iMessageTypeID == MushroomsDoEventMessage)
        Spread();
}

void CMushrooms::OnLevelChanged()
{
    // Raising young mushrooms from 3 gives 4, which is set back to 3. The nested call does the
    // reset and the flag, so this outer one returns without doing them twice.
    if (GetLevel() >= GetMaxLevel())
    {
        // SetLevel comes back here with the young level.
        SetLevel(GetMaxLevel() - 1);
        return;
    }
    m_fGrowthTime = 0.0f;
    if (GetMap())
        UpdateTileFlag();
}

bool CMushrooms::CanGrow() const
{
    const CMap* pMap = GetMap();
    if (GetLevel() == 0 || GetFlashTime() != 0.0f || !pMap)
        return false;
    const CMap::TileCoordinates tile = pMap->GetTileCoordinates(GetPosition(), true);
    if (!pMap->IsInside(tile))
        return false;
    // The mushrooms themselves are the one actor expected here; a second one on the tile pauses
    // growth without clearing the time gathered so far.
    return pMap->GetActorsOnTile(tile.second, tile.first).size() == 1;
}

void CMushrooms::UpdateTileFlag()
{
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    CTile* pTile = pMap->GetTileAt(GetPosition());
    if (!pTile)
        return;
    if (GetLevel() == GetMaxLevel() - 1)
        pTile->RemoveFlag(GetTileFlagGrownMushrooms());
    else
        pTile->AddFlag(GetTileFlagGrownMushrooms());
}

void CMushrooms::Spread()
{
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    const CMap::TileCoordinates tile = pMap->GetTileCoordinates(GetPosition(), true);
    // Tile coordinates hold the column first and the row second, while the map's tile calls take
    // the row first.
    const int32_t iRow = tile.second;
    const int32_t iColumn = tile.first;
    // Neighbours may lie off the grid here, since PlantOnTile turns those down. The order is fixed
    // and the loop stops at the first success, so one message plants on one tile at most.
    const int32_t Neighbours[4][2] = {{iRow - 1, iColumn}, {iRow + 1, iColumn}, {iRow, iColumn - 1}, {iRow, iColumn + 1}};
    for (const auto& neighbour : Neighbours)
    {
        if (PlantOnTile(neighbour[0], neighbour[1]))
            return;
    }
}

bool CMushrooms::PlantOnTile(int32_t _iRow, int32_t _iColumn)
{
    CMap* pMap = GetMap();
    // The range is tested while the values are still signed: cast to uint8_t first, a row of -1
    // would become 255.
    if (!pMap || _iRow < 0 || _iColumn < 0 || _iRow >= int32_t(pMap->GetHeight()) || _iColumn >= int32_t(pMap->GetWidth()))
        return false;
    const uint8_t uRow = uint8_t(_iRow);
    const uint8_t uColumn = uint8_t(_iColumn);
    CTile* pTile = pMap->GetTile(uRow, uColumn);
    if (!pTile || !pMap->GetActorsOnTile(uRow, uColumn).empty() || !pTile->HasFlag(GetTileFlagBuildable()))
        return false;
    ILevelServices* pLevel = pMap->GetLevel();
    if (!pLevel)
        return false;
    pTile->AddFlag(GetTileFlagMushrooms());
    // CreateActorOnTile has already put the new obstacle in its default state; the spawn state
    // replaces it so that the mushrooms sprout.
    if (CObstacle* pNew = CreateActorOnTile(*pMap, pLevel->GetActorManager(), pLevel->GetMushroomsTemplate(), uRow, uColumn))
        pNew->ChangeState<CObstacleSpawnState>(CObstacleStateParams(pNew));
    return true;
}

void CMushrooms::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    // The base list is not reused because it ends with the destruction names, which mushrooms
    // never play. With uYoung at 3, "Idle" gives "Idle", "IdleLevel2", "IdleLevel3" and
    // "IdleLevel4".
    std::vector<Base::CString> standing;
    AppendStateAnimations<CObstacleIdleState, CObstacleBeingDestroyedState>(standing);
    std::vector<Base::CString> shrinking;
    AppendStateAnimations<CObstacleLevelTransitionState>(shrinking);
    std::vector<Base::CString> growing;
    AppendStateAnimations<CObstacleGrowthLevelTransitionState>(growing);
    const uint32_t uYoung = GetMaxLevel() - 1;
    for (uint32_t uLevel = 0; uLevel <= uYoung; ++uLevel)
    {
        for (const Base::CString& strName : standing)
            _Names.push_back(LevelVariant(strName, uLevel));
        if (uLevel > 0)
            for (const Base::CString& strName : shrinking)
                _Names.push_back(LevelVariant(strName, uLevel));
        if (uLevel < uYoung)
            for (const Base::CString& strName : growing)
                _Names.push_back(LevelVariant(strName, uLevel));
    }
    std::vector<Base::CString> spawn;
    AppendStateAnimations<CObstacleSpawnState>(spawn);
    for (const Base::CString& strName : spawn)
        _Names.push_back(LevelVariant(strName, uYoung));
}
} // namespace TD

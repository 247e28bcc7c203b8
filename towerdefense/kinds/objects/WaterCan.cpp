/*
 * Revives a tower that is down on the tile where the object stands. FindDownTower holds the rule
 * for a valid target and serves both the placement test and Update, so the two agree. OnActivate
 * starts the clock that Update compares with the animation length before removing the object.
 */
#include "towerdefense/kinds/objects/WaterCan.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/towers/Tower.h"

namespace TD
{
namespace
{
// The animations it plays by name.
const char* const WaterCanWaterAnimation = "Water";
} // namespace

bool CWaterCan::Update(float _fDt)
{
    if (!CDeckObject::Update(_fDt))
        return false;
    m_fElapsed += _fDt;
    // This comes before the length test, so the can stays past the end of its animation for as
    // long as the tower is still down.
    if (CTower* pTower = FindDownTower(m_Tile))
    {
        pTower->EndDown();
        return true;
    }
    if (m_fElapsed >= m_fWaterLength)
    {
        Remove();
        return false;
    }
    return true;
}

void CWaterCan::OnActivate()
{
    CDeckObject::OnActivate();
    m_fWaterLength = SetAnimation(Base::CString(WaterCanWaterAnimation));
    m_fElapsed = 0.0f;
}

void CWaterCan::OnAddedToMap()
{
    CDeckObject::OnAddedToMap();
    // The clamped query can give a cell one past the last; FindDownTower's IsInside test turns
    // that down.
    if (CMap* pMap = GetMap())
        m_Tile = pMap->GetTileCoordinates(GetPosition(), true);
}

void CWaterCan::OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew)
{
    CDeckObject::OnPositionChanged(_vOld, _vNew);
    if (CMap* pMap = GetMap())
        m_Tile = pMap->GetTileCoordinates(_vNew, true);
}

bool CWaterCan::CanBePlacedOnTile(const CMapData::TileCoordinates& _Tile, uint8_t /*_uFlags*/) const
{
    return FindDownTower(_Tile) != nullptr;
}

CTower* CWaterCan::FindDownTower(const CMapData::TileCoordinates& _Tile) const
{
    CMap* pMap = GetMap();
    if (!pMap || !pMap->IsInside(_Tile))
        return nullptr;
    const std::vector<CTower*>& towers = pMap->GetTowersOnTile(_Tile.second, _Tile.first);
    return towers.size() == 1 && towers.front()->IsDown() ? towers.front() : nullptr;
}

void CWaterCan::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CTDActorFromDeck::ListPlayedAnimations(_Names);
    ListLifeAnimations(_Names);
    for (const char* pName : {WaterCanWaterAnimation})
        _Names.emplace_back(pName);
}
} // namespace TD

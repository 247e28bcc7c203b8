/*
 * Moves a wave in a straight line over path tiles and applies its hits along the way. Launch
 * stores the source, start tile and direction, and has to come before OnAddedToMap, which places
 * the wave from that tile. Update then calls HitTiles for the stretch already covered, tries the
 * next step, and either moves or calls Vanish. A set of actors already hit, shared by the three
 * hit methods, keeps a target from being struck again while the wave passes over it for several
 * updates.
 */
#include "towerdefense/kinds/objects/ShockWave.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/objects/ExplosiveBarrel.h"
#include "towerdefense/kinds/farm/Obstacle.h"

#include "game/Game.h"

#include "foundation/Conversions.h"

#include <algorithm>
#include <vector>

namespace TD
{
namespace
{
constexpr uint32_t ShockWaveSpeedParam = 59;
constexpr uint32_t ShockWaveDamageParam = 60;
constexpr float ShockWaveUnitsPerTile = 77.0f;
} // namespace

bool CShockWave::Update(float _fDt)
{
    if (!Base::CActor::Update(_fDt))
        return false;
    CMap* pMap = GetMap();
    if (!pMap)
        return true;
    // Hitting before moving means the last stretch is still applied on the update in which the
    // wave is removed.
    HitTiles();
    // At 2 tiles per second and a step of 0.1 seconds, the wave moves 2 * 0.1 * 77 = 15.4 units.
    const Maths::CFloat2 vNext =
        GetPosition() + m_vDirection * (GetGameParam(ShockWaveSpeedParam) * _fDt * ShockWaveUnitsPerTile);
    // The query is unclamped, so a step over the edge is seen as outside instead of being pulled
    // back onto a border tile.
    const CMapData::TileCoordinates next = pMap->GetTileCoordinates(vNext, false);
    const CTile* pTile = pMap->IsInside(next) ? pMap->GetTile(next.second, next.first) : nullptr;
    if (pTile && pTile->IsPath())
    {
        // The old position must be saved before the move; the next HitTiles sweeps from it to the
        // new one.
        m_vPrevious = GetPosition();
        SetPosition(vNext);
        return true;
    }
    Vanish();
    return false;
}

void CShockWave::OnAddedToMap()
{
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    const Maths::CFloat2 vStart = pMap->GetTileCenter(m_StartTile.second, m_StartTile.first);
    SetPosition(vStart);
    // With both positions equal, the first sweep is a line across the start tile with no length
    // along the direction.
    m_vPrevious = vStart;
    pMap->AddRenderable(this);
}

void CShockWave::UpdateRenderDepth()
{
    CTDActor::UpdateRenderDepth();
    m_uRenderDepth |= 0x18000u;
}

namespace
{
Base::CString ShockWaveAnimation(const Maths::CFloat2& _vDirection)
{
    // The casts drop the fraction, so 1.0 is written as "1" and the name matches an animation.
    return Base::CString("Idle") + Base::ConvertToString(int32_t(_vDirection.x)) +
           Base::ConvertToString(int32_t(_vDirection.y));
}
} // namespace

void CShockWave::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    for (const Maths::CFloat2& vDirection : {Maths::CFloat2(-1.0f, 0.0f), Maths::CFloat2(1.0f, 0.0f),
                                             Maths::CFloat2(0.0f, -1.0f), Maths::CFloat2(0.0f, 1.0f)})
        _Names.push_back(ShockWaveAnimation(vDirection));
}

void CShockWave::Launch(const CExplosiveBarrel* _pSource, const CMapData::TileCoordinates& _StartTile,
                        const Maths::CFloat2& _vDirection)
{
    SetAnimation(ShockWaveAnimation(_vDirection));
    m_pSource = _pSource;
    m_vDirection = _vDirection;
    m_StartTile = _StartTile;
}

void CShockWave::HitTiles()
{
    CMap* pMap = GetMap();
    const CMapData::TileCoordinates current = pMap->GetTileCoordinates(GetPosition(), false);
    const CMapData::TileCoordinates previous = pMap->GetTileCoordinates(m_vPrevious, false);
    if (!pMap->IsInside(current))
        return;
    const Maths::CRect tile = pMap->GetTileRect(current.second, current.first);
    // Across the direction the area keeps the full tile; along it, only the stretch travelled
    // counts. Moving right from x = 100 to 115 gives x from 100 to 115 and the tile's whole
    // height.
    Maths::CRect swept = tile;
    if (m_vDirection.x != 0.0f)
    {
        swept.m_Min.x = std::min(m_vPrevious.x, GetPosition().x);
        swept.m_Max.x = std::max(m_vPrevious.x, GetPosition().x);
    }
    else
    {
        swept.m_Min.y = std::min(m_vPrevious.y, GetPosition().y);
        swept.m_Max.y = std::max(m_vPrevious.y, GetPosition().y);
    }
    std::vector<CMapData::TileCoordinates> tiles = {current};
    // A step across a tile border must also look at the tile just left, since targets filed there
    // may lie in the first part of the stretch.
    if (previous != current && pMap->IsInside(previous))
        tiles.push_back(previous);
    for (const CMapData::TileCoordinates& cell : tiles)
    {
        // Coordinates are held as (column, row) while these methods take the row first, hence
        // second before first.
        HitCreeps(cell.second, cell.first, swept);
        HitObstacles(cell.second, cell.first);
        HitBarrels(cell.second, cell.first);
    }
}

void CShockWave::HitCreeps(uint8_t _uRow, uint8_t _uColumn, const Maths::CRect& _Swept)
{
    // Copies: what a hit does may change the tile's lists.
    const std::vector<CCreep*> creeps = GetMap()->GetCreepsOnTile(_uRow, _uColumn);
    for (CCreep* pCreep : creeps)
    {
        if (m_HitSet.count(pCreep) != 0 || !pCreep->IntersectsWorldRect(_Swept))
            continue;
        pCreep->Zap();
        pCreep->TakeDamage(GetGameParam(ShockWaveDamageParam));
        m_HitSet.insert(pCreep);
    }
}

void CShockWave::HitObstacles(uint8_t _uRow, uint8_t _uColumn)
{
    const std::vector<CTDObject*> objects = GetMap()->GetObjectsOnTile(_uRow, _uColumn);
    for (CTDObject* pObject : objects)
    {
        CObstacle* pObstacle = Base::DynamicCast<CObstacle>(pObject, false);
        if (!pObstacle || m_HitSet.count(pObstacle) != 0)
            continue;
        // Unlike creeps, obstacles and barrels are not tested against the swept area; being filed
        // on the tile is enough.
        pObstacle->SetLevel(pObstacle->GetMaxLevel());
        m_HitSet.insert(pObstacle);
    }
}

void CShockWave::HitBarrels(uint8_t _uRow, uint8_t _uColumn)
{
    const std::vector<CDeckObject*> objects = GetMap()->GetDeckObjectsOnTile(_uRow, _uColumn);
    for (CDeckObject* pObject : objects)
    {
        CExplosiveBarrel* pBarrel = Base::DynamicCast<CExplosiveBarrel>(pObject, false);
        // The wave's own barrel is skipped because the wave starts on that barrel's tile and would
        // set it off again.
        if (!pBarrel || pBarrel == m_pSource || m_HitSet.count(pBarrel) != 0)
            continue;
        pBarrel->Explode(m_uChainDepth + 1);
        m_HitSet.insert(pBarrel);
    }
}

void CShockWave::Vanish()
{
    PopAllStates();
    CMap* pMap = GetMap();
    if (pMap)
        pMap->RemoveRenderable(this);
    // Done last, and Update returns false straight after, so the wave's members are not read once
    // the parent has been told to destroy it.
    if (Base::CActor* pParent = GetParent())
        pParent->DestroyChild(this);
}
} // namespace TD

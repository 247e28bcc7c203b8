/*
 * Watches a single tile and answers the first creep that touches it with an acid zone. The end
 * timer holds the trap's whole progress: below 0 it is waiting, from 0 up it is counting down
 * "Explosion". The map and position callbacks keep the tile current, so each check looks only at
 * the creeps filed there.
 */
#include "towerdefense/kinds/objects/AcidTrap.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/objects/AcidZone.h"
#include "towerdefense/kinds/creeps/Creep.h"

namespace TD
{
namespace
{
// The animations it plays by name.
const char* const AcidTrapIdleAnimation = "Idle";
const char* const AcidTrapExplosionAnimation = "Explosion";
} // namespace

bool CAcidTrap::Update(float _fDt)
{
    if (!CDeckObject::Update(_fDt) || GetCurrentState())
        return false;
    if (m_fEndTimer < 0.0f)
        CheckCreepOnTile();
    // Not an else: the update that triggers also counts. With a length of 0.5 and steps of 0.25,
    // the timer stands at 0.25 after the triggering update and the next one removes the trap.
    if (m_fEndTimer >= 0.0f)
    {
        m_fEndTimer -= _fDt;
        if (m_fEndTimer <= 0.0f)
        {
            Remove();
            return false;
        }
    }
    return true;
}

void CAcidTrap::OnAddedToMap()
{
    CDeckObject::OnAddedToMap();
    if (CMap* pMap = GetMap())
        m_Tile = pMap->GetTileCoordinates(GetPosition(), true);
}

void CAcidTrap::OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew)
{
    CDeckObject::OnPositionChanged(_vOld, _vNew);
    if (CMap* pMap = GetMap())
        m_Tile = pMap->GetTileCoordinates(_vNew, true);
}

void CAcidTrap::OnSetupEnded()
{
    CDeckObject::OnSetupEnded();
    SetAnimation(Base::CString(AcidTrapIdleAnimation));
}

void CAcidTrap::CheckCreepOnTile()
{
    CMap* pMap = GetMap();
    if (!pMap || !pMap->IsInside(m_Tile))
        return;
    // The pair holds the column first and the row second, while the map's lookups take the row
    // first.
    const Maths::CRect tile = pMap->GetTileRect(m_Tile.second, m_Tile.first);
    for (CCreep* pCreep : pMap->GetCreepsOnTile(m_Tile.second, m_Tile.first))
    {
        if (pCreep->IntersectsWorldRect(tile))
        {
            Trigger();
            // Leaves at the first hit, so that several creeps on the tile still make one zone.
            return;
        }
    }
}

void CAcidTrap::Trigger()
{
    // The zone joins the map's zones and outlives the trap.
    new CAcidZone(GetPosition(), GetMap());
    m_fEndTimer = SetAnimation(Base::CString(AcidTrapExplosionAnimation));
}

void CAcidTrap::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CDeckObject::ListPlayedAnimations(_Names);
    for (const char* pName : {AcidTrapIdleAnimation, AcidTrapExplosionAnimation})
        _Names.emplace_back(pName);
}
} // namespace TD

/*
 * Moves a creep that walks with a field around it and stands while cow carriers are in range. With
 * the skill on, the creep's update sweeps the nearby tiles and stores whether it found a carrier;
 * the walking and despawning states read that flag to choose between each other. The start state
 * switches the sweep on and the end state switches it off, followed either by a portal trip back
 * to the start state or by the plain creep's walk.
 */
#include "towerdefense/kinds/creeps/Machinist.h"

#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/PortalTiles.h"

#include "game/Game.h"

#include "foundation/Assert.h"

#include <vector>

namespace TD
{
namespace
{
// The radius in tiles of the machinist's field.
constexpr uint32_t MachinistRadiusParam = 57;
} // namespace

bool CMachinist::Update(float _fDt)
{
    if (!CCreep::Update(_fDt))
        return false;
    if (!m_bSkillOn)
        return true;
    CMap* pMap = GetMap();
    if (!pMap)
        return true;
    bool bFound = false;
    pMap->ForEachTileInRadius(GetPosition(), GetGameParam(MachinistRadiusParam),
                              [&](uint8_t _uColumn, uint8_t _uRow)
                              {
                                  // The callback receives column then row, but this lookup takes
                                  // row then column, so the arguments must stay swapped.
                                  for (CCreep* pCreep : pMap->GetCreepsOnTile(_uRow, _uColumn))
                                  {
                                      if (pCreep && pCreep->GetObjective())
                                      {
                                          pCreep->SetEscapeWithObjective(true);
                                          bFound = true;
                                      }
                                  }
                              });
    // Written once after the whole sweep, so a sweep without carriers resets it. While the skill
    // is off the last result stays until the next sweep replaces it.
    m_bCarriersNear = bFound;
    return true;
}

void CMachinist::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CCreep::ListPlayedAnimations(_Names);
    AppendStateAnimations<CMachinistStartSkillState, CMachinistGoToPasturesState, CMachinistDespawnAlien,
                          CMachinistEndSkillState, CMachinistTeleportInState, CMachinistTeleportOutState>(
        _Names);
}

void CMachinist::ResumeGoToCow()
{
    SetThreat(GetParams().m_fThreat);
    ChangeState<CMachinistStartSkillState>(CMachinistStateParams(this));
}

// States.

bool CMachinistState::Init(const Base::CStateParams* _pParams)
{
    if (!CCreepState::Init(_pParams))
        return false;
    // Plain creep parameters are refused here, because the states below use m_pMachinist without a
    // null check.
    const CMachinistStateParams* pParams = Base::DynamicCast<CMachinistStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_pMachinist = pParams->m_pMachinist;
    return m_pMachinist != nullptr;
}

void CMachinistStartSkillState::OnEnter(Base::CState* _pPrevious)
{
    CMachinistState::OnEnter(_pPrevious);
    // On from the start of the animation, so carriers can be sent off before the walk begins.
    m_pMachinist->SetSkillOn(true);
}

bool CMachinistStartSkillState::Update(float _fDt)
{
    if (!CMachinistState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeToMachinist<CMachinistGoToPasturesState>();
    return true;
}

bool CMachinistGoToPasturesState::Update(float _fDt)
{
    if (!CMachinistState::Update(_fDt))
        return false;
    CMachinist& machinist = *m_pMachinist;
    machinist.RequestWalkAnimationRate();
    // One branch runs per update. Leaving ranks above carriers, so they cannot hold the machinist
    // at the end of its path or at an open portal. It moves only when nothing else applies: speed
    // 2 and a step of 0.05 advance it by 0.1.
    if (machinist.IsDead())
        machinist.ChangeState<CCreepDieState>(CCreepStateParams(&machinist));
    else if (machinist.IsAtEndOfInboundPath() || machinist.IsAtOpenPortal())
        ChangeToMachinist<CMachinistEndSkillState>();
    else if (machinist.AreCarriersNear())
        ChangeToMachinist<CMachinistDespawnAlien>();
    else
        machinist.Advance(machinist.GetSpeed() * _fDt);
    return true;
}

bool CMachinistDespawnAlien::Update(float _fDt)
{
    if (!CMachinistState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    // Read only once the animation has played out, so carriers that leave halfway do not cut it
    // short.
    if (m_pMachinist->AreCarriersNear())
        ChangeToMachinist<CMachinistDespawnAlien>();
    else
        ChangeToMachinist<CMachinistGoToPasturesState>();
    return true;
}

bool CMachinistEndSkillState::Update(float _fDt)
{
    if (!CMachinistState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    CMachinist& machinist = *m_pMachinist;
    // The field keeps working through the whole closing animation and stops only here.
    machinist.SetSkillOn(false);
    if (machinist.IsAtOpenPortal())
        ChangeToMachinist<CMachinistTeleportInState>();
    else
        // At the end of its path, or its portal closed meanwhile: it walks on
        // to the cows (waiting for a portal that may never open again would
        // keep the level from ending).
        machinist.ChangeState<CCreepGoToCowState>(CCreepStateParams(&machinist));
    return true;
}

void CMachinistTeleportInState::OnEnter(Base::CState* _pPrevious)
{
    CMachinistState::OnEnter(_pPrevious);
    if (ICreepObjective* pObjective = m_pMachinist->GetObjective())
        pObjective->OnTeleportIn();
}

bool CMachinistTeleportInState::Update(float _fDt)
{
    if (!CMachinistState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeToMachinist<CMachinistTeleportOutState>();
    return true;
}

void CMachinistTeleportOutState::OnEnter(Base::CState* _pPrevious)
{
    CMachinistState::OnEnter(_pPrevious);
    CMachinist& machinist = *m_pMachinist;
    ICreepObjective* pObjective = machinist.GetObjective();
    if (pObjective)
        pObjective->OnTeleportOut();
    // Out at the portal that leads furthest along its way (where none does
    // any more, where it went in).
    SPortalWayOut wayOut;
    // Without a way out, path and distance stay as they were, and the state still plays on to
    // StartSkill.
    if (!machinist.FindPortalWayOut(wayOut))
        return;
    machinist.SetPath(wayOut.m_pPath, wayOut.m_fDistance);
    // A carried cow must get the same distance as its carrier, or the two would disagree about
    // their place on the new path.
    if (pObjective)
        pObjective->SetPathDistance(wayOut.m_fDistance);
}

bool CMachinistTeleportOutState::Update(float _fDt)
{
    if (!CMachinistState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeToMachinist<CMachinistStartSkillState>();
    return true;
}

void CMachinistTeleportOutState::OnLeave(Base::CState* _pNext)
{
    // Done on leaving rather than at the animation's end, so a state change that cuts the
    // animation short restarts the cooldown too.
    m_pMachinist->RestartPortalCooldown();
    CMachinistState::OnLeave(_pNext);
}
} // namespace TD

/*
 * Gives the saboteur its detour: it walks its path like other creeps until a tower it can
 * dismantle stands beside it, then goes straight there, takes it apart and returns to the path.
 * The states of the detour run in a fixed order and read the return point and the tower's position
 * from their parameters, filled in when the creep leaves the path. The target tower is kept on the
 * creep instead, where the map's event can clear it when the tower is destroyed. Threat and
 * automatic flipping are changed on the way and set back by later states.
 */
#include "towerdefense/kinds/creeps/Defiler.h"

#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/towers/Tower.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

namespace TD
{
namespace
{
// The squared distance within which the saboteur has reached a point.
constexpr float DefilerReachSquared = 16.0f;
// The threat added while it dismantles.
constexpr float DismantlingThreat = 0.5f;

// Gives a vector of length 1, or zero when both points coincide and there is nothing to normalize.
// From (0, 0) to (30, 40) the length is 50 and the result (0.6, 0.8).
Maths::CFloat2 DefilerDirection(const Maths::CFloat2& _vFrom, const Maths::CFloat2& _vTo)
{
    Maths::CFloat2 vDirection = _vTo - _vFrom;
    if (vDirection.GetNorm2() > 0.0f)
        vDirection.Normalize();
    else
        vDirection = Maths::CFloat2();
    return vDirection;
}
} // namespace

CDefiler::CDefiler(const CreepTemplateHandle& _Template)
    : CCreep(_Template), m_TowerDestroyedSubscriber(this, &CDefiler::OnTowerDestroyed)
{
}

CDefiler::~CDefiler()
{
    // The map holds a pointer to a member of this creep, so it must be unregistered before the
    // creep goes. The map is remembered apart from GetMap so that the right one is told even if
    // the creep is no longer on it.
    if (m_pSubscribedMap)
        m_pSubscribedMap->UnregisterFromEventTowerDestroyed(&m_TowerDestroyedSubscriber);
    m_pSubscribedMap = nullptr;
}

void CDefiler::OnAddedToMap()
{
    CCreep::OnAddedToMap();
    CMap* pMap = GetMap();
    // Being added to the same map again must not register the subscriber twice.
    if (pMap == m_pSubscribedMap)
        return;
    if (m_pSubscribedMap)
        m_pSubscribedMap->UnregisterFromEventTowerDestroyed(&m_TowerDestroyedSubscriber);
    m_pSubscribedMap = pMap;
    if (pMap)
        pMap->RegisterToEventTowerDestroyed(&m_TowerDestroyedSubscriber);
}

void CDefiler::OnTowerDestroyed(CTower* _pTower)
{
    // The states ask for the target on each update, so clearing it is enough to make them give up
    // the approach or end the dismantling.
    if (_pTower && _pTower == m_pTargetTower.Get())
        m_pTargetTower.Reset();
}

void CDefiler::ReleaseObjective()
{
    if (CTower* pTower = m_pTargetTower.Get())
        pTower->StopDismantling();
}

void CDefiler::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CCreep::ListPlayedAnimations(_Names);
    // Added to the base list and not in its place, because the saboteur still uses the common
    // states for carrying, escaping, teleporting and dying.
    AppendStateAnimations<CDefilerGoToCowState, CDefilerGoToTowerState, CDefilerStartDisassembleTowerState,
                          CDefilerDisassembleTowerState, CDefilerEndDisassembleTowerState,
                          CDefilerReturnToPathState>(_Names);
}

void CDefiler::ResumeGoToCow()
{
    SetThreat(GetParams().m_fThreat);
    // Its own walking state is needed here, since the common one never looks for towers.
    ChangeState<CDefilerGoToCowState>(CDefilerStateParams(this));
}

void CDefiler::OnLifeDepleted()
{
    CCreep::OnLifeDepleted();
    // Done as soon as life runs out, without waiting for a state to notice the death on its next
    // update.
    ReleaseObjective();
}

void CDefiler::SetTargetTower(CTower* _pTower)
{
    m_pTargetTower = _pTower;
}

CTower* CDefiler::FindAdjacentTower() const
{
    CMap* pMap = GetMap();
    if (!pMap)
        return nullptr;
    // Coordinates hold the column first and the row second, while the tile queries below take the
    // row first, so the two are swapped in each call.
    const CMap::TileCoordinates own = pMap->GetTileCoordinates(GetPosition(), true);
    // Above, below, left, right; 0 - 1 wraps to 255, off the grid.
    const CMap::TileCoordinates candidates[4] = {
        {own.first, uint8_t(own.second - 1)},
        {own.first, uint8_t(own.second + 1)},
        {uint8_t(own.first - 1), own.second},
        {uint8_t(own.first + 1), own.second},
    };
    // The order is also the priority: with towers above and to the left, the one above is taken.
    // Diagonal neighbours do not count.
    for (const CMap::TileCoordinates& tile : candidates)
    {
        // The grid test comes first, so a wrapped coordinate never reaches the tile queries.
        if (!pMap->IsInside(tile) || pMap->IsTileFree(tile.second, tile.first))
            continue;
        // Only the first tower of a tile is asked. If it refuses, the search moves on to the next
        // tile.
        const std::vector<CTower*>& towers = pMap->GetTowersOnTile(tile.second, tile.first);
        if (towers.empty() || !towers.front() || !towers.front()->CanBeDismantledBy(this))
            continue;
        return towers.front();
    }
    return nullptr;
}

// States.

bool CDefilerState::Init(const Base::CStateParams* _pParams)
{
    if (!CCreepState::Init(_pParams))
        return false;
    const CDefilerStateParams* pParams = Base::DynamicCast<CDefilerStateParams>(_pParams, true);
    CDefiler* pDefiler = Base::DynamicCast<CDefiler>(GetCreep(), true);
    if (!pParams || !pDefiler)
        return false;
    // Copied, because the caller's parameters may be a local object that is gone after the state
    // change, while the detour needs the points until its end.
    m_Params = *pParams;
    m_pDefiler = pDefiler;
    return true;
}

void CDefilerState::Face(const Maths::CFloat2& _vDirection)
{
    // Flipped means facing left: (-0.6, 0.8) needs the flip, and a straight vertical direction
    // with x = 0 does not.
    if (m_pDefiler->IsFlipped() != (_vDirection.x < 0.0f))
        m_pDefiler->Flip();
}

bool CDefilerState::UpdateWalk(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    m_pDefiler->RequestWalkAnimationRate();
    if (m_pDefiler->IsDead())
    {
        ChangeTo<CCreepDieState>();
        // False here also means that the state is being left, so callers have to return at once
        // without stepping or choosing another state.
        return false;
    }
    return true;
}

void CDefilerState::Step(const Maths::CFloat2& _vDirection, float _fDt)
{
    // Moves the creep freely instead of advancing it along its path. With direction (0.6, 0.8),
    // speed 40 and 0.05 s it goes 2 units, that is (1.2, 1.6).
    m_pDefiler->SetPosition(m_pDefiler->GetPosition() + _vDirection * (_fDt * m_pDefiler->GetSpeed()));
}

bool CDefilerGoToCowState::Update(float _fDt)
{
    if (!CDefilerState::Update(_fDt))
        return false;
    CDefiler& defiler = *m_pDefiler;
    defiler.RequestWalkAnimationRate();
    if (defiler.IsDead())
    {
        ChangeTo<CCreepDieState>();
    }
    else if (ICreepObjective* pObjective = defiler.FindObjective())
    {
        defiler.GrabObjective(pObjective);
        if (!defiler.IsOnEscapePath())
            defiler.TurnBack();
        ChangeTo<CCreepCarryCowState>();
    }
    else if (defiler.IsAtEndOfInboundPath())
    {
        defiler.TurnBack();
    }
    else if (defiler.HasReachedExit())
    {
        ChangeTo<CCreepEscapeState>();
    }
    else if (defiler.IsAtOpenPortal())
    {
        // Pushed over this state, as every walking creep does: the portal's
        // way out pops back to it (replacing it left the saboteur stateless).
        PushTo<CCreepTeleportInState>();
    }
    else if (CTower* pTower = defiler.FindAdjacentTower())
    {
        // Set before the state changes, because the next state gives up if it finds no target.
        // Towers come last among the rules, so prey, exits and portals all go first.
        defiler.SetTargetTower(pTower);
        CDefilerStateParams params(&defiler);
        // Not null here: FindAdjacentTower returns a tower only when the creep has a map.
        CMap* pMap = defiler.GetMap();
        const CMap::TileCoordinates own = pMap->GetTileCoordinates(defiler.GetPosition(), true);
        // The return point is the centre of the tile and not the exact place the creep left, and
        // the path is later looked up under that centre.
        params.m_vReturnPoint = pMap->GetTileCenter(own.second, own.first);
        params.m_vTowerPosition = pTower->GetPosition();
        params.m_vStartPosition = defiler.GetPosition();
        defiler.ChangeState<CDefilerGoToTowerState>(params);
    }
    else
    {
        defiler.Advance(defiler.GetSpeed() * _fDt);
    }
    return true;
}

void CDefilerGoToTowerState::OnEnter(Base::CState* _pPrevious)
{
    CDefilerState::OnEnter(_pPrevious);
    // Worked out once, as both points are fixed in the parameters. The creep then walks a straight
    // line.
    m_vDirection = DefilerDirection(m_Params.m_vStartPosition, m_Params.m_vTowerPosition);
    // Stays off for the steps that follow, as the states turn the creep themselves. Leaving the
    // return state switches it on again.
    m_pDefiler->SetAutoFlip(false);
    Face(m_vDirection);
}

bool CDefilerGoToTowerState::Update(float _fDt)
{
    if (!UpdateWalk(_fDt))
        return false;
    CDefiler& defiler = *m_pDefiler;
    CTower* pTower = defiler.GetTargetTower();
    // Asked on each update, since the tower may be lost on the way. Going back from here skips the
    // end state, which is right because no threat has been added yet.
    if (!pTower || !pTower->CanBeDismantledBy(&defiler))
    {
        ChangeToDefiler<CDefilerReturnToPathState>();
        return true;
    }
    // Squared lengths are compared, so 16 means 4 units: an offset of (3, 2) gives 13 and counts
    // as reached, (4, 1) gives 17 and does not. The creep is then put exactly on the tower.
    if ((m_Params.m_vTowerPosition - defiler.GetPosition()).GetNorm2() <= DefilerReachSquared)
    {
        defiler.SetPosition(m_Params.m_vTowerPosition);
        ChangeToDefiler<CDefilerStartDisassembleTowerState>();
    }
    else
    {
        Step(m_vDirection, _fDt);
    }
    return true;
}

void CDefilerStartDisassembleTowerState::OnEnter(Base::CState* _pPrevious)
{
    CDefilerState::OnEnter(_pPrevious);
    // Paired with the subtraction in the end state: a threat of 1.0 becomes 1.5 here and 1.0 again
    // there.
    m_pDefiler->SetThreat(m_pDefiler->GetThreat() + DismantlingThreat);
}

bool CDefilerStartDisassembleTowerState::Update(float _fDt)
{
    if (!CDefilerState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeToDefiler<CDefilerDisassembleTowerState>();
    return true;
}

void CDefilerDisassembleTowerState::OnEnter(Base::CState* _pPrevious)
{
    CDefilerState::OnEnter(_pPrevious);
    // The tower may have been destroyed during the start animation. Nothing is started then, and
    // the next update moves on to the end state.
    if (CTower* pTower = m_pDefiler->GetTargetTower())
        pTower->StartDismantling(m_pDefiler);
}

bool CDefilerDisassembleTowerState::Update(float _fDt)
{
    if (!CDefilerState::Update(_fDt))
        return false;
    CDefiler& defiler = *m_pDefiler;
    if (defiler.IsDead())
    {
        ChangeTo<CCreepDieState>();
        return true;
    }
    CTower* pTower = defiler.GetTargetTower();
    // This state has no time limit of its own. It lasts until the tower is gone or no longer
    // accepts this creep.
    if (!pTower || !pTower->CanBeDismantledBy(&defiler))
        ChangeToDefiler<CDefilerEndDisassembleTowerState>();
    return true;
}

void CDefilerEndDisassembleTowerState::OnEnter(Base::CState* _pPrevious)
{
    CDefilerState::OnEnter(_pPrevious);
    m_pDefiler->SetThreat(m_pDefiler->GetThreat() - DismantlingThreat);
}

bool CDefilerEndDisassembleTowerState::Update(float _fDt)
{
    if (!CDefilerState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeToDefiler<CDefilerReturnToPathState>();
    return true;
}

void CDefilerReturnToPathState::OnEnter(Base::CState* _pPrevious)
{
    CDefilerState::OnEnter(_pPrevious);
    // Measured from where the creep stands now, which is the tower or, after a broken-off
    // approach, some point on the way to it.
    m_vDirection = DefilerDirection(m_pDefiler->GetPosition(), m_Params.m_vReturnPoint);
    Face(m_vDirection);
}

bool CDefilerReturnToPathState::Update(float _fDt)
{
    if (!UpdateWalk(_fDt))
        return false;
    CDefiler& defiler = *m_pDefiler;
    if ((m_Params.m_vReturnPoint - defiler.GetPosition()).GetNorm2() > DefilerReachSquared)
    {
        Step(m_vDirection, _fDt);
        return true;
    }
    CMap* pMap = defiler.GetMap();
    float fDistance = -1.0f;
    // Searched under the return point and not under the creep, which may still be up to 4 units
    // away from it.
    const Maths::CLinearSpline* pSpline =
        pMap ? pMap->FindSplineAt(m_Params.m_vReturnPoint, &fDistance, defiler.IsOnEscapePath()) : nullptr;
    if (pSpline)
        defiler.SetPath(pSpline, fDistance);
    else
        Base::CLogger::GetInstance().Log("No path lies under the saboteur's return point: it keeps its path",
                                         Base::LogLevel::Warning);
    ChangeToDefiler<CDefilerGoToCowState>();
    return true;
}

void CDefilerReturnToPathState::OnLeave(Base::CState* _pNext)
{
    // Placed in OnLeave so that it also runs when the creep dies on the way back.
    m_pDefiler->SetAutoFlip(true);
    CDefilerState::OnLeave(_pNext);
}
} // namespace TD

/*
 * Runs a cow's behaviour as states that poll its flags and move on when an animation ends. Grabbed
 * leads to carried, then to abducted and removal; a drop leads to the walk back. Walking and
 * running share one routine, which also starts flights and portal trips. Take-off, flight and
 * landing follow in turn and end in the walk back. Teleporting is pushed on top of the current
 * state and popped when done, and each Update stops early if the base state's update returns
 * false.
 */
#include "towerdefense/kinds/farm/CowStates.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/field/Pasture.h"
#include "towerdefense/field/PortalTiles.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/creeps/Creep.h"

#include "game/Game.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"
#include "foundation/Random.h"

namespace TD
{
namespace
{
// The walk back shared by ComeBack (_bRunning false) and Run.
void CowWalkBack(CCowState& _State, float _fDt, bool _bRunning)
{
    // One branch runs per update. The path-start tests come first, so at distance 0 the cow idles
    // or heads for its pasture before flight, portals or speed are considered.
    CCow& cow = *_State.GetCow();
    const CCowStateParams params(&cow);
    if (cow.IsAtPathStart() && !cow.HasPastureToReach())
    {
        cow.ChangeState<CCowIdleState>(params);
    }
    else if (cow.IsAtPathStart())
    {
        // The pasture cannot be null here: the first test failed at the path start, so
        // HasPastureToReach returned true.
        const Maths::CFloat2 vWay = cow.GetPasture()->GetPosition() - cow.GetPosition();
        const float fStep = cow.GetSpeed() * _fDt;
        const float fLength = vWay.GetNorm();
        // With speed 40 and 0.1 s the step is 4: from 10 units away the cow covers 4/10 of the
        // way, from 3 units away it is put exactly on the pasture. That exact landing makes the
        // next update choose idle. The length test also prevents a division by zero.
        if (fStep <= fLength && fLength > 0.0f)
            cow.SetPosition(cow.GetPosition() + vWay * (fStep / fLength));
        else
            cow.SetPosition(cow.GetPasture()->GetPosition());
        // Must follow the move, which recomputes the facing from the path; off the path, the
        // straight way to the pasture decides.
        cow.FaceDirection(vWay);
    }
    else if (cow.IsFlying())
    {
        cow.ChangeState<CCowTakeOffState>(params);
    }
    else if (cow.IsAtOpenPortal())
    {
        // Pushed, not changed to, so the walk or run underneath resumes after the teleport.
        cow.PushState<CCowTeleportInState>(params);
    }
    else if (!_bRunning && cow.GetSpeed() > cow.GetBaseSpeed())
    {
        cow.ChangeState<CCowStartRunState>(params);
    }
    else if (_bRunning && cow.GetSpeed() <= cow.GetBaseSpeed())
    {
        cow.ChangeState<CCowComeBackState>(params);
    }
    else
    {
        cow.MoveAlongPath(cow.GetSpeed() * _fDt);
    }
}
} // namespace

CCowStateParams::CCowStateParams(CCow* _pCow) : CTDActorStateParams(_pCow), m_pCow(_pCow) {}

void CCowIdleState::OnEnter(Base::CState* _pPrevious)
{
    // Only a cow with no earlier state gets a random starting frame; one coming back from a walk
    // does not.
    CCowState::OnEnter(_pPrevious);
    // The herd does not move in step.
    if (!_pPrevious)
        GetCow()->SetAnimationTime(
            Maths::CRandom::GetDefault().GetFloat(Maths::CFloat2(0.0f, m_fAnimationLength)));
}

bool CCowIdleState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    CCow& cow = *GetCow();
    if (cow.IsFlying())
    {
        ChangeTo<CCowTakeOffState>();
        return false;
    }
    // A cow without a pasture tries to claim one at every update. If the one it gets is where it
    // stands, it keeps it and stays idle.
    if (!cow.GetPasture() && cow.HasPastureToReach())
    {
        ChangeTo<CCowComeBackState>();
        return false;
    }
    return true;
}

bool CCowGrabbedState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CCowCarriedState>();
    return true;
}

bool CCowCarriedState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    // The abduction is noticed only here, so one that begins during the grabbed animation waits
    // for that to finish.
    if (GetCow()->IsAbducted())
        ChangeTo<CCowAbductedState>();
    return true;
}

bool CCowAbductedState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (IsAnimationOver())
    {
        // This pops the running state and hands the cow over for destruction, so neither may be
        // used afterwards.
        GetCow()->RemoveFromLevel();
        return false;
    }
    return true;
}

bool CCowDroppedState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CCowComeBackState>();
    return true;
}

bool CCowComeBackState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    CowWalkBack(*this, _fDt, false);
    return true;
}

bool CCowStartRunState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    // The speed is not checked here: if the buff ends meanwhile, the run state sends the cow back
    // to walking.
    if (IsAnimationOver())
    {
        ChangeTo<CCowRunState>();
        return false;
    }
    return true;
}

bool CCowRunState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    CowWalkBack(*this, _fDt, true);
    return true;
}

void CCowTakeOffState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    // From here until the landing state is left the cow cannot be grabbed.
    GetCow()->SetFlying();
}

bool CCowTakeOffState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CCowFlyState>();
    return true;
}

bool CCowFlyState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    CCow& cow = *GetCow();
    // Flight ends at the path start, at the time limit in parameter 55, or when the flag is
    // cleared from outside. The pace ignores the cow's own speed: with parameter 56 at 2 and 0.1
    // s, the step is 15.4 units.
    if (cow.IsFlying() && !cow.IsAtPathStart() && GetElapsedTime() < GetGameParam(55))
        cow.MoveAlongPath(GetGameParam(56) * _fDt * 77.0f);
    else
        ChangeTo<CCowLandState>();
    return true;
}

bool CCowLandState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CCowComeBackState>();
    return true;
}

void CCowLandState::OnLeave(Base::CState* _pNext)
{
    // Cleared on leaving, so the flag does not outlast the landing even if its animation is cut
    // short.
    GetCow()->ClearFlying();
    CCowState::OnLeave(_pNext);
}

const char* CCowTeleportInState::GetAnimationName() const
{
    return GetCow()->IsCarried() ? CarriedAnimation : FreeAnimation;
}

void CCowTeleportInState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    // Blocks grabbing and MoveAlongPath through both teleport states, until EndTeleport.
    GetCow()->SetTeleporting();
}

bool CCowTeleportInState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CCowTeleportOutState>();
    return true;
}

const char* CCowTeleportOutState::GetAnimationName() const
{
    return GetCow()->IsCarried() ? CarriedAnimation : FreeAnimation;
}

void CCowTeleportOutState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    CCow& cow = *GetCow();
    // A carried cow stays with its carrier (which picks the portal it comes
    // out of and places the cow there).
    if (CCreep* pCarrier = cow.GetCarrier())
    {
        // SetPathDistance is needed because MoveAlongPath does nothing while teleporting.
        cow.SetPathDistance(pCarrier->GetPathDistance());
        return;
    }
    CMap* pMap = cow.GetMap();
    if (!pMap || pMap->GetMapData()->GetTileCount() == 0)
        return;
    // The first other portal tile.
    ForEachOtherPortalTile(
        *pMap, cow.GetPosition(),
        [&](uint32_t _uRow, uint32_t _uColumn)
        {
            // The tile centre is turned into a path distance, so the cow can walk on from the
            // exit.
            float fDistance = -1.0f;
            const Maths::CFloat2 vCentre = pMap->GetTileCenter(uint8_t(_uRow), uint8_t(_uColumn));
            if (pMap->FindSplineAt(vCentre, &fDistance, true))
                cow.SetPathDistance(fDistance);
            else
                Base::CLogger::GetInstance().Log("No path lies under the portal tile (row " +
                                                     Base::ConvertToString(_uRow) + ", column " +
                                                     Base::ConvertToString(_uColumn) + "): the cow stays",
                                                 Base::LogLevel::Warning);
            // Returning false ends the search at this tile, even when no path was found under it.
            return false;
        });
}

bool CCowTeleportOutState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        GetCow()->PopState();
    return true;
}

void CCowTeleportOutState::OnLeave(Base::CState* _pNext)
{
    // Done on leaving rather than at the animation's end, so that an interrupted teleport cannot
    // leave the cow unable to move.
    GetCow()->EndTeleport();
    CCowState::OnLeave(_pNext);
}
} // namespace TD

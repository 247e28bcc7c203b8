/*
 * Drives a creep from spawning to its death or escape, one state at a time. Each update runs the
 * base update first and stops if that returns false, then picks the first rule that applies. The
 * walking states move the creep along its path and react to prey, exits and portals, while the
 * interrupting ones wait for their animation and hand over through CreepResumeAfter. Teleporting
 * lies on top of the walking state and pops back to it. What the creep carries is told of
 * teleports and moved along in jumps, so that both stay together.
 */
#include "towerdefense/kinds/creeps/CreepStates.h"

#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/PortalTiles.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/farm/Portal.h"

#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/Skin.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace TD
{
namespace
{
// The animation message that marks the moment of an effect.
constexpr int32_t CreepDoEventMessage = 5;

// The actor of the objective (cows and decoys are actors), or null.
CTDActor* CreepObjectiveActor(ICreepObjective* _pObjective)
{
    // A cast across from the interface to the actor. An objective that is no actor gives null, so
    // callers test the result before they move or animate it.
    return _pObjective ? dynamic_cast<CTDActor*>(_pObjective) : nullptr;
}

// Puts the creep on the path under the point; without one it stays where it
// is (logged).
void CreepMoveOntoPathAt(CCreep& _Creep, const Maths::CFloat2& _vPoint, const char* _pWhat)
{
    CMap* pMap = _Creep.GetMap();
    if (!pMap)
        return;
    float fDistance = -1.0f;
    const Maths::CLinearSpline* pSpline = pMap->FindSplineAt(_vPoint, &fDistance, _Creep.IsOnEscapePath());
    if (!pSpline)
    {
        Base::CLogger::GetInstance().Log(Base::CString("No path lies under the ") + _pWhat + " at (" +
                                             Base::ConvertToString(_vPoint.x) + ", " +
                                             Base::ConvertToString(_vPoint.y) + "): the creep keeps its path",
                                         Base::LogLevel::Warning);
        return;
    }
    // Path and distance are set together, because a distance only means something on the spline it
    // was measured on.
    _Creep.SetPath(pSpline, fDistance);
}

// The end of the states that interrupt the walk: dead, carrying or walking.
void CreepResumeAfter(CCreep& _Creep)
{
    // Death is tested before the objective: a creep killed while carrying goes to the die state,
    // which releases its prey, instead of walking on with it.
    const CCreepStateParams params(&_Creep);
    if (_Creep.IsDead())
        _Creep.ChangeState<CCreepDieState>(params);
    else if (_Creep.GetObjective())
        _Creep.ChangeState<CCreepCarryCowState>(params);
    else
        _Creep.ChangeState<CCreepGoToCowState>(params);
}
} // namespace

CCreepStateParams::CCreepStateParams(CCreep* _pCreep) : CTDActorStateParams(_pCreep), m_pCreep(_pCreep) {}

// Spawn.

bool CCreepSpawnState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    // Goes through the creep and not straight to a state, since a kind may have a walking state of
    // its own, as the saboteur does.
    if (IsAnimationOver())
        GetCreep()->ResumeGoToCow();
    return true;
}

// GoToCow.

bool CCreepGoToCowState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    CCreep& creep = *GetCreep();
    creep.RequestWalkAnimationRate();
    // The order of the tests matters. Death beats everything, and prey comes before the end of the
    // path, so a creep that gets there and finds an objective takes it along instead of turning
    // back without it.
    if (creep.IsDead())
    {
        ChangeTo<CCreepDieState>();
    }
    else if (ICreepObjective* pObjective = creep.FindObjective())
    {
        // The objective is held before the creep turns, so TurnBack already runs on a carrier. One
        // that is on the escape path keeps its direction.
        creep.GrabObjective(pObjective);
        if (!creep.IsOnEscapePath())
            creep.TurnBack();
        ChangeTo<CCreepCarryCowState>();
    }
    else if (creep.IsAtEndOfInboundPath())
    {
        // The state stays the same, so a creep that turns back with nothing goes on looking for an
        // objective on its way out.
        creep.TurnBack();
    }
    else if (creep.HasReachedExit())
    {
        ChangeTo<CCreepEscapeState>();
    }
    else if (creep.IsAtOpenPortal())
    {
        // Pushed and not changed to, so that this state stays underneath and takes over again when
        // the teleport pops.
        PushTo<CCreepTeleportInState>();
    }
    else
    {
        // Speed is per second: at 40 and a frame of 0.05 s the creep advances 2 units.
        creep.Advance(creep.GetSpeed() * _fDt);
    }
    return true;
}

// CarryCow.

bool CCreepCarryCowState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    CCreep& creep = *GetCreep();
    creep.RequestWalkAnimationRate();
    // Tested before the exit, so a carrier that is dead on reaching it releases its prey instead
    // of escaping with it.
    if (creep.IsDead())
        ChangeTo<CCreepDieState>();
    else if (creep.HasReachedExit())
        ChangeTo<CCreepEscapeState>();
    else if (creep.IsAtOpenPortal())
        PushTo<CCreepTeleportInState>();
    else if (creep.IsAtEndOfInboundPath())
        // Carried in (by a jump, say) to the end of a road in: it turns for
        // the exit rather than stand there with its prey.
        creep.TurnBack();
    else
        creep.Advance(creep.GetSpeed() * _fDt);
    return true;
}

// Escape.

void CCreepEscapeState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    // The objective is dropped as the animation starts, while the creep itself stays on the map
    // until it ends.
    GetCreep()->DropObjective();
}

bool CCreepEscapeState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        GetCreep()->UnregisterFromMap();
    return true;
}

// Die.

void CCreepDieState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    GetCreep()->ReleaseObjective();
}

bool CCreepDieState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        GetCreep()->Remove();
    return true;
}

// Teleport in and out.

void CCreepTeleportInState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    if (ICreepObjective* pObjective = GetCreep()->GetObjective())
        pObjective->OnTeleportIn();
}

bool CCreepTeleportInState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    // Replaces only this state on top of the stack. The walking state below is left alone for the
    // second half to pop back to.
    if (IsAnimationOver())
        ChangeTo<CCreepTeleportOutState>();
    return true;
}

void CCreepTeleportOutState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    CCreep& creep = *GetCreep();
    if (ICreepObjective* pObjective = creep.GetObjective())
        pObjective->OnTeleportOut();
    // Out at the portal that leads furthest along its way: a carrier on the
    // road to the exit. Where none does any more, it comes out where it went in.
    SPortalWayOut wayOut;
    // The path has to be set before the distance is copied below: if the way out lies at 320, the
    // creep is put at 320 and its objective then reads the same 320. Without a way out the copied
    // distance is the one the creep already had.
    if (creep.FindPortalWayOut(wayOut))
        creep.SetPath(wayOut.m_pPath, wayOut.m_fDistance);
    // What it carries comes out with it, not at a portal of its own choice.
    if (ICreepObjective* pObjective = creep.GetObjective())
        pObjective->SetPathDistance(creep.GetPathDistance());
}

bool CCreepTeleportOutState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        GetCreep()->PopState();
    return true;
}

void CCreepTeleportOutState::OnLeave(Base::CState* _pNext)
{
    // Restarted on leaving and not in the update, so it also happens when something other than the
    // end of the animation ends the state. The walking state tests for a portal on its next
    // update, with the cooldown already running by then.
    GetCreep()->RestartPortalCooldown();
    CCreepState::OnLeave(_pNext);
}

// OpenPortal.

CCreepOpenPortalState::CCreepOpenPortalState()
    : m_Subscriber(this, &CCreepOpenPortalState::OnAnimationMessage)
{
}

CCreepOpenPortalState::~CCreepOpenPortalState()
{
    // Covers a state destroyed without having been left. After a normal OnLeave the flag is
    // already false and this does nothing.
    Unsubscribe();
}

void CCreepOpenPortalState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    if (Engine::CSkin* pSkin = GetCreep()->GetSkin(); pSkin && !m_bSubscribed)
    {
        pSkin->RegisterToEventAnimationMessage(&m_Subscriber);
        m_bSubscribed = true;
    }
}

void CCreepOpenPortalState::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    if (_Message.m_iMessageTypeID != CreepDoEventMessage)
        return;
    // Unlike an animated skill, the state keeps listening after the effect, so a second effect
    // message opens the portals again.
    if (CMap* pMap = GetCreep() ? GetCreep()->GetMap() : nullptr)
        OpenAllPortals(*pMap);
}

bool CCreepOpenPortalState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    // Death is not tested while the animation runs, so a creep killed meanwhile can still open the
    // portals and dies only here.
    if (IsAnimationOver())
        CreepResumeAfter(*GetCreep());
    return true;
}

void CCreepOpenPortalState::OnLeave(Base::CState* _pNext)
{
    Unsubscribe();
    CCreepState::OnLeave(_pNext);
}

void CCreepOpenPortalState::Unsubscribe()
{
    if (!m_bSubscribed)
        return;
    m_bSubscribed = false;
    if (Engine::CSkin* pSkin = GetCreep() ? GetCreep()->GetSkin() : nullptr)
        pSkin->UnregisterFromEventAnimationMessage(&m_Subscriber);
}

// Rocket jump.

bool CCreepStartRocketJumpState::Init(const Base::CStateParams* _pParams)
{
    if (!CCreepState::Init(_pParams))
        return false;
    const CCreepRocketJumpStateParams* pParams =
        Base::DynamicCast<CCreepRocketJumpStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_vTarget = pParams->m_vTarget;
    return true;
}

bool CCreepStartRocketJumpState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    // Fresh jump parameters are needed because the flight state's Init refuses parameters without
    // a target.
    if (IsAnimationOver())
        GetCreep()->ChangeState<CCreepRocketJumpState>(CCreepRocketJumpStateParams(GetCreep(), m_vTarget));
    return true;
}

bool CCreepRocketJumpState::Init(const Base::CStateParams* _pParams)
{
    if (!CCreepState::Init(_pParams))
        return false;
    const CCreepRocketJumpStateParams* pParams =
        Base::DynamicCast<CCreepRocketJumpStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_vStart = GetCreep()->GetPosition();
    m_vTarget = pParams->m_vTarget;
    const Maths::CFloat2 vJump = m_vTarget - m_vStart;
    // The speed grows with the length so that each jump takes the same time: 80 units give 60 per
    // second, and 60 x 1.333 s covers the 80.
    m_fFlightSpeed = vJump.GetNorm() * 0.75f;
    // A jump onto the spot has no direction to normalize. Vector and speed stay zero, and the
    // creep waits out the flight time where it stands.
    m_vDirection = vJump;
    if (m_fFlightSpeed > 0.0f)
        m_vDirection.Normalize();
    return true;
}

void CCreepRocketJumpState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    if (CTDActor* pObjective = CreepObjectiveActor(GetCreep()->GetObjective()))
        pObjective->SetAnimation(ObjectiveFlightAnimation);
}

bool CCreepRocketJumpState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    CCreep& creep = *GetCreep();
    CTDActor* pObjective = CreepObjectiveActor(creep.GetObjective());
    // Frames seldom add up to exactly the flight time, so the summed steps can end a little before
    // or beyond the target. The landing branch evens this out by putting the creep on the path
    // there.
    if (GetElapsedTime() <= FlightTime)
    {
        creep.SetPosition(creep.GetPosition() + m_vDirection * (m_fFlightSpeed * _fDt));
        if (pObjective)
            pObjective->SetPosition(creep.GetPosition());
    }
    else
    {
        // Comes before the objective's distance is set below, which has to be read from the new
        // path.
        CreepMoveOntoPathAt(creep, m_vTarget, "rocket jump target");
        ChangeTo<CCreepEndRocketJumpState>();
        if (pObjective)
        {
            pObjective->SetAnimation(ObjectiveLandedAnimation);
            creep.GetObjective()->SetPathDistance(creep.GetPathDistance());
        }
    }
    // Runs after flying and landing alike, so the prey faces the same way as its carrier.
    if (pObjective && pObjective->IsFlipped() != creep.IsFlipped())
        pObjective->Flip();
    return true;
}

bool CCreepEndRocketJumpState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        CreepResumeAfter(*GetCreep());
    return true;
}

// Skill.

bool CCreepSkillState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    CCreep& creep = *GetCreep();
    if (creep.MovesDuringSkill())
    {
        // A carrier does not search, so it never grabs a second objective.
        ICreepObjective* pFound = creep.GetObjective() ? nullptr : creep.FindObjective();
        if (pFound)
        {
            creep.GrabObjective(pFound);
            if (!creep.IsOnEscapePath())
                creep.TurnBack();
            ChangeTo<CCreepCarryCowState>();
            // This state is left after the update: nothing more of it runs.
            return true;
        }
        if (creep.IsAtEndOfInboundPath())
        {
            creep.TurnBack();
        }
        else if (creep.HasReachedExit())
        {
            ChangeTo<CCreepEscapeState>();
            return true;
        }
        else if (!creep.IsAtOpenPortal())
        {
            // At an open portal the creep stands still instead of entering, so the skill is not
            // cut short. The walking state that follows can then push the teleport.
            creep.Advance(creep.GetSpeed() * _fDt);
        }
    }
    // Reached by standing and walking kinds alike. A creep killed during its skill is sent to the
    // die state only now.
    if (IsAnimationOver())
        CreepResumeAfter(creep);
    return true;
}
} // namespace TD

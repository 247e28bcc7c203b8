/*
 * Drives a creep from its spawn to its death or its escape, one state at a time. It walks until it
 * finds an objective, grabs it and carries it to the exit, while opening portals and rocket
 * jumping interrupt the walk and return to it through CreepResumeAfter. Timed states, the flight
 * itself apart, keep the length SetAnimation returns in m_fLength and move on once the elapsed
 * time reaches it. A teleport is pushed on top of the walking state, so popping it resumes the
 * same walk. The states share their data through the creep, which the params pass along.
 */
#include "towerdefense/kinds/CreepStates.h"

#include "towerdefense/kinds/Creep.h"
#include "towerdefense/kinds/CreepObjective.h"
#include "towerdefense/level/Map.h"
#include "towerdefense/level/Tile.h"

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
    // ICreepObjective is no CTDActor itself, so this casts sideways between two bases of one
    // object and gives null for an objective that is not an actor.
    return _pObjective ? dynamic_cast<CTDActor*>(_pObjective) : nullptr;
}

// Puts the creep on the path under the point; without one it stays where it
// is (logged).
void CreepMoveOntoPathAt(CCreep& _Creep, const Maths::CFloat2& _vPoint, const char* _pWhat)
{
    // Without a map the creep also stays put, but nothing is logged.
    CMap* pMap = _Creep.GetMap();
    if (!pMap)
        return;
    float fDistance = -1.0f;
    // The search also hands back the distance along the spline it finds; SetPath needs the two
    // together to place the creep.
    const Maths::CLinearSpline* pSpline = pMap->FindSplineAt(_vPoint, &fDistance, _Creep.IsOnEscapePath());
    if (!pSpline)
    {
        Base::CLogger::GetInstance().Log(Base::CString("No path lies under the ") + _pWhat + " at (" +
                                             Base::ConvertToString(_vPoint.x) + ", " +
                                             Base::ConvertToString(_vPoint.y) + "): the creep keeps its path",
                                         Base::LogLevel::Warning);
        return;
    }
    _Creep.SetPath(pSpline, fDistance);
}

// The end of the states that interrupt the walk: dead, carrying or walking.
void CreepResumeAfter(CCreep& _Creep, const CCreepStateParams& _Params)
{
    // Death is tested first, so a creep killed during the interruption dies even if it holds an
    // objective. The objective is read now and not remembered from before, as it may have been
    // gained or lost meanwhile.
    if (_Creep.IsDead())
        _Creep.ChangeState<CCreepDieState>(_Params);
    else if (_Creep.GetObjective())
        _Creep.ChangeState<CCreepCarryCowState>(_Params);
    else
        _Creep.ChangeState<CCreepGoToCowState>(_Params);
}
} // namespace

CCreepStateParams::CCreepStateParams(CCreep* _pCreep) : CTDActorStateParams(_pCreep), m_pCreep(_pCreep) {}

bool CCreepState::Init(const Base::CStateParams* _pParams)
{
    if (!CTDActorState::Init(_pParams))
        return false;
    const CCreepStateParams* pParams = Base::DynamicCast<CCreepStateParams>(_pParams, true);
    if (!pParams)
        return false;
    // Only the creep is kept, so params with more in them, such as the target of a rocket jump, do
    // not travel on through GetCreepParams.
    m_CreepParams = CCreepStateParams(pParams->m_pCreep);
    m_pCreep = pParams->m_pCreep;
    return true;
}

// Spawn.

void CCreepSpawnState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("Spawn");
}

bool CCreepSpawnState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetCreep()->ResumeGoToCow();
    return true;
}

// GoToCow.

void CCreepGoToCowState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("GoToCow");
}

// Takes one branch per update, in order of priority, so a frame spent on a grab, a turn or a
// portal does not move the creep. Looking for an objective comes before the test for the end of
// the path, so one lying right at the end is still grabbed.
bool CCreepGoToCowState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    CCreep& creep = *GetCreep();
    creep.RequestWalkAnimationRate();
    if (creep.IsDead())
    {
        creep.ChangeState<CCreepDieState>(GetCreepParams());
    }
    else if (ICreepObjective* pObjective = creep.FindObjective())
    {
        creep.GrabObjective(pObjective);
        // A creep may also grab something on its way out; it is on the escape path by then and
        // must not turn again.
        if (!creep.IsOnEscapePath())
            creep.TurnBack();
        creep.ChangeState<CCreepCarryCowState>(GetCreepParams());
    }
    else if (creep.IsAtEndOfInboundPath())
    {
        // It leaves empty-handed but stays in this state, so it can still grab an objective on the
        // way back.
        creep.TurnBack();
    }
    else if (creep.HasReachedExit())
    {
        creep.ChangeState<CCreepEscapeState>(GetCreepParams());
    }
    else if (creep.IsAtOpenPortal())
    {
        // Pushed, not changed: this state stays below on the stack and goes on when the teleport
        // pops itself.
        creep.PushState<CCreepTeleportInState>(GetCreepParams());
    }
    else
    {
        // Speed is per second: at speed 2 and a step of 0.05 the creep advances 0.1.
        creep.Advance(creep.GetSpeed() * _fDt);
    }
    return true;
}

// CarryCow.

void CCreepCarryCowState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("CarryCow");
}

// The same walk as in GoToCow without the search and the turn, since any turn needed was made at
// the grab.
bool CCreepCarryCowState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    CCreep& creep = *GetCreep();
    creep.RequestWalkAnimationRate();
    if (creep.IsDead())
        creep.ChangeState<CCreepDieState>(GetCreepParams());
    else if (creep.HasReachedExit())
        creep.ChangeState<CCreepEscapeState>(GetCreepParams());
    else if (creep.IsAtOpenPortal())
        creep.PushState<CCreepTeleportInState>(GetCreepParams());
    else
        creep.Advance(creep.GetSpeed() * _fDt);
    return true;
}

// Escape.

void CCreepEscapeState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("Escape");
    // The objective is dropped on entry, so it does not wait for the animation to end.
    GetCreep()->DropObjective();
}

bool CCreepEscapeState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetCreep()->UnregisterFromMap();
    return true;
}

// Die.

void CCreepDieState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("Die");
    GetCreep()->ReleaseObjective();
}

bool CCreepDieState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    // No branch leads from here to another state: the creep stays dying until the animation is
    // through and is then removed.
    if (GetElapsedTime() >= m_fLength)
        GetCreep()->Remove();
    return true;
}

// Teleport in and out.

void CCreepTeleportInState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("TeleportIn");
    // What is carried gets its own notice to play along; a decoy, for one, starts its
    // "CarriedTeleportIn" animation.
    if (ICreepObjective* pObjective = GetCreep()->GetObjective())
        pObjective->OnTeleportIn();
}

bool CCreepTeleportInState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    // Replaces this state and does not push, so only the walking state lies below and a single
    // PopState returns to it.
    if (GetElapsedTime() >= m_fLength)
        GetCreep()->ChangeState<CCreepTeleportOutState>(GetCreepParams());
    return true;
}

void CCreepTeleportOutState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    CCreep& creep = *GetCreep();
    m_fLength = creep.SetAnimation("TeleportOut");
    if (ICreepObjective* pObjective = creep.GetObjective())
        pObjective->OnTeleportOut();
    CMap* pMap = creep.GetMap();
    // With no map or no tiles the creep comes out where it went in; m_fLength is already set, so
    // the state still ends.
    if (!pMap || pMap->GetMapData()->GetTileCount() == 0)
        return;
    // The tile the creep went in at, taken before it moves.
    const bool bOnGrid = pMap->GetTileAt(creep.GetPosition()) != nullptr;
    // The coordinates hold the column first and the row second, while GetTile takes the row first:
    // column 3, row 5 is {3, 5} here but GetTile(5, 3).
    const CMap::TileCoordinates own = pMap->GetTileCoordinates(creep.GetPosition(), false);
    for (uint32_t uRow = 0; uRow < pMap->GetHeight(); ++uRow)
    {
        for (uint32_t uColumn = 0; uColumn < pMap->GetWidth(); ++uColumn)
        {
            // Skips the tile it went in at, so it cannot come out there. Off the grid there is no
            // such tile and none is skipped.
            if (bOnGrid && uRow == own.second && uColumn == own.first)
                continue;
            const CTile* pTile = pMap->GetTile(uint8_t(uRow), uint8_t(uColumn));
            if (!pTile || !pTile->HasFlag(GetTileFlagPortalDummy()))
                continue;
            // The scan goes on after a match, row by row, so with several portal tiles the last
            // one that has a path under it decides.
            CreepMoveOntoPathAt(creep, pMap->GetTileCenter(uint8_t(uRow), uint8_t(uColumn)), "portal tile");
        }
    }
    // What it carries comes out with it, not at a portal of its own choice.
    if (ICreepObjective* pObjective = creep.GetObjective())
        pObjective->SetPathDistance(creep.GetPathDistance());
}

bool CCreepTeleportOutState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetCreep()->PopState();
    return true;
}

void CCreepTeleportOutState::OnLeave(Base::CState* _pNext)
{
    // Done on leaving, before the walking state below updates again and asks IsAtOpenPortal, as
    // the creep may now stand at a portal.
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
    // Covers a state destroyed without OnLeave: the skin holds a pointer to m_Subscriber, which
    // dies with this object.
    Unsubscribe();
}

void CCreepOpenPortalState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("OpenPortal");
    // The flag prevents a second registration if the state is entered again. Without a skin no
    // message arrives and this state opens no portal, yet it still ends by its length.
    if (Engine::CSkin* pSkin = GetCreep()->GetSkin(); pSkin && !m_bSubscribed)
    {
        pSkin->RegisterToEventAnimationMessage(&m_Subscriber);
        m_bSubscribed = true;
    }
}

void CCreepOpenPortalState::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    // The portals open at the moment the animation marks, neither on entry nor at the end; a creep
    // that leaves the state before that message opens none.
    if (_Message.m_iMessageTypeID != CreepDoEventMessage)
        return;
    if (CMap* pMap = GetCreep() ? GetCreep()->GetMap() : nullptr)
        pMap->OpenAllPortals();
}

bool CCreepOpenPortalState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        CreepResumeAfter(*GetCreep(), GetCreepParams());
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
    // Cleared before the skin is looked up, so the second call, from the destructor after OnLeave,
    // does nothing.
    m_bSubscribed = false;
    if (Engine::CSkin* pSkin = GetCreep() ? GetCreep()->GetSkin() : nullptr)
        pSkin->UnregisterFromEventAnimationMessage(&m_Subscriber);
}

// Rocket jump.

bool CCreepStartRocketJumpState::Init(const Base::CStateParams* _pParams)
{
    if (!CCreepState::Init(_pParams))
        return false;
    // Plain creep params are not enough here: without a target Init fails.
    const CCreepRocketJumpStateParams* pParams =
        Base::DynamicCast<CCreepRocketJumpStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_vTarget = pParams->m_vTarget;
    return true;
}

void CCreepStartRocketJumpState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("Skill");
}

bool CCreepStartRocketJumpState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    // The target has to be handed over in new jump params, because GetCreepParams carries the
    // creep alone.
    if (GetElapsedTime() >= m_fLength)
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
    // Measured when the flight starts, so movement during the wind-up is accounted for.
    m_vStart = GetCreep()->GetPosition();
    m_vTarget = pParams->m_vTarget;
    const Maths::CFloat2 vJump = m_vTarget - m_vStart;
    // Three quarters of the distance per second, whatever the distance: a jump of 200 flies at 150
    // and would cover it in 4/3 seconds.
    m_fFlightSpeed = vJump.GetNorm() * 0.75f;
    m_vDirection = vJump;
    // A jump onto the spot has length zero, which cannot be normalized; the direction then stays
    // zero and the creep does not move.
    if (m_fFlightSpeed > 0.0f)
        m_vDirection.Normalize();
    return true;
}

void CCreepRocketJumpState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("Jumping");
    if (CTDActor* pObjective = CreepObjectiveActor(GetCreep()->GetObjective()))
        pObjective->SetAnimation("RocketJump");
}

bool CCreepRocketJumpState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    CCreep& creep = *GetCreep();
    CTDActor* pObjective = CreepObjectiveActor(creep.GetObjective());
    if (GetElapsedTime() <= FlightTime)
    {
        creep.SetPosition(creep.GetPosition() + m_vDirection * (m_fFlightSpeed * _fDt));
        // The carried actor is set to the creep's new position, so it must follow the creep's own
        // move.
        if (pObjective)
            pObjective->SetPosition(creep.GetPosition());
    }
    else
    {
        // The flight ends by time, not by arrival, so the landing puts the creep on the path at
        // the target itself. This comes before GetPathDistance is read for the objective below.
        CreepMoveOntoPathAt(creep, m_vTarget, "rocket jump target");
        // From here on only the locals creep and pObjective are used, no members of this state.
        creep.ChangeState<CCreepEndRocketJumpState>(GetCreepParams());
        if (pObjective)
        {
            pObjective->SetAnimation("Carried");
            creep.GetObjective()->SetPathDistance(creep.GetPathDistance());
        }
    }
    // Flip toggles, so it is called only when the two face different ways.
    if (pObjective && pObjective->IsFlipped() != creep.IsFlipped())
        pObjective->Flip();
    return true;
}

void CCreepEndRocketJumpState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    m_fLength = GetCreep()->SetAnimation("Land");
}

bool CCreepEndRocketJumpState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    // The creep may have died or lost its objective in the air, so the next state is chosen
    // afresh.
    if (GetElapsedTime() >= m_fLength)
        CreepResumeAfter(*GetCreep(), GetCreepParams());
    return true;
}
} // namespace TD

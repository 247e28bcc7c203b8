/*
 * Runs a cow's behaviour as states: grazing, being grabbed, carried off or dropped, and returning
 * on foot, at a run, by air or through a portal. A state starts its animation on entry, and its
 * Update moves on when the time is up or the cow's situation changes. CowWalkBack steers the
 * return: ComeBack and Run call it on each update, and it either moves the cow or picks the next
 * state. The cow parameters taken in Init are handed on at each change. Teleporting is pushed on
 * top of the walk and popped when done.
 */
#include "towerdefense/kinds/CowStates.h"

#include "towerdefense/kinds/Cow.h"
#include "towerdefense/kinds/Creep.h"
#include "towerdefense/level/Map.h"
#include "towerdefense/level/Pasture.h"
#include "towerdefense/level/Tile.h"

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
    CCow& cow = *_State.GetCow();
    // The order of the tests matters: the path's start comes first, so a cow that has arrived
    // there neither takes off nor enters a portal, and flying goes before portals and changes of
    // pace.
    if (cow.IsAtPathStart() && !cow.HasPastureToReach())
    {
        cow.ChangeState<CCowIdleState>(_State.GetCowParams());
    }
    else if (cow.IsAtPathStart())
    {
        // The last stretch leaves the path and goes straight to the pasture. With 10 units left
        // and a step of 3, the cow covers 3/10 of the way; a step of 12 would overshoot, so it is
        // put exactly on the pasture. A length of 0 goes there too, which avoids a division by
        // zero.
        const Maths::CFloat2 vWay = cow.GetPasture()->GetPosition() - cow.GetPosition();
        const float fStep = cow.GetSpeed() * _fDt;
        const float fLength = vWay.GetNorm();
        if (fStep <= fLength && fLength > 0.0f)
            cow.SetPosition(cow.GetPosition() + vWay * (fStep / fLength));
        else
            cow.SetPosition(cow.GetPasture()->GetPosition());
        cow.FaceDirection(vWay);
    }
    else if (cow.IsFlying())
    {
        cow.ChangeState<CCowTakeOffState>(_State.GetCowParams());
    }
    else if (cow.IsAtOpenPortal())
    {
        // Pushed, not changed to, so that the walk waits underneath and goes on from the new path
        // distance afterwards.
        cow.PushState<CCowTeleportInState>(_State.GetCowParams());
    }
    else if (!_bRunning && cow.GetSpeed() > cow.GetBaseSpeed())
    {
        // Speeding up passes through StartRun, while slowing down goes straight back to ComeBack.
        // A speed equal to the normal one counts as walking in both tests, so the cow cannot flip
        // between the two at that speed.
        cow.ChangeState<CCowStartRunState>(_State.GetCowParams());
    }
    else if (_bRunning && cow.GetSpeed() <= cow.GetBaseSpeed())
    {
        cow.ChangeState<CCowComeBackState>(_State.GetCowParams());
    }
    else
    {
        cow.MoveAlongPath(cow.GetSpeed() * _fDt);
    }
}
} // namespace

CCowStateParams::CCowStateParams(CCow* _pCow) : CTDActorStateParams(_pCow), m_pCow(_pCow) {}

// Fails unless the parameters are a cow's, since the states use GetCow() without checking it.
bool CCowState::Init(const Base::CStateParams* _pParams)
{
    if (!CTDActorState::Init(_pParams))
        return false;
    const CCowStateParams* pParams = Base::DynamicCast<CCowStateParams>(_pParams, true);
    if (!pParams)
        return false;
    // Kept for as long as the state lives, to be passed to whichever state follows.
    m_CowParams = CCowStateParams(pParams->m_pCow);
    m_pCow = pParams->m_pCow;
    return true;
}

void CCowIdleState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    // SetAnimation returns the animation's length; here it bounds the random start time given to a
    // cow with no previous state. A cow coming from another state starts at the beginning.
    m_fLength = GetCow()->SetAnimation("Idle");
    // The herd does not move in step.
    if (!_pPrevious)
        GetCow()->SetAnimationTime(Maths::CRandom::GetDefault().GetFloat(Maths::CFloat2(0.0f, m_fLength)));
}

bool CCowIdleState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    CCow& cow = *GetCow();
    if (!cow.GetPasture() && cow.HasPastureToReach())
    {
        cow.ChangeState<CCowComeBackState>(GetCowParams());
        return false;
    }
    return true;
}

void CCowGrabbedState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    m_fLength = GetCow()->SetAnimation("Grabbed");
}

bool CCowGrabbedState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetCow()->ChangeState<CCowCarriedState>(GetCowParams());
    return true;
}

void CCowCarriedState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    m_fLength = GetCow()->SetAnimation("Carried");
}

bool CCowCarriedState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    // Being carried has no time limit; of the states' own tests, only abduction ends it.
    if (GetCow()->IsAbducted())
        GetCow()->ChangeState<CCowAbductedState>(GetCowParams());
    return true;
}

void CCowAbductedState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    m_fLength = GetCow()->SetAnimation("Abduction");
}

bool CCowAbductedState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
    {
        // Removal waits for the end of the animation, so the cow is seen leaving.
        GetCow()->RemoveFromLevel();
        return false;
    }
    return true;
}

void CCowDroppedState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    m_fLength = GetCow()->SetAnimation("Dropped");
}

bool CCowDroppedState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    // Leads to ComeBack even for a fast or flying cow: CowWalkBack then sorts out running and
    // taking off.
    if (GetElapsedTime() >= m_fLength)
        GetCow()->ChangeState<CCowComeBackState>(GetCowParams());
    return true;
}

void CCowComeBackState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    m_fLength = GetCow()->SetAnimation("ComeBack");
}

bool CCowComeBackState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    CowWalkBack(*this, _fDt, false);
    return true;
}

void CCowStartRunState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    m_fLength = GetCow()->SetAnimation("StartRun");
}

bool CCowStartRunState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
    {
        GetCow()->ChangeState<CCowRunState>(GetCowParams());
        return false;
    }
    return true;
}

void CCowRunState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    m_fLength = GetCow()->SetAnimation("Run");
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
    m_fLength = GetCow()->SetAnimation("TakeOff");
    // Already set when the walk back leads here; setting it again makes sure Fly does not land at
    // once, however the cow came to take off.
    GetCow()->SetFlying();
}

bool CCowTakeOffState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetCow()->ChangeState<CCowFlyState>(GetCowParams());
    return true;
}

void CCowFlyState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    m_fLength = GetCow()->SetAnimation("Fly");
}

bool CCowFlyState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    CCow& cow = *GetCow();
    // The flight ends at the path's start, after game parameter 55 in elapsed time, or once the
    // flying flag is cleared. Its speed comes from game parameter 56, not from GetSpeed(): a value
    // of 2 over 0.5 s moves the cow 2 * 0.5 * 77 = 77 units.
    if (cow.IsFlying() && !cow.IsAtPathStart() && GetElapsedTime() < GetGameParam(55))
        cow.MoveAlongPath(GetGameParam(56) * _fDt * 77.0f);
    else
        cow.ChangeState<CCowLandState>(GetCowParams());
    return true;
}

void CCowLandState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    m_fLength = GetCow()->SetAnimation("Land");
}

bool CCowLandState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetCow()->ChangeState<CCowComeBackState>(GetCowParams());
    return true;
}

void CCowLandState::OnLeave(Base::CState* _pNext)
{
    // Cleared on leaving rather than at the animation's end, so an interrupted landing clears it
    // too. Were it still set, ComeBack would send the cow straight into TakeOff again.
    GetCow()->ClearFlying();
    CCowState::OnLeave(_pNext);
}

void CCowTeleportInState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    CCow& cow = *GetCow();
    // Holds through both halves of the teleport: it is ended only when TeleportOut is left.
    cow.SetTeleporting();
    m_fLength = cow.SetAnimation(cow.IsCarried() ? "CarriedTeleportIn" : "TeleportIn");
}

bool CCowTeleportInState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetCow()->ChangeState<CCowTeleportOutState>(GetCowParams());
    return true;
}

void CCowTeleportOutState::OnEnter(Base::CState* _pPrevious)
{
    CCowState::OnEnter(_pPrevious);
    CCow& cow = *GetCow();
    m_fLength = cow.SetAnimation(cow.IsCarried() ? "CarriedTeleportOut" : "TeleportOut");
    // A carried cow stays with its carrier (which picks the portal it comes
    // out of and places the cow there).
    if (CCreep* pCarrier = cow.GetCarrier())
    {
        cow.SetPathDistance(pCarrier->GetPathDistance());
        return;
    }
    CMap* pMap = cow.GetMap();
    if (!pMap || pMap->GetMapData()->GetTileCount() == 0)
        return;
    // The tile the cow stands on is the portal it went into, so the search must skip it. Off the
    // grid there is no such tile, and none is skipped whatever the coordinates say.
    const bool bOnGrid = pMap->GetTileAt(cow.GetPosition()) != nullptr;
    const CMap::TileCoordinates own = pMap->GetTileCoordinates(cow.GetPosition(), false);
    // Row by row, the first other portal tile is the exit. With portals at row 2, column 5 and row
    // 4, column 1, a cow on either comes out at the other; with more, the earliest in this order
    // wins.
    for (uint32_t uRow = 0; uRow < pMap->GetHeight(); ++uRow)
    {
        for (uint32_t uColumn = 0; uColumn < pMap->GetWidth(); ++uColumn)
        {
            if (bOnGrid && uRow == own.second && uColumn == own.first)
                continue;
            const CTile* pTile = pMap->GetTile(uint8_t(uRow), uint8_t(uColumn));
            if (!pTile || !pTile->HasFlag(GetTileFlagPortalDummy()))
                continue;
            float fDistance = -1.0f;
            const Maths::CFloat2 vCentre = pMap->GetTileCenter(uint8_t(uRow), uint8_t(uColumn));
            // The path distance under the tile's centre is what moves the cow to the exit. The
            // search ends at this tile even when no path is found there; later portals are not
            // tried.
            if (pMap->FindSplineAt(vCentre, &fDistance, true))
                cow.SetPathDistance(fDistance);
            else
                Base::CLogger::GetInstance().Log("No path lies under the portal tile (row " +
                                                     Base::ConvertToString(uRow) + ", column " +
                                                     Base::ConvertToString(uColumn) + "): the cow stays",
                                                 Base::LogLevel::Warning);
            return;
        }
    }
}

bool CCowTeleportOutState::Update(float _fDt)
{
    if (!CCowState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetCow()->PopState();
    // Uncovers the state that was there before the teleport, for a walking cow ComeBack or Run.
    return true;
}

void CCowTeleportOutState::OnLeave(Base::CState* _pNext)
{
    // Done on leaving, so the teleport also ends when another state cuts the animation short.
    GetCow()->EndTeleport();
    CCowState::OnLeave(_pNext);
}
} // namespace TD

/*
 * Runs a tower's behaviour as a chain of states, each advancing when its animation or a timer is
 * over. CTowerState::Update comes first in each of them: it handles dismantling, freezing and
 * charging, and its false tells the derived state to stop at once because control has passed
 * elsewhere. In normal play the tower swings between idle and fire. An overclock leads through its
 * own idle and fire pair until its time is used up, then through the down states back to idle. The
 * states keep little themselves; charge, target, overclock and down time live in the tower.
 */
#include "towerdefense/kinds/towers/TowerStates.h"

#include "towerdefense/kinds/towers/Tower.h"

#include "foundation/Assert.h"

namespace TD
{
CTowerStateParams::CTowerStateParams(CTower* _pTower) : CTDActorStateParams(_pTower), m_pTower(_pTower) {}

// Dismantling is looked at before freezing. A state that does not allow it returns early with
// true, so during a dismantling it neither freezes nor gains charge.
bool CTowerState::Update(float _fDt)
{
    if (!CTDActorState::Update(_fDt))
        return false;
    if (m_pActor->IsBeingDismantled())
    {
        if (!AllowsDismantling())
            return true;
        // Pushed, not changed to, so the interrupted state stays underneath and PopState can
        // return to it.
        PushTo<CTowerDisassembleState>();
        return false;
    }
    if (m_pActor->IsFrozen() && NoticesFreezing())
    {
        ChangeTo<CTowerFrozenState>();
        return false;
    }
    // An update of 0.05 s adds 0.1 to the charge of an overclocked tower and 0.05 otherwise. The
    // down states pass through here too.
    m_pActor->AddChargeTime(m_pActor->IsOverclocked() ? 2.0f * _fDt : _fDt);
    return true;
}

// Searches only when a shot is possible, which spares the tile walk while charging. A search that
// finds nothing leaves the earlier target in place.
void CTowerState::Retarget()
{
    if (!m_pActor->IsReadyToShoot())
        return;
    if (CCreep* pCreep = m_pActor->FindTarget(m_pActor->GetRange()))
        m_pActor->SetTarget(pCreep);
}

// Fires at most one shot per update. The target found by the second search is what keeps the fire
// states from falling back to idle when their animation ends.
void CTowerState::FireStep()
{
    if (!m_pActor->IsReadyToShoot())
        return;
    Retarget();
    if (m_pActor->HasTarget())
        m_pActor->Shoot();
    // Kinds that are always ready look again at once.
    Retarget();
}

bool CTowerSetupState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CTowerIdleState>();
    return true;
}

bool CTowerIdleState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    // The overclock goes before the search for a target, so a waiting creep does not delay it.
    if (m_pActor->IsOverclocked())
    {
        ChangeTo<CTowerBeginOverclockedState>();
        return true;
    }
    Retarget();
    if (m_pActor->IsReadyToShoot() && m_pActor->HasTarget())
        ChangeTo<CTowerFireState>();
    return true;
}

// The sound belongs to the state, not to the single shot: it starts once on entry, however many
// shots follow, and is stopped on leaving.
void CTowerFireState::OnEnter(Base::CState* _pPrevious)
{
    CTowerState::OnEnter(_pPrevious);
    m_pActor->PlaySound(Base::CString("Shoot"));
}

void CTowerFireState::OnLeave(Base::CState* _pNext)
{
    m_pActor->StopSound(Base::CString("Shoot"));
    CTowerState::OnLeave(_pNext);
}

bool CTowerFireState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    FireStep();
    // Shots go on while the animation runs, but a change of state waits for its end, an overclock
    // included. With charge and target at hand the tower simply stays here.
    if (!IsAnimationOver())
        return true;
    if (m_pActor->IsOverclocked())
        ChangeTo<CTowerBeginOverclockedState>();
    else if (!(m_pActor->IsReadyToShoot() && m_pActor->HasTarget()))
        ChangeTo<CTowerIdleState>();
    return true;
}

// The overclock's time does not run yet during this animation; only the overclocked idle and fire
// states add to it.
bool CTowerBeginOverclockedState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    Retarget();
    if (m_pActor->IsReadyToShoot() && m_pActor->HasTarget())
        ChangeTo<CTowerFireOverclockedState>();
    else
        ChangeTo<CTowerIdleOverclockedState>();
    return true;
}

bool CTowerIdleOverclockedState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    m_pActor->AddOverclockTime(_fDt);
    if (m_pActor->GetOverclockDuration() <= m_pActor->GetOverclockTime())
    {
        m_pActor->GoDown();
        ChangeTo<CTowerEndOverclockedState>();
        return true;
    }
    Retarget();
    if (m_pActor->IsReadyToShoot() && m_pActor->HasTarget())
        ChangeTo<CTowerFireOverclockedState>();
    return true;
}

bool CTowerFireOverclockedState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    FireStep();
    // Time is counted in each update but compared with the duration only after the animation, so
    // an overclock of 10 s that runs out in the middle of one lasts until that animation ends.
    m_pActor->AddOverclockTime(_fDt);
    if (!IsAnimationOver())
        return true;
    if (m_pActor->GetOverclockDuration() <= m_pActor->GetOverclockTime())
    {
        // GoDown is called before the change, so the tower is told it is down before the closing
        // animations play.
        m_pActor->GoDown();
        ChangeTo<CTowerEndOverclockedState>();
    }
    else if (!(m_pActor->IsReadyToShoot() && m_pActor->HasTarget()))
    {
        ChangeTo<CTowerIdleOverclockedState>();
    }
    return true;
}

bool CTowerEndOverclockedState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CTowerBeginDownState>();
    return true;
}

bool CTowerBeginDownState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CTowerDownState>();
    return true;
}

bool CTowerDownState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    // Two ways out: the tower's own countdown has ended, or this state has lasted the full down
    // duration. That duration shrinks with the recovery rate: 10 s at rate 2 is over after 5 s.
    if (!m_pActor->IsDown() || m_fElapsedTime >= m_pActor->GetDownDuration())
        ChangeTo<CTowerEndDownState>();
    return true;
}

// Ending the down time on leaving, not at the end of the animation, covers a change to another
// state halfway through as well.
void CTowerEndDownState::OnLeave(Base::CState* _pNext)
{
    m_pActor->EndDown();
    CTowerState::OnLeave(_pNext);
}

bool CTowerEndDownState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CTowerIdleState>();
    return true;
}

void CTowerFrozenState::OnEnter(Base::CState* _pPrevious)
{
    CTowerState::OnEnter(_pPrevious);
    m_pActor->StopAnimation();
}

bool CTowerFrozenState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    // The base update left the state: the ice is gone.
    if (m_pActor->IsOverclocked())
        ChangeTo<CTowerIdleOverclockedState>();
    else if (m_pActor->IsDown())
        ChangeTo<CTowerIdleState>();
    else
        ChangeTo<CTowerDownState>();
    return true;
}

bool CTowerDisassembleState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    // Waiting here relies on this state not allowing dismantling itself; otherwise the base update
    // would push another state of this kind on each update.
    if (m_pActor->IsBeingDismantled())
        return true;
    m_pActor->PopState();
    return false;
}

bool CTowerDestructionState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    // Nothing of the tower or this state may be used after the removal.
    m_pActor->Remove();
    return false;
}
} // namespace TD

/*
 * Runs a tower from setup through idling and firing, with a second idle and fire pair for
 * overclocking, followed by a spell of being down. The base Update comes first in each state: it
 * deals with dismantling and freezing and charges the weapon, and when it returns false the
 * derived state must do nothing more. Target, charge and overclock time live on the tower, so they
 * outlast a change of state.
 */
#include "towerdefense/kinds/TowerStates.h"

#include "towerdefense/kinds/Tower.h"

#include "foundation/Assert.h"

namespace TD
{
CTowerStateParams::CTowerStateParams(CTower* _pTower) : CTDActorStateParams(_pTower), m_pTower(_pTower) {}

bool CTowerState::Init(const Base::CStateParams* _pParams)
{
    if (!CTDActorState::Init(_pParams))
        return false;
    const CTowerStateParams* pParams = Base::DynamicCast<CTowerStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_pTower = pParams->m_pTower;
    return true;
}

// The tower pointer set by Init is needed here, as the state's animation starts on entry.
void CTowerState::OnEnter(Base::CState* _pPrevious)
{
    CTDActorState::OnEnter(_pPrevious);
    PlayStateAnimation();
}

void CTowerState::PlayStateAnimation()
{
    m_fAnimationLength = m_pTower->SetAnimation(Base::CString(GetAnimationName()));
}

bool CTowerState::Update(float _fDt)
{
    if (!CTDActorState::Update(_fDt))
        return false;
    if (m_pTower->IsBeingDismantled())
    {
        // True lets the derived state go on with its own update, but freezing and charging are
        // skipped for as long as the dismantling lasts.
        if (!AllowsDismantling())
            return true;
        // Pushed, not changed to, so the interrupted state stays beneath and is resumed if the
        // dismantling is called off.
        m_pTower->PushState<CTowerDisassembleState>(CTowerStateParams(m_pTower));
        return false;
    }
    if (m_pTower->IsFrozen() && NoticesFreezing())
    {
        ChangeTo<CTowerFrozenState>();
        return false;
    }
    // An overclocked tower charges at double speed: an update of 0.05 seconds adds 0.1.
    m_pTower->AddChargeTime(m_pTower->IsOverclocked() ? 2.0f * _fDt : _fDt);
    return true;
}

template <class T> void CTowerState::ChangeTo()
{
    m_pTower->ChangeState<T>(CTowerStateParams(m_pTower));
}

// Looks for a creep only when the tower could fire. If none is in range the old target is left as
// it is; nothing is cleared here.
void CTowerState::Retarget()
{
    if (!m_pTower->IsReadyToShoot())
        return;
    if (CCreep* pCreep = m_pTower->FindTarget(m_pTower->GetRange()))
        m_pTower->SetTarget(pCreep);
}

// One attempt to shoot: pick a target, fire if there is one, then look again. The second look does
// nothing when the shot has used up the readiness.
void CTowerState::FireStep()
{
    if (!m_pTower->IsReadyToShoot())
        return;
    Retarget();
    if (m_pTower->HasTarget())
        m_pTower->Shoot();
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
    // Checked before targeting, so an overclock goes ahead of a shot that is ready.
    if (m_pTower->IsOverclocked())
    {
        ChangeTo<CTowerBeginOverclockedState>();
        return true;
    }
    Retarget();
    if (m_pTower->IsReadyToShoot() && m_pTower->HasTarget())
        ChangeTo<CTowerFireState>();
    return true;
}

void CTowerFireState::OnEnter(Base::CState* _pPrevious)
{
    CTowerState::OnEnter(_pPrevious);
    m_pTower->PlaySound(Base::CString("Shoot"));
}

void CTowerFireState::OnLeave(Base::CState* _pNext)
{
    // Stopped on every way out, whether to idle, overclock or freezing, so the sound does not run
    // on after the state.
    m_pTower->StopSound(Base::CString("Shoot"));
    CTowerState::OnLeave(_pNext);
}

bool CTowerFireState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    FireStep();
    // The animation is played out before leaving. If the tower is still ready with a target by
    // then, the state stays and fires again on the next update.
    if (!IsAnimationOver())
        return true;
    if (m_pTower->IsOverclocked())
        ChangeTo<CTowerBeginOverclockedState>();
    else if (!(m_pTower->IsReadyToShoot() && m_pTower->HasTarget()))
        ChangeTo<CTowerIdleState>();
    return true;
}

bool CTowerBeginOverclockedState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    Retarget();
    if (m_pTower->IsReadyToShoot() && m_pTower->HasTarget())
        ChangeTo<CTowerFireOverclockedState>();
    else
        ChangeTo<CTowerIdleOverclockedState>();
    return true;
}

bool CTowerIdleOverclockedState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    // Overclock time is counted only in the overclocked idle and fire states, not during the
    // opening animation.
    m_pTower->AddOverclockTime(_fDt);
    if (m_pTower->GetOverclockDuration() <= m_pTower->GetOverclockTime())
    {
        m_pTower->GoDown();
        ChangeTo<CTowerEndOverclockedState>();
        return true;
    }
    Retarget();
    if (m_pTower->IsReadyToShoot() && m_pTower->HasTarget())
        ChangeTo<CTowerFireOverclockedState>();
    return true;
}

bool CTowerFireOverclockedState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    FireStep();
    m_pTower->AddOverclockTime(_fDt);
    if (!IsAnimationOver())
        return true;
    // Expiry is checked only after the animation, so firing can overrun: with a duration of 5
    // seconds, a one-second animation begun at 4.5 ends the overclock at about 5.5.
    if (m_pTower->GetOverclockDuration() <= m_pTower->GetOverclockTime())
    {
        m_pTower->GoDown();
        ChangeTo<CTowerEndOverclockedState>();
    }
    else if (!(m_pTower->IsReadyToShoot() && m_pTower->HasTarget()))
    {
        ChangeTo<CTowerIdleOverclockedState>();
    }
    return true;
}

bool CTowerEndOverclockedState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    // GoDown was already called before this state was entered; from here only animations separate
    // the tower from its down time.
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
    // Ends early if something else has lifted the down condition, otherwise when the duration has
    // passed.
    if (!m_pTower->IsDown() || m_fElapsedTime >= m_pTower->GetDownDuration())
        ChangeTo<CTowerEndDownState>();
    return true;
}

void CTowerEndDownState::OnLeave(Base::CState* _pNext)
{
    // Done on leaving, so the down condition is also ended when the state is cut short by another
    // change.
    m_pTower->EndDown();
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
    // Must follow the base OnEnter, which starts an animation; stopping first would leave that one
    // running.
    m_pTower->StopAnimation();
}

bool CTowerFrozenState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    // The base update left the state: the ice is gone.
    if (m_pTower->IsOverclocked())
        ChangeTo<CTowerIdleOverclockedState>();
    else if (m_pTower->IsDown())
        ChangeTo<CTowerIdleState>();
    else
        ChangeTo<CTowerDownState>();
    return true;
}

bool CTowerDisassembleState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    if (m_pTower->IsBeingDismantled())
        return true;
    // Uncovers the state that was active before the dismantling began. False keeps the caller from
    // going on with this one.
    m_pTower->PopState();
    return false;
}

bool CTowerDestructionState::Update(float _fDt)
{
    if (!CTowerState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    // Nothing of the tower or this state may be used after the removal.
    m_pTower->Remove();
    return false;
}
} // namespace TD

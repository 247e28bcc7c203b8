/*
 * Runs the zapper as a state machine: the current state polls the tool on each update and picks
 * its own successor. Heat, the grab and the zapping live in the zapper, so they outlast a change
 * of state; a state keeps at most an animation length or the heat it started from. Every Update
 * runs the base update first and stops when that returns false. A state needs a successful Init
 * before anything else, since the other methods use the zapper unchecked.
 */
#include "towerdefense/kinds/player/ZapperStates.h"

#include "towerdefense/kinds/player/Zapper.h"

#include "foundation/Assert.h"

namespace TD
{
namespace
{
// dt x OverheatTime / the cool-down time: one level per cool-down time; 0
// when that time is 0 or there is no template.
float Cooling(const CZapper& _Zapper, float _fDt, bool _bInHand)
{
    const CZapperTemplate* pTemplate = _Zapper.GetTemplateData();
    if (!pTemplate)
        return 0.0f;
    const float fCoolDown = _bInHand ? pTemplate->GetHandCoolDownTime() : pTemplate->GetGUICoolDownTime();
    // With an OverheatTime of 4 and a cool-down time of 8, a step of 0.5 removes 0.25, so 8
    // seconds remove 4. The test for 0 keeps the division from yielding infinity or NaN, which
    // would spoil the stored heat.
    return fCoolDown == 0.0f ? 0.0f : _fDt * pTemplate->GetOverheatTime() / fCoolDown;
}
} // namespace

bool CZapperState::Init(const Base::CStateParams* _pParams)
{
    Base::CState::Init(_pParams);
    const CZapperStateParams* pParams = Base::DynamicCast<CZapperStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_pZapper = pParams->m_pZapper;
    return true;
}

template <class T> void CZapperState::ChangeTo()
{
    // The callers return without touching a member after this, because the running state is being
    // replaced.
    m_pZapper->ChangeState<T>(CZapperStateParams(m_pZapper));
}

bool CZapperState::IsInHand() const
{
    return m_pZapper->IsGrabbed();
}

void CZapperIdleInGUIState::OnEnter(Base::CState* _pPrevious)
{
    CZapperState::OnEnter(_pPrevious);
    m_pZapper->PlayAnimation(Base::CString("Idle"));
}

bool CZapperIdleInGUIState::Update(float _fDt)
{
    if (!CZapperState::Update(_fDt))
        return false;
    if (IsInHand())
    {
        ChangeTo<CZapperGrabbState>();
        return true;
    }
    m_pZapper->RemoveHeat(Cooling(*m_pZapper, _fDt, false));
    return true;
}

void CZapperGrabbState::OnEnter(Base::CState* _pPrevious)
{
    CZapperState::OnEnter(_pPrevious);
    m_fLength = m_pZapper->PlayAnimation(Base::CString("Pickup"));
}

bool CZapperGrabbState::Update(float _fDt)
{
    if (!CZapperState::Update(_fDt))
        return false;
    if (IsInHand())
    {
        if (m_fElapsedTime >= m_fLength)
            ChangeTo<CZapperIdleInHandState>();
    }
    else
        ChangeTo<CZapperDropState>();
    return true;
}

void CZapperDropState::OnEnter(Base::CState* _pPrevious)
{
    CZapperState::OnEnter(_pPrevious);
    m_fLength = m_pZapper->PlayAnimation(Base::CString("Drop"));
}

bool CZapperDropState::Update(float _fDt)
{
    if (!CZapperState::Update(_fDt))
        return false;
    // Tested before the end of the animation, so a tool caught again while it drops goes straight
    // to the pick-up.
    if (IsInHand())
        ChangeTo<CZapperGrabbState>();
    else if (m_fElapsedTime >= m_fLength)
        ChangeTo<CZapperIdleInGUIState>();
    return true;
}

void CZapperIdleInHandState::OnEnter(Base::CState* _pPrevious)
{
    CZapperState::OnEnter(_pPrevious);
    m_pZapper->PlayLevelAnimation();
}

bool CZapperIdleInHandState::Update(float _fDt)
{
    if (!CZapperState::Update(_fDt))
        return false;
    // Zapping wins over being out of hand: if both hold, Fire is entered first and its next update
    // leads on to Drop.
    if (m_pZapper->IsZapping())
        ChangeTo<CZapperFireState>();
    else if (!IsInHand())
        ChangeTo<CZapperDropState>();
    else
    {
        m_pZapper->RemoveHeat(Cooling(*m_pZapper, _fDt, true));
        m_pZapper->PlayLevelAnimation();
        if (m_pZapper->GetOverheatLevel() > 2)
            ChangeTo<CZapperBrokenState>();
    }
    return true;
}

void CZapperFireState::OnEnter(Base::CState* _pPrevious)
{
    CZapperState::OnEnter(_pPrevious);
    m_pZapper->PlayAnimation(Base::CString("Fire"));
}

bool CZapperFireState::Update(float _fDt)
{
    if (!CZapperState::Update(_fDt))
        return false;
    if (!IsInHand())
        ChangeTo<CZapperDropState>();
    else if (m_pZapper->IsHitting())
    {
        // Only hitting heats. Zapping without a hit neither heats nor cools, as cooling is left to
        // the idle states.
        m_pZapper->AddHeat(_fDt);
        m_pZapper->PlayLevelAnimation();
        if (m_pZapper->GetOverheatLevel() > 2)
            ChangeTo<CZapperBrokenState>();
    }
    else if (!m_pZapper->IsZapping())
        ChangeTo<CZapperIdleInHandState>();
    return true;
}

void CZapperBrokenState::OnEnter(Base::CState* _pPrevious)
{
    CZapperState::OnEnter(_pPrevious);
    m_pZapper->Break();
    m_pZapper->PlayAnimation(Base::CString("Broken"));
    // Read after Break, so the fade starts from whatever heat Break leaves.
    m_fHeatAtBreak = m_pZapper->GetHeat();
}

bool CZapperBrokenState::Update(float _fDt)
{
    if (!CZapperState::Update(_fDt))
        return false;
    const CZapperTemplate* pTemplate = m_pZapper->GetTemplateData();
    const float fDownTime = pTemplate ? pTemplate->GetDownTime() : 0.0f;
    // Without a template, or with a down time of 0, this holds at the first update, which also
    // keeps the division below away from 0.
    if (m_fElapsedTime >= fDownTime)
    {
        ChangeTo<CZapperIdleInGUIState>();
        return true;
    }
    const float fLeft = m_fHeatAtBreak * (1.0f - m_fElapsedTime / fDownTime);
    // RemoveHeat takes a difference, not a target. Broken at heat 6 with a down time of 3, the
    // zapper should have 4 left after 1 second, so whatever it holds above 4 is removed.
    m_pZapper->RemoveHeat(m_pZapper->GetHeat() - fLeft);
    return true;
}

void CZapperBrokenState::OnLeave(Base::CState* _pNext)
{
    CZapperState::OnLeave(_pNext);
    m_pZapper->Repair();
}
} // namespace TD

#include "towerdefense/actors/GearStates.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/VUNPlayer.h"
#include "towerdefense/level/Map.h"
#include "towerdefense/level/TD.h"

#include "game/Game.h"

#include "foundation/Assert.h"

#include <algorithm>
#include <cmath>

namespace TD
{
namespace
{
// Game parameters of the point the gears fly to (the interface's cog counter).
constexpr uint32_t GearCounterXParam = 15;
constexpr uint32_t GearCounterYParam = 16;
// The flight ends on an axis once it is this close.
constexpr float GearArrivalDistance = 4.0f;
// Fraction of the remaining way covered per second of frame time.
constexpr float GearEasingRate = 7.0f;
} // namespace

CGearStateParams::CGearStateParams(CGear* _pGear) : CTDActorStateParams(_pGear), m_pGear(_pGear) {}

bool CGearState::Init(const Base::CStateParams* _pParams)
{
    if (!CTDActorState::Init(_pParams))
        return false;
    const CGearStateParams* pParams = Base::DynamicCast<CGearStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_pGear = pParams->m_pGear;
    return true;
}

template <class T> void CGearState::ChangeTo()
{
    m_pGear->ChangeState<T>(CGearStateParams(m_pGear));
}

void CGearState::PlayAnimation(const char* _pName)
{
    m_fAnimationLength = m_pGear->SetAnimation(Base::CString(_pName));
}

void CGearSpawnState::OnEnter(Base::CState* _pPrevious)
{
    CGearState::OnEnter(_pPrevious);
    PlayAnimation(GetAnimationName());
}

bool CGearSpawnState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (m_fElapsedTime >= m_fAnimationLength)
        ChangeTo<CGearIdleState>();
    return true;
}

void CGearIdleState::OnEnter(Base::CState* _pPrevious)
{
    CGearState::OnEnter(_pPrevious);
    PlayAnimation("Idle");
}

bool CGearIdleState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (m_pGear->WasGrabbed())
        ChangeTo<CGearGrabbedState>();
    else if (m_pGear->IsExpired())
        ChangeTo<CGearDespawnState>();
    else if (m_pGear->IsAlerting())
        ChangeTo<CGearAlertState>();
    return true;
}

void CGearAlertState::OnEnter(Base::CState* _pPrevious)
{
    CGearState::OnEnter(_pPrevious);
    PlayAnimation("Alert");
}

bool CGearAlertState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (m_pGear->WasGrabbed())
        ChangeTo<CGearGrabbedState>();
    else if (m_pGear->IsExpired())
        ChangeTo<CGearDespawnState>();
    return true;
}

void CGearGrabbedState::OnEnter(Base::CState* _pPrevious)
{
    CGearState::OnEnter(_pPrevious);
    PlayAnimation("Grabbed");
}

bool CGearGrabbedState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (m_fElapsedTime >= m_fAnimationLength)
        ChangeTo<CGearGoToGUIState>();
    return true;
}

void CGearGoToGUIState::OnEnter(Base::CState* _pPrevious)
{
    CGearState::OnEnter(_pPrevious);
    PlayAnimation("TravelToGUI");
    m_vTarget = Maths::CFloat2(GetGameParam(GearCounterXParam), GetGameParam(GearCounterYParam));
}

bool CGearGoToGUIState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    // Capped at the whole way: a long frame cannot carry the gear past the point.
    const float fFactor = std::min(1.0f, GearEasingRate * _fDt);
    const Maths::CFloat2& vCurrent = m_pGear->GetPosition();
    Maths::CFloat2 vNew = m_vTarget;
    bool bMoving = false;
    if (std::fabs(vCurrent.x - m_vTarget.x) > GearArrivalDistance)
    {
        vNew.x = vCurrent.x + (m_vTarget.x - vCurrent.x) * fFactor;
        bMoving = true;
    }
    if (std::fabs(vCurrent.y - m_vTarget.y) > GearArrivalDistance)
    {
        vNew.y = vCurrent.y + (m_vTarget.y - vCurrent.y) * fFactor;
        bMoving = true;
    }
    if (bMoving)
        m_pGear->SetPosition(vNew);
    else
        ChangeTo<CGearRegisterState>();
    return true;
}

void CGearRegisterState::OnEnter(Base::CState* _pPrevious)
{
    CGearState::OnEnter(_pPrevious);
    PlayAnimation("Register");
}

bool CGearRegisterState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (m_fElapsedTime < m_fAnimationLength)
        return true;
    CTD* pGame = CTD::GetInstance();
    if (CVUNPlayer* pPlayer = pGame ? pGame->GetPlayer() : nullptr)
        pPlayer->AddCogs(m_pGear->GetValue());
    // Nothing of the gear or this state may be used after the removal.
    m_pGear->Remove();
    return false;
}

void CGearDespawnState::OnEnter(Base::CState* _pPrevious)
{
    CGearState::OnEnter(_pPrevious);
    PlayAnimation("Despawn");
}

bool CGearDespawnState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (m_fElapsedTime < m_fAnimationLength)
        return true;
    if (CMap* pMap = m_pGear->GetMap())
        pMap->UnregisterObject(m_pGear);
    m_pGear->Remove();
    return false;
}
} // namespace TD

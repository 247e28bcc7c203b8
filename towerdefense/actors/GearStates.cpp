#include "towerdefense/actors/GearStates.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/field/Map.h"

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

bool CGearState::LeaveWhenGrabbedOrExpired()
{
    if (m_pActor->WasGrabbed())
        ChangeTo<CGearGrabbedState>();
    else if (m_pActor->IsExpired())
        ChangeTo<CGearDespawnState>();
    else
        return false;
    return true;
}

bool CGearSpawnState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CGearIdleState>();
    return true;
}

bool CGearIdleState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (!LeaveWhenGrabbedOrExpired() && m_pActor->IsAlerting())
        ChangeTo<CGearAlertState>();
    return true;
}

bool CGearAlertState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    LeaveWhenGrabbedOrExpired();
    return true;
}

bool CGearGrabbedState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CGearGoToGUIState>();
    return true;
}

void CGearGoToGUIState::OnEnter(Base::CState* _pPrevious)
{
    CGearState::OnEnter(_pPrevious);
    m_vTarget = Maths::CFloat2(GetGameParam(GearCounterXParam), GetGameParam(GearCounterYParam));
}

bool CGearGoToGUIState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    // Capped at the whole way: a long frame cannot carry the gear past the point.
    const float fFactor = std::min(1.0f, GearEasingRate * _fDt);
    const Maths::CFloat2& vCurrent = m_pActor->GetPosition();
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
        m_pActor->SetPosition(vNew);
    else
        ChangeTo<CGearRegisterState>();
    return true;
}

bool CGearRegisterState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    if (ILevelServices* pLevel = m_pActor->GetLevelServices())
        pLevel->AddCogs(m_pActor->GetValue());
    // Nothing of the gear or this state may be used after the removal.
    m_pActor->Remove();
    return false;
}

bool CGearDespawnState::Update(float _fDt)
{
    if (!CGearState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    if (CMap* pMap = m_pActor->GetMap())
        pMap->UnregisterObject(m_pActor);
    m_pActor->Remove();
    return false;
}
} // namespace TD

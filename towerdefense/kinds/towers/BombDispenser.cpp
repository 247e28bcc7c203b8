/*
 * Makes one crate at a time when the animation asks for it, and holds it weakly; that pointer
 * decides whether the tower may fire again. Crate and dispenser know each other: the crate calls
 * ReleaseCrate when it goes, which clears the pointer and the charge.
 */
#include "towerdefense/kinds/towers/BombDispenser.h"

#include "towerdefense/kinds/towers/Crate.h"
#include "towerdefense/kinds/towers/CrateStates.h"

#include "engine/animation/Animation.h"

namespace TD
{
namespace
{
// The animation message that makes the dispenser's and generator's objects.
constexpr int32_t DispenserDoEventMessage = 5;
} // namespace

CBombDispenser::~CBombDispenser() = default;

void CBombDispenser::OnActivate()
{
    CTower::OnActivate();
    EmptyCharge();
}

void CBombDispenser::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    CTower::OnAnimationMessage(_Message);
    if (_Message.m_iMessageTypeID != DispenserDoEventMessage || m_pCrate.Get())
        return;
    CTDActor* pObject = SpawnGeneratedObject();
    CCrate* pCrate = pObject ? Base::DynamicCast<CCrate>(pObject, true) : nullptr;
    m_pCrate = pCrate;
    if (!pCrate)
        return;
    pCrate->SetDispenser(this);
    pCrate->ChangeState<CCrateIdleState>(CCrateStateParams(pCrate));
}

void CBombDispenser::OnRemoved()
{
    CTower::OnRemoved();
    // The crate's Remove calls back into ReleaseCrate, so m_pCrate may already be empty when it
    // returns; the local pointer is what the call relies on.
    if (CCrate* pCrate = m_pCrate.Get())
        pCrate->Remove();
    m_pCrate.Reset();
}

bool CBombDispenser::IsReadyToShoot() const
{
    return !m_pCrate.Get() && CTower::IsReadyToShoot();
}

void CBombDispenser::ReleaseCrate()
{
    m_pCrate.Reset();
    EmptyCharge();
}

CCrate* CBombDispenser::GetCrate() const
{
    return m_pCrate.Get();
}
} // namespace TD

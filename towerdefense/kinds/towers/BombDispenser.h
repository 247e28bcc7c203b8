#pragma once

// TD::CBombDispenser: the "BombGenerator" tower. Instead of shooting it puts
// a crate (the template's generated object, a TD::CCrate holding a bomb)
// next to itself and makes the next one only once that crate is gone.
//
// It always counts as having a target and never looks for one. It starts
// with an empty charge and is ready when it holds no crate and its charge
// has reached ShootingDelay; it then fires (charge 0) and the "DoEvent"
// message (type 5) of its "Fire" animation makes the crate. While the crate
// exists the dispenser is never ready; when the crate is removed, the charge
// starts again from 0. Removing the dispenser removes its crate. A further
// "DoEvent" while a crate is held makes no second crate.

#include "towerdefense/kinds/towers/Tower.h"

#include "foundation/WeakPtr.h"

namespace TD
{
class CCrate;

class CBombDispenser : public CTower
{
    ZK_DECLARE_TYPE(CBombDispenser, CTower)

    using CTower::CTower;
    ~CBombDispenser() override;

    // Activation with an empty charge.
    void OnActivate() override;
    // The actor's handling, then the crate on "DoEvent".
    void OnAnimationMessage(const Engine::CAnimationMessage& _Message) override;
    // The crate goes with the dispenser.
    void OnRemoved() override;
    CCreep* FindTarget(uint32_t /*_uRange*/) override { return nullptr; }
    bool IsReadyToShoot() const override;
    bool HasTarget() const override { return true; }

    // The crate tells its dispenser it is gone: no crate, charge 0.
    void ReleaseCrate();
    CCrate* GetCrate() const;

private:
    Base::CWeakPtr<CCrate> m_pCrate;
};
} // namespace TD

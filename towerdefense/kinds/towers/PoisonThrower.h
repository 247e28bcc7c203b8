#pragma once

// TD::CPoisonThrower: the "PoisonSplasher" kind: the tower base whose shots fly to where the
// target stood when they left, and explode there.

#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/towers/TowerProjectile.h"

namespace TD
{
class CPoisonThrower : public CTower
{
    ZK_DECLARE_TYPE(CPoisonThrower, CTower)

    using CTower::CTower;
    ~CPoisonThrower() override = default;

    void OnProjectileFired(CTowerProjectile* _pProjectile) override
    {
        if (_pProjectile)
            _pProjectile->SetHoming(false);
    }
};
} // namespace TD

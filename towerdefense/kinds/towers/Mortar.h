#pragma once

// TD::CMortar: the "Mortar" kind: the tower base whose shots follow their target.

#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/towers/TowerProjectile.h"

namespace TD
{
class CMortar : public CTower
{
    ZK_DECLARE_TYPE(CMortar, CTower)

    using CTower::CTower;
    ~CMortar() override = default;

    void OnProjectileFired(CTowerProjectile* _pProjectile) override
    {
        if (_pProjectile)
            _pProjectile->SetHoming(true);
    }
};
} // namespace TD

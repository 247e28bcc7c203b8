#pragma once

// TD::CGrill: the "Barbecue" kind: the tower base whose shots fly to where the target
// stood when they left, and explode there.

#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/towers/TowerProjectile.h"

namespace TD
{
class CGrill : public CTower
{
    ZK_DECLARE_TYPE(CGrill, CTower)

    using CTower::CTower;
    ~CGrill() override = default;

    void OnProjectileFired(CTowerProjectile* _pProjectile) override
    {
        if (_pProjectile)
            _pProjectile->SetHoming(false);
    }
};
} // namespace TD

#pragma once

// TD::CCannonPlus: the "CannonTowerPlus" kind: the tower base as it is, its power, range,
// rate and projectile (if any) set by its template. Its shot hits at once, so
// it shows one: a flash at the muzzle and a burst on the creep.

#include "towerdefense/kinds/towers/Tower.h"

namespace TD
{
class CCannonPlus : public CTower
{
    ZK_DECLARE_TYPE(CCannonPlus, CTower)

    using CTower::CTower;
    ~CCannonPlus() override = default;

    void OnDirectHit(const Maths::CFloat2& _vAt) override { PlayShotEffects(_vAt); }
};
} // namespace TD

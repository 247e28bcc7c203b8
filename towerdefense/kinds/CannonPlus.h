#pragma once

// TD::CCannonPlus: the "CannonTowerPlus" kind: the tower base as it is, its power, range,
// rate and projectile (if any) set by its template.

#include "towerdefense/kinds/Tower.h"

namespace TD
{
class CCannonPlus : public CTower
{
    ZK_DECLARE_TYPE(CCannonPlus, CTower)

    using CTower::CTower;
    ~CCannonPlus() override = default;
};
} // namespace TD

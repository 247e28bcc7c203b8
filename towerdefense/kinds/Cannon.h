#pragma once

// TD::CCannon: the "CannonTower" kind: the tower base as it is, its power, range, rate
// and projectile (if any) set by its template.

#include "towerdefense/kinds/Tower.h"

namespace TD
{
class CCannon : public CTower
{
    ZK_DECLARE_TYPE(CCannon, CTower)

    using CTower::CTower;
    ~CCannon() override = default;
};
} // namespace TD

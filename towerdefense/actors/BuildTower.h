#pragma once

// TD::CBuildTower: the tower builder, which places deck elements on the field.

#include "towerdefense/actors/PlayerSkill.h"

namespace TD
{
class CBuildTower : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CBuildTower, CPlayerSkill)

    CBuildTower() = default;
    ~CBuildTower() override = default;
};
} // namespace TD

#pragma once

// TD::CCowBell: the cow bell, which calls the cows back to their pastures.

#include "towerdefense/actors/PlayerSkill.h"

namespace TD
{
class CCowBell : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CCowBell, CPlayerSkill)

    CCowBell() = default;
    ~CCowBell() override = default;
};
} // namespace TD

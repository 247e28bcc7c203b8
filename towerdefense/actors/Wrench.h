#pragma once

// TD::CWrench: the scrapper, which turns placed deck elements back into gears.

#include "towerdefense/actors/PlayerSkill.h"

namespace TD
{
class CWrench : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CWrench, CPlayerSkill)

    CWrench() = default;
    ~CWrench() override = default;
};
} // namespace TD

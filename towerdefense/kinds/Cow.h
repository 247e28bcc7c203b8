#pragma once

// TD::CCow: a cow grazing on its pasture, the creeps' objective.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/kinds/CreepObjective.h"

namespace TD
{
class CCow : public CTDActor, public ICreepObjective
{
    ZK_DECLARE_TYPE2(CCow, CTDActor, ICreepObjective)

    using CTDActor::CTDActor;
    ~CCow() override = default;

    // The tool's VisitCow.
    void Accept(CPlayerSkill* _pTool) override
    {
        if (_pTool)
            _pTool->VisitCow(this);
    }
};
} // namespace TD

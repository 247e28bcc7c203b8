#pragma once

// TD::CCow: a cow grazing on its pasture, the creeps' objective.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActor.h"

namespace TD
{
class CCow : public CTDActor
{
    ZK_DECLARE_TYPE(CCow, CTDActor)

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

#pragma once

// TD::CCreep: the base of the alien creeps that walk the map's paths to the
// pastures and carry cows off.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActor.h"

namespace TD
{
class CCreep : public CTDActor
{
    ZK_DECLARE_TYPE(CCreep, CTDActor)

    using CTDActor::CTDActor;
    ~CCreep() override = default;

    // The tool's VisitCreep.
    void Accept(CPlayerSkill* _pTool) override
    {
        if (_pTool)
            _pTool->VisitCreep(this);
    }
};
} // namespace TD

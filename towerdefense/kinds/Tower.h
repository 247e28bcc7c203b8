#pragma once

// TD::CTower: the base of the towers the player builds.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActorFromDeck.h"

namespace TD
{
class CTower : public CTDActorFromDeck
{
    ZK_DECLARE_TYPE(CTower, CTDActorFromDeck)

    using CTDActorFromDeck::CTDActorFromDeck;
    ~CTower() override = default;

    // The tool's VisitTower.
    void Accept(CPlayerSkill* _pTool) override
    {
        if (_pTool)
            _pTool->VisitTower(this);
    }

    // True only for the Generator kind.
    virtual bool IsGenerator() const { return false; }
};
} // namespace TD

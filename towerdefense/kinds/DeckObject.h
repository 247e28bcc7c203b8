#pragma once

// TD::CDeckObject: the base of the objects the player places from the deck
// (bombs, mines, decoys...).

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActorFromDeck.h"

namespace TD
{
class CDeckObject : public CTDActorFromDeck
{
    ZK_DECLARE_TYPE(CDeckObject, CTDActorFromDeck)

    using CTDActorFromDeck::CTDActorFromDeck;
    ~CDeckObject() override = default;

    // The tool's VisitDeckObject.
    void Accept(CPlayerSkill* _pTool) override
    {
        if (_pTool)
            _pTool->VisitDeckObject(this);
    }
};
} // namespace TD

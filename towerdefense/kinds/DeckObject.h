#pragma once

// TD::CDeckObject: the base of the objects the player places from the deck
// (bombs, mines, decoys...).

#include "towerdefense/actors/TDActorFromDeck.h"

namespace TD
{
class CDeckObject : public CTDActorFromDeck
{
    ZK_DECLARE_TYPE(CDeckObject, CTDActorFromDeck)

    using CTDActorFromDeck::CTDActorFromDeck;
    ~CDeckObject() override = default;
};
} // namespace TD

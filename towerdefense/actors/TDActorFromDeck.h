#pragma once

// TD::CTDActorFromDeck: the base of everything the player places from the
// deck: towers and deck objects.

#include "towerdefense/actors/TDActor.h"

namespace TD
{
class CTDActorFromDeck : public CTDActor
{
    ZK_DECLARE_TYPE(CTDActorFromDeck, CTDActor)

    using CTDActor::CTDActor;
    ~CTDActorFromDeck() override = default;
};
} // namespace TD

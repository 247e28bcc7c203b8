#pragma once

// TD::CPlayerSkill: the base of the player's tools (cow bell, zapper, scrapper,
// tower builder), an actor that the hand updates. Map actors and tiles call a
// tool back for their own kind through its Visit operations.

#include "foundation/Actor.h"

namespace TD
{
class CTile;

class CPlayerSkill : public Base::CActor
{
    ZK_DECLARE_TYPE(CPlayerSkill, Base::CActor)

    CPlayerSkill() = default;
    ~CPlayerSkill() override = default;

    // A tile sent to the tool (CTile::Accept); nothing here.
    virtual void VisitTile(CTile* /*_pTile*/) {}
};
} // namespace TD

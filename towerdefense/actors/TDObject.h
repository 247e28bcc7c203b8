#pragma once

// TD::CTDObject: the base of the things that lie on the field without being
// placed from the deck and without walking: obstacles and alien objects,
// gears and crates.

#include "towerdefense/actors/TDActor.h"

namespace TD
{
class CTDObject : public CTDActor
{
    ZK_DECLARE_TYPE(CTDObject, CTDActor)

    using CTDActor::CTDActor;
    ~CTDObject() override = default;
};
} // namespace TD

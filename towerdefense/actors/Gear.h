#pragma once

// TD::CGear: a gear lying on the field, worth cogs when the player picks it up.

#include "towerdefense/actors/TDObject.h"

namespace TD
{
class CGear : public CTDObject
{
    ZK_DECLARE_TYPE(CGear, CTDObject)

    using CTDObject::CTDObject;
    ~CGear() override = default;
};
} // namespace TD

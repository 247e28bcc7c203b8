#pragma once

// TD::IGrabbable: what the player's hand picks up with a click (gears and
// crates). Grab marks the thing as taken; its own states do the rest.

#include "foundation/TypeId.h"

namespace TD
{
class IGrabbable
{
    ZK_DECLARE_ROOT_TYPE(IGrabbable)

    virtual void Grab() = 0;
    virtual ~IGrabbable() = default;
};
} // namespace TD

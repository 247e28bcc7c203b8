#pragma once

// TD::ICreepObjective: what a creep grabs and carries (cows, decoys).

#include "foundation/TypeId.h"

namespace TD
{
class ICreepObjective
{
    ZK_DECLARE_ROOT_TYPE(ICreepObjective)

    virtual ~ICreepObjective() = default;
};
} // namespace TD

#pragma once

// TD::IMapZone: a timed area effect on the map (acid zones and the like); the
// map updates the zones it holds every frame and deletes them.

#include "foundation/TypeId.h"

namespace TD
{
class IMapZone
{
    ZK_DECLARE_ROOT_TYPE(IMapZone)

    virtual ~IMapZone() = default;

    virtual bool Update(float _fDt) = 0;
};
} // namespace TD

#pragma once

// TD::CObstacle: a field object standing on a tile (haystacks, rocks,
// mushrooms, portals, graves...).

#include "towerdefense/actors/TDObject.h"

namespace TD
{
class CObstacle : public CTDObject
{
    ZK_DECLARE_TYPE(CObstacle, CTDObject)

    using CTDObject::CTDObject;
    ~CObstacle() override = default;
};
} // namespace TD

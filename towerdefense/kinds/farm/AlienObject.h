#pragma once

// TD::CAlienObject: the obstacles the aliens bring onto the field (portals,
// graves, ninja logs); drawn in a layer of their own (the obstacle's key with
// 0x18000).
//
// The alien-object count: the number of graves and ninja logs that exist
// program-wide (each counts itself in for its lifetime). An assault is not over
// while it is above 0.

#include "towerdefense/kinds/farm/Obstacle.h"

#include <cstdint>

namespace TD
{
class CAlienObject : public CObstacle
{
    ZK_DECLARE_TYPE(CAlienObject, CObstacle)

    using CObstacle::CObstacle;
    ~CAlienObject() override = default;

    void UpdateRenderDepth() override;

protected:
    // For the kinds that count (graves, ninja logs): in at construction, out
    // at destruction.
    static void CountIn();
    static void CountOut();
};

// The number of graves and ninja logs that exist.
uint32_t GetAlienObjectCount();
} // namespace TD

#pragma once

// Engine::C2DCollisionData: the collision shapes of a figure, rectangles and disks in skin space
// ("tvk2dcollision").

#include "engine/resources/Resource.h"

namespace Engine
{
class C2DCollisionData : public IResource
{
    ZK_DECLARE_TYPE(C2DCollisionData, IResource)

    C2DCollisionData() = default;
    ~C2DCollisionData() override = default;
    static C2DCollisionData* CreateResource() { return new C2DCollisionData(); }
};
} // namespace Engine

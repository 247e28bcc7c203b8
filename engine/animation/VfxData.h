#pragma once

// Engine::CVfxData: a visual effect: its controller, animation and loop flag ("tvkvfx").

#include "engine/resources/Resource.h"

namespace Engine
{
class CVfxData : public IResource
{
    ZK_DECLARE_TYPE(CVfxData, IResource)

    CVfxData() = default;
    ~CVfxData() override = default;
    static CVfxData* CreateResource() { return new CVfxData(); }
};
} // namespace Engine

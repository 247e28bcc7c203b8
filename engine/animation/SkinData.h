#pragma once

// Engine::CSkinData: the picture of a skin: its composite controller data, material, vertices and indices
// ("tvkskin").

#include "engine/resources/Resource.h"

namespace Engine
{
class CSkinData : public IResource
{
    ZK_DECLARE_TYPE(CSkinData, IResource)

    CSkinData() = default;
    ~CSkinData() override = default;
    static CSkinData* CreateResource() { return new CSkinData(); }
};
} // namespace Engine

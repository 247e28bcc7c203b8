#pragma once

// Engine::CTrailData: a trail: sample life time, material, sample count and size ("tvktrail").

#include "engine/resources/Resource.h"

namespace Engine
{
class CTrailData : public IResource
{
    ZK_DECLARE_TYPE(CTrailData, IResource)

    CTrailData() = default;
    ~CTrailData() override = default;
    static CTrailData* CreateResource() { return new CTrailData(); }
};
} // namespace Engine

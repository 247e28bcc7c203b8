#pragma once

// Engine::CRtcData: a real-time cinematic: its frame, controller and scenes ("tvkrtc").

#include "engine/resources/Resource.h"

namespace Engine
{
class CRtcData : public IResource
{
    ZK_DECLARE_TYPE(CRtcData, IResource)

    CRtcData() = default;
    ~CRtcData() override = default;
    static CRtcData* CreateResource() { return new CRtcData(); }
};
} // namespace Engine

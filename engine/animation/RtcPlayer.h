#pragma once

// Engine::CRtcPlayer: the actor that plays the real-time cinematics (Rtc) and
// deletes them one update after they are released.

#include "foundation/Actor.h"

namespace Engine
{
class CRtcPlayer : public Base::CActor
{
    ZK_DECLARE_TYPE(CRtcPlayer, Base::CActor)

    CRtcPlayer() = default;
    ~CRtcPlayer() override = default;

    // Deletes every playing and every pending cinematic.
    void DestroyAllRtc() {}
};
} // namespace Engine

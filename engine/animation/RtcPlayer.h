#pragma once

// Engine::CRtcPlayer: the actor that creates the real-time cinematics (Rtc.h),
// owns them, and deletes those released one update after their release.
// Callers destroy every cinematic (DestroyAll, or the player's deletion)
// before the application's animation player.

#include "foundation/Actor.h"
#include "foundation/FileName.h"

#include "engine/animation/RtcData.h"
#include "engine/resources/ResourceHandle.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CRtc;

class CRtcPlayer : public Base::CActor
{
    ZK_DECLARE_TYPE(CRtcPlayer, Base::CActor)

    CRtcPlayer() = default;
    // Deletes every cinematic it holds.
    ~CRtcPlayer() override;

    // The actor's update; when active, deletes the released cinematics.
    bool Update(float _fDt) override;

    // A new cinematic on the data, in the playing list.
    CRtc* CreateRtc(const CTypedResourceHandle<CRtcData>& _Data);
    // Null for a name that is not a valid file name; else the file's data
    // through the resource manager, then CreateRtc.
    CRtc* CreateRtcFromFile(const Base::CFileName& _FileName);
    // A cinematic of the playing list moves to the release queue; any other
    // (already released, or null): nothing.
    void DestroyRtc(CRtc* _pRtc);
    // Deletes the released and then the playing cinematics; one that is busy
    // (raising its own events) goes to the release queue instead.
    void DestroyAll();

    uint32_t GetPlayingCount() const { return uint32_t(m_Playing.size()); }
    uint32_t GetReleasedCount() const { return uint32_t(m_Released.size()); }
    bool IsReleased(const CRtc* _pRtc) const;

private:
    std::vector<CRtc*> m_Playing;
    std::vector<CRtc*> m_Released;
};
} // namespace Engine

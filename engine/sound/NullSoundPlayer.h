#pragma once

// Engine::CNullSoundPlayer: a sound player without a device, for headless runs
// and tests. Its tracks (CNullSoundTrack) are real tracks of the player: they
// are admitted by the mixer's instance limits, take their type, volume and
// pitch, pause, resume, fade and end like any other, only nothing is heard.
// A sound that does not loop ends at the first update after it started (it
// lasts no time); a looping sound plays until it is stopped.

#include "engine/sound/SoundPlayer.h"
#include "engine/sound/SoundTrack.h"

namespace Engine
{
class CNullSoundTrack : public CSoundTrack
{
    ZK_DECLARE_TYPE(CNullSoundTrack, CSoundTrack)

    using CSoundTrack::CSoundTrack;
    ~CNullSoundTrack() override = default;

    // The track's update; a started sound that does not loop then ends.
    bool Update(float _fDt) override;

    // Playing is the track's state machine being active.
    int StartPlayback() override;
    int PausePlayback() override;
    int StopPlayback() override;
    int PreparePlayback() override { return 0; }
    // Keeps the gain the output would have.
    int SetPlaybackGain(float _fGain) override;
    int ApplyPitch() override { return 0; }

    // The last gain given to the output (general volume x volume or fade).
    float GetOutputGain() const { return m_fOutputGain; }

private:
    float m_fOutputGain = 1.0f;
};

class CNullSoundPlayer : public CSoundPlayer
{
    ZK_DECLARE_TYPE(CNullSoundPlayer, CSoundPlayer)

    CNullSoundPlayer() = default;
    ~CNullSoundPlayer() override = default;

    // A new CNullSoundTrack.
    CSoundTrack* CreateTrack(const CTypedResourceHandle<CSound>& _Sound) override;
};
} // namespace Engine

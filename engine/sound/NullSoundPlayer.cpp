/*
 * Runs sound tracks without output: the playback calls only switch the track's active state or
 * record the gain, and report 0.
 */
#include "engine/sound/NullSoundPlayer.h"

namespace Engine
{
bool CNullSoundTrack::Update(float _fDt)
{
    if (!CSoundTrack::Update(_fDt))
        return false;
    // A track that is stopping is left to the base update. Nothing touches the track after
    // Release.
    if (!IsLooping() && !IsStopping())
    {
        Release();
        return false;
    }
    return true;
}

int CNullSoundTrack::StartPlayback()
{
    Activate();
    return 0;
}

int CNullSoundTrack::PausePlayback()
{
    Deactivate();
    return 0;
}

int CNullSoundTrack::StopPlayback()
{
    Deactivate();
    return 0;
}

int CNullSoundTrack::SetPlaybackGain(float _fGain)
{
    m_fOutputGain = _fGain;
    return 0;
}

CSoundTrack* CNullSoundPlayer::CreateTrack(const CTypedResourceHandle<CSound>& _Sound)
{
    return new CNullSoundTrack(this, _Sound);
}
} // namespace Engine

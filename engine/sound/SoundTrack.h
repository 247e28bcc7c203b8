#pragma once

// Engine::CSoundTrack: one sound being played, a child actor of the sound
// player (SoundPlayer.h), updated every frame with it.
//
// The player admits a track (its mix entry's instance limit), gives it its
// sound type, volume and a random pitch; the track then fades in and out,
// waits for its sound to load, pauses and resumes, and ends through Release.
// Its output gain is always the general volume of its sound type times its own
// volume, or times the fade value while a fade runs. The platform work is left
// to six operations that a back end implements (OpenALSoundTrack.h); a track is
// active (its state machine is) exactly while it plays.
//
// A track that has ended is taken out of the player and deleted (after the
// player's update when it ends during it): keep a CSoundTrackHandle rather than
// the pointer across frames.

#include "engine/resources/ResourceHandle.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundTrackHandle.h"
#include "engine/sound/SoundType.h"
#include "foundation/Actor.h"

#include <memory>

namespace Base
{
class CStreamReader;
}

namespace Engine
{
class CSoundDecoder;
class CSoundPlayer;

class CSoundTrack : public Base::CActor
{
    ZK_DECLARE_TYPE(CSoundTrack, Base::CActor)

    // A track of the sound for the player, with a reader of its own over the
    // sound's stream (streamed sound) or its data, at the start. It does
    // nothing until Play.
    CSoundTrack(CSoundPlayer* _pPlayer, const CTypedResourceHandle<CSound>& _Sound);
    ~CSoundTrack() override;

    // Waits for the sound to load and starts it; then, while active, runs the
    // fades. False when the track is inactive (paused, waiting, ended) or its
    // sound is not ready; the back end then does nothing more this frame.
    bool Update(float _fDt) override;

    // The back end's work; each returns the platform's last error code.
    virtual int StartPlayback() = 0;
    virtual int PausePlayback() = 0;
    virtual int StopPlayback() = 0;
    virtual int PreparePlayback() = 0;
    virtual int SetPlaybackGain(float _fGain) = 0;
    virtual int ApplyPitch() = 0;

    // Asks the player to admit the track; a refused track is deleted and the
    // result is false. Otherwise the track starts at gain 0 when _fFadeIn > 0,
    // becomes a child of the player and starts playing (or waits for its sound
    // to load); true.
    bool Play(bool _bLoop, float _fFadeIn);
    // Fades the track out over _fFadeOut seconds, from the current output, and
    // ends it; at once when _fFadeOut <= 0 or when it had not started yet.
    // Nothing once the track has ended.
    void Stop(float _fFadeOut);
    // Pauses the track (a paused track neither fades nor refills); Resume plays
    // it again, or lets it start once its sound has loaded.
    void Pause();
    void Resume();

    // The track's own volume; the output follows at once (general volume x volume).
    void SetVolume(float _fVolume);
    float GetVolume() const { return m_fVolume; }
    void SetSoundType(SoundType::Type _eType) { m_eSoundType = _eType; }
    SoundType::Type GetSoundType() const { return m_eSoundType; }
    void SetPitch(float _fPitch);
    float GetPitch() const { return m_fPitch; }
    // Output = general volume of the track's type x _fGain.
    void ApplyGain(float _fGain);
    // Applies the current output again: the fade value while a fade runs,
    // else the volume (after a change of the general volume).
    void RefreshGain();
    const CTypedResourceHandle<CSound>& GetSound() const { return m_Sound; }

    // Ends the track: stops its playback, gives its instance back to the player
    // and has the player delete it (at once, or after the player's update). A
    // track ends once; later calls do nothing.
    void Release();

    CSoundTrackHandle GetHandle() const { return CSoundTrackHandle(m_pLife); }
    CSoundPlayer* GetPlayer() const { return m_pPlayer; }
    bool IsReleased() const { return m_bReleased; }
    bool IsLooping() const { return m_bLoop; }
    bool IsStopping() const { return m_bStopping; }
    bool IsPaused() const { return m_bPaused; }
    bool IsWaitingForLoad() const { return m_bWaitingForLoad; }
    // The current fade value.
    float GetGain() const { return m_fGain; }
    float GetFadeInRemaining() const { return m_fFadeInRemaining; }
    float GetFadeOutRemaining() const { return m_fFadeOutRemaining; }

protected:
    CSoundDecoder* GetDecoder() const { return m_pDecoder; }
    void SetDecoder(CSoundDecoder* _pDecoder) { m_pDecoder = _pDecoder; }
    // The track's own reader over the sound's stream or data.
    Base::CStreamReader& GetReader() { return *m_pReader; }

private:
    float GetGeneralVolume() const;
    bool IsFading() const { return m_fFadeInRemaining > 0.0f || m_fFadeOutRemaining > 0.0f; }

    CTypedResourceHandle<CSound> m_Sound;
    // Declared after the sound, so it goes first: a streamed sound's file can
    // then be closed with the sound.
    std::unique_ptr<Base::CStreamReader> m_pReader;
    CSoundDecoder* m_pDecoder = nullptr;
    CSoundPlayer* m_pPlayer;
    // What the handles see: this track until it ends.
    std::shared_ptr<CSoundTrack*> m_pLife;
    float m_fVolume = 1.0f;
    float m_fPitch = 1.0f;
    float m_fFadeOutRemaining = -1.0f;
    float m_fFadeInRemaining = -1.0f;
    SoundType::Type m_eSoundType = SoundType::FX;
    bool m_bLoop = false;
    bool m_bStopping = true;
    float m_fGain = 1.0f;
    bool m_bWaitingForLoad = false;
    bool m_bPaused = false;
    // Admitted by the player: holds one of its sound's instances.
    bool m_bRegistered = false;
    bool m_bReleased = false;
};
} // namespace Engine

/*
 * Runs a track from admission to deletion, leaving the actual output to the back end's virtual
 * operations. Play registers the track with the player, makes it a child and starts it, or leaves
 * it waiting until Update finds the sound playable. Update then advances one fade at a time, and
 * Stop either sets up a fade-out or ends the track at once. Endings after admission pass through
 * Release unless the object is destroyed directly; both ways give the instance back once, guarded
 * by m_bRegistered. Release and a refused Play can delete the object, so no member may be touched
 * after them.
 */
#include "engine/sound/SoundTrack.h"

#include "engine/sound/SoundMixer.h"
#include "engine/sound/SoundPlayer.h"
#include "foundation/Assert.h"
#include "foundation/StreamReader.h"

#include <algorithm>

namespace Engine
{
CSoundTrackHandle::CSoundTrackHandle(CSoundTrack* _pTrack)
{
    if (_pTrack)
        *this = _pTrack->GetHandle();
}

CSoundTrack::CSoundTrack(CSoundPlayer* _pPlayer, const CTypedResourceHandle<CSound>& _Sound)
    : m_Sound(_Sound), m_pPlayer(_pPlayer), m_pLife(std::make_shared<CSoundTrack*>(this))
{
    CSound* pSound = m_Sound.Get();
    if (pSound && pSound->IsStreamed() && pSound->GetStream())
        m_pReader = std::make_unique<Base::CStreamReader>(*pSound->GetStream());
    else if (pSound)
        m_pReader = std::make_unique<Base::CStreamReader>(pSound->GetData());
    else
        m_pReader = std::make_unique<Base::CStreamReader>();
    if (pSound)
        m_pDecoder = pSound->GetDecoder();
}

CSoundTrack::~CSoundTrack()
{
    *m_pLife = nullptr;
    // A track deleted without Release (its player's children destroyed with
    // it) still gives its instance back.
    if (m_bRegistered && m_pPlayer)
        m_pPlayer->UnregisterTrack(this);
}

float CSoundTrack::GetGeneralVolume() const
{
    return m_pPlayer ? m_pPlayer->GetSoundMixer()->GetGeneralVolume(m_eSoundType) : 1.0f;
}

bool CSoundTrack::Play(bool _bLoop, float _fFadeIn)
{
    ZK_CHECK(!m_bRegistered && !m_bReleased, "A sound track is played only once");
    if (!m_pPlayer || !m_pPlayer->RegisterTrack(this))
    {
        delete this;
        return false;
    }
    m_bRegistered = true;
    if (_fFadeIn > 0.0f)
    {
        // Registration has already set the output to the full volume, so the gain is brought to 0
        // before playback starts; otherwise the fade would begin with a burst.
        m_fFadeInRemaining = _fFadeIn;
        m_fFadeOutRemaining = -1.0f;
        m_fGain = 0.0f;
        ApplyGain(0.0f);
    }
    else
    {
        m_fGain = m_fVolume;
    }
    m_bLoop = _bLoop;
    m_pPlayer->AddChild(this);
    if (!m_Sound.IsValid() || !m_Sound->IsPlayable())
    {
        m_bWaitingForLoad = true;
        return true;
    }
    StartPlayback();
    m_bStopping = false;
    return true;
}

bool CSoundTrack::Update(float _fDt)
{
    // A track released during the player's update can still be among its children until that
    // update is over.
    if (m_bReleased)
        return false;
    if (m_bWaitingForLoad)
    {
        // The waiting flag stays set while paused, so a sound that loads meanwhile starts at the
        // first update after Resume.
        if (m_bPaused || !m_Sound.IsValid() || !m_Sound->IsPlayable())
            return false;
        m_bWaitingForLoad = false;
        StartPlayback();
        m_bStopping = false;
    }
    if (!Base::CActor::Update(_fDt))
        return false;
    if (!m_Sound.IsValid() || !m_Sound->IsPlayable())
        return false;

    // The fades move the gain linearly to their target over the time that
    // was left before this step, so they never overshoot it.
    if (m_fFadeInRemaining > 0.0f)
    {
        const float fRemaining = m_fFadeInRemaining;
        m_fFadeInRemaining -= _fDt;
        if (m_fFadeInRemaining <= 0.0f)
        {
            m_fFadeInRemaining = -1.0f;
            m_fGain = m_fVolume;
        }
        else
        {
            // For volume 1 and a one-second fade with steps of 0.25, the gain goes from 0 to 0.25
            // (1 x 0.25 / 1), then to 0.5 (0.75 x 0.25 / 0.75). Using the current gain lets the
            // fade follow a volume changed on the way.
            m_fGain += (m_fVolume - m_fGain) * (_fDt / fRemaining);
        }
        ApplyGain(m_fGain);
    }
    else if (m_fFadeOutRemaining > 0.0f)
    {
        const float fRemaining = m_fFadeOutRemaining;
        m_fFadeOutRemaining -= _fDt;
        if (m_fFadeOutRemaining <= 0.0f)
        {
            m_fFadeOutRemaining = -1.0f;
            // The track may be deleted in this call, so Update returns without touching it again.
            Release();
            return false;
        }
        // From gain 0.8 with 2 seconds left, a step of 0.5 takes off 0.8 x 0.25 and leaves 0.6.
        m_fGain -= m_fGain * (_fDt / fRemaining);
        ApplyGain(std::max(m_fGain, 0.0f));
    }
    return true;
}

void CSoundTrack::Stop(float _fFadeOut)
{
    if (m_bReleased || !m_Sound.IsValid())
        return;
    // Remembered before the flag is cleared: a track that never started has nothing to fade and is
    // released below.
    const bool bStarted = !m_bWaitingForLoad;
    m_bWaitingForLoad = false;
    // A fade in progress goes on from its current value.
    if (!IsFading())
        m_fGain = m_fVolume;
    m_fFadeOutRemaining = _fFadeOut;
    m_bStopping = true;
    m_fFadeInRemaining = -1.0f;
    // Kept last, since Release can delete the track.
    if (_fFadeOut <= 0.0f || !bStarted)
        Release();
}

void CSoundTrack::Pause()
{
    if (m_bReleased || !m_pPlayer)
        return;
    m_bPaused = true;
    PausePlayback();
}

void CSoundTrack::Resume()
{
    if (m_bReleased || !m_pPlayer)
        return;
    m_bPaused = false;
    // A track still waiting starts once its sound has loaded.
    if (!m_bWaitingForLoad)
        StartPlayback();
}

void CSoundTrack::SetVolume(float _fVolume)
{
    m_fVolume = _fVolume;
    if (m_pPlayer)
        SetPlaybackGain(GetGeneralVolume() * _fVolume);
}

void CSoundTrack::SetPitch(float _fPitch)
{
    m_fPitch = _fPitch;
    ApplyPitch();
}

void CSoundTrack::ApplyGain(float _fGain)
{
    if (m_pPlayer)
        SetPlaybackGain(GetGeneralVolume() * _fGain);
}

void CSoundTrack::RefreshGain()
{
    // The fade value is reapplied as it is, so a change of general volume does not make a fading
    // track jump to its full volume.
    if (IsFading())
        ApplyGain(std::max(m_fGain, 0.0f));
    else
        SetVolume(m_fVolume);
}

void CSoundTrack::Release()
{
    if (m_bReleased)
        return;
    // Set first, so that a nested call returns at once; clearing the shared pointer next makes
    // existing handles see the track as ended.
    m_bReleased = true;
    *m_pLife = nullptr;
    m_bWaitingForLoad = false;
    // Called here rather than in the destructor, where the back end's part of the object would
    // already be gone.
    StopPlayback();
    CSoundPlayer* pPlayer = m_pPlayer;
    if (pPlayer && m_bRegistered)
    {
        // Cleared so that the destructor does not give the same instance back again.
        m_bRegistered = false;
        pPlayer->UnregisterTrack(this);
    }
    // Only a child goes through DestroyTrack; a track that was never added to the player deletes
    // itself.
    if (pPlayer && GetParent() == pPlayer)
        pPlayer->DestroyTrack(this);
    else
        delete this;
}
} // namespace Engine

#pragma once

// Engine::CSoundPlayer: plays every sound of the game. It is an actor under
// the application's main actor; each sound being played is a track
// (SoundTrack.h), one of its child actors, updated every frame with it.
//
// The player decides whether a sound may start (its mix entry's limit of
// simultaneous instances), gives each new track its sound type, volume and a
// random pitch from the mixer's table, and makes a change of a general volume
// reach the playing tracks of that type at once. A back end (the OpenAL one,
// OpenALSoundPlayer.h) creates the tracks.
//
// Every child of the player must be a track.

#include "engine/resources/ResourceHandle.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMixer.h"
#include "engine/sound/SoundType.h"
#include "foundation/Actor.h"
#include "foundation/CRCString.h"
#include "foundation/Event.h"

#include <map>
#include <memory>

namespace Engine
{
class CSoundTrack;

class CSoundPlayer : public Base::CActor
{
    ZK_DECLARE_TYPE(CSoundPlayer, Base::CActor)

    // With its mixer, to whose volume-changed event it listens for its whole life.
    CSoundPlayer();
    // Ends every remaining track once (each is stopped without fade and
    // deleted), then deletes the mixer.
    ~CSoundPlayer() override;

    // A new track of the back end for the sound (not yet played).
    virtual CSoundTrack* CreateTrack(const CTypedResourceHandle<CSound>& _Sound) = 0;
    // Removes the track from the children and deletes it (after the update
    // when the player is updating its children).
    virtual void DestroyTrack(CSoundTrack* _pTrack);

    // Plays the sound: null when the handle is not valid or the sound's
    // instance limit is reached, else the new track (keep its handle, not the
    // pointer, across frames).
    CSoundTrack* Play(const CTypedResourceHandle<CSound>& _Sound, bool _bLoop, float _fFadeIn);
    // Ends every track at once, without fade.
    void StopAllSounds();
    // Pauses, or resumes, every track of the sound type.
    void PauseAllSounds(SoundType::Type _eType);
    void ResumeAllSounds(SoundType::Type _eType);

    CSoundMixer* GetSoundMixer() const { return m_pMixer.get(); }

    // The output device went away during the run (a back end with a device
    // says so; the game goes on silent meanwhile).
    virtual bool IsDeviceLost() const { return false; }
    // Opens an output device again after the last one was lost; the tracks
    // play on there. False when nothing was lost or no device can be opened
    // yet. The game asks at each new screen or level.
    virtual bool ReopenLostDevice() { return false; }

    // Admits a track when its sound has an instance left: counts it and gives
    // it the mix entry's type, volume and a pitch drawn between the entry's
    // pitch ratios. False (nothing counted) when the limit is reached.
    bool RegisterTrack(CSoundTrack* _pTrack);
    // Gives back an instance of the track's sound; false when none was counted.
    bool UnregisterTrack(CSoundTrack* _pTrack);
    // The number of playing instances of the sound path.
    uint32_t GetInstanceCount(const Base::CString& _strSoundPath) const;

    // The path a sound's mix entry and instance count are kept under: its full
    // file name (directory, bare name, ".", extension), or its resource name
    // when it has no file name.
    static Base::CString GetSoundPath(const CSound& _Sound);

protected:
    // Ends every track once; back ends call it before closing their device.
    void ReleaseAllTracks();

private:
    void OnVolumeChanged(SoundType::Type _eType, float _fVolume);
    // The children, as tracks.
    std::vector<CSoundTrack*> GetTracks() const;

    std::unique_ptr<CSoundMixer> m_pMixer;
    std::map<Base::CCRCString, uint32_t> m_InstanceCounts;
    Base::CEventMemberSubscriber<CSoundPlayer, CSoundMixer::VolumeChangedSignature> m_VolumeChangedSubscriber;
};
} // namespace Engine

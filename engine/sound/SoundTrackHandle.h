#pragma once

// Engine::CSoundTrackHandle: a checked reference to a sound track.
//
// Tracks end by themselves (at the end of a sound that does not loop, after a
// fade-out, on StopAllSounds) and are deleted by the player, so code that
// keeps a track across frames (the music, an actor's looping sound) keeps a
// handle instead of the pointer: Get gives the track while it plays (or waits,
// or fades out) and null once it has ended, even before it is deleted.
//
//     m_MusicTrack = pPlayer->Play(music, true, 2.0f);
//     ...
//     if (CSoundTrack* pTrack = m_MusicTrack.Get())
//         pTrack->Stop(1.0f);

#include <memory>

namespace Engine
{
class CSoundTrack;

class CSoundTrackHandle
{
public:
    CSoundTrackHandle() = default;
    // A handle to the track (null gives an empty handle).
    CSoundTrackHandle(CSoundTrack* _pTrack);

    // The track, or null once it has ended.
    CSoundTrack* Get() const
    {
        const std::shared_ptr<CSoundTrack*> pLife = m_pLife.lock();
        return pLife ? *pLife : nullptr;
    }
    CSoundTrack* operator->() const { return Get(); }
    bool IsValid() const { return Get() != nullptr; }
    void Reset() { m_pLife.reset(); }

private:
    friend class CSoundTrack;
    explicit CSoundTrackHandle(const std::shared_ptr<CSoundTrack*>& _pLife) : m_pLife(_pLife) {}

    std::weak_ptr<CSoundTrack*> m_pLife;
};
} // namespace Engine

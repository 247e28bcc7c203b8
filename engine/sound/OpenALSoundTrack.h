#pragma once

// Engine::COpenALSoundTrack: a track played through one OpenAL source that
// streams the decoded sound through two queued buffers.
//
// PreparePlayback opens the sound's decoder on the track's own reader and fills
// both buffers with a chunk each: half a second of PCM for a WAV sound (bytes
// per second / 2, whole frames), 88200 bytes for an Ogg sound. Every update,
// the buffers that OpenAL has played are refilled from the decoder and queued
// again; a looping track rewinds its reader when the decoder has nothing more
// to give, so loops are seamless and every sample is played. A source that ran
// dry before its refill (the actor tree was not updated for a while) is
// restarted. A track that does not loop ends when its last buffer has played.
//
// While the player's device is lost, a track that does not loop ends at its
// next update and a looping one waits (no decoding, no OpenAL call); once the
// player has a device again, MoveToCurrentContext gives the track a new
// source and buffers there and it plays on from where its decoder was.

#include "engine/sound/SoundTrack.h"
#include "foundation/Buffer.h"
#include "foundation/Event.h"

#include <AL/al.h>

#include <memory>
#include <vector>

namespace Engine
{
class COpenALSoundPlayer;
class CSoundInfo;

class COpenALSoundTrack : public CSoundTrack
{
    ZK_DECLARE_TYPE(COpenALSoundTrack, CSoundTrack)

    // Generates the source and the two buffers; prepares the playback at once
    // when the sound is loaded or streamed, else when it has loaded.
    COpenALSoundTrack(COpenALSoundPlayer* _pPlayer, const CTypedResourceHandle<CSound>& _Sound);
    // Deletes the source, then the buffers.
    ~COpenALSoundTrack() override;

    bool Update(float _fDt) override;

    // Activates the track and plays the source (nothing when active).
    int StartPlayback() override;
    // Deactivates the track and pauses the source (nothing when inactive).
    int PausePlayback() override;
    // Deactivates the track, stops the source and detaches every buffer.
    int StopPlayback() override;
    // Opens the decoder and fills and queues the buffers (once).
    int PreparePlayback() override;
    int SetPlaybackGain(float _fGain) override;
    int ApplyPitch() override;

    // A new source and buffers in the current context (the one they were made
    // in is gone), the gain and pitch set again, the buffers filled from where
    // the decoder stands, and the source playing when the track is active.
    void MoveToCurrentContext();

    ALuint GetSource() const { return m_uSource; }
    // The first or second buffer.
    ALuint GetBuffer(int _iIndex) const { return m_Buffers[_iIndex & 1]; }
    // Bytes decoded per buffer fill (0 until prepared).
    uint32_t GetChunkSize() const { return m_uChunkSize; }
    // The track's own description of the PCM (null until prepared, or when
    // the decoder refused the sound).
    const CSoundInfo* GetSoundInfo() const { return m_pSoundInfo.get(); }
    ALenum GetFormat() const { return m_eFormat; }

    // The largest chunk a buffer takes.
    static constexpr uint32_t MaxChunkSize = 1u << 20;

private:
    void OnSoundLoaded() { PreparePlayback(); }
    void GenerateSourceAndBuffers();
    // Decodes the next chunk into m_Chunk, rewinding a looping track at the
    // end; returns its size in whole frames (0 when there is nothing).
    uint32_t ReadChunk();
    // Fills and queues the buffers not queued; returns the last error.
    ALenum FillFreeBuffers();

    Base::CEventMemberSubscriber<COpenALSoundTrack, void()> m_LoadedSubscriber;
    uint32_t m_uChunkSize = 0;
    ALuint m_Buffers[2] = {};
    ALuint m_uSource = 0;
    std::unique_ptr<CSoundInfo> m_pSoundInfo;
    ALenum m_eFormat = 0;
    // The buffers not queued on the source.
    std::vector<ALuint> m_FreeBuffers;
    Base::CBuffer m_Chunk;
    bool m_bSubscribed = false;
    // The decoder had nothing more to give and the track does not loop.
    bool m_bEndOfData = false;
};
} // namespace Engine

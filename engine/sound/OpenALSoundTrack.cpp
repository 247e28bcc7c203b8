/*
 * Streams a sound through one OpenAL source fed from two buffers. PreparePlayback opens the
 * decoder and fills both; from then on Update takes back the buffers the source has played,
 * decodes the next chunk into each and queues them again. A buffer is either queued on the source
 * or listed in m_FreeBuffers, and m_pSoundInfo stays null until the decoder has accepted the
 * sound. All AL calls act on the current context, so after a device change MoveToCurrentContext
 * must rebuild the source and buffers.
 */
#include "engine/sound/OpenALSoundTrack.h"

#include "engine/resources/ResourceLog.h"
#include "engine/sound/OpenALSoundPlayer.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/SoundInfo.h"
#include "foundation/StreamReader.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Half a second of the sound's PCM in whole frames, from the bytes per second
// its header states (the sample rate when that figure is unusable).
uint32_t ComputeChunkSize(const CSoundInfo& _Info)
{
    const uint64_t uFrame = _Info.GetFrameSize();
    // 16-bit mono at 11025 Hz states 22050 bytes per second: half is 11025, which the last line
    // cuts to 11024, a multiple of the 2-byte frame.
    uint64_t uChunk = _Info.m_uBytesPerSecond / 2;
    if (uChunk < uFrame || uChunk > COpenALSoundTrack::MaxChunkSize)
        uChunk = uint64_t(_Info.m_uSampleRate) * uFrame / 2;
    // At least one frame is kept here, so the rounding below cannot give 0, which ReadChunk would
    // take for the end of the data.
    uChunk = std::clamp<uint64_t>(uChunk, uFrame, COpenALSoundTrack::MaxChunkSize);
    return uint32_t(uChunk - uChunk % uFrame);
}

ALenum FormatOf(const CSoundInfo& _Info)
{
    const bool b8Bits = _Info.m_uBitsPerSample == 8;
    if (_Info.m_uChannels == 1)
        return b8Bits ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return b8Bits ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}
} // namespace

COpenALSoundTrack::COpenALSoundTrack(COpenALSoundPlayer* _pPlayer, const CTypedResourceHandle<CSound>& _Sound)
    : CSoundTrack(_pPlayer, _Sound), m_LoadedSubscriber(this, &COpenALSoundTrack::OnSoundLoaded)
{
    GenerateSourceAndBuffers();

    CSound* pSound = GetSound().Get();
    if (pSound && pSound->IsPlayable())
    {
        PreparePlayback();
    }
    else if (pSound)
    {
        pSound->RegisterToEventLoaded(&m_LoadedSubscriber);
        m_bSubscribed = true;
    }
}

void COpenALSoundTrack::GenerateSourceAndBuffers()
{
    alGenBuffers(2, m_Buffers);
    // Reading the error also clears it, so that a later check reports only its own call.
    alGetError();
    alGenSources(1, &m_uSource);
    alGetError();
    m_FreeBuffers.assign(std::begin(m_Buffers), std::end(m_Buffers));
}

// Called once the new context is current and the old one destroyed, so the old names are
// overwritten, not deleted. Gain and pitch belong to the source and must be set again; the decoder
// keeps its position, and the refill goes on with the next undecoded chunk.
void COpenALSoundTrack::MoveToCurrentContext()
{
    GenerateSourceAndBuffers();
    RefreshGain();
    ApplyPitch();
    if (!m_pSoundInfo)
        return;
    FillFreeBuffers();
    // A paused track is only refilled; StartPlayback starts its source later.
    if (IsActive())
    {
        alSourcePlay(m_uSource);
        alGetError();
    }
}

COpenALSoundTrack::~COpenALSoundTrack()
{
    if (m_bSubscribed && GetSound().IsValid())
        GetSound()->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    // The source first: buffers still queued on it cannot be deleted.
    alDeleteSources(1, &m_uSource);
    alGetError();
    alDeleteBuffers(2, m_Buffers);
    alGetError();
}

int COpenALSoundTrack::StartPlayback()
{
    if (IsActive())
        return AL_NO_ERROR;
    Activate();
    alSourcePlay(m_uSource);
    return alGetError();
}

int COpenALSoundTrack::PausePlayback()
{
    if (!IsActive())
        return AL_NO_ERROR;
    Deactivate();
    alSourcePause(m_uSource);
    return alGetError();
}

int COpenALSoundTrack::StopPlayback()
{
    // Paused or not: the source stops and lets go of its buffers.
    Deactivate();
    alSourceStop(m_uSource);
    ALenum eError = alGetError();
    // Buffer 0 empties the whole queue, which OpenAL allows only on a source that is not playing
    // or paused, hence the stop first. Both buffers are then free again.
    alSourcei(m_uSource, AL_BUFFER, 0);
    if (const ALenum eDetach = alGetError(); eDetach != AL_NO_ERROR)
        eError = eDetach;
    m_FreeBuffers.assign(std::begin(m_Buffers), std::end(m_Buffers));
    return eError;
}

// May be called again: an opened sound is left as it is. AL_NO_ERROR does not mean that the sound
// can play; a null m_pSoundInfo tells that, and Update then stops the track.
int COpenALSoundTrack::PreparePlayback()
{
    if (m_bSubscribed)
    {
        if (GetSound().IsValid())
            GetSound()->UnregisterFromEventLoaded(&m_LoadedSubscriber);
        m_bSubscribed = false;
    }
    if (m_pSoundInfo)
        return AL_NO_ERROR;
    // A sound whose file could not be read at its load stays silent (the
    // load logged it, with the file's name).
    if (GetSound().IsValid() && !GetSound()->GetSoundInfo())
        return AL_NO_ERROR;
    if (!GetDecoder() && GetSound().IsValid())
        SetDecoder(GetSound()->GetDecoder());
    CSoundDecoder* pDecoder = GetDecoder();
    if (!pDecoder)
        return AL_NO_ERROR;

    CSoundInfo* pInfo = nullptr;
    if (!pDecoder->Open(GetReader(), pInfo))
    {
        LogResource("Cannot play the sound " + (GetSound().IsValid() ? GetSound()->GetName() : Base::CString()),
                    Base::LogLevel::Error);
        return AL_NO_ERROR;
    }
    m_pSoundInfo.reset(pInfo);
    // Chunk size and format must be set before FillFreeBuffers, which uses both.
    m_uChunkSize = ComputeChunkSize(*pInfo);
    m_eFormat = FormatOf(*pInfo);
    return FillFreeBuffers();
}

int COpenALSoundTrack::SetPlaybackGain(float _fGain)
{
    alSourcef(m_uSource, AL_GAIN, _fGain);
    return alGetError();
}

int COpenALSoundTrack::ApplyPitch()
{
    alSourcef(m_uSource, AL_PITCH, GetPitch());
    return alGetError();
}

uint32_t COpenALSoundTrack::ReadChunk()
{
    CSoundDecoder* pDecoder = GetDecoder();
    if (!pDecoder || !m_pSoundInfo)
        return 0;
    uint32_t uRead =
        m_bEndOfData ? 0 : pDecoder->Read(m_Chunk, m_uChunkSize, GetReader(), m_pSoundInfo.get());
    // A looping track rewinds and tries once more, so a sound without any data gives 0 instead of
    // looping here forever. COggDecoder::Read notices the moved reader and seeks its own state
    // back.
    if (uRead == 0 && IsLooping())
    {
        GetReader().SetPosition(0);
        uRead = pDecoder->Read(m_Chunk, m_uChunkSize, GetReader(), m_pSoundInfo.get());
    }
    m_bEndOfData = uRead == 0;
    // OpenAL takes whole frames only.
    return uRead - uRead % m_pSoundInfo->GetFrameSize();
}

ALenum COpenALSoundTrack::FillFreeBuffers()
{
    ALenum eError = AL_NO_ERROR;
    while (!m_FreeBuffers.empty())
    {
        const uint32_t uBytes = ReadChunk();
        if (uBytes == 0)
            break;
        // The buffer leaves the free list only after it has been queued; after an error it stays
        // there for the next Update.
        const ALuint uBuffer = m_FreeBuffers.front();
        alBufferData(uBuffer, m_eFormat, m_Chunk.GetData(), ALsizei(uBytes),
                     ALsizei(m_pSoundInfo->m_uSampleRate));
        if (const ALenum eData = alGetError(); eData != AL_NO_ERROR)
        {
            eError = eData;
            break;
        }
        alSourceQueueBuffers(m_uSource, 1, &uBuffer);
        if (const ALenum eQueue = alGetError(); eQueue != AL_NO_ERROR)
        {
            eError = eQueue;
            break;
        }
        m_FreeBuffers.erase(m_FreeBuffers.begin());
    }
    return eError;
}

bool COpenALSoundTrack::Update(float _fDt)
{
    if (!CSoundTrack::Update(_fDt))
        return false;
    if (!m_pSoundInfo)
    {
        // The decoder refused the sound: the track ends itself.
        Stop(0.0f);
        return false;
    }
    if (GetPlayer() && GetPlayer()->IsDeviceLost())
    {
        // Nothing is heard: a sound ends, the music waits for a device.
        if (IsLooping())
            return true;
        Stop(0.0f);
        return false;
    }

    ALint iProcessed = 0;
    alGetSourcei(m_uSource, AL_BUFFERS_PROCESSED, &iProcessed);
    alGetError();
    // Played buffers must be unqueued before the refill, since OpenAL refuses new data for a
    // queued buffer. It also keeps a restarted source from playing them again.
    for (; iProcessed > 0; --iProcessed)
    {
        ALuint uBuffer = 0;
        alSourceUnqueueBuffers(m_uSource, 1, &uBuffer);
        if (alGetError() != AL_NO_ERROR)
            break;
        m_FreeBuffers.push_back(uBuffer);
    }
    FillFreeBuffers();

    ALint iState = 0;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &iState);
    alGetError();
    if (iState == AL_PLAYING)
        return true;

    ALint iQueued = 0;
    alGetSourcei(m_uSource, AL_BUFFERS_QUEUED, &iQueued);
    alGetError();
    if (iQueued > 0)
    {
        // The source ran dry before its refill: it plays on from the new buffers.
        alSourcePlay(m_uSource);
        alGetError();
        return true;
    }
    if (!IsStopping() && !IsLooping())
    {
        // Everything has been played.
        Stop(0.0f);
        return false;
    }
    // A looping track with an empty queue stays alive: the next Update rewinds and tries to read
    // again.
    return true;
}
} // namespace Engine

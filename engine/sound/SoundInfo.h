#pragma once

// Engine::CSoundInfo: the description of the PCM that a sound decoder delivers
// (SoundDecoder.h), made by the decoder when it opens a stream. The WAV decoder
// also keeps where the samples lie in the file; the Ogg decoder's info
// (COggSoundInfo, OggDecoder.h) carries its whole decoding state.

#include "foundation/TypeId.h"

#include <cstdint>

namespace Engine
{
class CSoundInfo
{
    ZK_DECLARE_ROOT_TYPE(CSoundInfo)

    CSoundInfo() = default;
    CSoundInfo(const CSoundInfo&) = default;
    CSoundInfo& operator=(const CSoundInfo&) = default;
    virtual ~CSoundInfo() = default;

    // Bytes of one sample frame as OpenAL takes it: channels x bytes per sample
    // (the block alignment of a well-formed file).
    uint32_t GetFrameSize() const { return uint32_t(m_uChannels) * (m_uBitsPerSample / 8u); }

    // 0 for WAV PCM, 1 for Ogg Vorbis.
    uint16_t m_uFormat = 0;
    uint16_t m_uChannels = 2;
    uint32_t m_uSampleRate = 44100;
    uint32_t m_uBytesPerSecond = 176400;
    uint16_t m_uBitsPerSample = 16;
    // Bytes per sample frame, as the file states it.
    uint16_t m_uBlockAlignment = 4;
    // WAV: the offset of the first sample byte from the start of the stream and
    // the size of the "data" chunk (the samples end there, or at the end of
    // the stream when it is shorter).
    uint32_t m_uDataOffset = 0;
    uint32_t m_uDataSize = 0;
};
} // namespace Engine

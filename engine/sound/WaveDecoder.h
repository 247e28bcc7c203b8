#pragma once

// Engine::CWaveDecoder: uncompressed PCM WAV files, 8 or 16 bits, mono or
// stereo.
//
// The header is "RIFF", a size, "WAVE", then chunks: "fmt " (PCM only: the
// audio format must be 1, or 0xFFFE, the extensible header, with the PCM
// sub-format; a format chunk longer than it needs is skipped to its end) and
// "data", where the samples start. Other chunks ("fact", "LIST",
// "JUNK"...) are skipped, word-aligned. The samples end with the "data" chunk
// (or with the stream when it is shorter): chunks after it are never played.
// Read delivers the file's own bytes; a reader moved back to the start of the
// file (a looping track) goes on at the first sample, never through the header.

#include "engine/sound/SoundDecoder.h"

namespace Engine
{
class CWaveDecoder : public CSoundDecoder
{
    ZK_DECLARE_TYPE(CWaveDecoder, CSoundDecoder)

    // The one shared instance.
    static CWaveDecoder& GetInstance();

    bool Open(Base::CStreamReader& _Reader, CSoundInfo*& _pInfo) override;
    uint32_t Read(Base::CBuffer& _Buffer, uint32_t _uCount, Base::CStreamReader& _Reader,
                  CSoundInfo* _pInfo) override;

private:
    CWaveDecoder() = default;
};
} // namespace Engine

#pragma once

// Engine::COggDecoder: Ogg Vorbis files through vorbisfile, delivered as
// signed 16-bit little-endian PCM, mono or stereo.
//
// Open gives a COggSoundInfo that holds the whole decoding state; vorbisfile
// reads the file through the engine's stream reader. Read decodes until the
// count is reached or the stream ends; when the reader has been moved back
// (a looping track rewinds it to 0), the decoding state follows it first.

#include "engine/sound/SoundDecoder.h"
#include "engine/sound/SoundInfo.h"

#include <vorbis/vorbisfile.h>

namespace Engine
{
class COggSoundInfo : public CSoundInfo
{
    ZK_DECLARE_TYPE(COggSoundInfo, CSoundInfo)

    explicit COggSoundInfo(Base::CStreamReader* _pReader);
    COggSoundInfo(const COggSoundInfo&) = delete;
    COggSoundInfo& operator=(const COggSoundInfo&) = delete;
    // Clears the decoding state.
    ~COggSoundInfo() override;

    // The reader the decoding state reads from.
    Base::CStreamReader* GetReader() const { return m_pReader; }
    void SetReader(Base::CStreamReader* _pReader) { m_pReader = _pReader; }
    OggVorbis_File* GetFile() { return &m_File; }

private:
    friend class COggDecoder;

    Base::CStreamReader* m_pReader;
    OggVorbis_File m_File;
    // ov_open_callbacks succeeded: the state must be cleared.
    bool m_bOpen = false;
};

class COggDecoder : public CSoundDecoder
{
    ZK_DECLARE_TYPE(COggDecoder, CSoundDecoder)

    // The one shared instance.
    static COggDecoder& GetInstance();

    bool Open(Base::CStreamReader& _Reader, CSoundInfo*& _pInfo) override;
    // The info must be a COggSoundInfo ("Bad cast, object type is not this
    // one" otherwise). A hole in the data is skipped; any other read error ends
    // the read with what was decoded so far.
    uint32_t Read(Base::CBuffer& _Buffer, uint32_t _uCount, Base::CStreamReader& _Reader,
                  CSoundInfo* _pInfo) override;

private:
    COggDecoder() = default;
};
} // namespace Engine

#pragma once

// Engine::CSound: a sound file as a resource. A sound effect is held whole in
// memory (the complete file, header included, loaded through LoadResource); a
// music is an open stream on its file (CResourceManager::StreamResource). The
// "wav" and "ogg" loaders fill it with the shared decoder of the format and the
// description of the file's PCM; each playing track opens the decoder again on
// a reader of its own over the data or the stream.

#include "engine/resources/Resource.h"
#include "engine/sound/SoundInfo.h"
#include "foundation/Buffer.h"

#include <memory>

namespace Base
{
class CStream;
}

namespace Engine
{
class CSoundDecoder;

class CSound : public IResource
{
    ZK_DECLARE_TYPE(CSound, IResource)

    CSound() = default;
    // Deletes the sound info and the data.
    ~CSound() override = default;

    // Takes ownership of the info; a previous one is deleted.
    void SetSoundInfo(CSoundInfo* _pInfo) { m_pSoundInfo.reset(_pInfo); }
    // The description of the file's PCM, or null when the file could not be opened.
    const CSoundInfo* GetSoundInfo() const { return m_pSoundInfo.get(); }

    void SetDecoder(CSoundDecoder* _pDecoder) { m_pDecoder = _pDecoder; }
    CSoundDecoder* GetDecoder() const { return m_pDecoder; }

    // The open file of a streamed sound (not owned); the sound is streamed
    // exactly when a stream is given.
    void SetStream(Base::CStream* _pStream)
    {
        m_pStream = _pStream;
        m_bStreamed = _pStream != nullptr;
    }
    Base::CStream* GetStream() const { return m_pStream; }
    bool IsStreamed() const { return m_bStreamed; }

    // The whole file of a sound loaded in memory; empty for a streamed sound.
    Base::CBuffer& GetData() { return m_Data; }
    const Base::CBuffer& GetData() const { return m_Data; }

    // Loaded, or streamed: a track can play it.
    bool IsPlayable() const { return IsLoaded() || m_bStreamed; }

private:
    std::unique_ptr<CSoundInfo> m_pSoundInfo;
    Base::CStream* m_pStream = nullptr;
    Base::CBuffer m_Data;
    CSoundDecoder* m_pDecoder = nullptr;
    bool m_bStreamed = false;
};
} // namespace Engine

// libFuzzer target for the sound files: the input is read as a WAV file and
// as an Ogg Vorbis file (through vorbisfile), the way sounds are loaded into
// memory and the way music is streamed from its file, then played as a sound
// track plays it: its decoder opens the data, reads chunks of whole frames to
// the end and, looping, from the start again. A file must be refused or give
// a format the player takes (1 or 2 channels of 8 or 16 bits), never read or
// write out of bounds, leak or hang. Its mutator is OggMutator.cpp's.

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoaderFuzz.h"

#include "engine/sound/OggDecoder.h"
#include "engine/sound/OggLoader.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/SoundInfo.h"
#include "engine/sound/WaveDecoder.h"
#include "engine/sound/WaveLoader.h"

#include "foundation/Buffer.h"
#include "foundation/File.h"
#include "foundation/FileName.h"
#include "foundation/StreamReader.h"

#include <memory>

namespace
{
// The most PCM a track reads of one input (vorbisfile makes far more bytes
// than it reads, and a long file need not be played to its end to reach every
// path of the reading).
constexpr uint32_t MaxDecoded = 256u << 10;

// Plays the sound from the reader as a looping track does; false when the
// decoder refuses it.
bool Play(Engine::CSoundDecoder& _Decoder, Base::CStreamReader& _Reader)
{
    Engine::CSoundInfo* pOpened = nullptr;
    if (!_Decoder.Open(_Reader, pOpened))
    {
        if (pOpened)
            FuzzSupport::Abort("a decoder that refused a file left its info");
        return false;
    }
    const std::unique_ptr<Engine::CSoundInfo> pInfo(pOpened);
    if ((pInfo->m_uChannels != 1 && pInfo->m_uChannels != 2) ||
        (pInfo->m_uBitsPerSample != 8 && pInfo->m_uBitsPerSample != 16))
        FuzzSupport::Abort("a decoder accepted a format the player cannot play");
    const uint32_t uChunk = 4096 - 4096 % pInfo->GetFrameSize();
    Base::CBuffer chunk;
    uint32_t uDecoded = 0;
    bool bLooped = false;
    while (uDecoded < MaxDecoded)
    {
        uint32_t uRead = _Decoder.Read(chunk, uChunk, _Reader, pInfo.get());
        if (uRead > uChunk || uRead != chunk.GetSize())
            FuzzSupport::Abort("a decoder delivered more than was asked for, or not what it said");
        if (uRead == 0)
        {
            if (bLooped)
                break;
            // The end: a looping track goes back to the start of the file.
            bLooped = true;
            _Reader.SetPosition(0);
            uRead = _Decoder.Read(chunk, uChunk, _Reader, pInfo.get());
            if (uRead == 0)
                break;
        }
        uDecoded += uRead;
    }
    return true;
}

template <class TLoader, class TDecoder>
void LoadAndPlay(const uint8_t* _pData, size_t _uSize, const char* _pExtension)
{
    // Loaded into memory, as sounds are.
    {
        LoaderFuzz::CManager manager;
        TLoader loader;
        Engine::CTypedResourceHandle<Engine::CSound> sound(
            loader.CreateHandle(LoaderFuzz::NameFor(_pExtension)));
        const Base::CBuffer data = FuzzSupport::ToBuffer(_pData, _uSize);
        if (FuzzSupport::Attempt(
                [&]
                {
                    Base::CStreamReader reader(data);
                    loader.Load(sound, reader, data.GetSize());
                }) &&
            sound->GetSoundInfo())
        {
            Base::CStreamReader reader(sound->GetData());
            if (!Play(*sound->GetDecoder(), reader))
                FuzzSupport::Abort("a sound that loaded does not play");
        }
    }
    // Streamed from its file, as music is.
    const std::string strPath = FuzzSupport::TempFolder() + "/input." + _pExtension;
    FuzzSupport::WriteFile(strPath, _pData, _uSize);
    Base::CFile file;
    if (!file.OpenForRead(Base::CFileName(Base::CString(strPath)), false))
        FuzzSupport::Abort("cannot open an input's file");
    Base::CStreamReader reader(file);
    Play(TDecoder::GetInstance(), reader);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    FuzzSupport::CInput input;
    LoadAndPlay<Engine::CWaveLoader, Engine::CWaveDecoder>(_pData, _uSize, "wav");
    LoadAndPlay<Engine::COggLoader, Engine::COggDecoder>(_pData, _uSize, "ogg");
    return 0;
}

// The "wav" and "ogg" loaders through the resource manager: sounds loaded
// whole and streamed, and files whose header is refused.

#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/sound/OggDecoder.h"
#include "engine/sound/OggLoader.h"
#include "engine/sound/WaveDecoder.h"
#include "engine/sound/WaveLoader.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <algorithm>

using namespace SoundTest;
using Engine::CSound;

using SoundLoaderTest = CResourceTest;

// The loader manager is asked by the checksum of the extension, without the dot and in lower case,
// so no file is needed here.
TEST_F(SoundLoaderTest, SoundExtensionsHaveTheirLoaders)
{
    const Engine::CResourceLoaderManager* pLoaders = m_pManager->GetLoaderManager();
    const Engine::CResourceInfo* pWave = pLoaders->GetResourceInfo(Base::CCRCString("wav"));
    const Engine::CResourceInfo* pOgg = pLoaders->GetResourceInfo(Base::CCRCString("ogg"));
    // Everything below follows both pointers, so a missing registration has to end the test here.
    ASSERT_TRUE(pWave && pOgg);
    EXPECT_TRUE(pWave->m_pLoader->IsKindOf(Engine::CWaveLoader::StaticTypeId()));
    EXPECT_TRUE(pOgg->m_pLoader->IsKindOf(Engine::COggLoader::StaticTypeId()));
    // Unlike tvksoundmixdata, which SoundMixFileTest expects to have a resource header, the two
    // sound formats are registered without one.
    EXPECT_FALSE(pWave->HasHeader());
    EXPECT_FALSE(pOgg->HasHeader());
}

TEST_F(SoundLoaderTest, WaveLoadsWholeWithItsDescription)
{
    const std::string strPath = DataFile("tone_44100_stereo16.wav");
    Engine::CTypedResourceHandle<CSound> sound = LoadSound(strPath);
    ASSERT_TRUE(sound.IsValid());
    EXPECT_TRUE(sound->IsLoaded());
    EXPECT_FALSE(sound->IsStreamed());
    // Whole and streamed exclude each other: a whole sound has its bytes in GetData and no stream,
    // a streamed one has a stream and empty data, as OggLoadsWholeOrStreams checks.
    EXPECT_EQ(sound->GetStream(), nullptr);
    // Decoders are shared single instances, so comparing addresses is enough to tell which one the
    // sound got.
    EXPECT_EQ(sound->GetDecoder(), &Engine::CWaveDecoder::GetInstance());
    // The whole file, header included.
    EXPECT_EQ(sound->GetData().GetSize(), ReadFileBytes(strPath).size());
    ASSERT_NE(sound->GetSoundInfo(), nullptr);
    EXPECT_EQ(sound->GetSoundInfo()->m_uChannels, 2);
    EXPECT_EQ(sound->GetSoundInfo()->m_uSampleRate, 44100u);
    // The three values hang together: 2 channels of 16 bits make a block of 4 bytes, and 44100
    // blocks a second make 176400 bytes.
    EXPECT_EQ(sound->GetSoundInfo()->m_uBytesPerSecond, 176400u);
    EXPECT_EQ(sound->GetSoundInfo()->m_uBlockAlignment, 4);
    EXPECT_EQ(sound->GetSoundInfo()->m_uBitsPerSample, 16);
}

// A refused sound is a recoverable error: the reason and the file, each at the
// level Error, native paths, and no failed-check report.
TEST_F(SoundLoaderTest, ARefusedSoundLogsItsReasonAndFileWithoutACheckReport)
{
    const std::string strNative = TestSupport::MakeTempDir("sound") + "/noise.wav";
    // A hundred equal bytes cannot begin with the RIFF tag, so the header is refused at its first
    // check.
    WriteFileBytes(strNative, Bytes(100, 0x42));
    std::string strBackslashed = strNative;
    // The path goes in with backslashes while the messages below are compared with strNative,
    // which proves that the log shows the converted path.
    std::replace(strBackslashed.begin(), strBackslashed.end(), '/', '\\');
    m_pManager->LoadResource(Base::CFileName(Base::CString(strBackslashed)));
    std::vector<std::string> errors;
    for (const Base::CLogger::CLog& log : Base::CLogger::GetInstance().GetLogs())
    {
        // Checked for entries of every level, because a failed-check report would be wrong here at
        // whichever level it is logged.
        EXPECT_EQ(log.m_strText.find("failed"), std::string::npos) << log.m_strText;
        if (log.m_uLevel == Base::LogLevel::Error)
            errors.push_back(log.m_strText);
    }
    // Comparing the whole list fixes number and order too: the reason comes first, then the file,
    // and a third error would fail the test.
    EXPECT_EQ(errors, (std::vector<std::string>{"Not a wave file (RIFF) (reading " + strNative + ")",
                                                "Cannot read the sound file " + strNative}));
}

TEST_F(SoundLoaderTest, OggLoadsWholeOrStreams)
{
    Engine::CTypedResourceHandle<CSound> whole = LoadSound(DataFile("tone_22050_mono.ogg"));
    ASSERT_TRUE(whole.IsValid());
    EXPECT_FALSE(whole->IsStreamed());
    EXPECT_EQ(whole->GetDecoder(), &Engine::COggDecoder::GetInstance());
    ASSERT_NE(whole->GetSoundInfo(), nullptr);
    EXPECT_EQ(whole->GetSoundInfo()->m_uChannels, 1);
    EXPECT_EQ(whole->GetSoundInfo()->m_uSampleRate, 22050u);
    EXPECT_EQ(whole->GetSoundInfo()->m_uFormat, 1);

    {
        Engine::CTypedResourceHandle<CSound> music = StreamSound(DataFile("tone_44100_stereo.ogg"));
        ASSERT_TRUE(music.IsValid());
        EXPECT_TRUE(music->IsStreamed());
        EXPECT_TRUE(music->IsPlayable());
        EXPECT_NE(music->GetStream(), nullptr);
        EXPECT_TRUE(music->GetData().IsEmpty());
        EXPECT_EQ(music->GetDecoder(), &Engine::COggDecoder::GetInstance());
        ASSERT_NE(music->GetSoundInfo(), nullptr);
        EXPECT_EQ(music->GetSoundInfo()->m_uChannels, 2);
        EXPECT_EQ(music->GetSoundInfo()->m_uSampleRate, 44100u);
        // The whole sound is still held here, yet only one stream is counted: loading whole leaves
        // no file open.
        EXPECT_EQ(m_pManager->GetStreamCount(), 1u);

        // A reader over the stream decodes the whole music.
        Base::CStreamReader reader(*music->GetStream());
        // Open hands the description back through this pointer and the caller has to delete it,
        // hence the unique_ptr as soon as Open has succeeded.
        Engine::CSoundInfo* pInfo = nullptr;
        ASSERT_TRUE(music->GetDecoder()->Open(reader, pInfo));
        std::unique_ptr<Engine::CSoundInfo> pOwned(pInfo);
        // A lower bound, not the exact size. At the end of the block the reader is destroyed
        // before the handle, being declared after it, so it never outlives the stream it reads.
        EXPECT_GT(DecodeAll(*music->GetDecoder(), reader, pInfo).size(), 200000u);
    }
    // The last handle gone, the file is closed: the sound keeps no reader on it.
    EXPECT_EQ(m_pManager->GetStreamCount(), 0u);
}

TEST_F(SoundLoaderTest, WaveStreams)
{
    Engine::CTypedResourceHandle<CSound> music = StreamSound(DataFile("tone_22050_mono16.wav"));
    ASSERT_TRUE(music.IsValid());
    EXPECT_TRUE(music->IsStreamed());
    ASSERT_NE(music->GetSoundInfo(), nullptr);
    EXPECT_EQ(music->GetSoundInfo()->m_uSampleRate, 22050u);
    // For 16-bit mono, as the file name has it, 13230 bytes are 6615 samples, or 0.3 seconds at
    // 22050 Hz.
    EXPECT_EQ(music->GetSoundInfo()->m_uDataSize, 13230u);
}

TEST_F(SoundLoaderTest, RefusedHeaderLeavesTheSoundWithoutDescription)
{
    Engine::CTypedResourceHandle<CSound> noise = LoadBytes("noise.wav", Bytes(100, 0x42));
    ASSERT_TRUE(noise.IsValid());
    // A refused header still gives a valid handle to a loaded sound, so neither IsValid nor
    // IsLoaded tells whether it can be played; the missing description does.
    EXPECT_TRUE(noise->IsLoaded());
    EXPECT_EQ(noise->GetSoundInfo(), nullptr);
    EXPECT_EQ(noise->GetDecoder(), &Engine::CWaveDecoder::GetInstance());
    EXPECT_TRUE(LogHas("Not a wave file (RIFF)"));

    // A real wave file under an ogg name: the extension picks the loader, not the content, so it
    // is the ogg loader that refuses it.
    Engine::CTypedResourceHandle<CSound> notOgg =
        LoadBytes("not_ogg.ogg", ReadFileBytes(DataFile("tone_8000_mono8.wav")));
    ASSERT_TRUE(notOgg.IsValid());
    EXPECT_EQ(notOgg->GetSoundInfo(), nullptr);
    EXPECT_TRUE(LogHas("cannot read OGG header"));
}

// The OpenAL back end on OpenAL Soft's loopback device (float output at
// 44.1 kHz, rendered on demand): what is heard, frame for frame.

#include "engine/sound/OpenALSoundPlayer.h"
#include "engine/sound/OpenALSoundTrack.h"
#include "engine/sound/SoundMixData.h"
#include "foundation/NativePath.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <AL/alext.h>
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

using namespace SoundTest;
using Engine::COpenALSoundPlayer;
using Engine::COpenALSoundTrack;
using Engine::CSound;
using Engine::CSoundTrackHandle;

namespace
{
// The tests never reach the machine's speakers: a default device is OpenAL
// Soft's null output.
const int g_iDrivers = setenv("ALSOFT_DRIVERS", "null", 1);

// The output runs at the rate of the 44.1 kHz test sounds, so these are not resampled and one
// source frame becomes one output frame. The exact frame counts below rest on this.
constexpr int Rate = 44100;
// Frames rendered between two updates (a frame of the game at 60 Hz).
constexpr int Block = 735;

// Where sound is in an interleaved stereo output (or a PCM).
struct SHeard
{
    // A frame index, not a sample index. It stays -1 while nothing is heard, which Span relies on.
    int64_t m_iFirst = -1;
    int64_t m_iLast = -1;
    // Equal to Span() when there is no silent frame between the first and the last one heard. The
    // tests compare both to find gaps.
    int64_t m_iNonSilent = 0;
    float m_fPeak = 0.0f;

    // Both ends count: first 3 and last 5 give 3 frames.
    int64_t Span() const { return m_iFirst < 0 ? 0 : m_iLast - m_iFirst + 1; }
};

SHeard Measure(const std::vector<float>& _Output)
{
    SHeard heard;
    for (size_t i = 0; i + 1 < _Output.size(); i += 2)
    {
        const float fLeft = std::fabs(_Output[i]), fRight = std::fabs(_Output[i + 1]);
        heard.m_fPeak = std::max({heard.m_fPeak, fLeft, fRight});
        // Compares with exact zero, so even the faintest sample counts as sound. A frame is silent
        // when both of its channels are.
        if (fLeft == 0.0f && fRight == 0.0f)
            continue;
        const int64_t iFrame = int64_t(i / 2);
        if (heard.m_iFirst < 0)
            heard.m_iFirst = iFrame;
        heard.m_iLast = iFrame;
        ++heard.m_iNonSilent;
    }
    return heard;
}

// The same over decoded 16-bit PCM.
SHeard MeasurePcm(const Bytes& _Pcm, int _iChannels)
{
    // The peak is not measured here and stays 0; positions and counts alone can be compared with
    // Measure's.
    SHeard heard;
    const size_t uFrame = size_t(_iChannels) * 2;
    for (size_t i = 0; i + uFrame <= _Pcm.size(); i += uFrame)
    {
        bool bSound = false;
        // A 16-bit sample is zero exactly when both its bytes are, so there is no need to put it
        // together first.
        for (size_t j = 0; j < uFrame; j += 2)
            bSound = bSound || (_Pcm[i + j] | _Pcm[i + j + 1]) != 0;
        if (!bSound)
            continue;
        const int64_t iFrame = int64_t(i / uFrame);
        if (heard.m_iFirst < 0)
            heard.m_iFirst = iFrame;
        heard.m_iLast = iFrame;
        ++heard.m_iNonSilent;
    }
    return heard;
}

// Gives each test a player on its own loopback device. Sound is mixed when Render asks for it and
// not in real time, so frame counts do not depend on the machine's speed.
class OpenALSoundTest : public CResourceTest
{
protected:
    void SetUp() override
    {
        CResourceTest::SetUp();
        ASSERT_TRUE(alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"));
        // Loopback functions belong to an extension and have to be looked up at run time, after
        // the check that the extension is present.
        m_pOpenLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m_pRenderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ASSERT_TRUE(m_pOpenLoopback && m_pRenderSamples);
        // The device is handed to the player and is not closed by the fixture.
        ALCdevice* pDevice = m_pOpenLoopback(nullptr);
        ASSERT_NE(pDevice, nullptr);
        m_pPlayer = std::make_unique<COpenALSoundPlayer>(pDevice, LoopbackAttributes);
        ASSERT_TRUE(m_pPlayer->IsOpen());
        m_pPlayer->Activate();
    }

    void TearDown() override
    {
        // The player goes first, as its tracks still play the sounds. The handles follow, and the
        // base class with the resource manager comes last.
        m_pPlayer.reset();
        m_Sounds.clear();
        m_Mixes.clear();
        CResourceTest::TearDown();
    }

    // Holds a handle until TearDown, so the sound stays referenced while tracks play it, and
    // returns it so that a load can be wrapped in the call.
    Engine::CTypedResourceHandle<CSound> Keep(Engine::CTypedResourceHandle<CSound> _Sound)
    {
        m_Sounds.push_back(_Sound);
        return _Sound;
    }

    // The cast holds because the player is an OpenAL one, and a null result stays null, which
    // callers check with ASSERT_NE.
    COpenALSoundTrack* Play(const Engine::CTypedResourceHandle<CSound>& _Sound, bool _bLoop = false)
    {
        return static_cast<COpenALSoundTrack*>(m_pPlayer->Play(_Sound, _bLoop, 0.0f));
    }

    // Updates the player, then renders a block, until _iFrames are rendered.
    std::vector<float> Render(int64_t _iFrames)
    {
        std::vector<float> output;
        std::vector<float> block(Block * 2);
        // Renders whole blocks, so the output can be longer than asked: 1000 frames become two
        // blocks, 1470 frames.
        for (int64_t iDone = 0; iDone < _iFrames; iDone += Block)
        {
            // Each step tells the player that 735 / 44100 s, a sixtieth of a second, has passed.
            // The update comes before the mixing so that buffers are refilled before OpenAL needs
            // them.
            m_pPlayer->Update(float(Block) / Rate);
            m_pRenderSamples(m_pPlayer->GetDevice(), block.data(), Block);
            output.insert(output.end(), block.begin(), block.end());
        }
        return output;
    }

    // A copy of the fixture in the test's folder: another resource than the fixture's.
    std::string CopyOf(const std::string& _strName)
    {
        if (m_strDir.empty())
            m_strDir = TestSupport::MakeTempDir("sound");
        const std::string strPath = m_strDir + "/copy_" + _strName;
        WriteFileBytes(strPath, ReadFileBytes(DataFile(_strName)));
        return strPath;
    }

    static ALint SourceInt(ALuint _uSource, ALenum _eParameter)
    {
        // OpenAL leaves the value alone when a query fails, so the result is then 0 and not
        // garbage.
        ALint iValue = 0;
        alGetSourcei(_uSource, _eParameter, &iValue);
        return iValue;
    }

    // The decoded PCM of a fixture, as the sound's own decoder gives it.
    static Bytes Decode(const Engine::CTypedResourceHandle<CSound>& _Sound)
    {
        // Opens a reader of its own on the sound's data, so the position of a track that plays the
        // same sound is not disturbed.
        Base::CStreamReader reader(_Sound->GetData());
        Engine::CSoundInfo* pInfo = nullptr;
        EXPECT_TRUE(_Sound->GetDecoder()->Open(reader, pInfo));
        std::unique_ptr<Engine::CSoundInfo> pOwned(pInfo);
        return pInfo ? DecodeAll(*_Sound->GetDecoder(), reader, pInfo) : Bytes();
    }

    // Pairs of key and value, ended by 0. A loopback context cannot be made without a format.
    // Stereo and float have to match the two floats per frame that Render allocates.
    static constexpr ALCint LoopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                                    ALC_STEREO_SOFT,
                                                    ALC_FORMAT_TYPE_SOFT,
                                                    ALC_FLOAT_SOFT,
                                                    ALC_FREQUENCY,
                                                    Rate,
                                                    0};

    LPALCLOOPBACKOPENDEVICESOFT m_pOpenLoopback = nullptr;
    LPALCRENDERSAMPLESSOFT m_pRenderSamples = nullptr;
    std::unique_ptr<COpenALSoundPlayer> m_pPlayer;
    std::vector<Engine::CTypedResourceHandle<CSound>> m_Sounds;
    std::vector<Engine::CTypedResourceHandle<Engine::CSoundMixData>> m_Mixes;
};

// The length of tone_44100_stereo16.wav: 0.7 s at 44.1 kHz, or exactly 42 blocks of 735. At 4
// bytes a frame that is 123480 bytes.
constexpr int64_t WaveFrames = 30870;
} // namespace

TEST_F(OpenALSoundTest, EveryFrameOfAWaveIsHeardOnceAndTheTrackEnds)
{
    const auto sound = Keep(LoadSound(DataFile("tone_44100_stereo16.wav")));
    COpenALSoundTrack* pTrack = Play(sound);
    ASSERT_NE(pTrack, nullptr);
    // The track is destroyed when it ends, so its end is checked through the handle and not
    // through pTrack.
    const CSoundTrackHandle track(pTrack);
    EXPECT_EQ(pTrack->GetChunkSize(), 88200u);
    EXPECT_EQ(pTrack->GetFormat(), AL_FORMAT_STEREO16);
    // 123480 bytes fill one chunk of 88200 and leave 35280 for a second, so the whole sound is
    // queued before the first update.
    EXPECT_EQ(SourceInt(pTrack->GetSource(), AL_BUFFERS_QUEUED), 2);

    // The 20 extra blocks leave time for the player to notice that the source has run dry and to
    // remove the track.
    const SHeard heard = Measure(Render(WaveFrames + 20 * Block));
    EXPECT_EQ(heard.m_iFirst, 0);
    EXPECT_EQ(heard.Span(), WaveFrames);
    EXPECT_EQ(heard.m_iNonSilent, WaveFrames);
    EXPECT_FALSE(track.IsValid());
    EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
    EXPECT_EQ(m_pPlayer->GetInstanceCount(Engine::CSoundPlayer::GetSoundPath(*sound)), 0u);
}

TEST_F(OpenALSoundTest, EveryDecodedFrameOfAnOggIsHeard)
{
    const auto sound = Keep(LoadSound(DataFile("tone_44100_stereo.ogg")));
    const SHeard decoded = MeasurePcm(Decode(sound), 2);
    // More than 50000 frames do not fit into two chunks of 22050 frames, so the test cannot pass
    // without a buffer being refilled while the sound plays.
    ASSERT_GT(decoded.Span(), 50000);
    COpenALSoundTrack* pTrack = Play(sound);
    ASSERT_NE(pTrack, nullptr);
    EXPECT_EQ(pTrack->GetChunkSize(), 88200u);

    const SHeard heard = Measure(Render(decoded.m_iLast + 20 * Block));
    // Decoded PCM can begin or end with zero samples, so the expected positions come from the PCM
    // itself and not from the file's length.
    EXPECT_EQ(heard.m_iFirst, decoded.m_iFirst);
    EXPECT_EQ(heard.Span(), decoded.Span());
    EXPECT_EQ(heard.m_iNonSilent, decoded.m_iNonSilent);
    EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
}

TEST_F(OpenALSoundTest, StreamedMusicIsHeardWhole)
{
    const auto whole = Keep(LoadSound(DataFile("tone_44100_stereo.ogg")));
    const SHeard decoded = MeasurePcm(Decode(whole), 2);
    // The fixture's path already names a sound loaded whole. The copy gives a second resource,
    // which can be streamed; the first one just supplies the expected PCM.
    const auto music = Keep(StreamSound(CopyOf("tone_44100_stereo.ogg")));
    ASSERT_TRUE(music->IsStreamed());
    ASSERT_NE(Play(music), nullptr);
    const SHeard heard = Measure(Render(decoded.m_iLast + 20 * Block));
    EXPECT_EQ(heard.Span(), decoded.Span());
    EXPECT_EQ(heard.m_iNonSilent, decoded.m_iNonSilent);
    EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
}

TEST_F(OpenALSoundTest, LoopsPlaySeamlessly)
{
    struct SCase
    {
        const char* m_pFile;
        bool m_bStreamed;
    };
    for (const SCase& test : {SCase{"tone_44100_stereo16.wav", false}, SCase{"tone_44100_stereo.ogg", false},
                              SCase{"tone_44100_stereo.ogg", true}})
    {
        SCOPED_TRACE(std::string(test.m_pFile) + (test.m_bStreamed ? " streamed" : " whole"));
        const auto whole = Keep(LoadSound(DataFile(test.m_pFile)));
        // Both files are 16-bit stereo, so 4 bytes make a frame.
        const int64_t iLength = int64_t(Decode(whole).size() / 4);
        const auto sound = test.m_bStreamed ? Keep(StreamSound(CopyOf(test.m_pFile))) : whole;
        COpenALSoundTrack* pTrack = Play(sound, true);
        ASSERT_NE(pTrack, nullptr);
        const CSoundTrackHandle track(pTrack);

        // Two and a half rounds: the comparison covers the first two, and the rest shows that the
        // loop also gets past its second seam.
        const std::vector<float> output = Render(iLength * 5 / 2);
        // Twice the sound, frame for frame, with nothing in between.
        bool bSame = true;
        // Stops at the first difference, so that a shifted loop gives one failure instead of
        // thousands.
        for (int64_t i = 0; i < iLength && bSame; ++i)
        {
            // Exact equality of floats is fair here: the same samples pass through the same gain
            // without resampling. One frame missing or added at the seam would shift the second
            // round.
            bSame = output[size_t(i) * 2] == output[size_t(i + iLength) * 2] &&
                    output[size_t(i) * 2 + 1] == output[size_t(i + iLength) * 2 + 1];
            if (!bSame)
                ADD_FAILURE() << "frame " << i << " differs from frame " << i + iLength;
        }
        ASSERT_TRUE(track.IsValid());
        track->Stop(0.0f);
        EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
    }
}

TEST_F(OpenALSoundTest, PitchShortensAndVolumeScalesTheOutput)
{
    const auto sound = Keep(LoadSound(DataFile("tone_44100_stereo16.wav")));
    const Base::CString strPath = Engine::CSoundPlayer::GetSoundPath(*sound);
    // Plays the sound once under a new mix entry and measures it. The mix is loaded before Play,
    // so the new track starts with these values, and the previous track has to be gone for its
    // output not to mix in.
    auto PlayWith = [&](float _fVolume, float _fPitch)
    {
        auto mix = m_pManager->GetResource<Engine::CSoundMixData>("mix");
        mix->SetEntry(strPath,
                      Engine::CSoundMixEntry{_fVolume, _fPitch, _fPitch, 5, 5, Engine::SoundType::FX});
        m_pPlayer->GetSoundMixer()->LoadSoundMix(mix);
        EXPECT_NE(Play(sound), nullptr);
        const SHeard heard = Measure(Render(WaveFrames + 20 * Block));
        EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
        return heard;
    };

    const SHeard normal = PlayWith(1.0f, 1.0f);
    EXPECT_EQ(normal.Span(), WaveFrames);
    EXPECT_GT(normal.m_fPeak, 0.2f);

    const SHeard half = PlayWith(0.5f, 1.0f);
    EXPECT_EQ(half.Span(), WaveFrames);
    // At equal length the peaks can be compared directly, since both runs hear the same samples.
    EXPECT_NEAR(half.m_fPeak, normal.m_fPeak * 0.5f, 1e-6f);

    // The general volume of the type multiplies in.
    m_pPlayer->GetSoundMixer()->SetGeneralVolume(Engine::SoundType::FX, 0.5f);
    const SHeard quarter = PlayWith(0.5f, 1.0f);
    // 0.5 from the mix entry times 0.5 from the FX volume.
    EXPECT_NEAR(quarter.m_fPeak, normal.m_fPeak * 0.25f, 1e-6f);
    m_pPlayer->GetSoundMixer()->SetGeneralVolume(Engine::SoundType::FX, 1.0f);

    const SHeard faster = PlayWith(1.0f, 1.1f);
    // 30870 / 1.1 is about 28064 frames. Resampling can move the ends a little, hence the two
    // frames of tolerance.
    EXPECT_NEAR(double(faster.Span()), WaveFrames / 1.1, 2.0);
}

TEST_F(OpenALSoundTest, PausedTrackIsSilentAndNotRefilled)
{
    const auto sound = Keep(LoadSound(DataFile("tone_44100_stereo16.wav")));
    COpenALSoundTrack* pTrack = Play(sound);
    ASSERT_NE(pTrack, nullptr);
    const ALuint uSource = pTrack->GetSource();
    // Ten blocks are 7350 frames, well inside the first chunk of 22050, so the source is paused in
    // the middle of a buffer.
    std::vector<float> before = Render(10 * Block);

    pTrack->Pause();
    EXPECT_EQ(SourceInt(uSource, AL_SOURCE_STATE), AL_PAUSED);
    const ALint iOffset = SourceInt(uSource, AL_SAMPLE_OFFSET);
    const ALint iQueued = SourceInt(uSource, AL_BUFFERS_QUEUED);
    // Sixty blocks are one second, longer than the whole sound. A track that went on in secret
    // would be over by the end of them.
    const SHeard paused = Measure(Render(60 * Block));
    EXPECT_EQ(paused.m_iNonSilent, 0);
    EXPECT_EQ(SourceInt(uSource, AL_SAMPLE_OFFSET), iOffset);
    EXPECT_EQ(SourceInt(uSource, AL_BUFFERS_QUEUED), iQueued);
    EXPECT_EQ(SourceInt(uSource, AL_BUFFERS_PROCESSED), 0);

    pTrack->Resume();
    std::vector<float> after = Render(WaveFrames);
    // The silent second is left out, so the two parts joined have to look like one uninterrupted
    // playback.
    before.insert(before.end(), after.begin(), after.end());
    const SHeard heard = Measure(before);
    // Not a frame lost or repeated around the pause.
    EXPECT_EQ(heard.m_iNonSilent, WaveFrames);
    EXPECT_EQ(heard.Span(), WaveFrames);
    EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
}

TEST_F(OpenALSoundTest, StopDetachesTheBuffersPausedOrNot)
{
    const auto sound = Keep(LoadSound(DataFile("tone_44100_stereo16.wav")));
    for (bool bPaused : {false, true})
    {
        COpenALSoundTrack* pTrack = Play(sound, true);
        ASSERT_NE(pTrack, nullptr);
        Render(5 * Block);
        if (bPaused)
            pTrack->Pause();
        EXPECT_EQ(SourceInt(pTrack->GetSource(), AL_BUFFERS_QUEUED), 2);
        // Stops the source but keeps the track, so its source can still be queried below. Release
        // then removes it.
        pTrack->StopPlayback();
        // A paused source has to reach the stopped state too: stopping marks the queued buffers as
        // processed, and OpenAL lets go of processed buffers only.
        EXPECT_EQ(SourceInt(pTrack->GetSource(), AL_SOURCE_STATE), AL_STOPPED);
        EXPECT_EQ(SourceInt(pTrack->GetSource(), AL_BUFFERS_QUEUED), 0);
        EXPECT_FALSE(pTrack->IsActive());
        pTrack->Release();
        EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
        EXPECT_EQ(Measure(Render(5 * Block)).m_iNonSilent, 0);
    }
}

TEST_F(OpenALSoundTest, ChunksAreHalfASecondOfWholeFrames)
{
    struct SCase
    {
        const char* m_pName;
        Bytes m_File;
        uint32_t m_uChunk;
        ALenum m_eFormat;
    };
    // The chunk is half the bytes per second, rounded down to whole frames. Stereo 8-bit at 11025
    // Hz gives 22050 / 2 = 11025, which becomes 11024. At 22051 Hz, 88204 / 2 = 44102 becomes
    // 44100. The Ogg row gets 88200 although it is mono at 22050 Hz, because its info keeps the
    // default of 176400 bytes per second.
    const std::vector<SCase> Cases = {
        {"stereo 44.1 kHz", ReadFileBytes(DataFile("tone_44100_stereo16.wav")), 88200, AL_FORMAT_STEREO16},
        {"mono 22.05 kHz", ReadFileBytes(DataFile("tone_22050_mono16.wav")), 22050, AL_FORMAT_MONO16},
        {"mono 8 kHz 8-bit", ReadFileBytes(DataFile("tone_8000_mono8.wav")), 4000, AL_FORMAT_MONO8},
        {"stereo 8-bit", Wave({Chunk("fmt ", Format(1, 2, 11025, 8)), Chunk("data", Samples(3000))}), 11024,
         AL_FORMAT_STEREO8},
        {"Ogg", ReadFileBytes(DataFile("tone_22050_mono.ogg")), 88200, AL_FORMAT_MONO16},
        // An odd bytes-per-second figure: the chunk is still whole frames.
        {"odd rate", Wave({Chunk("fmt ", Format(1, 2, 22051, 16)), Chunk("data", Samples(400))}), 44100,
         AL_FORMAT_STEREO16},
    };
    int iFile = 0;
    for (const SCase& test : Cases)
    {
        SCOPED_TRACE(test.m_pName);
        const bool bOgg = std::string(test.m_pName) == "Ogg";
        // The running number gives each case a resource name of its own, and the extension follows
        // the format of the bytes.
        const auto sound =
            Keep(LoadBytes("chunk" + std::to_string(iFile++) + (bOgg ? ".ogg" : ".wav"), test.m_File));
        COpenALSoundTrack* pTrack = Play(sound);
        ASSERT_NE(pTrack, nullptr);
        EXPECT_EQ(pTrack->GetChunkSize(), test.m_uChunk);
        EXPECT_EQ(pTrack->GetFormat(), test.m_eFormat);
        pTrack->Stop(0.0f);
    }

    // 48 kHz mono with 137090 bytes of data: buffers of 48000, 48000 and 41090 bytes.
    const auto sound = Keep(LoadBytes(
        "front.wav", Wave({Chunk("fmt ", Format(1, 1, 48000, 16)), Chunk("data", Samples(137090))})));
    COpenALSoundTrack* pTrack = Play(sound);
    ASSERT_NE(pTrack, nullptr);
    // Sorted, so that the check does not depend on which of the two buffers was refilled.
    auto Sizes = [pTrack]
    {
        std::vector<ALint> sizes(2);
        alGetBufferi(pTrack->GetBuffer(0), AL_SIZE, &sizes[0]);
        alGetBufferi(pTrack->GetBuffer(1), AL_SIZE, &sizes[1]);
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    };
    EXPECT_EQ(Sizes(), (std::vector<ALint>{48000, 48000}));
    // 0.6 s is past the end of the first half-second buffer, which is then refilled with the
    // remaining 137090 - 96000 = 41090 bytes.
    Render(Rate * 6 / 10);
    EXPECT_EQ(Sizes(), (std::vector<ALint>{41090, 48000}));
    pTrack->Stop(0.0f);
}

TEST_F(OpenALSoundTest, SoundShorterThanAChunkFillsOneBuffer)
{
    // 6615 frames at 22.05 kHz: about 13230 frames at the output's 44.1 kHz.
    const auto sound = Keep(LoadSound(DataFile("tone_22050_mono16.wav")));
    COpenALSoundTrack* pOnce = Play(sound);
    ASSERT_NE(pOnce, nullptr);
    // 6615 mono frames are 13230 bytes, less than the chunk of 22050, so nothing is left for a
    // second buffer.
    EXPECT_EQ(SourceInt(pOnce->GetSource(), AL_BUFFERS_QUEUED), 1);
    const SHeard once = Measure(Render(Rate / 2));
    EXPECT_NEAR(double(once.Span()), 13230.0, 4.0);
    EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);

    // Looping, it plays again from the start, without a silent frame.
    COpenALSoundTrack* pLoop = Play(sound, true);
    ASSERT_NE(pLoop, nullptr);
    const CSoundTrackHandle loop(pLoop);
    // One second covers the 0.3 s sound three times and part of a fourth, so several seams are
    // measured.
    const std::vector<float> output = Render(Rate);
    const SHeard looped = Measure(output);
    EXPECT_EQ(looped.m_iFirst, 0);
    // Heard from the first to the last frame of the output; the next check rules out holes in
    // between.
    EXPECT_EQ(looped.m_iLast, int64_t(output.size() / 2) - 1);
    EXPECT_EQ(looped.m_iNonSilent, looped.Span());
    ASSERT_TRUE(loop.IsValid());
    loop->Stop(0.0f);
}

TEST_F(OpenALSoundTest, RefusedSoundEndsItsTrack)
{
    Base::CLogger::GetInstance().ClearLogs();
    // The first sound is no wave file at all. The second has a proper header with six channels,
    // which the decoder refuses for another reason.
    const auto noise = Keep(LoadBytes("noise.wav", Bytes(64, 0x33)));
    const auto wide = Keep(
        LoadBytes("wide.wav", Wave({Chunk("fmt ", Format(1, 6, 44100, 16)), Chunk("data", Samples(1200))})));
    // The load says why and which file, as the system names it.
    EXPECT_TRUE(LogHas("mono or stereo wanted"));
    EXPECT_TRUE(LogHas("Cannot read the sound file " + std::string(Base::ToNativePath(wide->GetName()))));
    for (const auto& sound : {noise, wide})
    {
        Base::CLogger::GetInstance().ClearLogs();
        // Play still gives a track for a refused sound. It carries no sound info, stays silent and
        // ends by itself in the updates that Render makes, giving its instance count back.
        const CSoundTrackHandle track = Play(sound);
        ASSERT_TRUE(track.IsValid());
        EXPECT_EQ(static_cast<COpenALSoundTrack*>(track.Get())->GetSoundInfo(), nullptr);
        EXPECT_EQ(Measure(Render(2 * Block)).m_iNonSilent, 0);
        EXPECT_FALSE(track.IsValid());
        EXPECT_EQ(m_pPlayer->GetInstanceCount(Engine::CSoundPlayer::GetSoundPath(*sound)), 0u);
        // Refused once, at the load: playing it adds nothing.
        EXPECT_FALSE(LogHas("wanted"));
    }
}

TEST_F(OpenALSoundTest, SoundLoadedLaterStartsThen)
{
    // From here on a load waits for the manager's Update. Render updates the player alone, so the
    // sound stays unloaded until the test says otherwise.
    m_pManager->SetDeferredLoading(true);
    const auto sound = Keep(LoadSound(DataFile("tone_44100_stereo16.wav")));
    ASSERT_FALSE(sound->IsLoaded());
    COpenALSoundTrack* pTrack = Play(sound);
    ASSERT_NE(pTrack, nullptr);
    EXPECT_TRUE(pTrack->IsWaitingForLoad());
    EXPECT_EQ(Measure(Render(3 * Block)).m_iNonSilent, 0);

    m_pManager->Update(0.0f);
    ASSERT_TRUE(sound->IsLoaded());
    // The waiting track is filled as part of the load itself: the player has not been updated
    // since.
    EXPECT_EQ(SourceInt(pTrack->GetSource(), AL_BUFFERS_QUEUED), 2);
    const SHeard heard = Measure(Render(WaveFrames + 10 * Block));
    EXPECT_EQ(heard.m_iNonSilent, WaveFrames);
    EXPECT_EQ(heard.Span(), WaveFrames);
}

TEST_F(OpenALSoundTest, PlayerGoesWithItsTracks)
{
    // Three tracks in different states (a loop held in memory, a streamed loop and a paused
    // one-shot) are alive when the player is destroyed, which has to end them before its context
    // goes.
    Play(Keep(LoadSound(DataFile("tone_44100_stereo16.wav"))), true);
    Play(Keep(StreamSound(CopyOf("tone_44100_stereo.ogg"))), true);
    COpenALSoundTrack* pPaused = Play(Keep(LoadSound(DataFile("tone_22050_mono.ogg"))));
    ASSERT_NE(pPaused, nullptr);
    Render(4 * Block);
    pPaused->Pause();
    EXPECT_EQ(m_pPlayer->GetChildCount(), 3u);
    m_pPlayer.reset();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

namespace
{
// A loopback player whose device can be unplugged (what OpenAL's disconnect
// reports) and whose next device can be missing or there.
class CUnpluggablePlayer : public COpenALSoundPlayer
{
public:
    // Opens the first device through the parameter, since the member m_pOpen is not set until the
    // base class has been constructed.
    CUnpluggablePlayer(LPALCLOOPBACKOPENDEVICESOFT _pOpen, const ALCint* _pAttributes)
        : COpenALSoundPlayer(_pOpen(nullptr), _pAttributes), m_pOpen(_pOpen)
    {
    }
    bool m_bConnected = true;
    bool m_bDeviceThere = true;

protected:
    bool IsDeviceConnected() const override { return m_bConnected; }
    ALCdevice* OpenDevice() override
    {
        if (!m_bDeviceThere)
            return nullptr;
        // The new device counts as connected; otherwise the next update would report it as lost
        // again.
        m_bConnected = true;
        return m_pOpen(nullptr);
    }

private:
    LPALCLOOPBACKOPENDEVICESOFT m_pOpen;
};

// Counts messages of exactly this level, so that a warning repeated at each update shows up as
// more than one.
size_t CountLogs(const std::string& _strText, uint32_t _uLevel)
{
    size_t uCount = 0;
    for (const Base::CLogger::CLog& log : Base::CLogger::GetInstance().GetLogs())
        uCount += log.m_uLevel == _uLevel && log.m_strText.find(_strText) != std::string::npos ? 1 : 0;
    return uCount;
}
} // namespace

// The device goes (a sound server stopped): one Warning, the sounds end and
// the music waits; a new device is opened when asked and it can be, and the
// music plays on there.
TEST_F(OpenALSoundTest, ALostDeviceIsToldAndTheMusicComesBackOnANewOne)
{
    // The current context is one for the whole process. The old player goes before the new one is
    // made, as destroying it afterwards could take away the context that the new one had just set.
    m_pPlayer.reset();
    // The raw pointer stays to reach the two switches; m_pPlayer owns the object.
    auto* pPlayer = new CUnpluggablePlayer(m_pOpenLoopback, LoopbackAttributes);
    m_pPlayer.reset(pPlayer);
    ASSERT_TRUE(m_pPlayer->IsOpen());
    m_pPlayer->Activate();
    EXPECT_FALSE(m_pPlayer->ReopenLostDevice()) << "nothing lost";

    const CSoundTrackHandle music = Play(Keep(StreamSound(CopyOf("tone_44100_stereo.ogg"))), true);
    const auto effect = Keep(LoadSound(DataFile("tone_44100_stereo16.wav")));
    const CSoundTrackHandle sound = Play(effect);
    ASSERT_TRUE(music.IsValid() && sound.IsValid());
    EXPECT_GT(Measure(Render(4 * Block)).m_iNonSilent, 0);

    Base::CLogger::GetInstance().ClearLogs();
    // Kept to check that a failed attempt leaves the lost device in place.
    ALCdevice* pLost = m_pPlayer->GetDevice();
    pPlayer->m_bConnected = false;
    // Four updates with the device gone, of which just the first may log.
    Render(4 * Block);
    EXPECT_TRUE(m_pPlayer->IsDeviceLost());
    EXPECT_EQ(CountLogs("Sound device lost", Base::LogLevel::Warning), 1u) << "once, not at every frame";
    EXPECT_FALSE(sound.IsValid()) << "a sound ends";
    EXPECT_EQ(m_pPlayer->GetInstanceCount(Engine::CSoundPlayer::GetSoundPath(*effect)), 0u);
    EXPECT_TRUE(music.IsValid()) << "the music waits";

    // No device yet: nothing changes until the next try.
    pPlayer->m_bDeviceThere = false;
    EXPECT_FALSE(m_pPlayer->ReopenLostDevice());
    EXPECT_TRUE(m_pPlayer->IsDeviceLost());
    EXPECT_EQ(m_pPlayer->GetDevice(), pLost);

    pPlayer->m_bDeviceThere = true;
    EXPECT_TRUE(m_pPlayer->ReopenLostDevice());
    EXPECT_FALSE(m_pPlayer->IsDeviceLost());
    EXPECT_NE(m_pPlayer->GetDevice(), nullptr);
    EXPECT_EQ(alcGetCurrentContext(), m_pPlayer->GetContext());
    EXPECT_TRUE(LogHas("Sound device: "));
    const SHeard heard = Measure(Render(8 * Block));
    // Eight blocks are 5880 frames, of which more than 4410 have to sound. The next check wants
    // the music from the first frame on, without a silent start.
    EXPECT_GT(heard.m_iNonSilent, 6 * Block) << "the music on the new device";
    EXPECT_EQ(heard.m_iFirst, 0);
    ASSERT_TRUE(music.IsValid());
    EXPECT_EQ(SourceInt(static_cast<COpenALSoundTrack*>(music.Get())->GetSource(), AL_SOURCE_STATE), AL_PLAYING);
    // Sounds play there too.
    ASSERT_NE(Play(effect), nullptr);
    EXPECT_GT(Measure(Render(2 * Block)).m_iNonSilent, 0);
    music.Get()->Stop(0.0f);
}

TEST(OpenALSoundPlayerTest, WithoutADeviceThereIsNoPlayer)
{
    Base::CLogger::GetInstance().ClearLogs();
    COpenALSoundPlayer player(nullptr, nullptr);
    EXPECT_FALSE(player.IsOpen());
    // No device is no error: the start-up's one warning says that the game runs silent.
    EXPECT_TRUE(Base::CLogger::GetInstance().GetLogs().empty());
    EXPECT_EQ(player.CreateTrack(Engine::CTypedResourceHandle<CSound>()), nullptr);

    // A loopback device without its output format cannot have a context.
    auto pOpenLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ASSERT_NE(pOpenLoopback, nullptr);
    // The extension wants the output format among the context's attributes, so with none given the
    // context fails although the device opened. The player must not keep that device.
    COpenALSoundPlayer noContext(pOpenLoopback(nullptr), nullptr);
    EXPECT_FALSE(noContext.IsOpen());
    EXPECT_EQ(noContext.GetDevice(), nullptr);
    EXPECT_TRUE(LogHas("Unable to create sound context"));
}

// In a child process, whose audio library reads its settings afresh: the
// library looks for an ALSA device that does not exist and complains.
TEST(OpenALSoundPlayerDeathTest, WithoutASoundDeviceTheLibraryKeepsOffTheTerminal)
{
    // The settings are written to a file and the variables are set inside the child, so the other
    // tests keep the null output.
    const std::string strConfig = TestSupport::MakeTempDir("no_sound_device") + "/alsoft.conf";
    std::ofstream(strConfig) << "[general]\ndrivers = alsa\n[alsa]\ndevice = quillmoor-no-such-device\n";
    // The child exits with 0 when Create gives no player and nothing of Warning level or above was
    // logged. The last argument is matched against what the child wrote to stderr, which must not
    // contain "lib", as the prefixes of ALSA's and OpenAL's messages do.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "alsa", 1);
            setenv("ALSOFT_CONF", strConfig.c_str(), 1);
            std::unique_ptr<COpenALSoundPlayer> pPlayer(COpenALSoundPlayer::Create());
            bool bErrors = false;
            for (const Base::CLogger::CLog& log : Base::CLogger::GetInstance().GetLogs())
                bErrors = bErrors || log.m_uLevel >= Base::LogLevel::Warning;
            _exit(pPlayer == nullptr && !bErrors ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("lib")));
}

// The library's own messages come at any time, not only while a device
// opens: this one when the process ends with a device still open.
TEST(OpenALSoundPlayerDeathTest, TheLibrarysOwnMessagesStayOffTheTerminal)
{
    // The player is left undeleted so that its device is still open at exit. std::exit, unlike
    // _exit, runs the exit handlers, where the library complains. The variables are unset first so
    // that the caller's settings play no part, and Create must not leave ALSOFT_LOGLEVEL set
    // behind it.
    EXPECT_EXIT(
        {
            unsetenv("ALSOFT_LOGFILE");
            unsetenv("ALSOFT_LOGLEVEL");
            static COpenALSoundPlayer* s_pKeptOpen = COpenALSoundPlayer::Create();
            std::exit(s_pKeptOpen && !getenv("ALSOFT_LOGLEVEL") ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("AL lib")));
}

TEST(OpenALSoundPlayerTest, DefaultDeviceOpens)
{
    // OpenAL Soft's null output (see the top of this file).
    std::unique_ptr<COpenALSoundPlayer> pPlayer(COpenALSoundPlayer::Create());
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_TRUE(pPlayer->IsOpen());
    // Create also makes the new context current, and destroying the player has to leave none
    // current.
    EXPECT_EQ(alcGetCurrentContext(), pPlayer->GetContext());
    pPlayer.reset();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

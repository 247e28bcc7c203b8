// The sounds of the kinds and the level music as the content tool built them:
// every WAV loads through the engine's loader and plays to its end on OpenAL
// Soft's loopback device; one-shots are short, peaks stay at -1 dBFS, no DC
// offset; looping sounds run on from their last sample into their first; the
// music decodes through the Ogg loader; and the built sound mix gives a shot
// its entry's volume and type and refuses a fourth shot of a three-instance
// entry. At a level's busiest the mix keeps its headroom whatever pitches it
// draws, and a creep's death is heard over the impacts.

#include "tests/engine/sound/SoundTestSupport.h"

#include "tools/sounds/Wave.h"
#include "tools/sounds/KindSounds.h"

#include "engine/sound/OpenALSoundPlayer.h"
#include "engine/sound/SoundMixData.h"
#include "engine/sound/SoundMixer.h"
#include "engine/sound/SoundTrack.h"
#include "foundation/Random.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{
// The tests never reach the machine's speakers.
const int g_iDrivers = setenv("ALSOFT_DRIVERS", "null", 1);

constexpr int Rate = 44100;
constexpr int Block = 735;
// -1 dBFS of a 16-bit sample, and a little rounding.
constexpr int PeakLimit = 29205;
// The mean may stray this far from 0 (about 0.2 %).
constexpr double DcLimit = 66.0;
// A loop's last sample runs on into its first within this step, or within
// the steps its own samples take (noise steps far more than a hum).
constexpr int LoopStepLimit = 2500;

// The step between neighbouring samples that only one in a hundred exceeds.
int TypicalStep(const std::vector<int>& _Samples)
{
    std::vector<int> steps;
    for (size_t i = 1; i < _Samples.size(); ++i)
        steps.push_back(std::abs(_Samples[i] - _Samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps.empty() ? 0 : steps[steps.size() * 99 / 100];
}

class KindSoundsTest : public SoundTest::CResourceTest
{
protected:
    void SetUp() override
    {
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(QM_CONTENT_DIR);
        CResourceTest::SetUp();
        auto* pOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m_pRenderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ASSERT_TRUE(pOpen && m_pRenderSamples);
        ALCdevice* pDevice = pOpen(nullptr);
        ASSERT_NE(pDevice, nullptr);
        static constexpr ALCint Attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                                ALC_STEREO_SOFT,
                                                ALC_FORMAT_TYPE_SOFT,
                                                ALC_FLOAT_SOFT,
                                                ALC_FREQUENCY,
                                                Rate,
                                                0};
        m_pPlayer = std::make_unique<Engine::COpenALSoundPlayer>(pDevice, Attributes);
        ASSERT_TRUE(m_pPlayer->IsOpen());
        m_pPlayer->Activate();
    }
    void TearDown() override
    {
        m_pPlayer.reset();
        CResourceTest::TearDown();
        std::filesystem::current_path(m_Previous);
    }

    // Renders until the player has no track left (at most the frames); the
    // frames in which something was heard.
    int64_t RenderToEnd(int64_t _iMaxFrames)
    {
        int64_t iHeard = 0;
        std::vector<float> block(Block * 2);
        for (int64_t iDone = 0; iDone < _iMaxFrames && m_pPlayer->GetChildCount() > 0; iDone += Block)
        {
            m_pPlayer->Update(float(Block) / Rate);
            m_pRenderSamples(m_pPlayer->GetDevice(), block.data(), Block);
            for (size_t i = 0; i < block.size(); i += 2)
                iHeard += block[i] != 0.0f || block[i + 1] != 0.0f;
        }
        return iHeard;
    }

    std::filesystem::path m_Previous;
    LPALCRENDERSAMPLESSOFT m_pRenderSamples = nullptr;
    std::unique_ptr<Engine::COpenALSoundPlayer> m_pPlayer;
};
} // namespace

TEST_F(KindSoundsTest, EverySoundIsWithinItsLimitsAndPlaysToItsEnd)
{
    const std::vector<Tools::Kinds::SSoundFile> files = Tools::Kinds::GetSoundFiles(QM_CONTENT_SOURCES);
    ASSERT_FALSE(files.empty());
    for (const Tools::Kinds::SSoundFile& file : files)
    {
        SCOPED_TRACE(file.m_strPath);
        const auto sound = LoadSound(file.m_strPath);
        ASSERT_TRUE(sound.IsValid() && sound->IsLoaded());
        Base::CStreamReader reader(sound->GetData());
        Engine::CSoundInfo* pInfo = nullptr;
        ASSERT_TRUE(sound->GetDecoder()->Open(reader, pInfo));
        std::unique_ptr<Engine::CSoundInfo> pOwned(pInfo);
        const SoundTest::Bytes pcm = SoundTest::DecodeAll(*sound->GetDecoder(), reader, pInfo);
        ASSERT_GE(pcm.size(), 4u);
        std::vector<int> samples(pcm.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(uint16_t(pcm[2 * i] | (pcm[2 * i + 1] << 8)));
        const double fSeconds = double(samples.size()) / Tools::SoundEffectRate;
        int iPeak = 0;
        double fSum = 0.0;
        for (const int iSample : samples)
        {
            iPeak = std::max(iPeak, std::abs(iSample));
            fSum += iSample;
        }
        EXPECT_LE(iPeak, PeakLimit);
        EXPECT_GT(iPeak, PeakLimit / 20) << "hardly heard";
        EXPECT_LE(std::fabs(fSum / double(samples.size())), DcLimit);
        if (file.m_bLoop)
        {
            EXPECT_LE(std::abs(samples.back() - samples.front()),
                      std::max(LoopStepLimit, TypicalStep(samples) * 3 / 2));
        }
        else
        {
            EXPECT_LT(fSeconds, 1.5);
        }

        // Played once, it is heard and ends.
        if (!file.m_bLoop)
        {
            ASSERT_NE(m_pPlayer->Play(sound, false, 0.0f), nullptr);
            EXPECT_GT(RenderToEnd(int64_t((fSeconds + 1.0) * Rate)), 0);
            EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
        }
    }
}

TEST_F(KindSoundsTest, TheLevelMusicDecodes)
{
    for (const std::string& strFile : Tools::Kinds::GetMusicFiles(QM_CONTENT_SOURCES))
    {
        SCOPED_TRACE(strFile);
        const auto music = LoadSound(strFile);
        ASSERT_TRUE(music.IsValid() && music->IsLoaded());
        Base::CStreamReader reader(music->GetData());
        Engine::CSoundInfo* pInfo = nullptr;
        ASSERT_TRUE(music->GetDecoder()->Open(reader, pInfo));
        std::unique_ptr<Engine::CSoundInfo> pOwned(pInfo);
        const SoundTest::Bytes pcm = SoundTest::DecodeAll(*music->GetDecoder(), reader, pInfo);
        const double fSeconds = double(pcm.size()) / 2.0 / 22050.0;
        EXPECT_GE(fSeconds, 30.0);
        EXPECT_LE(fSeconds, 60.0);
    }
}

TEST_F(KindSoundsTest, TheMixGivesAShotItsVolumeAndKeepsItsInstances)
{
    const Engine::CTypedResourceHandle<Engine::CSoundMixData> mix(
        m_pManager->LoadResource(Base::CFileName("Data/Sounds/Game.tvksoundmixdata")));
    ASSERT_TRUE(mix.IsValid() && mix->IsLoaded());
    m_pPlayer->GetSoundMixer()->LoadSoundMix(mix);
    const auto shot = LoadSound("Data/Sounds/Towers/CannonShoot.wav");
    const Base::CString strPath = Engine::CSoundPlayer::GetSoundPath(*shot);
    const Engine::CSoundMixEntry& entry = m_pPlayer->GetSoundMixer()->GetMixEntry(strPath);
    ASSERT_EQ(entry.m_uMaxInstance, 3u);
    for (int i = 0; i < 3; ++i)
    {
        const Engine::CSoundTrack* pTrack = m_pPlayer->Play(shot, false, 0.0f);
        ASSERT_NE(pTrack, nullptr);
        EXPECT_FLOAT_EQ(pTrack->GetVolume(), entry.m_fVolume);
        EXPECT_EQ(pTrack->GetSoundType(), Engine::SoundType::FX);
    }
    EXPECT_EQ(m_pPlayer->Play(shot, false, 0.0f), nullptr);
    RenderToEnd(int64_t(2.0 * Rate));
}

namespace
{
// The loudness of a sound as the mix plays it: the RMS of its samples (-1..1)
// times its entry's volume.
double MixedLoudness(const SoundTest::Bytes& _Pcm, float _fVolume)
{
    double fSum = 0.0;
    const size_t uCount = _Pcm.size() / 2;
    for (size_t i = 0; i < uCount; ++i)
    {
        const double fSample = int16_t(uint16_t(_Pcm[2 * i] | (_Pcm[2 * i + 1] << 8))) / 32768.0;
        fSum += fSample * fSample;
    }
    return uCount ? std::sqrt(fSum / double(uCount)) * _fVolume : 0.0;
}
} // namespace

// The first level at its busiest, as the built mix plays it: its music, every
// tower firing and hitting, bombs and mines going off, creeps dying and
// escaping, gears coming and going, a tower built and one scrapped, each
// sound started as often as its entry lets it play at once, the starts spread
// over two seconds. The pitches the mix draws line the waves up differently
// from one moment to the next, so the moment is played once for each of a
// fixed set of seeds of the shared generator (whatever the tests before it
// drew): no sample of the three seconds recorded in any of them goes above
// -1 dBFS.
TEST_F(KindSoundsTest, TheBusiestMomentOfALevelKeepsItsHeadroom)
{
    const Engine::CTypedResourceHandle<Engine::CSoundMixData> mix(
        m_pManager->LoadResource(Base::CFileName("Data/Sounds/Game.tvksoundmixdata")));
    ASSERT_TRUE(mix.IsValid() && mix->IsLoaded());
    Engine::CSoundMixer& mixer = *m_pPlayer->GetSoundMixer();
    mixer.LoadSoundMix(mix);
    const auto music = LoadSound("Data/Music/Level1.ogg");
    ASSERT_TRUE(music.IsValid() && music->IsLoaded());

    const char* const Busy[] = {
        "Towers/CannonShoot",   "Towers/CannonImpact", "Towers/MortarShoot", "Towers/GeneratorShoot",
        "Towers/Build",         "Towers/Destroy",      "Objects/Explosion",  "Objects/SmallExplosion",
        "Objects/Fuse",         "Objects/MineArm",     "Objects/MineBeep",   "Objects/Place",
        "Creeps/Die",           "Creeps/DieBig",       "Creeps/Spawn",       "Creeps/Escape",
        "Field/GearSpawn",      "Field/GearPick",      "Field/GearRegister", "Field/GraveRumble",
        "Field/Moo",            "Field/HayRustle",     "Tools/Scrap",
    };
    // (start in 735-frame blocks, sound) in start order.
    std::vector<std::pair<int, Engine::CTypedResourceHandle<Engine::CSound>>> starts;
    int iSound = 0;
    for (const char* pName : Busy)
    {
        const auto sound = LoadSound(std::string("Data/Sounds/") + pName + ".wav");
        ASSERT_TRUE(sound.IsValid() && sound->IsLoaded()) << pName;
        const uint32_t uInstances = mixer.GetMixEntry(Engine::CSoundPlayer::GetSoundPath(*sound)).m_uMaxInstance;
        ASSERT_GT(uInstances, 0u) << pName;
        for (uint32_t k = 0; k < uInstances; ++k)
            starts.emplace_back((iSound * 7 + int(k) * 23) % 120, sound);
        ++iSound;
    }
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& _A, const auto& _B) { return _A.first < _B.first; });

    // The default generator is made (and seeds the shared state) on its first
    // use: made here, it cannot undo a seed set below.
    Maths::CRandom::GetDefault();
    float fLoudest = 0.0f;
    float fQuietest = 1.0f;
    std::vector<float> block(Block * 2);
    for (int iSeed = 1; iSeed <= 16; ++iSeed)
    {
        // A silent start: the last draw's tracks are gone and their sources
        // have rendered their end.
        m_pPlayer->StopAllSounds();
        for (int i = 0; i < 4; ++i)
            m_pRenderSamples(m_pPlayer->GetDevice(), block.data(), Block);
        const Maths::CRandom seeded(iSeed);
        ASSERT_NE(m_pPlayer->Play(music, true, 0.0f), nullptr);
        float fPeak = 0.0f;
        size_t uNext = 0;
        for (int iBlock = 0; iBlock < 180; ++iBlock)
        {
            for (; uNext < starts.size() && starts[uNext].first <= iBlock; ++uNext)
                m_pPlayer->Play(starts[uNext].second, false, 0.0f);
            m_pPlayer->Update(float(Block) / Rate);
            m_pRenderSamples(m_pPlayer->GetDevice(), block.data(), Block);
            for (const float fSample : block)
                fPeak = std::max(fPeak, std::fabs(fSample));
        }
        EXPECT_LE(20.0 * std::log10(fPeak), -1.0) << "the loudest sample with the seed " << iSeed;
        fLoudest = std::max(fLoudest, fPeak);
        fQuietest = std::min(fQuietest, fPeak);
    }
    RecordProperty("PeakDbfs", std::to_string(20.0 * std::log10(fLoudest)));
    EXPECT_GT(20.0 * std::log10(fQuietest), -12.0) << "the busiest moment is hardly heard";
}

// A creep's death is heard over the hit that killed it: each death sound plays
// louder in the mix than any impact.
TEST_F(KindSoundsTest, ACreepsDeathStandsOutOverTheImpacts)
{
    const Engine::CTypedResourceHandle<Engine::CSoundMixData> mix(
        m_pManager->LoadResource(Base::CFileName("Data/Sounds/Game.tvksoundmixdata")));
    ASSERT_TRUE(mix.IsValid() && mix->IsLoaded());
    Engine::CSoundMixer& mixer = *m_pPlayer->GetSoundMixer();
    mixer.LoadSoundMix(mix);
    const auto loudness = [&](const std::string& _strFile)
    {
        const auto sound = LoadSound(_strFile);
        EXPECT_TRUE(sound.IsValid() && sound->IsLoaded()) << _strFile;
        Base::CStreamReader reader(sound->GetData());
        Engine::CSoundInfo* pInfo = nullptr;
        EXPECT_TRUE(sound->GetDecoder()->Open(reader, pInfo));
        std::unique_ptr<Engine::CSoundInfo> pOwned(pInfo);
        return MixedLoudness(SoundTest::DecodeAll(*sound->GetDecoder(), reader, pInfo),
                             mixer.GetMixEntry(Engine::CSoundPlayer::GetSoundPath(*sound)).m_fVolume);
    };
    double fLoudestImpact = 0.0;
    for (const Tools::Kinds::SSoundFile& file : Tools::Kinds::GetSoundFiles(QM_CONTENT_SOURCES))
        if (file.m_strPath.find("Impact") != std::string::npos)
            fLoudestImpact = std::max(fLoudestImpact, loudness(file.m_strPath));
    ASSERT_GT(fLoudestImpact, 0.0);
    for (const char* pDeath : {"Data/Sounds/Creeps/Die.wav", "Data/Sounds/Creeps/DieBig.wav"})
        EXPECT_GT(loudness(pDeath), fLoudestImpact * 1.4) << pDeath << " is masked by the impacts";
}

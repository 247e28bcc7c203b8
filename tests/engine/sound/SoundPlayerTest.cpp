// The sound player, its tracks and mixer over a fake back end that records
// what reaches the platform: gains, pitches, starts, pauses and stops.

#include "engine/sound/SoundPlayer.h"
#include "engine/sound/SoundTrack.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <algorithm>
#include <functional>

using namespace SoundTest;
using Engine::CSound;
using Engine::CSoundMixData;
using Engine::CSoundMixEntry;
using Engine::CSoundTrack;
using Engine::CSoundTrackHandle;
namespace SoundType = Engine::SoundType;

namespace
{
// A track that plays nothing and records what CSoundTrack asks of its back end. Start and pause
// switch the actor's active state, so IsActive tells whether the track would be heard. The two
// static counters exist because tracks are deleted during the tests, when their own members can no
// longer be read.
class CFakeTrack : public CSoundTrack
{
public:
    CFakeTrack(Engine::CSoundPlayer* _pPlayer, const Engine::CTypedResourceHandle<CSound>& _Sound)
        : CSoundTrack(_pPlayer, _Sound)
    {
        ++s_iLive;
    }
    ~CFakeTrack() override { --s_iLive; }

    bool Update(float _fDt) override
    {
        // The hook runs inside the player's update pass, before the base class does its work, so a
        // test can stop tracks at that point. It may stop this very track: the base call below
        // then relies on the deletion being put off until the player's update is over.
        if (m_OnUpdate)
            m_OnUpdate();
        return CSoundTrack::Update(_fDt);
    }

    int StartPlayback() override
    {
        // Only a change from inactive to active counts, so m_iStarts goes up once for the first
        // start and once for each restart after a pause.
        if (!IsActive())
        {
            Activate();
            ++m_iStarts;
        }
        return 0;
    }
    int PausePlayback() override
    {
        if (IsActive())
        {
            Deactivate();
            ++m_iPauses;
        }
        return 0;
    }
    int StopPlayback() override
    {
        Deactivate();
        // Counted without looking at the active state: a second stop of the same track would show
        // up, and so do the stops of paused or waiting tracks.
        ++m_iStops;
        ++s_iStops;
        return 0;
    }
    int PreparePlayback() override { return 0; }
    int SetPlaybackGain(float _fGain) override
    {
        // Every value is kept, not just the last, so a test can also prove that a track received
        // no new gain.
        m_Gains.push_back(_fGain);
        return 0;
    }
    int ApplyPitch() override
    {
        // The pitch is read from the base class at the moment of the call, so the list shows that
        // it was set before it was applied.
        m_Pitches.push_back(GetPitch());
        return 0;
    }

    // -1 means that no gain has been sent yet, which keeps that case apart from a real gain of 0
    // at the start of a fade.
    float LastGain() const { return m_Gains.empty() ? -1.0f : m_Gains.back(); }

    std::vector<float> m_Gains;
    std::vector<float> m_Pitches;
    int m_iStarts = 0;
    int m_iPauses = 0;
    int m_iStops = 0;
    std::function<void()> m_OnUpdate;

    static inline int s_iLive = 0;
    static inline int s_iStops = 0;
};

class CFakePlayer : public Engine::CSoundPlayer
{
public:
    CSoundTrack* CreateTrack(const Engine::CTypedResourceHandle<CSound>& _Sound) override
    {
        // The player takes over the new track and deletes it; the tests only borrow the pointer
        // and must not use it once the track has ended.
        return new CFakeTrack(this, _Sound);
    }
};

class SoundPlayerTest : public CResourceTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since Sound and Mix need its resource manager. The counters
        // are static and would otherwise carry over from the test before.
        CResourceTest::SetUp();
        CFakeTrack::s_iLive = 0;
        CFakeTrack::s_iStops = 0;
        m_pPlayer = std::make_unique<CFakePlayer>();
        m_pPlayer->Activate();
    }

    void TearDown() override
    {
        // The player goes first, because its tracks were made with handles to the sounds; the
        // handles and then the manager follow. In between, each test is checked for tracks left
        // alive.
        m_pPlayer.reset();
        EXPECT_EQ(CFakeTrack::s_iLive, 0);
        m_Sounds.clear();
        m_Mixes.clear();
        CResourceTest::TearDown();
    }

    // A loaded sound of that path (no data: the fake back end plays nothing).
    Engine::CTypedResourceHandle<CSound> Sound(const char* _pPath, bool _bLoaded = true)
    {
        Engine::CTypedResourceHandle<CSound> sound = m_pManager->GetResource<CSound>(_pPath);
        sound->SetFileName(Base::CFileName(_pPath));
        // The same path may be asked for again, so a sound that is already loaded is not notified
        // a second time. With _bLoaded false the sound stays unloaded and its tracks have to wait.
        if (_bLoaded && !sound->IsLoaded())
            sound->NotifyLoaded();
        // Keeping a handle here holds the sound until TearDown, even when the test drops its own.
        m_Sounds.push_back(sound);
        return sound;
    }

    Engine::CTypedResourceHandle<CSoundMixData>
    Mix(const char* _pName, const std::vector<std::pair<const char*, CSoundMixEntry>>& _Entries)
    {
        Engine::CTypedResourceHandle<CSoundMixData> mix = m_pManager->GetResource<CSoundMixData>(_pName);
        for (const auto& [pPath, entry] : _Entries)
            mix->SetEntry(pPath, entry);
        m_Mixes.push_back(mix);
        return mix;
    }

    // The cast is valid because CFakePlayer creates nothing but CFakeTrack, and the null pointer
    // of a refused sound stays null.
    CFakeTrack* Play(const Engine::CTypedResourceHandle<CSound>& _Sound, bool _bLoop = false,
                     float _fFadeIn = 0.0f)
    {
        return static_cast<CFakeTrack*>(m_pPlayer->Play(_Sound, _bLoop, _fFadeIn));
    }

    void Run(float _fSeconds, float _fDt)
    {
        // The small margin keeps rounding in the summed time from adding a step: Run(1.0f, 0.25f)
        // makes exactly four updates.
        for (float fTime = 0.0f; fTime < _fSeconds - 1e-4f; fTime += _fDt)
            m_pPlayer->Update(_fDt);
    }

    std::unique_ptr<CFakePlayer> m_pPlayer;
    std::vector<Engine::CTypedResourceHandle<CSound>> m_Sounds;
    std::vector<Engine::CTypedResourceHandle<CSoundMixData>> m_Mixes;
};

// Records each volume event with its type and value, so a test can count the events as well as
// check them.
struct SVolumeCounter : Engine::CSoundMixer::VolumeChangedSubscriber
{
    void operator()(SoundType::Type _eType, float _fVolume) override
    {
        m_Calls.emplace_back(_eType, _fVolume);
    }
    std::vector<std::pair<SoundType::Type, float>> m_Calls;
};
} // namespace

TEST_F(SoundPlayerTest, SoundWithoutEntryPlaysFiveInstancesAtVolumeAndPitchOne)
{
    // No mix is loaded, so every value below comes from the default entry, including the limit of
    // five instances.
    const auto sound = Sound("Data\\Sounds\\Step.wav");
    std::vector<CFakeTrack*> Tracks;
    for (int i = 0; i < 5; ++i)
    {
        CFakeTrack* pTrack = Play(sound);
        ASSERT_NE(pTrack, nullptr);
        Tracks.push_back(pTrack);
        EXPECT_EQ(pTrack->GetSoundType(), SoundType::FX);
        EXPECT_FLOAT_EQ(pTrack->GetVolume(), 1.0f);
        EXPECT_FLOAT_EQ(pTrack->GetPitch(), 1.0f);
        // The comparison with a list of one value also shows that the pitch is applied exactly
        // once per start.
        EXPECT_EQ(pTrack->m_Pitches, std::vector<float>{1.0f});
        EXPECT_FLOAT_EQ(pTrack->LastGain(), 1.0f);
        EXPECT_EQ(pTrack->m_iStarts, 1);
        EXPECT_TRUE(pTrack->IsActive());
        EXPECT_EQ(pTrack->GetParent(), m_pPlayer.get());
    }
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Step.wav"), 5u);
    // The sixth request is refused with a null pointer, and the lines below check that it leaves
    // no count, track or child behind.
    EXPECT_EQ(Play(sound), nullptr);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Step.wav"), 5u);
    EXPECT_EQ(CFakeTrack::s_iLive, 5);
    EXPECT_EQ(m_pPlayer->GetChildCount(), 5u);

    // Another sound has its own count; an invalid handle plays nothing.
    EXPECT_NE(Play(Sound("Data\\Sounds\\Other.wav")), nullptr);
    EXPECT_EQ(m_pPlayer->Play(Engine::CTypedResourceHandle<CSound>(), false, 0.0f), nullptr);
}

TEST_F(SoundPlayerTest, MixEntriesGiveTypeVolumeLimitAndPitchRange)
{
    const auto never = Sound("Data\\Sounds\\Never.wav");
    const auto varied = Sound("Data\\Sounds\\Varied.wav");
    const auto music = Sound("Data\\Music\\Theme.ogg");
    // Fields of an entry: volume, lowest and highest pitch, priority, instance limit, type. The
    // limits here are 0, 1000 and 1, one for each case tested below.
    m_pPlayer->GetSoundMixer()->LoadSoundMix(
        Mix("mix", {{"Data\\Sounds\\Never.wav", {1.0f, 1.0f, 1.0f, 5, 0, SoundType::FX}},
                    {"Data\\Sounds\\Varied.wav", {0.5f, 0.9f, 1.1f, 5, 1000, SoundType::Voice}},
                    {"Data\\Music\\Theme.ogg", {0.8f, 1.0f, 1.0f, 5, 1, SoundType::Music}}}));

    // A limit of 0 refuses even the first instance.
    EXPECT_EQ(Play(never), nullptr);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Never.wav"), 0u);

    CFakeTrack* pMusic = Play(music, true);
    ASSERT_NE(pMusic, nullptr);
    EXPECT_EQ(pMusic->GetSoundType(), SoundType::Music);
    EXPECT_TRUE(pMusic->IsLooping());
    EXPECT_FLOAT_EQ(pMusic->LastGain(), 0.8f);
    // With a limit of 1 the second request fails as long as the first track is playing.
    EXPECT_EQ(Play(music), nullptr);

    // The pitch is drawn from the engine's 15-bit generator: inside the range, spread over it.
    float fMin = 2.0f, fMax = 0.0f;
    for (int i = 0; i < 400; ++i)
    {
        CFakeTrack* pTrack = Play(varied);
        ASSERT_NE(pTrack, nullptr);
        EXPECT_EQ(pTrack->GetSoundType(), SoundType::Voice);
        EXPECT_FLOAT_EQ(pTrack->LastGain(), 0.5f);
        fMin = std::min(fMin, pTrack->GetPitch());
        fMax = std::max(fMax, pTrack->GetPitch());
        // Stopping without a fade frees the instance and deletes the track at once, so pTrack is
        // not touched after this line and the 400 rounds never add up to the limit.
        pTrack->Stop(0.0f);
    }
    EXPECT_GE(fMin, 0.9f);
    EXPECT_LE(fMax, 1.1f);
    // Each bound leaves a tenth of the range, 0.02 of 0.2, at its end. With an even spread the
    // chance that 400 draws all miss one end is 0.9 to the power of 400, far below anything that
    // would make the test unsteady.
    EXPECT_LT(fMin, 0.92f);
    EXPECT_GT(fMax, 1.08f);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Varied.wav"), 0u);

    // A pitch of 0 would never advance: it plays, with a warning in the log.
    const auto frozen = Sound("Data\\Sounds\\Frozen.wav");
    m_pPlayer->GetSoundMixer()->LoadSoundMix(
        Mix("frozen", {{"Data\\Sounds\\Frozen.wav", {1.0f, 0.0f, 0.0f, 5, 5, SoundType::FX}}}));
    CFakeTrack* pFrozen = Play(frozen);
    ASSERT_NE(pFrozen, nullptr);
    EXPECT_EQ(pFrozen->GetPitch(), 0.0f);
    EXPECT_TRUE(LogHas("Data\\Sounds\\Frozen.wav plays at pitch 0.000000"));
}

TEST_F(SoundPlayerTest, FadeInReachesTheVolumeAndNeverOvershoots)
{
    const auto sound = Sound("Data\\Sounds\\Wind.wav");
    m_pPlayer->GetSoundMixer()->LoadSoundMix(
        Mix("mix", {{"Data\\Sounds\\Wind.wav", {0.5f, 1.0f, 1.0f, 5, 5, SoundType::FX}}}));

    CFakeTrack* pTrack = Play(sound, false, 2.0f);
    ASSERT_NE(pTrack, nullptr);
    // Play already sends a gain of 0, so a track that fades in is not heard at full volume before
    // its first update.
    EXPECT_FLOAT_EQ(pTrack->LastGain(), 0.0f);
    std::vector<float> Gains;
    for (int i = 0; i < 4; ++i)
    {
        m_pPlayer->Update(0.5f);
        Gains.push_back(pTrack->LastGain());
    }
    // After 0.5 of 2 seconds a quarter of the volume is reached: 0.25 * 0.5 = 0.125. Each further
    // step adds the same amount.
    EXPECT_NEAR(Gains[0], 0.125f, 1e-6f);
    EXPECT_NEAR(Gains[1], 0.25f, 1e-6f);
    EXPECT_NEAR(Gains[2], 0.375f, 1e-6f);
    EXPECT_FLOAT_EQ(Gains[3], 0.5f);
    // A finished fade is marked by a remaining time below zero; exactly 0, which 2.0 - 4 * 0.5
    // would give, does not pass.
    EXPECT_LT(pTrack->GetFadeInRemaining(), 0.0f);

    // A step longer than the time left ends the fade at the volume, not beyond it.
    CFakeTrack* pOther = Play(sound, false, 1.0f);
    ASSERT_NE(pOther, nullptr);
    // Three steps reach 0.9 seconds and a gain of 0.45; the fourth would reach 1.2 and has to end
    // at 0.5, where the fifth leaves it.
    for (int i = 0; i < 5; ++i)
    {
        m_pPlayer->Update(0.3f);
        EXPECT_LE(pOther->LastGain(), 0.5f + 1e-6f);
    }
    EXPECT_FLOAT_EQ(pOther->LastGain(), 0.5f);
}

TEST_F(SoundPlayerTest, StopWithFadeEndsAboutThatLaterAndStopZeroAtOnce)
{
    const auto sound = Sound("Data\\Sounds\\Bell.wav");
    CFakeTrack* pFading = Play(sound);
    CFakeTrack* pCut = Play(sound);
    ASSERT_TRUE(pFading && pCut);
    // The handles turn invalid when their track is deleted, which the raw pointers cannot show, so
    // they are asked before a track is used again.
    const CSoundTrackHandle fading(pFading), cut(pCut);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Bell.wav"), 2u);

    pCut->Stop(0.0f);
    EXPECT_FALSE(cut.IsValid());
    EXPECT_EQ(CFakeTrack::s_iLive, 1);
    EXPECT_EQ(CFakeTrack::s_iStops, 1);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Bell.wav"), 1u);

    // A stop with a fade only marks the track; it keeps playing and counting as an instance until
    // the fade has run out.
    pFading->Stop(0.5f);
    EXPECT_TRUE(pFading->IsStopping());
    float fLast = 1.0f;
    for (int i = 0; i < 4; ++i)
    {
        m_pPlayer->Update(0.1f);
        ASSERT_TRUE(fading.IsValid());
        EXPECT_LT(pFading->LastGain(), fLast);
        fLast = pFading->LastGain();
    }
    // Four steps of 0.1 in a fade of 0.5 seconds give 0.8, 0.6, 0.4 and 0.2.
    EXPECT_NEAR(fLast, 0.2f, 1e-5f);
    // Slightly more than 0.1, so that the sum of 0.51 is past the end of the fade whatever the
    // rounding of the earlier steps.
    m_pPlayer->Update(0.11f);
    EXPECT_FALSE(fading.IsValid());
    EXPECT_EQ(CFakeTrack::s_iLive, 0);
    EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Bell.wav"), 0u);
}

TEST_F(SoundPlayerTest, StopTwiceGivesBackOneInstanceOnly)
{
    const auto sound = Sound("Data\\Sounds\\Bell.wav");
    CFakeTrack* pFirst = Play(sound);
    CFakeTrack* pSecond = Play(sound);
    ASSERT_TRUE(pFirst && pSecond);
    const CSoundTrackHandle first(pFirst);

    // Twice with a fade, then at once: one stop, one instance back.
    pFirst->Stop(0.5f);
    pFirst->Stop(0.5f);
    // A stop without a fade ends the track at once even while it is already fading out.
    pFirst->Stop(0.0f);
    EXPECT_FALSE(first.IsValid());
    // Code holding a handle asks it first: an ended track gives a null pointer, so nothing is
    // stopped again.
    if (CSoundTrack* pTrack = first.Get())
        pTrack->Stop(0.0f);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Bell.wav"), 1u);
    EXPECT_EQ(CFakeTrack::s_iStops, 1);

    // Stopped twice during the player's update: the deletion waits for its end.
    pSecond->m_OnUpdate = [pSecond]
    {
        // The second call still finds the object, since a track stopped inside the update is
        // deleted only afterwards, but it must not count as another stop.
        pSecond->Stop(0.0f);
        pSecond->Stop(0.0f);
    };
    m_pPlayer->Update(0.1f);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Bell.wav"), 0u);
    // The counter covers both tracks of the test: one stop each, despite five calls to Stop.
    EXPECT_EQ(CFakeTrack::s_iStops, 2);
    EXPECT_EQ(CFakeTrack::s_iLive, 0);
}

TEST_F(SoundPlayerTest, GeneralVolumeReachesOnlyItsTypeAtOnce)
{
    const auto music = Sound("Data\\Music\\Theme.ogg");
    const auto step = Sound("Data\\Sounds\\Step.wav");
    m_pPlayer->GetSoundMixer()->LoadSoundMix(
        Mix("mix", {{"Data\\Music\\Theme.ogg", {0.8f, 1.0f, 1.0f, 5, 5, SoundType::Music}}}));
    SVolumeCounter counter;
    m_pPlayer->GetSoundMixer()->RegisterToEventVolumeChanged(&counter);

    CFakeTrack* pMusic = Play(music, true);
    CFakeTrack* pFading = Play(music, true, 2.0f);
    CFakeTrack* pStep = Play(step);
    ASSERT_TRUE(pMusic && pFading && pStep);
    // Halfway through its fade of two seconds, the second track stands at 0.5 * 0.8 = 0.4.
    m_pPlayer->Update(1.0f);
    EXPECT_NEAR(pFading->LastGain(), 0.4f, 1e-6f);
    // Remembered so that the check below can prove that the FX track is sent nothing at all, not
    // even its old gain again.
    const size_t uStepGains = pStep->m_Gains.size();

    m_pPlayer->GetSoundMixer()->SetGeneralVolume(SoundType::Music, 0.5f);
    EXPECT_FLOAT_EQ(m_pPlayer->GetSoundMixer()->GetGeneralVolume(SoundType::Music), 0.5f);
    // Entry volume times general volume, 0.8 * 0.5 = 0.4, sent by SetGeneralVolume itself without
    // waiting for an update.
    EXPECT_FLOAT_EQ(pMusic->LastGain(), 0.4f);
    // A fade in progress keeps its value: half of it now, and it goes on from there.
    EXPECT_NEAR(pFading->LastGain(), 0.2f, 1e-6f);
    EXPECT_EQ(pStep->m_Gains.size(), uStepGains);
    ASSERT_EQ(counter.m_Calls.size(), 1u);
    EXPECT_EQ(counter.m_Calls[0].first, SoundType::Music);
    EXPECT_FLOAT_EQ(counter.m_Calls[0].second, 0.5f);

    // Setting the value it already has raises no event.
    m_pPlayer->GetSoundMixer()->SetGeneralVolume(SoundType::Music, 0.5f);
    EXPECT_EQ(counter.m_Calls.size(), 1u);
    m_pPlayer->Update(1.0f);
    // The fade ends at the volume of the entry times the new general volume, 0.8 * 0.5, and not at
    // the 0.8 it was started with.
    EXPECT_NEAR(pFading->LastGain(), 0.4f, 1e-6f);

    // New tracks start at the general volume of their type.
    CFakeTrack* pLater = Play(music);
    ASSERT_NE(pLater, nullptr);
    EXPECT_FLOAT_EQ(pLater->LastGain(), 0.4f);
    // The counter is a local object while the mixer lives on until TearDown, so it has to be taken
    // off the list before the test returns.
    m_pPlayer->GetSoundMixer()->UnregisterFromEventVolumeChanged(&counter);

    EXPECT_CHECK_FAILS(m_pPlayer->GetSoundMixer()->SetGeneralVolume(SoundType::Type(4), 1.0f),
                       "Unknown sound type");
}

TEST_F(SoundPlayerTest, PauseFreezesAFadeOfItsTypeAndResumeContinuesIt)
{
    const auto music = Sound("Data\\Music\\Theme.ogg");
    const auto step = Sound("Data\\Sounds\\Step.wav");
    m_pPlayer->GetSoundMixer()->LoadSoundMix(
        Mix("mix", {{"Data\\Music\\Theme.ogg", {1.0f, 1.0f, 1.0f, 5, 5, SoundType::Music}}}));
    CFakeTrack* pMusic = Play(music, true, 2.0f);
    CFakeTrack* pStep = Play(step, false, 2.0f);
    ASSERT_TRUE(pMusic && pStep);
    m_pPlayer->Update(0.5f);
    // A quarter of the two seconds has passed, so the gain is 0.25 of a volume of 1.
    EXPECT_NEAR(pMusic->LastGain(), 0.25f, 1e-6f);

    m_pPlayer->PauseAllSounds(SoundType::Music);
    EXPECT_TRUE(pMusic->IsPaused());
    EXPECT_FALSE(pMusic->IsActive());
    EXPECT_EQ(pMusic->m_iPauses, 1);
    EXPECT_FALSE(pStep->IsPaused());
    // One second goes by for the FX track only, which reaches 1.5 of 2 seconds and a gain of 0.75.
    // The paused track keeps both its gain and the 1.5 seconds it has left.
    Run(1.0f, 0.25f);
    EXPECT_NEAR(pMusic->LastGain(), 0.25f, 1e-6f);
    EXPECT_NEAR(pMusic->GetFadeInRemaining(), 1.5f, 1e-6f);
    EXPECT_NEAR(pStep->LastGain(), 0.75f, 1e-6f);

    m_pPlayer->ResumeAllSounds(SoundType::Music);
    EXPECT_TRUE(pMusic->IsActive());
    // The first start came from Play and the second from the resume, as the pause had made the
    // track inactive.
    EXPECT_EQ(pMusic->m_iStarts, 2);
    m_pPlayer->Update(0.5f);
    // The fade goes on from where it stood: 0.5 seconds before the pause and 0.5 after it make
    // half the volume.
    EXPECT_NEAR(pMusic->LastGain(), 0.5f, 1e-6f);
}

TEST_F(SoundPlayerTest, SecondMixMergesWithTheFirst)
{
    Engine::CSoundMixer* pMixer = m_pPlayer->GetSoundMixer();
    pMixer->LoadSoundMix(Mix("first", {{"a", {0.1f, 1.0f, 1.0f, 5, 1, SoundType::FX}},
                                       {"b", {0.2f, 1.0f, 1.0f, 5, 2, SoundType::Music}}}));
    // Both mixes name b, and the later one wins with its type and limit, while a stays from the
    // first and c is added.
    pMixer->LoadSoundMix(Mix("second", {{"b", {0.3f, 1.0f, 1.0f, 5, 3, SoundType::Voice}},
                                        {"c", {0.4f, 1.0f, 1.0f, 5, 4, SoundType::Jingle}}}));
    // An invalid handle is accepted and changes nothing, as the table size below shows.
    pMixer->LoadSoundMix(Engine::CTypedResourceHandle<CSoundMixData>());
    EXPECT_EQ(pMixer->GetMixTable().size(), 3u);
    EXPECT_FLOAT_EQ(pMixer->GetMixEntry("a").m_fVolume, 0.1f);
    EXPECT_EQ(pMixer->GetMixEntry("b").m_eType, SoundType::Voice);
    EXPECT_EQ(pMixer->GetMixEntry("b").m_uMaxInstance, 3u);
    EXPECT_FLOAT_EQ(pMixer->GetMixEntry("c").m_fVolume, 0.4f);
    // Paths compare exactly.
    EXPECT_EQ(pMixer->GetMixEntry("A"), CSoundMixEntry());
}

TEST_F(SoundPlayerTest, StopAllSoundsEndsEveryTrackAlsoDuringTheUpdate)
{
    const auto music = Sound("Data\\Music\\Theme.ogg");
    const auto step = Sound("Data\\Sounds\\Step.wav");
    const auto later = Sound("Data\\Sounds\\Later.wav", false);
    CSoundTrackHandle musicTrack = Play(music, true);
    Play(step);
    // This sound is not loaded, so the track is still waiting and has never started; it must be
    // ended and counted like the others.
    Play(later);
    ASSERT_EQ(CFakeTrack::s_iLive, 3);

    m_pPlayer->StopAllSounds();
    EXPECT_EQ(CFakeTrack::s_iLive, 0);
    EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Music\\Theme.ogg"), 0u);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Later.wav"), 0u);
    // Code that kept the music track finds it gone.
    EXPECT_FALSE(musicTrack.IsValid());
    // Get returns a null pointer for a track that is gone, so the stop is skipped.
    if (CSoundTrack* pTrack = musicTrack.Get())
        pTrack->Stop(1.0f);

    // From inside a track's update (a script calling StopAllSounds): every
    // track ends, including those not updated yet in that pass, and they are
    // deleted once the update is over.
    CFakeTrack* pFirst = Play(music, true);
    CFakeTrack* pSecond = Play(step, false, 1.0f);
    CFakeTrack* pThird = Play(step);
    ASSERT_TRUE(pFirst && pSecond && pThird);
    CFakePlayer* pPlayer = m_pPlayer.get();
    // The hook sits on the middle track, so the stop comes while the pass is under way. The player
    // is captured as a plain pointer, which is enough because it outlives the update.
    pSecond->m_OnUpdate = [pPlayer] { pPlayer->StopAllSounds(); };
    m_pPlayer->Update(0.1f);
    EXPECT_EQ(CFakeTrack::s_iLive, 0);
    // Three stops from the first part and three from this one: the call inside the update stops
    // each track once, too.
    EXPECT_EQ(CFakeTrack::s_iStops, 6);
    EXPECT_EQ(m_pPlayer->GetChildCount(), 0u);
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Step.wav"), 0u);
}

TEST_F(SoundPlayerTest, TrackWaitsForItsSoundToLoad)
{
    const auto sound = Sound("Data\\Sounds\\Slow.wav", false);
    CFakeTrack* pTrack = Play(sound);
    ASSERT_NE(pTrack, nullptr);
    EXPECT_TRUE(pTrack->IsWaitingForLoad());
    EXPECT_EQ(pTrack->m_iStarts, 0);
    m_pPlayer->Update(0.1f);
    EXPECT_EQ(pTrack->m_iStarts, 0);

    // Paused while waiting: it does not start when the sound arrives, only once resumed.
    pTrack->Pause();
    sound->NotifyLoaded();
    m_pPlayer->Update(0.1f);
    EXPECT_EQ(pTrack->m_iStarts, 0);
    pTrack->Resume();
    // Resume does not start a track that is still waiting. The next update finds the sound loaded
    // and starts it, hence the expected 0 here and 1 below.
    EXPECT_EQ(pTrack->m_iStarts, 0);
    m_pPlayer->Update(0.1f);
    EXPECT_EQ(pTrack->m_iStarts, 1);
    EXPECT_FALSE(pTrack->IsWaitingForLoad());
    EXPECT_FALSE(pTrack->IsStopping());

    // A track stopped before its sound loaded ends at once, fade or not.
    const auto other = Sound("Data\\Sounds\\Slower.wav", false);
    CSoundTrackHandle waiting = Play(other);
    ASSERT_TRUE(waiting.IsValid());
    // The fade time has no effect, as nothing can be heard yet: the track is deleted inside this
    // call and its instance given back.
    waiting->Stop(2.0f);
    EXPECT_FALSE(waiting.IsValid());
    EXPECT_EQ(m_pPlayer->GetInstanceCount("Data\\Sounds\\Slower.wav"), 0u);
}

TEST_F(SoundPlayerTest, DestroyingThePlayerEndsEveryTrackOnce)
{
    // The four tracks are in different states when the player goes: fading in, playing, paused,
    // and waiting for the sound to load.
    Play(Sound("Data\\Music\\Theme.ogg"), true, 1.0f);
    Play(Sound("Data\\Sounds\\Step.wav"));
    CFakeTrack* pPaused = Play(Sound("Data\\Sounds\\Wind.wav"));
    ASSERT_NE(pPaused, nullptr);
    pPaused->Pause();
    Play(Sound("Data\\Sounds\\Slow.wav", false));
    ASSERT_EQ(CFakeTrack::s_iLive, 4);
    // The test destroys the player itself to look at the counters afterwards; the reset in
    // TearDown then finds an empty pointer and does nothing.
    m_pPlayer.reset();
    EXPECT_EQ(CFakeTrack::s_iLive, 0);
    // One stop for each of the four tracks, whatever its state, so playback is ended neither twice
    // nor not at all.
    EXPECT_EQ(CFakeTrack::s_iStops, 4);
}

TEST_F(SoundPlayerTest, EveryChildMustBeATrack)
{
    Base::CActor* pStranger = new Base::CActor();
    // AddChild accepts any actor. The type is checked only when the player goes through its
    // children as tracks, here in StopAllSounds.
    m_pPlayer->AddChild(pStranger);
    EXPECT_CHECK_FAILS(m_pPlayer->StopAllSounds(), "Bad cast, object type is not this one");
    // Removed through the player, its parent, so that TearDown does not destroy a player that
    // still has a child of the wrong type.
    m_pPlayer->DestroyChild(pStranger);
}

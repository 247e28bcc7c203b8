// The state tables of the level, its assaults and their waves: which states
// follow each other for 0 to 3 waves, when a wave spawns, how many assaults a
// level launches, and the slide between the field and the barn.

#include "tests/towerdefense/level/LevelTestSupport.h"

#include "towerdefense/formats/BarnData.h"
#include "towerdefense/formats/ShipData.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/level/AssaultStates.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/CreepWave.h"
#include "towerdefense/level/LevelStates.h"
#include "towerdefense/level/Ship.h"

#include "ui/FadeForm.h"

#include "engine/sound/SoundPlayer.h"

#include <cmath>
#include <string>
#include <vector>

namespace LevelTest
{
namespace
{
std::string AssaultStateName(const Base::CState* _pState)
{
    if (!_pState)
        return "none";
    if (_pState->IsKindOf(TD::CAssaultStartState::StaticTypeId()))
        return "Start";
    if (_pState->IsKindOf(TD::CAssaultLaunchFirstWaveState::StaticTypeId()))
        return "LaunchFirstWave";
    if (_pState->IsKindOf(TD::CAssaultLaunchWaveState::StaticTypeId()))
        return "LaunchWave";
    if (_pState->IsKindOf(TD::CAssaultLaunchLastWaveState::StaticTypeId()))
        return "LaunchLastWave";
    if (_pState->IsKindOf(TD::CAssaultEndState::StaticTypeId()))
        return "End";
    return "other";
}

std::string LevelStateName(const Base::CState* _pState)
{
    if (!_pState)
        return "none";
    if (_pState->IsKindOf(TD::CLevelStartState::StaticTypeId()))
        return "Start";
    if (_pState->IsKindOf(TD::CLevelLaunchFirstAssaultState::StaticTypeId()))
        return "LaunchFirstAssault";
    if (_pState->IsKindOf(TD::CLevelLaunchAssaultState::StaticTypeId()))
        return "LaunchAssault";
    if (_pState->IsKindOf(TD::CLevelLaunchLastAssaultState::StaticTypeId()))
        return "LaunchLastAssault";
    if (_pState->IsKindOf(TD::CLevelWonState::StaticTypeId()))
        return "Won";
    if (_pState->IsKindOf(TD::CLevelLostState::StaticTypeId()))
        return "Lost";
    if (_pState->IsKindOf(TD::CLevelSeeFieldState::StaticTypeId()))
        return "SeeField";
    if (_pState->IsKindOf(TD::CLevelGoToBarnState::StaticTypeId()))
        return "GoToBarn";
    if (_pState->IsKindOf(TD::CLevelSeeBarnState::StaticTypeId()))
        return "SeeBarn";
    if (_pState->IsKindOf(TD::CLevelGoToShipState::StaticTypeId()))
        return "GoToShip";
    if (_pState->IsKindOf(TD::CLevelSeeShipState::StaticTypeId()))
        return "SeeShip";
    if (_pState->IsKindOf(TD::CLevelGoToFieldState::StaticTypeId()))
        return "GoToField";
    return "other";
}

// Adds the name unless it repeats the last one.
void Note(std::vector<std::string>& _Names, const std::string& _strName)
{
    if (_Names.empty() || _Names.back() != _strName)
        _Names.push_back(_strName);
}

class CLevelStatesTest : public CLevelFlowTest
{
protected:
    // A started level over a map with one cow; its data as given.
    TD::CLevel* StartWith(const std::string& _strLevelFile)
    {
        StoryLine({_strLevelFile});
        TD::CLevel* pLevel = m_pGame->StartLevel(Info(0));
        EXPECT_NE(pLevel, nullptr);
        return pLevel;
    }

    Engine::CTypedResourceHandle<TD::CMapData> OneCowMap()
    {
        return Map(2, 1, {{{0, 0}, {&TD::GetTileFlagCowSpawn(), &TD::GetTileFlagPasture()}}});
    }

    // Level data with a barn of 300 x 200 that has something to show (more
    // elements than the deck holds) and, when asked, a ship of 1024 x 200.
    Engine::CTypedResourceHandle<TD::CLevelData> LevelWithBarn(bool _bShip)
    {
        auto barn = Keep(Manager().GetResource<TD::CBarnData>(Base::CString("Data\\Barn.tvkbarn")));
        barn->SetSize(Maths::CFloat2(300.0f, 200.0f));
        barn->SetRtc(Cinematic("Barn", {{0, Maths::CFloat2(40.0f, 50.0f)}}));
        Manager().SetLoaded(barn);
        auto level = LevelData(OneCowMap());
        level->SetBarnData(barn);
        level->SetDeckSize(0);
        level->AddAvailableElement(Template<TD::CTowerTemplate>("Data\\Tower.tvktowertemplate", "TestTower"));
        if (_bShip)
        {
            auto ship = Keep(Manager().GetResource<TD::CShipData>(Base::CString("Data\\Ship.tvkship")));
            ship->SetSize(Maths::CFloat2(1024.0f, 200.0f));
            Manager().SetLoaded(ship);
            level->SetShipData(ship);
        }
        return level;
    }
};

// The full start-up over the built content set: the GUI manager fades.
class CShipTravelTest : public CLevelStatesTest
{
protected:
    void SetUp() override
    {
        m_bFullStartUp = true;
        m_strDataRoot = QM_CONTENT_DIR;
        CLevelStatesTest::SetUp();
    }
};
} // namespace

// An assault or wave state started without parameters fails the check, as
// parameters of the wrong class do.
TEST(AssaultAndWaveStateTest, MissingParametersFailTheCheck)
{
    TD::CAssaultStartState assault;
    TD::CWaveStartState wave;
    EXPECT_CHECK_FAILS(assault.Init(nullptr), "Bad cast, object type is not this one");
    EXPECT_CHECK_FAILS(wave.Init(nullptr), "Bad cast, object type is not this one");
    const Base::CStateParams plain;
    EXPECT_CHECK_FAILS(assault.Init(&plain), "Bad cast, object type is not this one");
    EXPECT_CHECK_FAILS(wave.Init(&plain), "Bad cast, object type is not this one");
}

TEST_F(CLevelStatesTest, AssaultsRunTheirWavesOneAfterAnother)
{
    struct SCase
    {
        size_t m_uWaves;
        std::vector<std::string> m_States;
    };
    const std::vector<SCase> cases = {
        {0, {"End", "none"}},
        {1, {"LaunchFirstWave", "End", "none"}},
        {2, {"LaunchFirstWave", "LaunchLastWave", "End", "none"}},
        {3, {"LaunchFirstWave", "LaunchWave", "LaunchLastWave", "End", "none"}},
    };
    // The start state takes the assault's first update, in the frame of its
    // launch; what follows is seen frame by frame.
    auto map = OneCowMap();
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.m_uWaves << " waves");
        // Empty waves: each is over once its running state has looked at it.
        const std::string strName = "Data\\Waves" + std::to_string(test.m_uWaves) + ".tvklevel";
        LevelData(map, std::vector<TD::CCreepWaveInfo>(test.m_uWaves), strName);
        TD::CLevel* pLevel = StartWith(strName);
        ASSERT_NE(pLevel, nullptr);
        pLevel->Start();
        ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->GetCurrentAssault() != nullptr; }, 5));
        TD::CCreepAssault* pAssault = pLevel->GetCurrentAssault();
        std::vector<std::string> states = {AssaultStateName(pAssault->GetCurrentState())};
        for (int i = 0; i < 40 && states.back() != "none"; ++i)
        {
            m_pGame->RunFrame();
            Note(states, AssaultStateName(pAssault->GetCurrentState()));
        }
        EXPECT_EQ(states, test.m_States);
        EXPECT_TRUE(pAssault->IsOver());
        EXPECT_FALSE(pAssault->IsActive());
        Game().EndCurrentLevel();
        m_pGame->RunFrame();
        ASSERT_EQ(Game().GetLevel(), nullptr);
    }
}

TEST_F(CLevelStatesTest, AWaveSpawnsOnTheTimesOfItsEntries)
{
    // Entries at 0 s, 0 s and 2.5 s; the wave is run by hand at 0.1 s a step.
    LevelData(OneCowMap(), {Wave({{0.0f, 0}, {0.0f, 0}, {2.5f, 0}})});
    TD::CLevel* pLevel = StartWith("Data\\Test.tvklevel");
    ASSERT_NE(pLevel, nullptr);
    pLevel->Start();
    ASSERT_TRUE(m_pGame->RunUntil(
        [&] { return pLevel->GetCurrentAssault() && pLevel->GetCurrentAssault()->GetCurrentWave(); }, 5));
    pLevel->PauseAssault();
    TD::CCreepWave* pWave = pLevel->GetCurrentAssault()->GetCurrentWave();
    for (int i = 0; i < 2 && !pWave->GetCurrentState()->IsKindOf(TD::CWaveRunningState::StaticTypeId()); ++i)
        pWave->Update(0.1f);
    ASSERT_TRUE(pWave->GetCurrentState()->IsKindOf(TD::CWaveRunningState::StaticTypeId()));
    ASSERT_EQ(pWave->GetSpawnedCount(), 0);

    // The running state's first update spawns both creeps of 0 s.
    pWave->Update(0.1f);
    EXPECT_EQ(pWave->GetSpawnedCount(), 2);

    // The third comes on the first update whose elapsed time reaches 2.5 s.
    float fElapsed = 0.1f;
    int iUpdates = 1;
    while (fElapsed < 2.5f)
    {
        pWave->Update(0.1f);
        fElapsed += 0.1f;
        ++iUpdates;
        ASSERT_EQ(pWave->GetSpawnedCount(), fElapsed < 2.5f ? 2 : 3) << "update " << iUpdates;
    }
    EXPECT_GE(iUpdates, 25);
    EXPECT_LE(iUpdates, 26);

    // The next update enters the end state, the one after stops the wave.
    EXPECT_FALSE(pWave->IsOver());
    pWave->Update(0.1f);
    EXPECT_TRUE(pWave->GetCurrentState()->IsKindOf(TD::CWaveEndState::StaticTypeId()));
    EXPECT_FALSE(pWave->IsOver());
    pWave->Update(0.1f);
    EXPECT_EQ(pWave->GetCurrentState(), nullptr);
    EXPECT_TRUE(pWave->IsOver());
    EXPECT_EQ(pLevel->GetCurrentAssault()->GetLivingCreeps().size(), 3u);
}

TEST_F(CLevelStatesTest, ALevelOfThreeAssaultsLaunchesThreeThenIsWon)
{
    auto level = LevelData(OneCowMap());
    level->SetAssaultCount(3);
    TD::CLevel* pLevel = StartWith("Data\\Test.tvklevel");
    ASSERT_NE(pLevel, nullptr);
    TD::CCreepAssault* pLast = nullptr;
    pLevel->Start();
    std::vector<std::string> states = {LevelStateName(pLevel->GetCurrentState())};
    for (int i = 0; i < 200 && states.back() != "none"; ++i)
    {
        m_pGame->RunFrame();
        Note(states, LevelStateName(pLevel->GetCurrentState()));
        if (pLevel->GetCurrentAssault())
            pLast = pLevel->GetCurrentAssault();
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Start", "LaunchFirstAssault", "LaunchAssault", "LaunchLastAssault",
                                                "Won", "none"}));
    EXPECT_EQ(pLevel->GetLaunchedAssaultCount(), 3u);
    EXPECT_NE(pLast, nullptr);
    EXPECT_EQ(Info(0)->m_WonCount, 1u);
}

TEST_F(CLevelStatesTest, TheFieldSlidesToTheBarnInWholeNumbersAndLandsAtOneSecond)
{
    LevelWithBarn(false);
    TD::CLevel* pLevel = StartWith("Data\\Test.tvklevel");
    ASSERT_NE(pLevel, nullptr);
    ASSERT_TRUE(pLevel->IsBarnAvailable());
    EXPECT_EQ(pLevel->GetBarn()->GetPosition(), Maths::CFloat2(-300.0f, 0.0f));

    pLevel->StartPreviews();
    m_pGame->RunFrame();
    pLevel->GoToBarn();
    ASSERT_TRUE(m_pGame->RunUntil([&] { return LevelStateName(pLevel->GetCurrentState()) == "GoToBarn"; }, 3));
    const Base::CState* pTravel = pLevel->GetCurrentState();
    float fPreviousX = pLevel->GetMap()->GetPosition().x;
    while (pLevel->GetCurrentState() == pTravel)
    {
        const float fElapsed = pTravel->GetElapsedTime();
        m_pGame->RunFrame();
        const Maths::CFloat2 vMap = pLevel->GetMap()->GetPosition();
        const Maths::CFloat2 vBarn = pLevel->GetBarn()->GetPosition();
        ASSERT_EQ(vMap.x, std::round(vMap.x)) << "at " << fElapsed;
        ASSERT_EQ(vBarn.x, std::round(vBarn.x)) << "at " << fElapsed;
        ASSERT_GE(vMap.x, fPreviousX);
        ASSERT_LE(vMap.x, 299.0f);
        ASSERT_GE(vBarn.x, -300.0f);
        ASSERT_LE(vBarn.x, 0.0f);
        fPreviousX = vMap.x;
        if (pLevel->GetCurrentState() == pTravel && pTravel->GetElapsedTime() < 0.999f)
        {
            ASSERT_LT(vMap.x, 299.0f) << "landed early, at " << pTravel->GetElapsedTime();
        }
    }
    EXPECT_EQ(pLevel->GetMap()->GetPosition(), Maths::CFloat2(299.0f, 0.0f));
    EXPECT_EQ(pLevel->GetBarn()->GetPosition(), Maths::CFloat2(0.0f, 0.0f));
    EXPECT_EQ(LevelStateName(pLevel->GetCurrentState()), "SeeBarn");

    // Back to the field, then the previews end and take the barn with them.
    pLevel->StopPreviews();
    ASSERT_TRUE(m_pGame->RunUntil([&] { return !pLevel->GetBarn(); }, 120));
    EXPECT_EQ(pLevel->GetMap()->GetPosition(), Maths::CFloat2(0.0f, 0.0f));
}
TEST_F(CShipTravelTest, ThePreviewsOpenOnTheShipAndLaterTravelsToItGoThroughBlack)
{
    LevelWithBarn(true);
    TD::CLevel* pLevel = StartWith("Data\\Test.tvklevel");
    ASSERT_NE(pLevel, nullptr);
    ASSERT_TRUE(pLevel->IsShipAvailable());
    EXPECT_EQ(pLevel->GetShip()->GetPosition(), Maths::CFloat2(0.0f, -200.0f));

    // With a ship the previews open on it: from their first frame the ship
    // is in place under a black screen that uncovers it (the field is never
    // seen first); the travel takes its second all the same.
    pLevel->StartPreviews();
    m_pGame->RunFrame();
    EXPECT_EQ(LevelStateName(pLevel->GetCurrentState()), "GoToShip");
    EXPECT_EQ(pLevel->GetShip()->GetPosition(), Maths::CFloat2(0.0f, 0.0f));
    EXPECT_EQ(pLevel->GetMap()->GetPosition(), Maths::CFloat2(0.0f, 1224.0f));
    EXPECT_EQ(pLevel->GetBarn()->GetPosition(), Maths::CFloat2(-300.0f, 1224.0f));
    EXPECT_TRUE(GUI::GetFadeForm()->IsVisible());
    const Base::CState* pOpening = pLevel->GetCurrentState();
    float fOpeningTime = 0.0f;
    ASSERT_TRUE(m_pGame->RunUntil(
        [&]
        {
            if (pLevel->GetCurrentState() == pOpening)
                fOpeningTime = pOpening->GetElapsedTime();
            return LevelStateName(pLevel->GetCurrentState()) == "SeeShip";
        },
        120));
    EXPECT_NEAR(fOpeningTime, 1.0f, 0.1f);

    // To the field and back to the ship: through black, everything jumping
    // when the screen is black.
    pLevel->GoToField();
    ASSERT_TRUE(m_pGame->RunUntil([&] { return LevelStateName(pLevel->GetCurrentState()) == "SeeField"; }, 120));
    pLevel->GoToShip();
    ASSERT_TRUE(m_pGame->RunUntil([&] { return LevelStateName(pLevel->GetCurrentState()) == "GoToShip"; }, 3));
    const Base::CState* pTravel = pLevel->GetCurrentState();
    float fJumpedAt = -1.0f;
    while (pLevel->GetCurrentState() == pTravel)
    {
        m_pGame->RunFrame();
        if (fJumpedAt < 0.0f && pLevel->GetShip()->GetPosition() == Maths::CFloat2(0.0f, 0.0f))
        {
            fJumpedAt = pTravel->GetElapsedTime();
            EXPECT_EQ(pLevel->GetMap()->GetPosition(), Maths::CFloat2(0.0f, 1224.0f));
            EXPECT_EQ(pLevel->GetBarn()->GetPosition(), Maths::CFloat2(-300.0f, 1224.0f));
        }
        ASSERT_LT(pTravel->GetElapsedTime(), 1.1f);
    }
    // Black after half the travel: everything moves then, at once.
    EXPECT_GE(fJumpedAt, 0.5f);
    EXPECT_LT(fJumpedAt, 0.55f);
    EXPECT_EQ(LevelStateName(pLevel->GetCurrentState()), "SeeShip");

    // Stopping the previews on the ship goes back to the field through black,
    // then the previews end and the barn and the ship go.
    int iEnded = 0;
    struct SCount : TD::CLevel::LevelEventSubscriber
    {
        explicit SCount(int& _iCount) : m_iCount(_iCount) {}
        void operator()() override { ++m_iCount; }
        int& m_iCount;
    } ended(iEnded);
    pLevel->RegisterToEventPreviewsStopped(&ended);
    pLevel->StopPreviews();
    m_pGame->RunFrame();
    EXPECT_EQ(LevelStateName(pLevel->GetCurrentState()), "GoToField");
    EXPECT_EQ(pLevel->GetMap()->GetPosition(), Maths::CFloat2(0.0f, 1224.0f)) << "x set at once, y after the fade";
    ASSERT_TRUE(m_pGame->RunUntil([&] { return !pLevel->GetShip(); }, 120));
    EXPECT_EQ(iEnded, 1);
    EXPECT_EQ(pLevel->GetBarn(), nullptr);
    EXPECT_EQ(pLevel->GetMap()->GetPosition(), Maths::CFloat2(0.0f, 0.0f));
    EXPECT_EQ(LevelStateName(pLevel->GetCurrentState()), "SeeField");
    pLevel->UnregisterFromEventPreviewsStopped(&ended);
}
TEST_F(CLevelStatesTest, ALevelWithoutScriptProjectWaitsWithAWarningNamingItsFile)
{
    TestSupport::CLogLines lines;
    LevelData(OneCowMap(), {}, "Data\\Quiet.tvklevel");
    TD::CLevel* pLevel = StartWith("Data\\Quiet.tvklevel");
    ASSERT_NE(pLevel, nullptr);
    m_pGame->RunFrames(5);
    EXPECT_EQ(lines.Count("Quiet.tvklevel: the level has no script project", "Warning"), 1);
    EXPECT_EQ(pLevel->GetCurrentState(), nullptr) << "nothing starts the level";
    EXPECT_EQ(pLevel->GetBarney()->GetCurrentState(), nullptr);
}

TEST_F(CLevelStatesTest, ACowSpawnTileWithoutPastureFailsNamingTheTileAndTheFile)
{
    LevelData(Map(2, 1, {{{0, 1}, {&TD::GetTileFlagCowSpawn()}}}), {}, "Data\\NoPasture.tvklevel");
    StoryLine({"Data\\NoPasture.tvklevel"});
    EXPECT_CHECK_FAILS(m_pGame->StartLevel(Info(0)),
                       "NoPasture.tvklevel: the \"CowSpawn\" tile (0, 1) is not a \"Pasture\" tile");
}
// Only a win of the story's current level moves the story on: a replay of an
// earlier level from the level list opens nothing, but its score still counts.
TEST_F(CLevelStatesTest, AReplayedStoryLevelRecordsItsScoreButOpensNothing)
{
    const std::vector<std::string> files = {"Data\\A.tvklevel", "Data\\B.tvklevel", "Data\\C.tvklevel"};
    for (const std::string& strFile : files)
        LevelData(OneCowMap(), {}, strFile);
    TD::CLevelProgression& storyLine = StoryLine(files);
    auto win = [&](uint32_t _uIndex)
    {
        TD::CLevel* pLevel = m_pGame->StartLevel(Info(_uIndex));
        ASSERT_NE(pLevel, nullptr);
        const uint32_t uWon = Info(_uIndex)->m_WonCount;
        pLevel->Start();
        ASSERT_TRUE(m_pGame->RunUntil([&] { return Info(_uIndex)->m_WonCount > uWon; }, 300));
        // As the results' Menu does.
        Game().EndCurrentLevel();
        ASSERT_TRUE(m_pGame->RunUntil([&] { return Game().GetLevel() == nullptr; }, 20));
    };
    struct SStep
    {
        uint32_t uWon;
        uint32_t uCurrentAfter;
        std::vector<bool> lockedAfter;
    };
    const SStep steps[] = {
        {0, 1, {false, false, true}}, // the current step: B opens
        {0, 1, {false, false, true}}, // a replay of A: C stays locked
        {0, 1, {false, false, true}},
        {1, 2, {false, false, false}}, // B, the current step: C opens
        {0, 2, {false, false, false}},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE("winning level " + std::to_string(step.uWon));
        Info(step.uWon)->m_BestScore = 0;
        win(step.uWon);
        EXPECT_EQ(storyLine.GetCurrentIndex(), step.uCurrentAfter);
        EXPECT_FALSE(storyLine.IsOver());
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Info(i)->IsLocked(), step.lockedAfter[i]) << "level " << i;
        EXPECT_EQ(Info(step.uWon)->m_BestScore, 1u) << "the cow kept is the best score";
    }
    EXPECT_EQ(Info(0)->m_WonCount, 4u);
    // The last level won ends the story; a replay then changes nothing.
    win(2);
    EXPECT_TRUE(storyLine.IsOver());
    win(1);
    EXPECT_TRUE(storyLine.IsOver());
    EXPECT_EQ(storyLine.GetCurrentIndex(), 2u);
}

TEST_F(CLevelStatesTest, ALevelWhoseCowsAreAllGoneIsLostWhileCreepsAreStillComing)
{
    // Creeps at 0 s and 30 s; the cow is taken before the second one comes.
    LevelData(OneCowMap(), {Wave({{0.0f, -1}, {30.0f, -1}})});
    TD::CLevel* pLevel = StartWith("Data\\Test.tvklevel");
    ASSERT_NE(pLevel, nullptr);
    struct SEndings : TD::CLevel::LevelEndedSubscriber
    {
        void operator()(TD::LevelEnding::Type _eEnding) override { m_Endings.push_back(_eEnding); }
        std::vector<TD::LevelEnding::Type> m_Endings;
    } endings;
    pLevel->RegisterToEventLevelEnded(&endings);
    Info(0)->m_BestScore = 3;
    pLevel->Start();
    const Base::CState* pStarted = pLevel->GetCurrentState();
    pLevel->Start();
    EXPECT_EQ(pLevel->GetCurrentState(), pStarted) << "a second Start changes nothing";
    ASSERT_TRUE(m_pGame->RunUntil(
        [&] { return pLevel->GetCurrentAssault() && pLevel->GetCurrentAssault()->HasLivingCreeps(); }, 10));

    // Removing a cow the level does not hold does nothing; a removed cow lives
    // until the level's next update.
    const int iLive = LiveActors();
    pLevel->RemoveCow(nullptr);
    auto* pCow = static_cast<CTestCow*>(pLevel->GetCows().front());
    pCow->Abduct();
    EXPECT_TRUE(pLevel->GetCows().empty());
    EXPECT_EQ(LiveActors(), iLive);
    m_pGame->RunFrame();
    EXPECT_EQ(LiveActors(), iLive - 1);

    ASSERT_TRUE(m_pGame->RunUntil([&] { return LevelStateName(pLevel->GetCurrentState()) == "Lost"; }, 3));
    EXPECT_EQ(pLevel->GetCurrentAssault()->GetCurrentWave()->GetSpawnedCount(), 1) << "still spawning";
    int iFrames = 0;
    while (endings.m_Endings.empty() && iFrames < 200)
    {
        m_pGame->RunFrame();
        ++iFrames;
    }
    // 1.2 s in steps of 1/60 s.
    EXPECT_GE(iFrames, 71);
    EXPECT_LE(iFrames, 74);
    EXPECT_EQ(endings.m_Endings, std::vector<TD::LevelEnding::Type>{TD::LevelEnding::Lose});
    EXPECT_EQ(pLevel->GetCurrentState(), nullptr);
    EXPECT_EQ(Info(0)->m_WonCount, 0u);
    EXPECT_EQ(Info(0)->m_LostCount, 1u);
    EXPECT_EQ(Info(0)->m_BestScore, 3u);
    EXPECT_EQ(Info(0)->m_LastBestScore, 3u) << "a loss keeps the best as the last best";
    EXPECT_EQ(Game().GetStoryLine()->GetCurrentIndex(), 0u);
    pLevel->UnregisterFromEventLevelEnded(&endings);
}
TEST_F(CShipTravelTest, TheMusicTrackIsHeldWithoutOwningIt)
{
    LevelData(OneCowMap());
    TD::CLevel* pLevel = StartWith("Data\\Test.tvklevel");
    ASSERT_NE(pLevel, nullptr);
    Engine::CSoundPlayer& sounds = *Game().GetSoundPlayer();
    const Base::CFileName music("Data/Sounds/Start.ogg");

    const auto Playing = [&] { return sounds.GetInstanceCount(music.GetFullFileName()); };

    pLevel->ChangeMusic(music);
    m_pGame->RunFrames(2);
    EXPECT_EQ(Playing(), 1u);
    // A change fades the old track out while the new one comes in.
    pLevel->ChangeMusic(music);
    EXPECT_EQ(Playing(), 2u);

    // Tracks released behind the level's back (all sounds stopped) are left
    // alone by the next stop and change.
    sounds.StopAllSounds();
    m_pGame->RunFrames(2);
    pLevel->StopMusic();
    pLevel->ChangeMusic(music);
    m_pGame->RunFrames(2);
    EXPECT_EQ(Playing(), 1u);
    pLevel->StopMusic();
    pLevel->ChangeMusic(Base::CFileName());
    m_pGame->RunFrames(2);
}
} // namespace LevelTest

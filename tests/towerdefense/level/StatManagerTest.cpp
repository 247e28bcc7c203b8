// The statistics: what the level, the player's cog count and tools, and the
// game's pause feed into the counters, on a level made in memory.

#include "towerdefense/actors/Gear.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/formats/TDLevelInfoData.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/objects/Bomb.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Wrench.h"
#include "towerdefense/kinds/player/Zapper.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/StatManager.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "engine/platform/Mouse.h"
#include "engine/resources/ResourceManager.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Actors of the kinds the statistics look at, registered on the map by hand.
struct CStatCreep : TD::CCreep
{
    using TD::CCreep::CCreep;
    // Left empty, so this hook moves the actor into no state; the tests alone set its life and put
    // it on and off the map.
    void ChangeToDefaultState() override {}
};
struct CStatGear : TD::CGear
{
    using TD::CGear::CGear;
    void ChangeToDefaultState() override {}
};
struct CStatTower : TD::CTower
{
    using TD::CTower::CTower;
    void ChangeToDefaultState() override {}
};
struct CStatBomb : TD::CBomb
{
    using TD::CBomb::CBomb;
    void ChangeToDefaultState() override {}
};

// Runs each test in a fresh headless game with two level infos, the first set to three cows and
// the second to none. Tests drive the level, the player's tools and the map directly, then read
// the totals either from the level info or from the stat manager.
class StatManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGame = TestSupport::CHeadlessGame::Create();
        ASSERT_TRUE(m_pGame->InitDefault());
        m_pGame->RunStartUp();
        std::vector<float> params(65, 1.0f);
        TestSupport::SetGameParams(*m_pGame, params);
        auto barney = m_pGame->GetResourceManager()->GetResource<TD::CBarneyTemplate>("Data\\Barney.tvkbarneytemplate");
        barney->SetClassName("Barney");
        m_pGame->GetResourceManager()->SetLoaded(barney);
        // Must be set before the MakeLevelInfo calls below, since each of them hands m_Barney to
        // its level data.
        m_Barney = barney;
        m_pFirst = MakeLevelInfo("First", 3);
        m_pSecond = MakeLevelInfo("Second", 0);
    }
    void TearDown() override
    {
        // The level goes before the infos it points to.
        m_pGame->EndCurrentLevel();
        // Ending the level may take some frames, so the game runs until no level is current, for
        // at most 20 frames.
        m_pGame->RunUntil([this] { return m_pGame->GetLevel() == nullptr; }, 20);
        m_pFirst.reset();
        m_pSecond.reset();
        // The handles refer to resources of the game's resource manager, so they are dropped while
        // the game still exists.
        m_Handles.clear();
        m_Barney = Engine::CTypedResourceHandle<TD::CBarneyTemplate>();
        TestSupport::DestroyHeadlessGame();
        m_pGame = nullptr;
    }

    // A level info whose level (an empty 12 x 9 field) is made in memory.
    std::unique_ptr<TD::CTDLevelInfo> MakeLevelInfo(const std::string& _strName, uint32_t _uCows)
    {
        Engine::CResourceManager& manager = *m_pGame->GetResourceManager();
        const std::string strLevel = "Data\\" + _strName + ".tvklevel";
        auto levelData = manager.GetResource<TD::CLevelData>(Base::CString(strLevel));
        levelData->SetBarneyTemplate(m_Barney);
        levelData->SetMapData(TestSupport::MakeMapData(manager, "Data\\" + _strName + ".tvkmap"));
        // Marked as loaded only once the Barney template and the map are in place.
        manager.SetLoaded(levelData);
        auto infoData = manager.GetResource<TD::CTDLevelInfoData>(Base::CString("Data\\" + _strName + ".tvklevelinfo"));
        // The same path as the level data above, which is how the info leads to the level made in
        // memory and not to a file on disk.
        infoData->SetStepFileName(Base::CFileName(Base::CString(strLevel)));
        infoData->SetCowCount(_uCows);
        manager.SetLoaded(infoData);
        m_Handles.push_back(levelData);
        m_Handles.push_back(infoData);
        return std::make_unique<TD::CTDLevelInfo>(infoData);
    }

    // A template of the kind's class, made in memory.
    template <class TTemplate>
    Engine::CTypedResourceHandle<TTemplate> KindTemplate(const char* _pName)
    {
        auto handle = m_pGame->GetResourceManager()->GetResource<TTemplate>(_pName);
        // Kept until TearDown, so the template outlives the actors that a test builds from it on
        // its stack.
        m_Handles.push_back(handle);
        return handle;
    }
    Engine::CTypedResourceHandle<TD::CGearTemplate> GearTemplate(const char* _pName, uint32_t _uValue)
    {
        auto handle = KindTemplate<TD::CGearTemplate>(_pName);
        // A copy of the parameters is changed, so the new value reaches the template only through
        // SetParams.
        TD::CGearParams params = handle->GetParams();
        params.SetGearValue(_uValue);
        handle->SetParams(params);
        return handle;
    }

    TD::CTDActor::TemplateHandle ActorTemplate()
    {
        auto handle = m_pGame->GetResourceManager()->GetResource<TD::CTDActorTemplate>("Data\\Thing.tvkactortemplate");
        m_Handles.push_back(handle);
        return handle;
    }

    TD::CStatManager& Stats() const { return *m_pGame->GetStatManager(); }
    TD::CVUNPlayer& Player() const { return *m_pGame->GetPlayer(); }

    TestSupport::CHeadlessGame* m_pGame = nullptr;
    std::unique_ptr<TD::CTDLevelInfo> m_pFirst;
    std::unique_ptr<TD::CTDLevelInfo> m_pSecond;
    std::vector<Engine::CResourceHandle> m_Handles;
    Engine::CTypedResourceHandle<TD::CBarneyTemplate> m_Barney;
};

TEST_F(StatManagerTest, TimePlayedCountsOnlyWhileTheLevelRunsUnpaused)
{
    TD::CLevel* pLevel = m_pGame->StartLevel(m_pFirst.get());
    ASSERT_NE(pLevel, nullptr);
    ASSERT_TRUE(Stats().IsLevelRunning());
    // Zeroed so that time counted while the level started can't blur the check: the single Update
    // of 0.5 s must give exactly 500000 microseconds.
    m_pFirst->m_TimePlayed = 0;
    Stats().Update(0.5f);
    EXPECT_EQ(m_pFirst->m_TimePlayed, 500000u);

    m_pGame->Pause();
    m_pGame->RunFrame();
    ASSERT_TRUE(m_pGame->IsPaused());
    EXPECT_EQ(Stats().m_uPauses, 1u);
    // Read after the frame that brings the pause into force, as that frame may itself have added
    // time. The 0.25 s below would show up as 250000 more if a paused game still counted.
    const uint64_t uBefore = m_pFirst->m_TimePlayed;
    Stats().Update(0.25f);
    EXPECT_EQ(m_pFirst->m_TimePlayed, uBefore);

    // Zapping time counts whenever the zapper zaps, ended level or not.
    m_pGame->Resume();
    m_pGame->RunFrame();
    pLevel->End();
    // Taken after End, so any later growth would be time counted on an ended level.
    const uint64_t uEnded = m_pFirst->m_TimePlayed;
    TD::CZapper* pZapper = Player().GetZapperTool();
    ASSERT_NE(pZapper, nullptr);
    // The zapper is unlocked, grabbed and updated once before the button press, which must be
    // accepted for the zapping to begin.
    pZapper->Unlock();
    pZapper->Grab();
    pZapper->Update(0.125f);
    const Engine::CMouse mouse;
    ASSERT_TRUE(pZapper->OnMouseButtonDown(mouse, Engine::MouseButton::LeftButton));
    // One update feeds both counters differently: the zapping time gains 0.125 s, or 125000
    // microseconds, while the time played stays at uEnded.
    Stats().Update(0.125f);
    pZapper->OnMouseButtonUp(mouse, Engine::MouseButton::LeftButton);
    ASSERT_FALSE(pZapper->IsZapping());
    EXPECT_EQ(m_pFirst->m_TimePlayed, uEnded);
    EXPECT_EQ(Stats().m_uZappingTime, 125000u);
}

TEST_F(StatManagerTest, CogsToolsAndCowsCountPerLevel)
{
    TD::CLevel* pLevel = m_pGame->StartLevel(m_pFirst.get());
    ASSERT_NE(pLevel, nullptr);
    // Cleared because the start of the level may already have changed the player's cog count.
    m_pFirst->m_CogCollected = 0;
    m_pFirst->m_CogSpent = 0;
    Player().AddCogs(10);
    Player().RemoveCogs(4);
    Player().AddCogs(0); // old = new: nothing spent
    EXPECT_EQ(m_pFirst->m_CogCollected, 10u);
    EXPECT_EQ(m_pFirst->m_CogSpent, 4u);

    Player().GetScrapperTool()->RaiseScrapped();
    Player().GetZapperTool()->Break();
    // The event carries no element here, so the count has to go up without looking at the element.
    Player().GetBuildTowerTool()->RaiseElementBuilt(nullptr);
    EXPECT_EQ(Stats().m_uElementsScrapped, 1u);
    EXPECT_EQ(Stats().m_uZapperBreaks, 1u);
    EXPECT_EQ(Stats().m_uElementsBuilt, 1u);

    // A lost level changes no cow counter; a won one counts the cows kept (none
    // on this field) and the rest of the level's three as lost.
    pLevel->Lose();
    // One check for the two counters: neither may have moved after a loss.
    EXPECT_EQ(Stats().m_uCowsKept + Stats().m_uCowsLost, 0u);
    Player().GetScrapperTool()->RaiseScrapped();
    EXPECT_EQ(Stats().m_uElementsScrapped, 1u) << "no tool counts after the end";
    m_pGame->EndCurrentLevelForRestart();
    m_pGame->RunFrames(2);
    // The restart replaces the level, so the pointer is fetched again; the old one must not be
    // used from here on.
    pLevel = m_pGame->GetLevel();
    ASSERT_NE(pLevel, nullptr);
    ASSERT_TRUE(Stats().IsLevelRunning());
    pLevel->Win();
    EXPECT_EQ(Stats().m_uCowsKept, 0u);
    EXPECT_EQ(Stats().m_uCowsLost, 3u);
}

TEST_F(StatManagerTest, MapEventsFeedTheCounters)
{
    TD::CLevel* pLevel = m_pGame->StartLevel(m_pFirst.get());
    ASSERT_NE(pLevel, nullptr);
    TD::CMap& map = *pLevel->GetMap();
    m_pFirst->m_KilledCount = 0;
    m_pFirst->m_CogDecayed = 0;

    // A creep that escapes with life left is not killed; one at 0 or below is.
    for (float fLife : {5.0f, 0.0f, -3.0f})
    {
        CStatCreep creep(KindTemplate<TD::CCreepTemplate>("Data\\Creep.tvktemplate"));
        creep.SetLife(fLife);
        map.RegisterCreep(&creep, Maths::CFloat2(10.0f, 10.0f));
        // The creep lives on the stack for one round only, so it has to leave the map before the
        // round ends. Over the three rounds, life 5 adds nothing while 0 and -3 add one kill each,
        // which makes 2.
        map.UnregisterCreep(&creep);
    }
    EXPECT_EQ(m_pFirst->m_KilledCount, 2u);

    // A gear that vanishes ungrabbed is lost; a grabbed one was paid through the cog count.
    CStatGear lost(GearTemplate("Data\\Lost.tvkgeartemplate", 7));
    // The two values differ so that a mistake shows in the sum: only the lost gear's 7 may count,
    // where counting both would give 18.
    CStatGear grabbed(GearTemplate("Data\\Grabbed.tvkgeartemplate", 11));
    grabbed.Grab();
    for (CStatGear* pGear : {&lost, &grabbed})
    {
        map.RegisterObject(pGear, Maths::CFloat2(20.0f, 20.0f));
        map.UnregisterObject(pGear);
    }
    EXPECT_EQ(m_pFirst->m_CogDecayed, 7u);

    // Towers built during the level and bombs: overclocks (a tower overclocks
    // once until its overclock ends) and the best blast.
    const auto towerTemplate = KindTemplate<TD::CTowerTemplate>("Data\\Tower.tvktower");
    CStatTower first(towerTemplate), second(towerTemplate), removed(towerTemplate);
    for (CStatTower* pTower : {&first, &second, &removed})
    {
        // Each tower is active before it is registered, and all three are on the map before the
        // first overclock.
        pTower->Activate();
        map.RegisterTower(pTower, Maths::CFloat2(30.0f, 30.0f));
    }
    first.Overclock();
    second.Overclock();
    CStatBomb bomb(KindTemplate<TD::CDeckObjectTemplate>("Data\\Bomb.tvkdeckobject"));
    map.RegisterDeckObject(&bomb, Maths::CFloat2(40.0f, 40.0f));
    // The counter keeps a maximum and not a sum: 4 sets it and 2 leaves it alone. The 9 comes
    // after the bomb has left the map, so it is no longer heard and the best stays 4.
    bomb.RaiseExploded(4);
    bomb.RaiseExploded(2);
    map.UnregisterDeckObject(&bomb);
    bomb.RaiseExploded(9);
    EXPECT_EQ(Stats().m_uTowersOverclocked, 2u);
    EXPECT_EQ(Stats().m_uBestBombKills, 4u);
    map.UnregisterTower(&removed);
    // A tower taken off the map is no longer listened to, so the total stays at the 2 from the
    // first and second towers.
    removed.Overclock();
    EXPECT_EQ(Stats().m_uTowersOverclocked, 2u);
    // The towers are locals of this test while the level lives on until TearDown, so they come off
    // the map before they are destroyed.
    map.UnregisterTower(&first);
    map.UnregisterTower(&second);
}

TEST_F(StatManagerTest, ASwitchWithoutAnEndingCountsEachEventOnce)
{
    ASSERT_NE(m_pGame->StartLevel(m_pFirst.get()), nullptr);
    // The first level gets no explicit end before the switch. Listeners left over from it would
    // count the events below twice, giving 10 cogs and 2 breaks in place of 5 and 1.
    m_pGame->SetCurrentLevel(m_pSecond.get());
    m_pGame->RunUntil(
        [this] {
            // The old level can stay current for some frames, so the wait asks for a level that
            // belongs to the second info and is active.
            return m_pGame->GetLevel() && m_pGame->GetLevel()->GetLevelInfo() == m_pSecond.get() &&
                   m_pGame->GetLevel()->IsActive();
        },
        20);
    ASSERT_NE(m_pGame->GetLevel(), nullptr);
    ASSERT_EQ(Stats().GetLevelInfo(), m_pSecond.get());
    ASSERT_TRUE(Stats().IsLevelRunning());
    m_pSecond->m_CogCollected = 0;
    Player().AddCogs(5);
    Player().GetZapperTool()->Break();
    EXPECT_EQ(m_pSecond->m_CogCollected, 5u);
    EXPECT_EQ(Stats().m_uZapperBreaks, 1u);
}

TEST_F(StatManagerTest, DistancesAndTimesConvertTruncated)
{
    // 77 pixels make 1000000 units and fractions are cut off: 0.5 pixels come to 6493.5 units and
    // give 6493, where rounding would give 6494.
    struct SCase
    {
        float m_fPixels;
        uint64_t m_uUnits;
    } cases[] = {{77.0f, 1000000}, {0.0f, 0}, {1.0f, 12987}, {154.0f, 2000000}, {0.5f, 6493}};
    for (const SCase& entry : cases)
        EXPECT_EQ(TD::CStatManager::DistanceUnits(entry.m_fPixels), entry.m_uUnits) << entry.m_fPixels;
    // The nearest float to 0.016667 lies slightly below it, so the product falls just short of
    // 16667 and is cut to 16666.
    EXPECT_EQ(TD::CStatManager::Microseconds(0.016667f), 16666u);
    // Negative time gives 0; converting a negative float straight to an unsigned integer would be
    // undefined in C++.
    EXPECT_EQ(TD::CStatManager::Microseconds(-1.0f), 0u);
}
} // namespace

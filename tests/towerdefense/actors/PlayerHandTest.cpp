// The player's hand: taking tools in and out of hand, setting a tool aside
// over a pick-up and taking it back, picking gears up with a click that the
// tool does not also see, the right button, and inspecting towers; the level
// the game hands the player, its tools and its hand.

#include "tests/towerdefense/actors/ToolTestSupport.h"

#include "towerdefense/level/TD.h"

namespace ToolTest
{
namespace
{
using Engine::MouseButton::LeftButton;
using Engine::MouseButton::MiddleButton;
using Engine::MouseButton::RightButton;

using HandTest = CToolTest;

TEST_F(HandTest, ToggleTakesAToolInAndOutOfHandAndRefusesALockedOne)
{
    SetUpLevel();
    TD::CCowBell& bell = *Player().GetCowBellTool();
    TD::CWrench& scrapper = *Player().GetScrapperTool();
    SToolEvents bellEvents(bell);
    SToolEvents scrapperEvents(scrapper);

    EXPECT_TRUE(Hand().ToggleTool(&bell));
    EXPECT_EQ(Hand().GetToolInHand(), &bell);
    EXPECT_TRUE(Hand().IsUsingTool());
    // Another tool replaces it.
    Hand().ToggleScrapper();
    EXPECT_EQ(Hand().GetToolInHand(), &scrapper);
    // The tool in hand toggles out.
    Hand().ToggleScrapper();
    EXPECT_EQ(Hand().GetToolInHand(), nullptr);
    EXPECT_FALSE(Hand().IsUsingTool());
    EXPECT_EQ(bellEvents.m_Log, (std::vector<std::string>{"grabbed", "dropped"}));
    EXPECT_EQ(scrapperEvents.m_Log, (std::vector<std::string>{"grabbed", "dropped"}));

    // The zapper of this level is locked.
    EXPECT_FALSE(Hand().ToggleTool(Player().GetZapperTool()));
    Hand().ToggleZapper();
    EXPECT_FALSE(Hand().IsUsingTool());
    EXPECT_FALSE(Hand().ToggleTool(nullptr));
}

// The game hands the level it starts to the player, which passes it on to its
// tools: the hand and the tools look on that level's map. When the game drops
// the level, they lose it.
TEST_F(HandTest, TheGameHandsItsLevelToThePlayerItsToolsAndItsHand)
{
    TD::CLevel* pLevel = SetUpLevel();
    ASSERT_NE(pLevel, nullptr);
    TD::CMap* pMap = pLevel->GetMap();
    ASSERT_NE(pMap, nullptr);
    const TD::CPlayerSkill* tools[] = {Player().GetBuildTowerTool(), Player().GetScrapperTool(),
                                       Player().GetZapperTool(), Player().GetCowBellTool()};
    EXPECT_EQ(Player().GetLevelServices(), pLevel);
    EXPECT_EQ(Hand().GetCurrentMap(), pMap);
    for (const TD::CPlayerSkill* pTool : tools)
    {
        EXPECT_EQ(pTool->GetLevelServices(), pLevel);
        EXPECT_EQ(pTool->GetLevelMap(), pMap);
    }

    Game().EndCurrentLevel();
    m_pGame->RunFrame();
    ASSERT_EQ(Game().GetLevel(), nullptr);
    EXPECT_EQ(Player().GetLevelServices(), nullptr);
    EXPECT_EQ(Hand().GetCurrentMap(), nullptr);
    for (const TD::CPlayerSkill* pTool : tools)
        EXPECT_EQ(pTool->GetLevelServices(), nullptr);
}

// Hovering a gear sets the tool in hand aside, except a firing zapper and the
// tower builder; leaving it takes the tool back (dropped, then grabbed).
TEST_F(HandTest, HoveringAGearSetsMostToolsAside)
{
    SetUpLevel({{{4, 4}, {&TD::GetTileFlagBuildable()}}});
    auto tower = TowerTemplate("Cannon");
    PlaceGear(Centre(2, 2));
    Player().GetZapperTool()->Unlock();

    struct SCase
    {
        const char* m_pName;
        bool m_bSetAside;
    };
    for (const SCase& test : {SCase{"bell", true}, SCase{"idle zapper", true}, SCase{"firing zapper", false},
                              SCase{"builder", false}})
    {
        SCOPED_TRACE(test.m_pName);
        const std::string strName = test.m_pName;
        TD::CPlayerSkill* pTool = Player().GetCowBellTool();
        if (strName == "builder")
        {
            pTool = Player().GetBuildTowerTool();
            Hand().ToggleBuildTower(tower);
        }
        else
        {
            if (strName != "bell")
                pTool = Player().GetZapperTool();
            Hand().ToggleTool(pTool);
        }
        if (strName == "firing zapper")
        {
            // A zapper fires from its first frame in hand on.
            m_pGame->RunFrame();
            MoveTo(Centre(6, 6));
            Press(LeftButton);
            ASSERT_TRUE(Player().GetZapperTool()->IsZapping());
        }
        ASSERT_EQ(Hand().GetToolInHand(), pTool);
        SToolEvents events(*pTool);
        MoveTo(Centre(2, 2));
        EXPECT_EQ(Hand().GetToolInHand() == nullptr, test.m_bSetAside);
        EXPECT_EQ(Hand().GetSetAsideTool() == pTool, test.m_bSetAside);
        EXPECT_TRUE(Hand().IsUsingTool());
        // The frame's hover keeps it so.
        m_pGame->RunFrame();
        EXPECT_EQ(Hand().GetSetAsideTool() == pTool, test.m_bSetAside);
        MoveTo(Centre(6, 6));
        EXPECT_EQ(Hand().GetToolInHand(), pTool);
        EXPECT_EQ(Hand().GetSetAsideTool(), nullptr);
        const std::vector<std::string> expected =
            test.m_bSetAside ? std::vector<std::string>{"used", "dropped", "grabbed"} : std::vector<std::string>{};
        EXPECT_EQ(events.m_Log, expected);
        if (Player().GetZapperTool()->IsZapping())
        {
            Release(LeftButton);
            Player().GetZapperTool()->StopZapping();
        }
        Hand().DropCurrentTool();
        EXPECT_FALSE(Hand().IsUsingTool());
    }
}

// A press over a gear picks it up, whichever button; with a tool in hand or
// set aside, the first release that finds a tool in hand is swallowed.
TEST_F(HandTest, APressOverAGearPicksItUpAndTheToolMissesTheRelease)
{
    SetUpLevel();
    TD::CCowBell& bell = *Player().GetCowBellTool();

    // Nothing in hand: the gear goes and no release is swallowed.
    TD::CGear* pFirst = PlaceGear(Centre(2, 2));
    MoveTo(Centre(2, 2));
    Press(MiddleButton);
    EXPECT_TRUE(pFirst->WasGrabbed());
    EXPECT_FALSE(Hand().IsSwallowingNextRelease());
    Release(MiddleButton);

    // The bell set aside over a second gear; the right press picks it up.
    TD::CGear* pSecond = PlaceGear(Centre(5, 5));
    MoveTo(Centre(6, 6));
    Hand().ToggleCowBell();
    MoveTo(Centre(5, 5));
    ASSERT_EQ(Hand().GetSetAsideTool(), &bell);
    Press(RightButton);
    EXPECT_TRUE(pSecond->WasGrabbed());
    EXPECT_TRUE(Hand().IsSwallowingNextRelease());
    // Nothing in hand yet: the release is not the swallowed one.
    Release(RightButton);
    EXPECT_TRUE(Hand().IsSwallowingNextRelease());
    // Back in hand off the gear: the right release is swallowed, not a drop.
    MoveTo(Centre(6, 6));
    ASSERT_EQ(Hand().GetToolInHand(), &bell);
    Press(RightButton);
    Release(RightButton);
    EXPECT_EQ(Hand().GetToolInHand(), &bell);
    EXPECT_FALSE(Hand().IsSwallowingNextRelease());
    // The next right release drops it.
    Press(RightButton);
    Release(RightButton);
    EXPECT_FALSE(Hand().IsUsingTool());
    EXPECT_FALSE(bell.IsGrabbed());
}

TEST_F(HandTest, ToggleBuildTowerTogglesOrRearmsTheBuilder)
{
    SetUpLevel({{{4, 4}, {&TD::GetTileFlagBuildable()}}});
    auto cannon = TowerTemplate("Cannon");
    auto mortar = TowerTemplate("Mortar");
    TD::CBuildTower& builder = *Player().GetBuildTowerTool();

    Hand().ToggleBuildTower(cannon);
    ASSERT_EQ(Hand().GetToolInHand(), &builder);
    ASSERT_NE(builder.GetPreview(), nullptr);
    EXPECT_EQ(builder.GetPreview()->GetTemplate(), cannon);
    Base::CWeakPtr<TD::CTDActorFromDeck> pCannonPreview(builder.GetPreview());

    // Another template: still in hand, with a preview of the new element.
    SToolEvents events(builder);
    Hand().ToggleBuildTower(mortar);
    EXPECT_EQ(Hand().GetToolInHand(), &builder);
    EXPECT_EQ(events.m_Log, (std::vector<std::string>{"dropped", "grabbed"}));
    EXPECT_EQ(pCannonPreview.Get(), nullptr);
    ASSERT_NE(builder.GetPreview(), nullptr);
    EXPECT_EQ(builder.GetPreview()->GetTemplate(), mortar);

    // The same template again: out of hand, the preview gone.
    Base::CWeakPtr<TD::CTDActorFromDeck> pMortarPreview(builder.GetPreview());
    Hand().ToggleBuildTower(mortar);
    EXPECT_FALSE(Hand().IsUsingTool());
    EXPECT_EQ(pMortarPreview.Get(), nullptr);
}

// With nothing in hand and the right button held over a tower, the tower
// shows its range every frame until a button event reports the button up.
TEST_F(HandTest, TheRightButtonHeldOverATowerShowsItsRange)
{
    SetUpLevel();
    TD::CTower* pTower = Place<TD::CTower>(TowerTemplate("Cannon"), 3, 3);
    MoveTo(Centre(3, 3));
    Press(RightButton);
    for (int i = 0; i < 3; ++i)
    {
        m_pGame->RunFrame();
        EXPECT_TRUE(pTower->IsRangeShown()) << i;
    }
    Release(RightButton);
    m_pGame->RunFrame();
    m_pGame->RunFrame();
    EXPECT_FALSE(pTower->IsRangeShown());

    // Not while a tool is in hand.
    Hand().ToggleCowBell();
    Press(RightButton);
    m_pGame->RunFrame();
    m_pGame->RunFrame();
    EXPECT_FALSE(pTower->IsRangeShown());
    Release(RightButton);
    EXPECT_FALSE(Hand().IsUsingTool());
}

// Input is live only while subscribed; a pause drops the tool and stops it.
TEST_F(HandTest, InputFollowsTheSubscriptions)
{
    SetUpLevel();
    Hand().ToggleCowBell();
    Hand().UnregisterFromEvents();
    Click(Centre(1, 1), RightButton);
    EXPECT_TRUE(Hand().IsUsingTool());
    Hand().RegisterToEvents();
    Hand().RegisterToEvents();
    Click(Centre(1, 1), RightButton);
    EXPECT_FALSE(Hand().IsUsingTool());
}
} // namespace
} // namespace ToolTest

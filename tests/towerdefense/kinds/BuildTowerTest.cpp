// The tower builder: where an element may stand (tile flags, actors on the
// tile, the pointer off the grid), what a build does (the element handed to
// the level, its cost, ElementBuilt, the builder out of hand), and what
// dropping the builder does to its preview.

#include "tests/towerdefense/actors/ToolTestSupport.h"

#include "towerdefense/level/TD.h"

namespace ToolTest
{
namespace
{
using Engine::MouseButton::LeftButton;
using Engine::MouseButton::RightButton;

struct SBuilt : TD::CBuildTower::ElementBuiltSubscriber
{
    void operator()(TD::CBuildTower* _pTool, TD::CTDActorFromDeck* _pElement) override
    {
        m_Tools.push_back(_pTool);
        m_Elements.push_back(_pElement);
    }
    std::vector<TD::CBuildTower*> m_Tools;
    std::vector<TD::CTDActorFromDeck*> m_Elements;
};

class BuildTowerTest : public CToolTest
{
protected:
    void SetUp() override
    {
        CToolTest::SetUp();
        Builder().RegisterToEventElementBuilt(&m_Built);
    }
    void TearDown() override
    {
        Builder().UnregisterFromEventElementBuilt(&m_Built);
        CToolTest::TearDown();
    }

    TD::CBuildTower& Builder() const { return *Player().GetBuildTowerTool(); }

    // A creep (inactive) standing at the position and registered on the tile
    // of _vRegistered.
    void PlaceCreep(const Maths::CFloat2& _vAt, const Maths::CFloat2& _vRegistered)
    {
        TD::CCreep* pCreep = Game().GetActorManager()->CreateActorOf<TD::CCreep>(CreepTemplate());
        ASSERT_NE(pCreep, nullptr);
        Game().GetLevel()->AddChild(pCreep);
        pCreep->SetPosition(_vAt);
        pCreep->SetMap(&FieldMap());
        FieldMap().RegisterCreep(pCreep, _vRegistered);
    }

    // Points at the tile and lets a frame check it.
    void PointAt(const Maths::CFloat2& _vPosition)
    {
        MoveTo(_vPosition);
        m_pGame->RunFrame();
    }

    SBuilt m_Built;
};

TEST_F(BuildTowerTest, TheTileDecidesWhereTheElementMayStand)
{
    const TD::CTileFlag& buildable = TD::GetTileFlagBuildable();
    SetUpLevel({{{1, 1}, {&buildable}},
                {{1, 2}, {&buildable, &TD::GetTileFlagRock()}},
                {{1, 3}, {&TD::GetTileFlagPath()}},
                {{2, 1}, {&buildable}},
                {{2, 2}, {&buildable}},
                {{2, 3}, {&buildable}},
                {{3, 3}, {&buildable}}});
    auto onEmpty = TowerTemplate("Cannon");
    onEmpty->AddCannotBeBuiltOn(TD::GetTileFlagRock());
    auto anywhere = TowerTemplate("Drill");
    anywhere->SetBuiltOnEmptyTile(false);

    // (2, 1): a creep standing inside; (2, 2): a creep on the tile's left
    // edge; (2, 3): registered there but standing in (2, 4).
    PlaceCreep(Centre(2, 1), Centre(2, 1));
    PlaceCreep(Maths::CFloat2(200.0f, 250.0f), Centre(2, 2));
    PlaceCreep(Centre(2, 4), Centre(2, 3));

    struct SCase
    {
        const char* m_pWhat;
        int m_iRow;
        int m_iColumn;
        bool m_bOnEmptyTile;
        bool m_bCanBuild;
    };
    const SCase cases[] = {
        {"buildable, only the preview", 1, 1, true, true},
        {"buildable but rock", 1, 2, true, false},
        {"not buildable", 1, 3, true, false},
        {"creep inside", 2, 1, true, false},
        {"creep on the edge", 2, 2, true, false},
        {"creep registered, standing outside", 2, 3, true, true},
        {"creep inside, element not on empty tiles", 2, 1, false, true},
        {"not buildable, element not on empty tiles", 1, 3, false, false},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_pWhat);
        Hand().ToggleBuildTower(test.m_bOnEmptyTile ? onEmpty : anywhere);
        PointAt(Centre(test.m_iRow, test.m_iColumn));
        TD::CTDActorFromDeck* pPreview = Builder().GetPreview();
        ASSERT_NE(pPreview, nullptr);
        EXPECT_EQ(Builder().CanBuild(), test.m_bCanBuild);
        EXPECT_EQ(pPreview->GetPosition(), Centre(test.m_iRow, test.m_iColumn));
        EXPECT_EQ(pPreview->IsRangeShown(), test.m_bCanBuild);
        // A refused tile shows red, whatever the element's own colours.
        EXPECT_EQ(pPreview->IsRefusalShown(), !test.m_bCanBuild);
        EXPECT_FALSE(pPreview->IsActive());
        Hand().DropCurrentTool();
        EXPECT_EQ(FieldMap().GetTowerCount(), 0u);
    }
}

TEST_F(BuildTowerTest, ABuildChargesTheCostOnceAndTakesTheBuilderOutOfHand)
{
    struct SCase
    {
        int32_t m_iCogs;
        uint32_t m_uCost;
        uint32_t m_uCogsAfter;
    };
    // A player short of cogs keeps them and gets the element all the same.
    for (const SCase& test : {SCase{10, 5, 5}, SCase{3, 5, 3}, SCase{5, 5, 0}})
    {
        SCOPED_TRACE(testing::Message() << test.m_iCogs << " cogs, cost " << test.m_uCost);
        SetUpLevel({{{4, 6}, {&TD::GetTileFlagBuildable()}}}, test.m_iCogs,
                   "Data\\Build" + std::to_string(test.m_iCogs) + ".tvklevel");
        Hand().ToggleBuildTower(TowerTemplate("Cannon" + std::to_string(test.m_iCogs), test.m_uCost));
        PointAt(Centre(4, 6));
        TD::CTDActorFromDeck* pElement = Builder().GetPreview();
        ASSERT_NE(pElement, nullptr);
        Press(LeftButton);
        EXPECT_EQ(Builder().GetPreview(), pElement) << "built on the release";
        Release(LeftButton);

        EXPECT_EQ(Builder().GetPreview(), nullptr);
        EXPECT_TRUE(pElement->IsActive());
        EXPECT_EQ(pElement->GetParent(), Game().GetLevel());
        EXPECT_EQ(FieldMap().GetTowersOnTile(4, 6).size(), 1u);
        EXPECT_EQ(Player().GetCogCount(), test.m_uCogsAfter);
        EXPECT_EQ(m_Built.m_Elements, std::vector<TD::CTDActorFromDeck*>{nullptr});
        EXPECT_FALSE(Hand().IsUsingTool());
        EXPECT_FALSE(Builder().IsGrabbed());
        EXPECT_FALSE(Builder().CanBuild());
        EXPECT_EQ(Builder().GetPointerTile(), TD::CMapData::TileCoordinates(255, 255));
        // The element lives on with the level.
        m_pGame->RunFrames(3);
        EXPECT_EQ(FieldMap().GetTowerCount(), 1u);

        m_Built.m_Elements.clear();
        Game().EndCurrentLevel();
        m_pGame->RunFrame();
        ASSERT_EQ(Game().GetLevel(), nullptr);
    }
}

TEST_F(BuildTowerTest, AClickWhereTheElementMayNotStandBuildsNothing)
{
    SetUpLevel({{{4, 6}, {&TD::GetTileFlagBuildable()}}});
    Hand().ToggleBuildTower(TowerTemplate("Cannon"));
    // An unbuildable tile (shown red), then off the grid (nothing to show).
    for (const Maths::CFloat2& vAt : {Centre(4, 5), Maths::CFloat2(-30.0f, 450.0f)})
    {
        PointAt(vAt);
        ASSERT_NE(Builder().GetPreview(), nullptr);
        EXPECT_EQ(Builder().GetPreview()->IsRefusalShown(), vAt == Centre(4, 5));
        Click(vAt);
        EXPECT_TRUE(m_Built.m_Elements.empty());
        EXPECT_EQ(Player().GetCogCount(), 10u);
        EXPECT_EQ(Hand().GetToolInHand(), &Builder());
        EXPECT_FALSE(Builder().GetPreview()->IsActive());
    }
    EXPECT_EQ(Builder().GetPreview()->GetPosition(), Maths::CFloat2(-500.0f, -500.0f));
    // Red on the refused tile, no longer red where it may stand, and built
    // without the red.
    PointAt(Centre(4, 5));
    EXPECT_TRUE(Builder().GetPreview()->IsRefusalShown());
    PointAt(Centre(4, 6));
    TD::CTDActorFromDeck* pElement = Builder().GetPreview();
    ASSERT_NE(pElement, nullptr);
    EXPECT_FALSE(pElement->IsRefusalShown());
    Click(Centre(4, 6));
    EXPECT_EQ(m_Built.m_Elements.size(), 1u);
    EXPECT_FALSE(pElement->IsRefusalShown());
}

// A quick hand moves and clicks between two frames: the release is judged on
// the tile under it, not on the tile the last frame checked.
TEST_F(BuildTowerTest, AClickRightAfterAMoveIsJudgedOnTheTileUnderIt)
{
    SetUpLevel({{{4, 6}, {&TD::GetTileFlagBuildable()}}});
    Hand().ToggleBuildTower(TowerTemplate("Cannon"));
    PointAt(Centre(4, 6));
    ASSERT_TRUE(Builder().CanBuild());
    Click(Centre(4, 5));
    EXPECT_TRUE(m_Built.m_Elements.empty()) << "nothing built on the tile left behind";
    EXPECT_EQ(Player().GetCogCount(), 10u);

    PointAt(Centre(4, 5));
    ASSERT_FALSE(Builder().CanBuild());
    TD::CTDActorFromDeck* pElement = Builder().GetPreview();
    Click(Centre(4, 6));
    EXPECT_EQ(m_Built.m_Elements.size(), 1u);
    EXPECT_EQ(FieldMap().GetTowersOnTile(4, 6).size(), 1u);
    ASSERT_NE(pElement, nullptr);
    EXPECT_EQ(pElement->GetPosition(), Centre(4, 6));
}

TEST_F(BuildTowerTest, RightClickWhilePlacingDropsTheBuilderAndItsPreview)
{
    SetUpLevel({{{4, 6}, {&TD::GetTileFlagBuildable()}}});
    Hand().ToggleBuildTower(ObjectTemplate("Mine"));
    PointAt(Centre(4, 6));
    ASSERT_TRUE(Builder().CanBuild());
    Base::CWeakPtr<TD::CTDActorFromDeck> pPreview(Builder().GetPreview());
    ASSERT_NE(pPreview.Get(), nullptr);
    EXPECT_EQ(FieldMap().GetDeckObjectsOnTile(4, 6).size(), 1u);
    Click(Centre(4, 6), RightButton);
    EXPECT_FALSE(Hand().IsUsingTool());
    EXPECT_EQ(pPreview.Get(), nullptr);
    EXPECT_TRUE(FieldMap().GetDeckObjectsOnTile(4, 6).empty());
    EXPECT_EQ(Player().GetCogCount(), 10u);
}

TEST_F(BuildTowerTest, GrabbingTheBuilderWithoutTemplateFailsTheCheck)
{
    SetUpLevel();
    EXPECT_CHECK_FAILS(Hand().ToggleTool(&Builder()), "Tower template have to be set before using BuildTowerSkill");
    EXPECT_EQ(Builder().GetPreview(), nullptr);
    Hand().DropCurrentTool();
}

// Locking the builder (the level's tear-down) forgets its template and preview.
TEST_F(BuildTowerTest, LockingForgetsTheTemplate)
{
    SetUpLevel({{{4, 6}, {&TD::GetTileFlagBuildable()}}});
    Hand().ToggleBuildTower(TowerTemplate("Cannon"));
    PointAt(Centre(4, 6));
    Builder().Lock();
    EXPECT_FALSE(Builder().GetTemplate().IsValid());
    EXPECT_EQ(Builder().GetPreview(), nullptr);
    EXPECT_FALSE(Builder().CanBuild());
    Hand().DropCurrentTool();
    m_pGame->RunFrame();
}
} // namespace
} // namespace ToolTest

// The scrapper: which elements of the clicked tile it takes (towers before
// deck objects, collision data), the gear each one leaves, Scrapped and the
// drop that follows, clicks that take nothing, and the cogs a refund gear
// brings once picked up.

#include "tests/towerdefense/actors/ToolTestSupport.h"

#include "towerdefense/level/TD.h"

namespace ToolTest
{
namespace
{
using Engine::MouseButton::LeftButton;

struct SScrapped : TD::CWrench::ScrappedSubscriber
{
    void operator()(TD::CWrench*) override { ++m_iCount; }
    int m_iCount = 0;
};

class ScrapperTest : public CToolTest
{
protected:
    void SetUp() override
    {
        CToolTest::SetUp();
        Scrapper().RegisterToEventScrapped(&m_Scrapped);
        SetUpLevel();
    }
    void TearDown() override
    {
        Scrapper().UnregisterFromEventScrapped(&m_Scrapped);
        CToolTest::TearDown();
    }

    TD::CWrench& Scrapper() const { return *Player().GetScrapperTool(); }

    // Takes the scrapper and clicks at the position.
    void ScrapAt(const Maths::CFloat2& _vPosition)
    {
        MoveTo(_vPosition);
        Hand().ToggleScrapper();
        ASSERT_EQ(Hand().GetToolInHand(), &Scrapper());
        Press(LeftButton);
        Release(LeftButton);
    }

    SScrapped m_Scrapped;
};

TEST_F(ScrapperTest, TowersGoBeforeTheDeckObjectsOfTheirTile)
{
    // The tower's collision square is 20 x 20 around its position.
    auto tower = TowerTemplate("Cannon", 5, {Maths::CRect(-10.0f, -10.0f, 10.0f, 10.0f)});
    auto mine = ObjectTemplate("Mine");
    struct SCase
    {
        const char* m_pWhat;
        Maths::CFloat2 m_vOffset;
        bool m_bTowerScrapped;
    };
    const SCase cases[] = {
        {"on the tower", Maths::CFloat2(5.0f, 5.0f), true},
        {"beside it", Maths::CFloat2(30.0f, 30.0f), false},
    };
    int iRow = 2;
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_pWhat);
        m_Scrapped.m_iCount = 0;
        TD::CTower* pTower = Place<TD::CTower>(tower, iRow, 3);
        auto* pMine = Place<TD::CDeckObject>(mine, iRow, 3);
        ScrapAt(Centre(iRow, 3) + test.m_vOffset);
        EXPECT_EQ(pTower->IsBeingDestroyed(), test.m_bTowerScrapped);
        EXPECT_EQ(pMine->IsBeingDestroyed(), !test.m_bTowerScrapped);
        EXPECT_EQ(m_Scrapped.m_iCount, 1);
        EXPECT_FALSE(Hand().IsUsingTool());
        // One gear where the element stood.
        std::vector<TD::CGear*> gears = Gears();
        ASSERT_EQ(gears.size(), size_t(iRow - 1));
        EXPECT_EQ(gears.back()->GetPosition(), Centre(iRow, 3));
        ++iRow;
    }
}

TEST_F(ScrapperTest, EveryDeckObjectOfATowerlessTileIsScrapped)
{
    auto* pMine = Place<CTestDeckObject>(ObjectTemplate("Mine"), 4, 4);
    auto* pDecoy = Place<CTestDeckObject>(ObjectTemplate("Decoy"), 4, 4);
    // The decoy refuses: no gear, not destroyed, but counted.
    pDecoy->m_bGivesCog = false;
    ScrapAt(Centre(4, 4));
    EXPECT_TRUE(pMine->IsBeingDestroyed());
    EXPECT_FALSE(pDecoy->IsBeingDestroyed());
    EXPECT_EQ(Gears().size(), 1u);
    EXPECT_EQ(m_Scrapped.m_iCount, 2);
    EXPECT_FALSE(Hand().IsUsingTool());
}

TEST_F(ScrapperTest, AClickOnNothingKeepsTheScrapperInHand)
{
    Place<TD::CTower>(TowerTemplate("Cannon"), 1, 1);
    for (const Maths::CFloat2& vAt : {Centre(5, 5), Maths::CFloat2(1250.0f, 150.0f)})
    {
        ScrapAt(vAt);
        EXPECT_EQ(m_Scrapped.m_iCount, 0);
        EXPECT_EQ(Hand().GetToolInHand(), &Scrapper());
        Hand().DropCurrentTool();
    }
    EXPECT_TRUE(Gears().empty());
}

// The refund is the gear's value, paid when the player picks the gear up.
TEST_F(ScrapperTest, TheRefundGearPaysItsValueOncePickedUp)
{
    Base::CWeakPtr<TD::CTower> pTower(Place<TD::CTower>(TowerTemplate("Cannon", 9), 3, 3));
    ScrapAt(Centre(3, 3));
    ASSERT_EQ(Gears().size(), 1u);
    // The tower leaves through its destruction.
    m_pGame->RunFrames(3);
    EXPECT_EQ(pTower.Get(), nullptr);
    EXPECT_EQ(FieldMap().GetTowerCount(), 0u);
    EXPECT_EQ(Player().GetCogCount(), 10u);
    Click(Centre(3, 3));
    EXPECT_TRUE(m_pGame->RunUntil([&] { return Player().GetCogCount() != 10u; }, 600));
    EXPECT_EQ(Player().GetCogCount(), 14u);
    EXPECT_TRUE(m_pGame->RunUntil([&] { return Gears().empty(); }, 60));
}
} // namespace
} // namespace ToolTest

// The cow bell: which cows a ring reaches (the radius and its box, the grid's
// edge, a pointer off the map), that only free cows and only a held button
// call them, and how other buttons, the release and the drop end the ringing.

#include "tests/towerdefense/actors/ToolTestSupport.h"

#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/level/TD.h"

#include <set>

namespace ToolTest
{
namespace
{
using Engine::MouseButton::LeftButton;
using Engine::MouseButton::RightButton;

using Tile = std::pair<int, int>; // row, column

class CowBellTest : public CToolTest
{
protected:
    void SetUp() override
    {
        CToolTest::SetUp();
        SetUpLevel();
        m_CowTemplate = Template<TD::CCowTemplate>("Data\\Cow.tvkcowtemplate", "TestCow");
    }
    void TearDown() override
    {
        m_CowTemplate.Release();
        CToolTest::TearDown();
    }

    void SetRadius(float _fRadius)
    {
        std::vector<float> params(65, 1.0f);
        params[29] = _fRadius;
        TestSupport::SetGameParams(*m_pGame, params);
    }

    // A cow (inactive) standing at the centre of each tile of the box.
    void PlaceCows(int _iFirstRow, int _iLastRow, int _iFirstColumn, int _iLastColumn)
    {
        for (int iRow = _iFirstRow; iRow <= _iLastRow; ++iRow)
            for (int iColumn = _iFirstColumn; iColumn <= _iLastColumn; ++iColumn)
            {
                TD::CTDActor* pCow = Game().GetActorManager()->CreateActor(m_CowTemplate);
                ASSERT_NE(pCow, nullptr);
                Game().GetLevel()->AddChild(pCow);
                pCow->SetPosition(Centre(iRow, iColumn));
                pCow->SetMap(&FieldMap());
                m_Cows[{iRow, iColumn}] = Base::DynamicCast<TD::CCow>(pCow, true);
            }
    }

    // The tiles whose cow carries a modifier; every modifier is taken off.
    std::set<Tile> CalledAndClear()
    {
        std::set<Tile> called;
        for (auto& [tile, pCow] : m_Cows)
        {
            if (pCow->GetModifiers().empty())
                continue;
            called.insert(tile);
            while (!pCow->GetModifiers().empty())
                pCow->RemoveModifier(pCow->GetModifiers().front()->GetDataName());
        }
        return called;
    }

    // Rings for one frame at the position.
    std::set<Tile> RingAt(const Maths::CFloat2& _vPosition)
    {
        MoveTo(_vPosition);
        Press(LeftButton);
        m_pGame->RunFrame();
        Release(LeftButton);
        return CalledAndClear();
    }

    // The tiles of the box whose centre lies within the limit (in tiles) of
    // the tile (row, column).
    static std::set<Tile> Within(int _iRow, int _iColumn, int _iBox, float _fLimit)
    {
        std::set<Tile> tiles;
        for (int iRow = _iRow - _iBox; iRow <= _iRow + _iBox; ++iRow)
            for (int iColumn = _iColumn - _iBox; iColumn <= _iColumn + _iBox; ++iColumn)
            {
                const float fRows = float(iRow - _iRow);
                const float fColumns = float(iColumn - _iColumn);
                if (fRows * fRows + fColumns * fColumns <= _fLimit * _fLimit)
                    tiles.insert({iRow, iColumn});
            }
        return tiles;
    }

    Engine::CTypedResourceHandle<TD::CCowTemplate> m_CowTemplate;
    std::map<Tile, TD::CCow*> m_Cows;
};

TEST_F(CowBellTest, TheRingReachesTheCowsWithinTheRadius)
{
    PlaceCows(2, 8, 2, 8);
    Hand().ToggleCowBell();
    struct SCase
    {
        float m_fRadius;
        size_t m_uCount;
    };
    // Radius 2: the box of +-2 tiles without its corners (2.83 tiles away);
    // 2.5: still +-2 tiles, the corners within 3 tiles.
    for (const SCase& test : {SCase{2.0f, 21}, SCase{2.5f, 25}, SCase{1.5f, 9}})
    {
        SCOPED_TRACE(test.m_fRadius);
        SetRadius(test.m_fRadius);
        const std::set<Tile> called = RingAt(Centre(5, 5));
        EXPECT_EQ(called, Within(5, 5, int(test.m_fRadius), test.m_fRadius + 0.5f));
        EXPECT_EQ(called.size(), test.m_uCount);
    }
    EXPECT_EQ(Hand().GetToolInHand(), Player().GetCowBellTool());
}

// Near the edge the box is clipped to the grid; a pointer off the map scans
// around the nearest tile, distances measured from the pointer itself.
TEST_F(CowBellTest, AtTheEdgeTheRingScansOnlyTheGrid)
{
    PlaceCows(0, 6, 0, 3);
    Hand().ToggleCowBell();
    SetRadius(2.0f);
    std::set<Tile> inGrid;
    for (const Tile& tile : Within(0, 0, 2, 2.5f))
        if (tile.first >= 0 && tile.second >= 0)
            inGrid.insert(tile);
    EXPECT_EQ(RingAt(Centre(0, 0)), inGrid);
    EXPECT_EQ(inGrid.size(), 8u);
    // Two tiles left of (4, 0): only the tiles of column 0 within 2.5 tiles.
    EXPECT_EQ(RingAt(Centre(4, 0) - Maths::CFloat2(200.0f, 0.0f)), (std::set<Tile>{{3, 0}, {4, 0}, {5, 0}}));
}

TEST_F(CowBellTest, OnlyFreeCowsAndOnlyWhileTheButtonIsHeld)
{
    PlaceCows(4, 4, 4, 5);
    m_Cows[{4, 5}]->SetFlying();
    Hand().ToggleCowBell();
    TD::CCowBell& bell = *Player().GetCowBellTool();
    MoveTo(Centre(4, 4));
    Press(LeftButton);
    EXPECT_TRUE(bell.IsRinging());
    m_pGame->RunFrame();
    EXPECT_EQ(CalledAndClear(), (std::set<Tile>{{4, 4}}));
    // The pointer follows the mouse while ringing.
    MoveTo(Centre(8, 11));
    EXPECT_EQ(bell.GetPointerTile(), TD::CMapData::TileCoordinates(11, 8));
    m_pGame->RunFrame();
    EXPECT_TRUE(CalledAndClear().empty());
    MoveTo(Centre(4, 4));
    Release(LeftButton);
    EXPECT_FALSE(bell.IsRinging());
    m_pGame->RunFrame();
    EXPECT_TRUE(CalledAndClear().empty());
}

// Another button pressed while ringing is handled and the ringing goes on;
// the right release then drops the bell, which stops it.
TEST_F(CowBellTest, TheRightButtonWhileRingingDropsTheBell)
{
    PlaceCows(4, 4, 4, 4);
    Hand().ToggleCowBell();
    TD::CCowBell& bell = *Player().GetCowBellTool();
    MoveTo(Centre(4, 4));
    Press(LeftButton);
    EXPECT_TRUE(bell.OnMouseButtonDown(m_Mouse, RightButton));
    Press(RightButton);
    EXPECT_TRUE(bell.IsRinging());
    m_pGame->RunFrame();
    EXPECT_EQ(CalledAndClear().size(), 1u);
    Release(RightButton);
    EXPECT_FALSE(bell.IsRinging());
    EXPECT_FALSE(Hand().IsUsingTool());
    m_pGame->RunFrame();
    EXPECT_TRUE(CalledAndClear().empty());
    // Not ringing, another button is not handled.
    EXPECT_FALSE(bell.OnMouseButtonDown(m_Mouse, RightButton));
}
} // namespace
} // namespace ToolTest

// The map data: its defaults, the world-to-tile conversions, entrances and
// paths, and the tile grid.

#include "towerdefense/field/MapData.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

namespace
{
using Maths::CFloat2;

// The worked example: grid corner (100, 50), size (770, 462), 10 columns and 6 rows.
void MakeExampleGrid(TD::CMapData& _Data)
{
    _Data.SetPosition(CFloat2(100.0f, 50.0f));
    _Data.SetSize(CFloat2(770.0f, 462.0f));
    // SetLogicSize takes rows before columns: 770 / 10 columns and 462 / 6 rows both give square
    // tiles of 77, which the expected values below rely on.
    _Data.SetLogicSize(6, 10);
}

Maths::CLinearSpline SplineThrough(std::initializer_list<CFloat2> _Keys)
{
    Maths::CLinearSpline spline;
    for (const CFloat2& vKey : _Keys)
        spline.AddKey(vKey);
    return spline;
}

TD::CMapEntrance Entrance(uint8_t _uRow, uint8_t _uColumn, uint8_t _uColumns)
{
    // The third argument is the map's column count, needed because the id is row x columns +
    // column: (1, 4) on 10 columns becomes 14 and (5, 9) becomes 59. Passing another width would
    // give ids that no longer match the tile indices.
    TD::CMapEntrance entrance;
    entrance.SetCoordinates(_uRow, _uColumn, _uColumns);
    return entrance;
}

TEST(MapDataTest, NewMapDataIsOneEmptyCell)
{
    TD::CMapData data;
    EXPECT_EQ(data.GetHeight(), 1);
    EXPECT_EQ(data.GetWidth(), 1);
    EXPECT_EQ(data.GetTile(0, 0), nullptr);
    EXPECT_EQ(data.GetTileCount(), 0);
    // The single cell exists but holds no tile, so a 1 x 1 grid does not yet count as complete.
    EXPECT_FALSE(data.IsGridComplete());
    EXPECT_EQ(data.GetPosition(), CFloat2(0.0f, 0.0f));
    EXPECT_EQ(data.GetSize(), CFloat2(0.0f, 0.0f));
    EXPECT_EQ(data.GetBackgroundRect().m_Min, CFloat2(0.0f, 0.0f));
    EXPECT_EQ(data.GetBackgroundRect().m_Max, CFloat2(0.0f, 0.0f));
    EXPECT_FALSE(data.GetMainEntrance().IsSet());
    // The main entrance is counted even while it is not set, so the count starts at 1, not 0.
    EXPECT_EQ(data.GetEntranceCount(), 1u);
    EXPECT_EQ(data.GetBackgroundName(), "");
}

// A column is floor((x - 100) / 77) and a row is floor((y - 50) / 77), narrowed to 8 bits.
// Unclamped, x = 99 gives -1 and so 255, and x = 5000 gives 63. Clamping raises negatives to 0 but
// lowers large values only to the tile count, so column 10 of a 10-column grid can still come back
// and must be checked before it is used as a cell.
TEST(MapDataTest, WorldPositionsConvertToTilesOfTheExample)
{
    TD::CMapData data;
    MakeExampleGrid(data);
    struct SCase
    {
        CFloat2 m_vPoint;
        bool m_bClamp;
        uint8_t m_uColumn;
        uint8_t m_uRow;
    };
    const SCase cases[] = {
        {{100.0f, 50.0f}, false, 0, 0},  {{869.9f, 511.9f}, false, 9, 5},    {{870.0f, 512.0f}, false, 10, 6},
        {{870.0f, 512.0f}, true, 10, 6}, {{99.0f, 60.0f}, false, 255, 0},    {{99.0f, 60.0f}, true, 0, 0},
        {{5000.0f, 40.0f}, true, 10, 0}, {{5000.0f, 40.0f}, false, 63, 255}, {{369.5f, 242.5f}, false, 3, 2},
    };
    for (const SCase& testCase : cases)
    {
        const TD::CMapData::TileCoordinates tile =
            data.GetTileCoordinates(testCase.m_vPoint, testCase.m_bClamp);
        // The pair holds the column first and the row second, the reverse of the (row, column)
        // order of GetTile, GetTileCenter and GetTileRect.
        EXPECT_EQ(tile.first, testCase.m_uColumn) << testCase.m_vPoint.x << " " << testCase.m_vPoint.y;
        EXPECT_EQ(tile.second, testCase.m_uRow) << testCase.m_vPoint.x << " " << testCase.m_vPoint.y;
    }
    // The index runs row by row: 5 x 10 + 9 = 59, and 2 x 10 + 3 = 23 for the next point.
    EXPECT_EQ(data.GetTileIndexAt(CFloat2(869.9f, 511.9f)), 59u);
    EXPECT_EQ(data.GetTileIndexAt(CFloat2(369.5f, 242.5f)), 23u);
    EXPECT_TRUE(data.IsPointInside(CFloat2(869.9f, 511.9f)));
    // The right edge, 100 + 770 = 870, is already outside while the left edge belongs to the grid,
    // so neighbouring tiles never share a point.
    EXPECT_FALSE(data.IsPointInside(CFloat2(870.0f, 300.0f)));
    EXPECT_FALSE(data.IsPointInside(CFloat2(99.9f, 300.0f)));

    // Row 2, column 3 has its corner at 100 + 3 x 77 = 331 and 50 + 2 x 77 = 204; half a tile of
    // 38.5 further lies the centre.
    EXPECT_EQ(data.GetTileCenter(2, 3), CFloat2(369.5f, 242.5f));
    const Maths::CRect rect = data.GetTileRect(2, 3);
    EXPECT_EQ(rect.m_Min, CFloat2(331.0f, 204.0f));
    EXPECT_EQ(rect.m_Max, CFloat2(408.0f, 281.0f));
    EXPECT_FLOAT_EQ(data.GetTileWidth(), 77.0f);
    EXPECT_FLOAT_EQ(data.GetTileHeight(), 77.0f);
}

TEST(MapDataTest, EntrancesAreKeptByIdAndChosenByIndex)
{
    TD::CMapData data;
    MakeExampleGrid(data);
    data.SetMainEntrance(Entrance(0, 0, 10), SplineThrough({{0.0f, 0.0f}, {10.0f, 0.0f}}));
    data.AddSecondaryEntrance(Entrance(5, 9, 10), SplineThrough({{1.0f, 1.0f}}));
    data.AddSecondaryEntrance(Entrance(1, 4, 10), SplineThrough({{2.0f, 2.0f}}));
    // The same id again replaces the path only.
    data.AddSecondaryEntrance(Entrance(1, 4, 10), SplineThrough({{3.0f, 3.0f}}));

    ASSERT_EQ(data.GetSecondaryEntranceCount(), 2u);
    EXPECT_EQ(data.GetEntranceCount(), 3u);
    // Secondary entrances are ordered by ascending id, not by insertion: 59 was added first, yet
    // 14 takes index 0. Adding an entrance can therefore shift the indices of those already there.
    EXPECT_EQ(data.GetSecondaryEntrance(0).GetID(), 14u);
    EXPECT_EQ(data.GetSecondaryEntrance(1).GetID(), 59u);
    EXPECT_EQ(data.GetSecondaryEntranceSpline(0).GetKey(0), CFloat2(3.0f, 3.0f));
    EXPECT_EQ(data.GetMainEntranceSpline().GetKeyCount(), 2u);
    EXPECT_EQ(&data.GetEntrance(1), &data.GetSecondaryEntrance(1));
    // The count itself and -1 name the main entrance.
    EXPECT_EQ(&data.GetEntrance(2), &data.GetMainEntrance());
    EXPECT_EQ(&data.GetEntrance(uint32_t(TD::CMapData::GetMainEntranceIndex())), &data.GetMainEntrance());
    EXPECT_CHECK_FAILS(data.GetSecondaryEntrance(2), "No secondary entrance 2");

    data.ClearPaths();
    // ClearPaths drops the secondary entrances altogether, but of the main entrance only the path
    // goes: the entrance stays set, and asking for its path then fails the check.
    EXPECT_EQ(data.GetSecondaryEntranceCount(), 0u);
    EXPECT_TRUE(data.GetMainEntrance().IsSet());
    EXPECT_CHECK_FAILS(data.GetMainEntranceSpline(), "no path for its main entrance");
}

TEST(MapDataTest, FindSplineAtAsksTheToMainEntrancePathFirstOnlyWhenAsked)
{
    TD::CMapData data;
    MakeExampleGrid(data);
    // Both paths pass at (50, 0): 50 along the secondary path, 150 along ToMainEntrance.
    data.SetToMainEntranceSpline(SplineThrough({{-100.0f, 0.0f}, {100.0f, 0.0f}}));
    // This entrance gets id 3 x 10 + 0 = 30 and the next one 0 x 10 + 5 = 5, so the search meets
    // them in the opposite order to their insertion.
    data.AddSecondaryEntrance(Entrance(3, 0, 10), SplineThrough({{0.0f, 0.0f}, {100.0f, 0.0f}}));
    data.AddSecondaryEntrance(Entrance(0, 5, 10), SplineThrough({{0.0f, 50.0f}, {0.0f, 100.0f}}));

    float fDistance = 0.0f;
    EXPECT_EQ(data.FindSplineAt(CFloat2(50.0f, 0.0f), &fDistance, true), &data.GetToMainEntranceSpline());
    EXPECT_FLOAT_EQ(fDistance, 150.0f);
    // Without the flag, the entrance paths in ascending id: id 5 misses, id 30 holds the point.
    EXPECT_EQ(data.FindSplineAt(CFloat2(50.0f, 0.0f), &fDistance, false), data.FindPath(30));
    EXPECT_FLOAT_EQ(fDistance, 50.0f);
    // The flag only changes which path is tried first: (0, 75) is not on the path to the main
    // entrance, so the search goes on to the entrance paths. A null distance pointer is accepted.
    EXPECT_EQ(data.FindSplineAt(CFloat2(0.0f, 75.0f), nullptr, true), data.FindPath(5));
    EXPECT_EQ(data.FindSplineAt(CFloat2(7.0f, 7.0f), &fDistance, true), nullptr);
    // A miss overwrites the distance with -1 instead of leaving the 50 of the earlier search.
    EXPECT_EQ(fDistance, -1.0f);
}

TEST(MapDataTest, TilesAreCreatedAndDestroyedInsideTheGrid)
{
    TD::CMapData data;
    data.SetLogicSize(2, 3);
    TD::CTile* pTile = data.CreateTile(1, 2);
    EXPECT_EQ(data.GetTile(1, 2), pTile);
    EXPECT_EQ(data.GetTileCount(), 1);
    EXPECT_CHECK_FAILS(data.CreateTile(1, 2), "(row 1, column 2) already holds a tile");
    EXPECT_CHECK_FAILS(data.GetTile(2, 0),
                       "(row 2, column 0) is outside the map's grid of 2 rows and 3 columns");
    EXPECT_CHECK_FAILS(data.GetTile(0, 3), "(row 0, column 3) is outside");
    EXPECT_CHECK_FAILS(data.DestroyTile(1, 3), "(row 1, column 3) is outside");

    // The cell filled above is skipped, because creating a tile on an occupied cell fails a check.
    for (uint8_t uRow = 0; uRow < 2; ++uRow)
        for (uint8_t uColumn = 0; uColumn < 3; ++uColumn)
            if (!data.GetTile(uRow, uColumn))
                data.CreateTile(uRow, uColumn);
    EXPECT_TRUE(data.IsGridComplete());

    data.DestroyTile(0, 0);
    data.DestroyTile(0, 0);
    // Destroying an already empty cell does nothing, so the two calls take one tile off the six.
    EXPECT_EQ(data.GetTileCount(), 5);
    EXPECT_FALSE(data.IsGridComplete());
    for (uint8_t uRow = 0; uRow < 2; ++uRow)
        for (uint8_t uColumn = 0; uColumn < 3; ++uColumn)
            data.DestroyTile(uRow, uColumn);
    // The last tile gone, the cell table is empty; further destroys do nothing.
    EXPECT_EQ(data.GetTileCount(), 0);
    // The logic size outlives the tiles: the grid still reports 2 rows although reading a cell now
    // fails.
    EXPECT_EQ(data.GetHeight(), 2);
    EXPECT_NO_CHECK_FAILURE(data.DestroyTile(1, 1));
    EXPECT_CHECK_FAILS(data.GetTile(0, 0), "its tiles are all destroyed");

    // A new logic size starts again from empty cells.
    data.SetLogicSize(1, 1);
    EXPECT_EQ(data.GetTile(0, 0), nullptr);
    data.CreateTile(0, 0);
    EXPECT_TRUE(data.IsGridComplete());
}

TEST(MapDataTest, RowsAndColumnsAreAddedAndRemovedAtTheEnd)
{
    TD::CMapData data;
    data.SetLogicSize(2, 2);
    TD::CTile* pBottomRight = data.CreateTile(1, 1);
    TD::CTile* pTopLeft = data.CreateTile(0, 0);

    data.AddColumn();
    EXPECT_EQ(data.GetWidth(), 3);
    // Tiles must keep their row and column when the width changes. Counted row by row, (1, 1) is
    // cell 3 at width 2 but cell 4 at width 3, so growing by a column has to move cells rather
    // than just append some.
    EXPECT_EQ(data.GetTile(0, 0), pTopLeft);
    EXPECT_EQ(data.GetTile(1, 1), pBottomRight);
    EXPECT_EQ(data.GetTile(0, 2), nullptr);
    data.AddRow();
    EXPECT_EQ(data.GetHeight(), 3);
    EXPECT_EQ(data.GetTile(2, 2), nullptr);
    EXPECT_EQ(data.GetTile(1, 1), pBottomRight);

    // The added row and column hold no tiles, so both can be dropped again; the two original tiles
    // stay where they were.
    data.RemoveRow();
    data.RemoveColumn();
    EXPECT_EQ(data.GetHeight(), 2);
    EXPECT_EQ(data.GetWidth(), 2);
    EXPECT_EQ(data.GetTile(1, 1), pBottomRight);
    EXPECT_EQ(data.GetTileCount(), 2);
    // A row or column that still holds a tile is not dropped.
    EXPECT_CHECK_FAILS(data.RemoveColumn(), "must be destroyed first");
    EXPECT_CHECK_FAILS(data.RemoveRow(), "must be destroyed first");
}

TEST(MapDataTest, TileFlagsAreAddedRemovedAndTested)
{
    TD::CTile tile;
    EXPECT_TRUE(tile.HasFlag(TD::GetTileFlagNone()));
    tile.AddFlag(TD::GetTileFlagPath());
    tile.AddFlag(TD::GetTileFlagGrabPoint());
    EXPECT_TRUE(tile.IsPath());
    EXPECT_TRUE(tile.IsGrabPoint());
    EXPECT_FALSE(tile.IsMainEntrance());
    // A combined value needs all its flags present: the tile has Path but lacks Pasture, so the
    // test is false.
    EXPECT_FALSE(tile.HasFlag(TD::TileFlagsFromString("Path|Pasture")));
    tile.RemoveFlag(TD::GetTileFlagPath());
    // Removing Path leaves the GrabPoint bit alone, whose value is 8.
    EXPECT_EQ(tile.GetFlags().GetValue(), 8u);
}
} // namespace

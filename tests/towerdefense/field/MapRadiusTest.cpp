// The walk over the tiles within a radius, on a map of 12 x 9 tiles.

#include "towerdefense/field/Map.h"

#include "tests/support/ActorBuilders.h"
#include "engine/app/EngineResourceRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using Maths::CFloat2;

namespace
{
using Tiles = std::vector<std::pair<int, int>>; // (column, row) in visiting order

class MapRadiusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pManager = std::make_unique<Engine::CResourceManager>(Engine::GetEngineResourceRows());
        ASSERT_TRUE(m_pManager->Start());
        // 12 columns and 9 rows of 77 x 77 from (100, 50).
        m_Data = TestSupport::MakeMapData(*m_pManager, "Radius.tvkmap", 12, 9, CFloat2(77.0f, 77.0f),
                                          CFloat2(100.0f, 50.0f));
        m_pMap = std::make_unique<TD::CMap>(m_Data, nullptr);
    }
    void TearDown() override
    {
        m_pMap.reset();
        m_Data.Release();
        m_pManager->Stop();
        m_pManager.reset();
    }

    Tiles Walk(const CFloat2& _vPosition, float _fRadius) const
    {
        Tiles tiles;
        m_pMap->ForEachTileInRadius(_vPosition, _fRadius,
                                    [&tiles](uint8_t _uColumn, uint8_t _uRow) { tiles.emplace_back(_uColumn, _uRow); });
        return tiles;
    }

    // Every tile of the grid, kept when it lies in the box of floor(r) tiles
    // around the clamped tile and its centre within 77 x (r + 0.5).
    Tiles BruteForce(const CFloat2& _vPosition, float _fRadius) const
    {
        const auto tile = m_pMap->GetTileCoordinates(_vPosition, true);
        const int iBox = int(std::floor(_fRadius));
        const double dLimit = 77.0 * (double(_fRadius) + 0.5);
        Tiles tiles;
        for (int iRow = 0; iRow < 9; ++iRow)
            for (int iColumn = 0; iColumn < 12; ++iColumn)
            {
                if (std::abs(iColumn - int(tile.first)) > iBox || std::abs(iRow - int(tile.second)) > iBox)
                    continue;
                const CFloat2 vCenter = m_pMap->GetTileCenter(uint8_t(iRow), uint8_t(iColumn));
                const double dX = vCenter.x - _vPosition.x;
                const double dY = vCenter.y - _vPosition.y;
                if (dX * dX + dY * dY <= dLimit * dLimit + 1e-3)
                    tiles.emplace_back(iColumn, iRow);
            }
        return tiles;
    }

    CFloat2 Centre(int _iColumn, int _iRow) const
    {
        return m_pMap->GetTileCenter(uint8_t(_iRow), uint8_t(_iColumn));
    }

    std::unique_ptr<Engine::CResourceManager> m_pManager;
    Engine::CTypedResourceHandle<TD::CMapData> m_Data;
    std::unique_ptr<TD::CMap> m_pMap;
};

// The box of a radius around (column, row) without the given tiles.
Tiles Box(int _iColumn, int _iRow, int _iBox, const std::set<std::pair<int, int>>& _Without = {})
{
    Tiles tiles;
    for (int iRow = std::max(0, _iRow - _iBox); iRow <= std::min(8, _iRow + _iBox); ++iRow)
        for (int iColumn = std::max(0, _iColumn - _iBox); iColumn <= std::min(11, _iColumn + _iBox); ++iColumn)
            if (!_Without.count({iColumn, iRow}))
                tiles.emplace_back(iColumn, iRow);
    return tiles;
}
} // namespace

TEST_F(MapRadiusTest, TilesWithinTheRadiusInRowOrder)
{
    const std::set<std::pair<int, int>> corners = {{3, 3}, {7, 3}, {3, 7}, {7, 7}};
    struct SCase
    {
        const char* m_pWhat;
        CFloat2 m_vPosition;
        float m_fRadius;
        Tiles m_Expected;
    };
    const SCase Cases[] = {
        {"1.5: the whole 3 x 3 box", Centre(5, 5), 1.5f, Box(5, 5, 1)},
        {"2: corners out", Centre(5, 5), 2.0f, Box(5, 5, 2, corners)},
        {"2.5: corners in", Centre(5, 5), 2.5f, Box(5, 5, 2)},
        {"left and top edges", Centre(0, 0), 2.0f, Box(0, 0, 2, {{2, 2}})},
        {"right and bottom edges", Centre(11, 8), 2.0f, Box(11, 8, 2, {{9, 6}})},
        // 1: the diagonal neighbours (108.9 away) lie within 115.5.
        {"right edge", Centre(11, 4), 1.0f, Box(11, 4, 1)},
        {"bottom edge", Centre(4, 8), 1.0f, Box(4, 8, 1)},
        {"0: the own tile", Centre(6, 2), 0.0f, Tiles{{6, 2}}},
        // Off the map, measured from the point itself: nothing within reach.
        {"far left", CFloat2(-500.0f, 200.0f), 2.0f, Tiles{}},
        // Clamped to column 12: the box keeps column 11 only.
        {"right of the grid", CFloat2(100.0f + 77.0f * 12 + 10.0f, Centre(0, 4).y), 1.0f,
         Tiles{{11, 3}, {11, 4}, {11, 5}}},
    };
    for (const SCase& Case : Cases)
        EXPECT_EQ(Walk(Case.m_vPosition, Case.m_fRadius), Case.m_Expected) << Case.m_pWhat;
}

// At the edges, corners and off the map, the walk finds exactly the tiles of
// the definition.
TEST_F(MapRadiusTest, TheWalkEqualsABruteForceSearch)
{
    std::vector<CFloat2> points;
    for (float fX : {100.0f, 101.0f, 138.5f, 175.0f, 500.0f, 963.0f, 1023.0f, 1024.0f, 60.0f, 1100.0f})
        for (float fY : {50.0f, 51.0f, 88.5f, 300.0f, 700.0f, 742.9f, 743.0f, 20.0f, 800.0f})
            points.emplace_back(fX, fY);
    for (float fRadius : {0.0f, 0.5f, 1.0f, 2.3f, 3.0f})
        for (const CFloat2& vPoint : points)
            EXPECT_EQ(Walk(vPoint, fRadius), BruteForce(vPoint, fRadius))
                << "r " << fRadius << " at " << vPoint.x << "," << vPoint.y;
    // A negative radius visits nothing.
    EXPECT_TRUE(Walk(Centre(5, 5), -1.0f).empty());
}

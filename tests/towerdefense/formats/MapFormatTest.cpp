// The "tvkmap" format through the resource manager: what the saver writes
// reads back the same, the reading rules of hand-written files, and the files
// the reader refuses.

#include "towerdefense/field/MapData.h"
#include "towerdefense/formats/TvkMapLoader.h"

#include "engine/render/Material.h"

#include "tests/towerdefense/formats/TDFormatTest.h"

#include <functional>

using Engine::CTypedResourceHandle;
using Maths::CFloat2;

namespace
{
// A map is tested as text, as a file and as an object built in code. SmallMap gives the shortest
// map the reader accepts, and Replace changes one spot in it, so a failing case differs from a
// good map in a single place. Tiles are numbered row by row, row times width plus column, and that
// number is also the id that ties an entrance to its tile and its path.
class MapFormatTest : public TDTest::CTDFormatTest
{
protected:
    // A 2 x 1 map, its first tile the main entrance, without fence.
    static std::string SmallMap()
    {
        // The two tiles are 77 by 77, from a size of 154 by 77. The tests search for whole lines
        // of this text, tabs and line ends included, so a change of layout here breaks their
        // replacements.
        return "ROOT \r\n{\r\n"
               "\tBackgroundSize 200 100\r\n"
               "\tPosition 0 0\r\n"
               "\tLogicSize 2 1\r\n"
               "\tSize 154 77\r\n"
               "\tBackground \r\n"
               "\tTiles \r\n\t{\r\n"
               "\t\tTiles0 \r\n\t\t{\r\n\t\t\tTileFlag MainEntrance\r\n\t\t}\r\n"
               "\t\tTiles1 \r\n"
               "\t}\r\n"
               "\tSplines \r\n\t{\r\n"
               "\t\tFromMainEntrance 0 0,10 0\r\n"
               "\t\tToMainEntrance 10 0,0 0\r\n"
               "\t\tFromSecondaryEntrances \r\n"
               "\t}\r\n"
               "}\r\n";
    }

    static std::string Replace(std::string _strText, const std::string& _strFrom, const std::string& _strTo)
    {
        // Only the first match is changed. A text that is not found fails the test, because the
        // case would otherwise run on the unchanged map. The check after it is still needed:
        // EXPECT_NE goes on, and replace would throw at npos.
        const size_t uPos = _strText.find(_strFrom);
        EXPECT_NE(uPos, std::string::npos) << _strFrom;
        if (uPos != std::string::npos)
            _strText.replace(uPos, _strFrom.size(), _strTo);
        return _strText;
    }

    static void ExpectSameSpline(const Maths::CSpline& _Read, const Maths::CSpline& _Written)
    {
        // A failed ASSERT leaves only this helper and not the test that called it. It is needed
        // here so that the loop does not ask for keys that one of the splines lacks.
        ASSERT_EQ(_Read.GetKeyCount(), _Written.GetKeyCount());
        for (uint32_t i = 0; i < _Read.GetKeyCount(); ++i)
            EXPECT_EQ(_Read.GetKey(i), _Written.GetKey(i)) << "key " << i;
    }
};

// Builds a path from its points in the given order. An empty list gives a spline without keys,
// which stands for an entrance with no path.
Maths::CLinearSpline PathThrough(std::initializer_list<CFloat2> _Keys)
{
    Maths::CLinearSpline spline;
    for (const CFloat2& vKey : _Keys)
        spline.AddKey(vKey);
    return spline;
}

// Builds a map of 20 columns and 15 rows, saves it, checks parts of the text and compares the map
// read from it.
TEST_F(MapFormatTest, AWrittenMapReadsBackTheSame)
{
    const Base::CFileName file = FileOf("Built.tvkmap");
    {
        CTypedResourceHandle<TD::CMapData> data = m_pManager->GetResource<TD::CMapData>("Built");
        data->SetPosition(CFloat2(10.0f, 20.0f));
        // 1540 / 20 and 1155 / 15 both give tiles of 77, which the entrance position further down
        // relies on.
        data->SetSize(CFloat2(1540.0f, 1155.0f));
        data->SetBackgroundSize(CFloat2(1600.0f, 1200.0f));
        // The call takes rows first, while the file has columns first: this is written as
        // "LogicSize 20 15".
        data->SetLogicSize(15, 20);
        data->SetBackground(m_pManager->GetResource<Engine::CMaterial>("Data\\Field.tvkmaterial"));
        data->SetFence(m_pManager->GetResource<Engine::CMaterial>("Data\\Fence.tvkmaterial"));
        // The rectangle is given by two corners, but the file stores position and size: 1200 -
        // 1100 makes the written height 100, and the reader adds it up again.
        data->SetFenceRect(Maths::CRect(0.0f, 1100.0f, 1600.0f, 1200.0f));
        // The tiles must exist before GetTile can hand them out for flags and entrances.
        for (uint8_t uRow = 0; uRow < 15; ++uRow)
            for (uint8_t uColumn = 0; uColumn < 20; ++uColumn)
                data->CreateTile(uRow, uColumn);
        data->GetTile(0, 3)->AddFlag(TD::TileFlagsFromString("Buildable|Path|Pasture"));
        // Row 2, column 5 is child 45: both entrance flags make it the main entrance only.
        TD::CTile* pMain = data->GetTile(2, 5);
        pMain->AddFlag(TD::TileFlagsFromString("MainEntrance|SecondaryEntrance|Path"));
        TD::CMapEntrance main;
        main.SetTile(pMain);
        main.SetPosition(data->GetTileCenter(2, 5));
        // The third value is the width, needed for the id: 2 * 20 + 5 = 45.
        main.SetCoordinates(2, 5, 20);
        data->SetMainEntrance(main, PathThrough({{10.5f, 20.25f}, {30.0f, 40.0f}}));
        data->SetToMainEntranceSpline(PathThrough({{30.0f, 40.0f}, {0.125f, -7.0f}}));
        // The entrance with the higher id, 14 * 20 + 19 = 299, is added before the one with 1 * 20
        // + 0 = 20. In the file and after reading, 20 comes first, so the order follows the id and
        // not the calls.
        for (auto [uRow, uColumn] : {std::pair<uint8_t, uint8_t>{14, 19}, {1, 0}})
        {
            TD::CTile* pTile = data->GetTile(uRow, uColumn);
            pTile->AddFlag(TD::GetTileFlagSecondaryEntrance());
            TD::CMapEntrance entrance;
            entrance.SetTile(pTile);
            entrance.SetPosition(data->GetTileCenter(uRow, uColumn));
            entrance.SetCoordinates(uRow, uColumn, 20);
            // Only the entrance in row 1 gets a path. The other one tests that an entrance without
            // points is kept.
            data->AddSecondaryEntrance(entrance, uRow == 1 ? PathThrough({{1.0f, 2.0f}, {3.0f, 4.0f}}) : PathThrough({}));
        }
        m_pManager->SaveResource(data, file);
    }

    const std::string strText = TDTest::DataPart(ReadFile(file));
    EXPECT_NE(strText.find("\tBackgroundSize 1600.000000 1200.000000\r\n\tPosition 10.000000 20.000000\r\n"
                           "\tLogicSize 20 15\r\n\tSize 1540.000000 1155.000000\r\n"
                           "\tBackground Data\\Field.tvkmaterial\r\n\tFence \r\n\t{\r\n"
                           "\t\tPosition 0.000000 1100.000000\r\n\t\tSize 1600.000000 100.000000\r\n"
                           "\t\tMaterial Data\\Fence.tvkmaterial\r\n\t}\r\n\tTiles \r\n"),
              std::string::npos)
        << strText.substr(0, 600);
    EXPECT_NE(strText.find("\t\tTiles3 \r\n\t\t{\r\n\t\t\tTileFlag Buildable|Path|Pasture\r\n\t\t}\r\n"),
              std::string::npos);
    // The flags come out in a fixed order and not as they were given:
    // "MainEntrance|SecondaryEntrance|Path" went in.
    EXPECT_NE(strText.find("\t\tTiles45 \r\n\t\t{\r\n\t\t\tTileFlag Path|MainEntrance|SecondaryEntrance\r\n"),
              std::string::npos);
    // A tile without flags is just its name, without a block. It still has to be there, as the
    // reader counts the tiles.
    EXPECT_NE(strText.find("\t\tTiles46 \r\n\t\tTiles47 \r\n"), std::string::npos);
    // The empty path of entrance 299 is written as "Waypoints" without a value.
    EXPECT_NE(strText.find("\t\tFromMainEntrance 10.500000 20.250000,30.000000 40.000000\r\n"
                           "\t\tToMainEntrance 30.000000 40.000000,0.125000 -7.000000\r\n"
                           "\t\tFromSecondaryEntrances \r\n\t\t{\r\n"
                           "\t\t\tFromSecondaryEntrance 20\r\n\t\t\t{\r\n"
                           "\t\t\t\tWaypoints 1.000000 2.000000,3.000000 4.000000\r\n\t\t\t}\r\n"
                           "\t\t\tFromSecondaryEntrance 299\r\n\t\t\t{\r\n\t\t\t\tWaypoints \r\n"),
              std::string::npos);

    CTypedResourceHandle<TD::CMapData> read = Load<TD::CMapData>(file, true);
    ASSERT_EQ(read->GetWidth(), 20);
    ASSERT_EQ(read->GetHeight(), 15);
    EXPECT_TRUE(read->IsGridComplete());
    EXPECT_EQ(read->GetPosition(), CFloat2(10.0f, 20.0f));
    EXPECT_EQ(read->GetSize(), CFloat2(1540.0f, 1155.0f));
    EXPECT_EQ(read->GetBackgroundRect().m_Max, CFloat2(1600.0f, 1200.0f));
    EXPECT_EQ(read->GetBackgroundName(), "Data\\Field.tvkmaterial");
    ASSERT_TRUE(read->GetFence().IsValid());
    EXPECT_EQ(read->GetFence()->GetName(), "Data\\Fence.tvkmaterial");
    EXPECT_EQ(read->GetFenceRect().m_Min, CFloat2(0.0f, 1100.0f));
    EXPECT_EQ(read->GetFenceRect().m_Max, CFloat2(1600.0f, 1200.0f));
    EXPECT_EQ(read->GetTile(0, 3)->GetFlags().GetValue(), 19u);
    EXPECT_EQ(read->GetTile(0, 4)->GetFlags().GetValue(), 0u);

    EXPECT_EQ(read->GetMainEntrance().GetID(), 45u);
    // The pointers are compared: the entrance must refer to the tile in the map's own grid, not to
    // a copy.
    EXPECT_EQ(read->GetMainEntrance().GetTile(), read->GetTile(2, 5));
    // The file has no key for this position. It is worked out from the tile, as map position plus
    // tile size times index plus a half: 10 + 77 * 5.5 = 433.5 and 20 + 77 * 2.5 = 212.5.
    EXPECT_EQ(read->GetMainEntrancePosition(), CFloat2(10.0f + 77.0f * 5.5f, 20.0f + 77.0f * 2.5f));
    ExpectSameSpline(read->GetMainEntranceSpline(), PathThrough({{10.5f, 20.25f}, {30.0f, 40.0f}}));
    ExpectSameSpline(read->GetToMainEntranceSpline(), PathThrough({{30.0f, 40.0f}, {0.125f, -7.0f}}));
    // Tile 45 also has the secondary flag but is not counted here, since the main entrance goes
    // first.
    ASSERT_EQ(read->GetSecondaryEntranceCount(), 2u);
    EXPECT_EQ(read->GetSecondaryEntrance(0).GetID(), 20u);
    EXPECT_EQ(read->GetSecondaryEntrance(1).GetID(), 299u);
    ExpectSameSpline(read->GetSecondaryEntranceSpline(0), PathThrough({{1.0f, 2.0f}, {3.0f, 4.0f}}));
    EXPECT_EQ(read->GetSecondaryEntranceSpline(1).GetKeyCount(), 0u);
}

// Feeds the reader a file that the saver would not write, to fix how it treats odd but accepted
// input.
TEST_F(MapFormatTest, HandWrittenMapsFollowTheReadingRules)
{
    // 300 x 10: 44 columns. Tile 0 has two flag children; tile 45 (row 1,
    // column 1) is a secondary entrance without listed path, tile 46 one whose
    // path is listed twice; id 9999 names no tile.
    std::string strTiles;
    // The tile count has to fit the width that is kept, not the one written: 300 is cut to 8 bits,
    // 300 - 256 = 44, and 44 * 10 rows make 440 tiles.
    for (int i = 0; i < 440; ++i)
    {
        const std::string strName = "\t\tTiles" + std::to_string(i) + " \r\n";
        if (i == 0)
            strTiles +=
                strName + "\t\t{\r\n\t\t\tTileFlag Buildable\r\n\t\t\tOther Path|Pasture\r\n\t\t}\r\n";
        else if (i == 45 || i == 46)
            strTiles += strName + "\t\t{\r\n\t\t\tTileFlag SecondaryEntrance|Path\r\n\t\t}\r\n";
        else
            strTiles += strName;
    }
    // "Splines" stands before "Tiles" here, the other way round than in a saved file. The paths
    // can only be matched to entrances once the tiles are known, so the reader must not depend on
    // the order of the keys.
    const Base::CFileName file = WriteTD(
        "Hand.tvkmap", "ROOT \r\n{\r\n"
                       "\tBackgroundSize 3388 770\r\n"
                       "\tPosition 0 0\r\n"
                       "\tLogicSize 300 10\r\n"
                       "\tSize 3388 770\r\n"
                       "\tBackground \r\n"
                       "\tSplines \r\n\t{\r\n"
                       "\t\tFromMainEntrance 10 20,30 40\r\n"
                       "\t\tToMainEntrance 10 20, 30 40\r\n"
                       "\t\tFromSecondaryEntrances \r\n\t\t{\r\n"
                       "\t\t\tFromSecondaryEntrance 9999\r\n\t\t\t{\r\n\t\t\t\tWaypoints 1 1\r\n\t\t\t}\r\n"
                       "\t\t\tFromSecondaryEntrance 46\r\n\t\t\t{\r\n\t\t\t\tWaypoints 1 1\r\n\t\t\t}\r\n"
                       "\t\t\tFromSecondaryEntrance 46\r\n\t\t\t{\r\n\t\t\t\tWaypoints 2 2,3\r\n\t\t\t}\r\n"
                       "\t\t}\r\n"
                       "\t}\r\n"
                       "\tTiles \r\n\t{\r\n" +
                           strTiles + "\t}\r\n}\r\n");
    CTypedResourceHandle<TD::CMapData> data = Load<TD::CMapData>(file, false);
    ASSERT_EQ(data->GetWidth(), 44);
    ASSERT_EQ(data->GetHeight(), 10);
    EXPECT_FALSE(data->GetBackground().IsValid());
    // The flags of all children of a tile are joined, whatever the child is called: "Buildable"
    // and "Path|Pasture" give 19, the same value as the three flags in one line.
    EXPECT_EQ(data->GetTile(0, 0)->GetFlags().GetValue(), 19u);
    EXPECT_EQ(data->GetTile(1, 1)->GetFlags().GetValue(), 66u);
    // No main entrance tile: its path is not stored.
    EXPECT_FALSE(data->GetMainEntrance().IsSet());
    // The file does list a path from the main entrance, but without a flagged tile there is no id
    // to store it under.
    EXPECT_EQ(data->FindPath(0), nullptr);
    // The space after the comma counts. The second point is read from " 30 40", where the empty
    // piece before the space gives 0 and 30 becomes the second number, so the point is (0, 30) and
    // the 40 is dropped.
    ExpectSameSpline(data->GetToMainEntranceSpline(), PathThrough({{10.0f, 20.0f}, {0.0f, 30.0f}}));
    // Entrances come from the tile flags and not from the list of paths: 45 is one without a
    // listed path, and 9999 does not become one by being listed.
    ASSERT_EQ(data->GetSecondaryEntranceCount(), 2u);
    EXPECT_EQ(data->GetSecondaryEntrance(0).GetID(), 45u);
    EXPECT_EQ(data->GetSecondaryEntranceSpline(0).GetKeyCount(), 0u);
    // Of two paths for the same id the later one wins. The point "3" has no second number and gets
    // 0.
    ExpectSameSpline(data->GetSecondaryEntranceSpline(1), PathThrough({{2.0f, 2.0f}, {3.0f, 0.0f}}));
    EXPECT_EQ(data->FindPath(9999), nullptr);

    // Written back: one "TileFlag" per tile with flags, and no fence.
    const Base::CFileName copy = FileOf("Copy.tvkmap");
    m_pManager->SaveResource(data, copy);
    const std::string strText = TDTest::DataPart(ReadFile(copy));
    EXPECT_NE(strText.find("\t\tTiles0 \r\n\t\t{\r\n\t\t\tTileFlag Buildable|Path|Pasture\r\n\t\t}\r\n"),
              std::string::npos);
    EXPECT_EQ(strText.find("Fence"), std::string::npos);
    // An invalid background is still written as an empty key, because the reader refuses a map
    // without it. "Tiles" follows at once, so saving also restores the usual order of the keys.
    EXPECT_NE(strText.find("\tBackground \r\n\tTiles \r\n"), std::string::npos);
}

// With two tiles flagged as main entrance, the later one in tile order takes over instead of the
// map being refused.
TEST_F(MapFormatTest, TheMainEntranceIsTheLastTileFlaggedSo)
{
    const std::string strText = Replace(SmallMap(), "\t\tTiles1 \r\n",
                                        "\t\tTiles1 \r\n\t\t{\r\n\t\t\tTileFlag MainEntrance\r\n\t\t}\r\n");
    auto pDocument = TDTest::Parse(strText);
    TD::CMapData data;
    TD::CTvkMapLoader::ReadMap(*pDocument->GetRoot(), data, "Two.tvkmap");
    EXPECT_EQ(data.GetMainEntrance().GetID(), 1u);
    // Tile 1 is in row 0, column 1, so its centre is 77 * 1.5 = 115.5 and 77 * 0.5 = 38.5.
    EXPECT_EQ(data.GetMainEntrancePosition(), CFloat2(115.5f, 38.5f));
    // Both keep the path in the table.
    ASSERT_NE(data.FindPath(0), nullptr);
    EXPECT_EQ(data.FindPath(0)->GetKeyCount(), 2u);
    EXPECT_EQ(data.GetMainEntranceSpline().GetKeyCount(), 2u);
}

// Spoils one spot of a good map per case and expects the message to name the file and the cause,
// with nested keys given as a path such as "Fence/Size".
TEST_F(MapFormatTest, MalformedMapsAreRefusedWithTheFileAndTheCause)
{
    // The text ends with the "Tiles" line because it takes the place of that line, which puts the
    // fence in front of the tiles.
    const std::string strFence = "\tFence \r\n\t{\r\n\t\tPosition 0 70\r\n\t\tSize 154 7\r\n"
                                 "\t\tMaterial Data\\Fence.tvkmaterial\r\n\t}\r\n\tTiles \r\n";
    const std::string strWithFence = Replace(SmallMap(), "\tTiles \r\n", strFence);
    struct SCase
    {
        std::string m_strText;
        const char* m_pMessage;
    };
    // Keys that own a block are renamed to "Other" and not removed, so the braces still match and
    // only the key is missing. A height of 256 becomes 0 in 8 bits, and a number left out counts
    // as 0, so both end up as a grid without tiles. The tile count must match exactly: one too
    // many is refused like one too few.
    const SCase cases[] = {
        {Replace(SmallMap(), "\tBackgroundSize 200 100\r\n", ""), "the key \"BackgroundSize\" is missing"},
        {Replace(SmallMap(), "\tPosition 0 0\r\n", ""), "the key \"Position\" is missing"},
        {Replace(SmallMap(), "\tLogicSize 2 1\r\n", ""), "the key \"LogicSize\" is missing"},
        {Replace(SmallMap(), "\tSize 154 77\r\n", ""), "the key \"Size\" is missing"},
        {Replace(SmallMap(), "\tBackground \r\n", ""), "the key \"Background\" is missing"},
        {Replace(SmallMap(), "\tSplines ", "\tOther "), "the key \"Splines\" is missing"},
        {Replace(SmallMap(), "\t\tFromMainEntrance", "\t\tOther"),
         "the key \"Splines/FromMainEntrance\" is missing"},
        {Replace(SmallMap(), "\t\tToMainEntrance", "\t\tOther"),
         "the key \"Splines/ToMainEntrance\" is missing"},
        {Replace(SmallMap(), "\t\tFromSecondaryEntrances", "\t\tOther"),
         "the key \"Splines/FromSecondaryEntrances\" is missing"},
        {Replace(SmallMap(), "\tTiles ", "\tOther "), "the key \"Tiles\" is missing"},
        {Replace(strWithFence, "\t\tPosition 0 70\r\n", ""), "the key \"Fence/Position\" is missing"},
        {Replace(strWithFence, "\t\tSize 154 7\r\n", ""), "the key \"Fence/Size\" is missing"},
        {Replace(strWithFence, "\t\tMaterial Data\\Fence.tvkmaterial\r\n", ""),
         "the key \"Fence/Material\" is missing"},
        {Replace(SmallMap(), "LogicSize 2 1", "LogicSize 0 1"),
         "\"LogicSize\" gives no tile (0 columns, 1 rows"},
        {Replace(SmallMap(), "LogicSize 2 1", "LogicSize 2 256"),
         "\"LogicSize\" gives no tile (2 columns, 0 rows"},
        {Replace(SmallMap(), "LogicSize 2 1", "LogicSize 2"), "\"LogicSize\" gives no tile"},
        {Replace(SmallMap(), "Size 154 77", "Size 0 77"), "\"Size\" must be above 0"},
        {Replace(SmallMap(), "Size 154 77", "Size 154 -77"), "\"Size\" must be above 0"},
        {Replace(SmallMap(), "Size 154 77", "Size 154"), "\"Size\" must be above 0"},
        {Replace(SmallMap(), "\t\tTiles1 \r\n", ""), "\"Tiles\" holds 1 tiles for a grid of 2 x 1"},
        {Replace(SmallMap(), "\t\tTiles1 \r\n", "\t\tTiles1 \r\n\t\tTiles2 \r\n"),
         "\"Tiles\" holds 3 tiles for a grid of 2 x 1"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pMessage);
        auto pDocument = TDTest::Parse(testCase.m_strText);
        // A new map per case, so nothing from a refused text is carried over to the next.
        TD::CMapData data;
        EXPECT_CHECK_FAILS(TD::CTvkMapLoader::ReadMap(*pDocument->GetRoot(), data, "Bad.tvkmap"),
                           std::string("Bad.tvkmap: ") + testCase.m_pMessage);
    }

    // Through the resource manager the message names the file.
    const Base::CFileName file = WriteTD("Broken.tvkmap", Replace(SmallMap(), "\tTiles ", "\tOther "));
    // With deferred loading off the file is read inside LoadResource, so the failure comes up in
    // the checked call. It is switched on again right after, for the rest of the test.
    m_pManager->SetDeferredLoading(false);
    EXPECT_CHECK_FAILS(m_pManager->LoadResource(file), "Broken.tvkmap: the key \"Tiles\" is missing");
    m_pManager->SetDeferredLoading(true);
    // The small map itself is fine, fence or not.
    for (const std::string& strText : {SmallMap(), strWithFence})
    {
        auto pDocument = TDTest::Parse(strText);
        TD::CMapData data;
        // This guards the cases above: if the unchanged texts failed as well, those refusals would
        // prove nothing about the spot that was replaced.
        EXPECT_NO_CHECK_FAILURE(TD::CTvkMapLoader::ReadMap(*pDocument->GetRoot(), data, "Good.tvkmap"));
        EXPECT_TRUE(data.IsGridComplete());
    }
}
} // namespace

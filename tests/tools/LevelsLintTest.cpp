// The content lint naming the map faults that keep a level from ending: a
// pasture out of the creeps' reach (its cow is never taken) and portals that
// send creeps round for as long as they are open. The lint runs over a small
// set: the built content's top files and one level, its map planted. And
// what a level's kinds load during play, over the whole built set.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/core/ContentSteps.h"
#include "tools/lint/Lint.h"

namespace ToolTest
{
namespace
{
namespace fs = std::filesystem;

// The flags of the map's tile of that index replaced.
void SetTileFlags(std::string& _strMap, int _iIndex, const std::string& _strFlags)
{
    const std::string strTile = "Tiles" + std::to_string(_iIndex) + " ";
    const size_t uTile = _strMap.find(strTile);
    ASSERT_NE(uTile, std::string::npos) << strTile;
    const std::string strKey = "TileFlag ";
    const size_t uFlags = _strMap.find(strKey, uTile) + strKey.size();
    const size_t uEnd = _strMap.find_first_of("\r\n", uFlags);
    _strMap.replace(uFlags, uEnd - uFlags, _strFlags);
}
} // namespace

TEST(LevelsLintTest, AMapThatKeepsItsLevelFromEndingIsNamed)
{
    const fs::path dir = TestSupport::MakeTempDir("LevelsLint");
    const fs::path built = fs::path(QM_CONTENT_DIR) / "Data";
    fs::create_directories(dir / "Data");
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
        if (entry.is_regular_file())
            fs::copy(entry.path(), dir / "Data" / entry.path().filename());
    fs::create_directories(dir / "Data/Levels");
    fs::copy(built / "Levels/L05", dir / "Data/Levels/L05", fs::copy_options::recursive);
    {
        CWorkingFolder folder(dir);
        Tools::CContentApplication* pApplication = Tools::CContentApplication::Start(Engine::ResourceCheck::None);
        ASSERT_NE(pApplication, nullptr);
        const std::string strFile = "Data/Levels/L05/L05.tvkmap";
        std::string strMap = ReadFile(strFile);
        strMap = strMap.substr(strMap.find("ROOT"));
        // A pasture in the top left corner, far from the grab point.
        SetTileFlags(strMap, 0, "Pasture");
        // The portals on rows 1, 3 and 5 (the last one out of each): on the
        // second side road, row 5 sends creeps to row 3 and row 3 back to
        // row 5 again and again.
        SetTileFlags(strMap, 17, "Path|PortalDummy");
        SetTileFlags(strMap, 42, "Path");
        EXPECT_TRUE(Tools::StampText(*pApplication->GetResourceManager(), strFile, strMap));
        EXPECT_TRUE(Tools::WriteMasterFile(Tools::SContentBuild{dir, pApplication->GetResourceManager()}));
        Tools::CContentApplication::Stop();
    }

    Tools::Lint::CReport report;
    EXPECT_FALSE(Tools::Lint::Run(dir, report));
    std::string strReport;
    for (const std::string& strLine : report.GetLines())
        strReport += strLine + "\n";
    for (const char* pExpected :
         {"L05.tvkmap: has a pasture (0, 0) out of the creeps' reach",
          "L05.tvkmap: sends creeps on FromSecondaryEntrance 1 round through its portals for as long as they "
          "are open (back to (5, 5))"})
        EXPECT_NE(strReport.find(pExpected), std::string::npos) << pExpected << " in\n" << strReport;
    EXPECT_EQ(strReport.find("FromMainEntrance round"), std::string::npos) << strReport;

    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// What a kind loads during play comes from its factory row: the cannon's
// flash and burst are in its template's extra data, so a level offering the
// cannon needs neither in its own "AdditionalResource"; without the flash
// there, the level is told. The whole built set, the cannon's template
// planted.
TEST(LevelsLintTest, WhatAKindLoadsDuringPlayIsLoadedWithItsLevel)
{
    const fs::path dir = TestSupport::MakeTempDir("LevelsLintExtras");
    fs::copy(fs::path(QM_CONTENT_DIR) / "Data", dir / "Data", fs::copy_options::recursive);
    {
        CWorkingFolder folder(dir);
        Tools::CContentApplication* pApplication =
            Tools::CContentApplication::Start(Engine::ResourceCheck::None);
        ASSERT_NE(pApplication, nullptr);
        const std::string strFile = "Data/Actors/Towers/CannonTower.tvktowertemplate";
        std::string strTemplate = ReadFile(strFile);
        strTemplate = strTemplate.substr(strTemplate.find("ROOT"));
        const std::string strFlash = "\t\tResource Data\\Vfx\\CannonFlash.tvkvfx\r\n";
        const size_t uFlash = strTemplate.find(strFlash);
        ASSERT_NE(uFlash, std::string::npos) << strTemplate;
        strTemplate.erase(uFlash, strFlash.size());
        EXPECT_TRUE(Tools::StampText(*pApplication->GetResourceManager(), strFile, strTemplate));
        EXPECT_TRUE(Tools::WriteMasterFile(Tools::SContentBuild{dir, pApplication->GetResourceManager()}));
        Tools::CContentApplication::Stop();
    }

    Tools::Lint::CReport report;
    EXPECT_FALSE(Tools::Lint::Run(dir, report, {"Levels"}));
    std::string strReport;
    for (const std::string& strLine : report.GetLines())
        strReport += strLine + "\n";
    EXPECT_NE(
        strReport.find("L01.tvklevel: loads Data/Vfx/CannonFlash.tvkvfx during play (element:CannonTower) "
                       "without it in \"AdditionalResource\""),
        std::string::npos)
        << strReport;
    // The burst is still in the template, and the other kinds' files in
    // theirs or in the levels'.
    EXPECT_EQ(strReport.find("Impact.tvkvfx"), std::string::npos) << strReport;
    EXPECT_EQ(strReport.find("during play (element:Tesla)"), std::string::npos) << strReport;

    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
} // namespace ToolTest

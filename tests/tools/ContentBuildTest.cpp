// The content tool's build over small source folders (texts as Latin-1) and
// the content lint: clean on a built set, and naming each planted fault.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/core/ContentSteps.h"
#include "tools/lint/Lint.h"
#include "tools/core/SourcePlace.h"
#include "tools/sounds/Wave.h"

#include "foundation/FileName.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace ToolTest
{
namespace
{
const char* const Texts = "ROOT\n{\n"
                          "\tLanguage French\n\t{\n\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier TITLE\n"
                          "\t\t\tValue D\xC3\xA9"
                          "fendre la ferme\n\t\t}\n\t}\n"
                          "\tLanguage English\n\t{\n\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier TITLE\n"
                          "\t\t\tValue Defend the farm\n\t\t}\n\t}\n}\n";
// The key uses backslashes, as the lint demands of a sound's entry. Its lines are also edited by
// the tests, which search for the closing brace and for "MaxInstance 1".
const char* const Mix =
    "ROOT\n{\n\tSound Data\\Sounds\\Start.ogg\n\t{\n\t\tType Music\n\t\tMaxInstance 1\n\t}\n}\n";

// Runs the build over sources written by the test and then lints the built folder. CleanSources
// gives a set that passes both; the tests replace or add a file and look for the message that
// names it. The fixture's application serves the build and is stopped before the lint, so the
// order is start, build, stop, lint.
class ContentBuildTest : public CContentToolTest
{
protected:
    // Writes the sources (Data/ of _Files) under Sources/ and builds them into
    // the test's folder.
    bool BuildSources(const std::map<std::string, std::string>& _Files)
    {
        // Files are added or overwritten and not removed, so a second call in one test builds over
        // what the first call wrote. A caller that needs a fresh folder has to delete Sources
        // itself.
        for (const auto& [strName, strBytes] : _Files)
            WriteFile(m_Dir / "Sources" / strName, strBytes);
        return Tools::Build(Tools::SContentBuild{m_Dir / "Sources", &Manager()});
    }
    // Returned by value, so a test can add to the map or replace an entry without touching the
    // next case.
    static std::map<std::string, std::string> CleanSources()
    {
        return {{"Data/Texts/Game.tvklocalizedtexts", Texts},
                {"Data/Sounds/Game.tvksoundmixdata", Mix},
                {"Data/Fonts/LICENSE-Test.txt", "Free to use.\n"}};
    }
};
} // namespace

TEST_F(ContentBuildTest, TextsAreWrittenAsLatin1AndACharacterAboveFailsNamingItsText)
{
    ASSERT_TRUE(BuildSources(CleanSources()));
    const std::string strBuilt = ReadFile("Data/Texts/Game.tvklocalizedtexts");
    // The two UTF-8 bytes have become the single byte E9, and the line ends are now a carriage
    // return and a line feed. The literal is split for the same reason as in Texts.
    EXPECT_NE(strBuilt.find("Value D\xE9"
                            "fendre la ferme\r\n"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("Data/MasterFile.pvkmasterfile"));
    EXPECT_TRUE(std::filesystem::exists("Data/Fonts/LICENSE-Test.txt"));

    // A character of two bytes and one of four (an emoji), each told once
    // at its line with its code point.
    const std::pair<const char*, const char*> Characters[] = {{"\xC5\x92uvre", "U+0152"},
                                                              {"\xF0\x9F\x90\x84 farm", "U+1F404"}};
    // Both code points lie above FF, the last one Latin-1 can hold: C5 92 decodes to 152 and F0 9F
    // 90 84 to 1F404, in hexadecimal.
    for (const auto& [pCharacter, pCode] : Characters)
    {
        std::string strSource = Texts;
        strSource.replace(strSource.find("Defend"), 6, pCharacter);
        testing::internal::CaptureStderr();
        // Only the texts are passed; the mix and the licence are still in Sources from the clean
        // build above.
        EXPECT_FALSE(BuildSources({{"Data/Texts/Game.tvklocalizedtexts", strSource}}));
        const std::string strError = testing::internal::GetCapturedStderr();
        EXPECT_NE(strError.find(std::string("Game.tvklocalizedtexts:16: the text TITLE holds ") + pCode + ": "),
                  std::string::npos)
            << strError;
        // A count per byte would give two or four messages for one character; a single line break
        // shows that the character is decoded first.
        EXPECT_EQ(std::count(strError.begin(), strError.end(), '\n'), 1) << strError;
    }
}

TEST_F(ContentBuildTest, TheLintPassesOnABuiltSetAndNamesEachPlantedFault)
{
    ASSERT_TRUE(BuildSources(CleanSources()));
    StopApplication();
    {
        Tools::Lint::CReport report;
        EXPECT_TRUE(Tools::Lint::Run(m_Dir, report));
        // Adds a failure for each finding, so a broken clean set shows the whole report and not
        // just that the lint said no.
        for (const std::string& strLine : report.GetLines())
            ADD_FAILURE() << strLine;
    }

    // Each fault in a copy of the built set; the master file is rewritten
    // after the fault unless the fault is the master file's.
    auto rewrite = [this](const char* _pFile, const std::string& _strText)
    { ASSERT_TRUE(Tools::StampText(Manager(), _pFile, _strText)); };
    // m_bRewriteMaster separates two sorts of fault. With true the master file is brought up to
    // date, so that the content itself is at fault; with false the stale master file is what the
    // lint has to notice.
    struct SCase
    {
        const char* m_pFault;
        std::function<void()> m_Plant;
        bool m_bRewriteMaster;
        std::vector<std::string> m_Expected;
    };
    // The last "\t}\n}" closes the English language, the second block of Texts, so HINT is added
    // there and has no French counterpart.
    std::string strEnglishOnly = Texts;
    strEnglishOnly.insert(strEnglishOnly.rfind("\t}\n}"),
                          "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier HINT\n\t\t\tValue Hint\n\t\t}\n");
    // Both spellings of the path are 21 characters long, so the length of the one with slashes
    // also measures the one it replaces.
    std::string strSlash = Mix;
    strSlash.replace(strSlash.find("Data\\Sounds\\Start.ogg"), std::strlen("Data/Sounds/Start.ogg"),
                     "Data/Sounds/Start.ogg");
    // The new entry goes in before the last brace, the one that closes ROOT, and so becomes a
    // second sound beside Start.ogg.
    std::string strMissing = Mix;
    strMissing.insert(strMissing.rfind("}"), "\tSound Data\\Sounds\\Missing.wav\n");
    // A case may expect several findings: the key with slashes is reported for itself, and the
    // sound it meant is then without an entry. The lambdas capture by reference, so the edited
    // texts above must outlive the loop.
    const SCase Cases[] = {
        {"a text without French",
         [&] { rewrite("Data/Texts/Game.tvklocalizedtexts", strEnglishOnly); },
         true,
         {"Data/Texts/Game.tvklocalizedtexts: the text HINT has no French"}},
        {"a mix key with a forward slash",
         [&] { rewrite("Data/Sounds/Game.tvksoundmixdata", strSlash); },
         true,
         {"Data/Sounds/Game.tvksoundmixdata: the entry \"Data/Sounds/Start.ogg\" is not a path with "
          "backslashes",
          "Data/Sounds/Start.ogg: has no entry"}},
        {"a mix entry naming no sound",
         [&] { rewrite("Data/Sounds/Game.tvksoundmixdata", strMissing); },
         true,
         {"the entry \"Data\\Sounds\\Missing.wav\" names no sound"}},
        {"a sound without entry",
         [] {
             Tools::WriteSoundEffect("Data/Sounds/Extra.wav", {0.1f, 0.2f});
         },
         true,
         {"Data/Sounds/Extra.wav: has no entry"}},
        {"a file the master file does not list",
         [] { WriteFile("Data/Stray.txt", "x"); },
         false,
         {"Data/Stray.txt: is not listed in the master file"}},
        {"a listed file that is gone",
         [] { std::filesystem::remove("Data/Fonts/LICENSE-Test.txt"); },
         false,
         {"Data/MasterFile.pvkmasterfile: lists a file that is not there"}},
        {"a changed file without header",
         [] { WriteFile("Data/Fonts/LICENSE-Test.txt", "Not free.\n"); },
         false,
         {"Data/Fonts/LICENSE-Test.txt: has another data CRC"}},
        {"a corrupted file",
         []
         {
             std::string strBytes = ReadFile("Data/Sounds/Game.tvksoundmixdata");
             // "MaxInstance " is 12 characters long, so this is the digit after it. The length of
             // the file and its syntax stay as they were, which leaves a check of the bytes to
             // find the change.
             strBytes[strBytes.find("MaxInstance 1") + 12] = '7';
             WriteFile("Data/Sounds/Game.tvksoundmixdata", strBytes);
         },
         false,
         {"Data/Sounds/Game.tvksoundmixdata: "}},
    };
    for (const SCase& Case : Cases)
    {
        const std::filesystem::path caseDir = m_Dir / "Case";
        // Every case starts from a new copy of the built set, so the faults do not pile up.
        std::filesystem::remove_all(caseDir);
        std::filesystem::create_directories(caseDir);
        std::filesystem::copy(m_Dir / "Data", caseDir / "Data", std::filesystem::copy_options::recursive);
        {
            // The plants write to paths such as Data/Stray.txt, so the case's folder has to be the
            // working folder while they run. The application is started after the change and
            // stopped before the folder is left.
            CWorkingFolder folder(caseDir);
            StartApplication();
            Case.m_Plant();
            if (Case.m_bRewriteMaster)
            {
                // Runs after the plant so that the new bytes are the ones listed. Done in a case
                // that passes false, it would hide the fault.
                EXPECT_TRUE(Tools::WriteMasterFile(Tools::SContentBuild{m_Dir / "Sources", &Manager()}));
            }
            StopApplication();
        }
        Tools::Lint::CReport report;
        EXPECT_FALSE(Tools::Lint::Run(caseDir, report)) << Case.m_pFault;
        std::string strReport;
        for (const std::string& strLine : report.GetLines())
            strReport += strLine + "\n";
        // The expected texts are searched in the whole report, so their order does not matter and
        // further findings are allowed.
        for (const std::string& strExpected : Case.m_Expected)
            EXPECT_NE(strReport.find(strExpected), std::string::npos)
                << Case.m_pFault << ": \"" << strExpected << "\" in\n"
                << strReport;
    }
}

// A level designer's mistakes fail the build, each named by its source file
// and line: a typo in a kinds' table and a colour that no longer follows its
// picture stop the build at once, as does a wave entry of no listed creep; a
// misspelt creep in a level is found by the lint that ends the build; a
// motion naming a part, a motion or a function that does not exist stops the
// build at once.
TEST_F(ContentBuildTest, EachPlantedMistakeFailsTheBuildNamingItsSourceAndLine)
{
    // The game's real sources are read and not written; the edits below work on copies in memory.
    const std::filesystem::path real = QM_CONTENT_SOURCES;
    const std::string strTowers = ReadFile(real / "Kinds" / "Towers.txt");
    const int iCannon = Tools::FindLine(strTowers, "CannonTower");
    // The search starts at the tower's own line, because other rows may have a Colour too. The
    // assertions need both lines, as 0 stands for not found.
    const int iColour = Tools::FindLine(strTowers, "Colour", iCannon);
    ASSERT_GT(iCannon, 0);
    ASSERT_GT(iColour, iCannon);

    std::string strTypo = strTowers;
    // The 13 characters are the tab, the 11 letters and the line feed. Matching the whole line
    // keeps the edit off names that merely begin with CannonTower, such as CannonTowerPlus.
    strTypo.replace(strTypo.find("\tCannonTower\n"), 13, "\tCanonTower\n");
    // "Colour " and a # with six digits make the 14 characters replaced. The search begins at the
    // tower's row so that it changes the line iColour stands for.
    std::string strRecoloured = strTowers;
    strRecoloured.replace(strRecoloured.find("Colour ", strRecoloured.find("\tCannonTower\n")), 14, "Colour #ff00ff");

    const std::string strLevel = "ROOT\n{\n\tDeckSize 1\n\tAlienTemplates\n\t{\n"
                                 "\t\t0 Data/Actors/Creeps/Grnut.tvkalientemplate\n\t}\n"
                                 "\tWaves\n\t{\n\t\tWave\n\t\t{\n"
                                 "\t\t\tEntry\n\t\t\t{\n\t\t\t\tTime 1\n\t\t\t\tEntranceID -1\n\t\t\t\tTemplateID 0\n\t\t\t}\n"
                                 "\t\t\tEntry\n\t\t\t{\n\t\t\t\tTime 2\n\t\t\t\tEntranceID -1\n\t\t\t\tTemplateID 7\n\t\t\t}\n"
                                 "\t\t}\n\t}\n}\n";
    const std::string strLevelFile = "Data/Levels/L09/L09.tvklevel";
    // The id out of range stops the build before the lint: the misspelt creep alone for the lint.
    std::string strMisspeltCreep = strLevel;
    strMisspeltCreep.replace(strMisspeltCreep.find("TemplateID 7"), 12, "TemplateID 0");

    // m_bLint marks a mistake that the build lets through and the lint finds. With false the build
    // itself must fail, since no lint follows to turn a success into a failure.
    struct SCase
    {
        const char* m_pMistake;
        std::map<std::string, std::string> m_Planted;
        bool m_bLint;
        std::vector<std::string> m_Expected;
    };
    // Adds the real tables to the clean sources, with the towers' table given by the caller, and
    // the towers' SVG that the Colour check refers to.
    const auto kinds = [&](const std::string& _strTowers)
    {
        std::map<std::string, std::string> files = CleanSources();
        for (const char* pTable : {"Creeps.txt", "Objects.txt", "Field.txt", "Tools.txt"})
            files[std::string("Kinds/") + pTable] = ReadFile(real / "Kinds" / pTable);
        files["Kinds/Towers.txt"] = _strTowers;
        files["Art/Towers.svg"] = ReadFile(real / "Art" / "Towers.svg");
        return files;
    };
    // Written with forward slashes on each platform, as the expected messages are.
    const std::string strSources = (m_Dir / "Sources").generic_string() + "/";
    std::map<std::string, std::string> level = CleanSources();
    level[strLevelFile] = strLevel;
    std::map<std::string, std::string> creepLevel = CleanSources();
    creepLevel[strLevelFile] = strMisspeltCreep;
    // The deck objects' motions with one fault each.
    const std::string strMotions = ReadFile(real / "Kinds" / "Motions" / "Objects.txt");
    // Found in the unedited text. The edits replace words within a line, so the numbers hold for
    // the planted file as well.
    const int iFuse = Tools::FindLine(strMotions, "Fuse.deg");
    const int iTicking = Tools::FindLine(strMotions, "Bomb Ticking");
    ASSERT_GT(iFuse, 0);
    ASSERT_GT(iTicking, 0);
    // Keeps the real towers' table, so that the motion file is what differs from sources known to
    // be good. Only the first match of _pFrom is changed.
    const auto motions = [&](const char* _pFrom, const char* _pTo)
    {
        std::map<std::string, std::string> files = kinds(strTowers);
        std::string strPlanted = strMotions;
        strPlanted.replace(strPlanted.find(_pFrom), std::strlen(_pFrom), _pTo);
        files["Kinds/Motions/Objects.txt"] = strPlanted;
        return files;
    };
    const std::string strMotionFile = strSources + "Kinds/Motions/Objects.txt:";
    const SCase Cases[] = {
        {"a misspelt row in a kinds' table",
         kinds(strTypo),
         false,
         {strSources + "Kinds/Towers.txt:" + std::to_string(iCannon) + ": CanonTower is no kind of the game (is it "
                                                                        "CannonTower?)",
          "the kind CannonTower has no row"}},
        {"a colour no longer in its picture",
         kinds(strRecoloured),
         false,
         {strSources + "Kinds/Towers.txt:" + std::to_string(iColour) + ": CannonTower's Colour #ff00ff",
          strSources + "Art/Towers.svg: when the picture is recoloured, set Colour"}},
        {"an id out of range in a level",
         level,
         false,
         {strSources + strLevelFile + ":22: the entry's TemplateID (one of \"AlienTemplates\") \"7\" is not a whole "
                                      "number from 0 to 0"}},
        {"a misspelt creep in a level",
         creepLevel,
         true,
         {strSources + strLevelFile + ":6: names the missing creep Data/Actors/Creeps/Grnut.tvkalientemplate"}},
        {"a misspelt part in a motion",
         motions("Fuse.deg", "Fuze.deg"),
         false,
         {strMotionFile + std::to_string(iFuse) + ": Bomb has no part Fuze (its parts: Body, Fuse)"}},
        {"a misspelt motion",
         motions("Bomb Ticking", "Bomb Tickign"),
         false,
         {strMotionFile + std::to_string(iTicking) + ": no kind of the block plays the motion Tickign"}},
        {"a misspelt function in a motion",
         motions("6 * sin(u, 2)", "6 * sinn(u, 2)"),
         false,
         {strMotionFile + std::to_string(iFuse) + ": unknown function sinn"}},
    };
    // Each case starts and stops an application of its own.
    StopApplication();
    for (const SCase& Case : Cases)
    {
        // BuildSources does not delete, so the kinds and levels of the case before would otherwise
        // be built again with this one's.
        std::filesystem::remove_all(m_Dir / "Sources");
        StartApplication();
        // The capture spans both the build and the lint, as the message may come from either.
        testing::internal::CaptureStderr();
        bool bBuilt = BuildSources(Case.m_Planted);
        StopApplication();
        // A build that failed is not linted, so a case with m_bLint also fails the build if it
        // stops earlier; the expected text then shows whether the right step spoke.
        if (bBuilt && Case.m_bLint)
            bBuilt = Tools::LintBuiltSet(m_Dir / "Sources");
        const std::string strError = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(bBuilt) << Case.m_pMistake;
        for (const std::string& strExpected : Case.m_Expected)
            EXPECT_NE(strError.find(strExpected), std::string::npos)
                << Case.m_pMistake << ": \"" << strExpected << "\" in\n"
                << strError;
    }
    // Leaves the application running, as the test found it.
    StartApplication();
}
} // namespace ToolTest

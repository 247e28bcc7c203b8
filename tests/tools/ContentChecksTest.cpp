// The mistakes a designer makes, each planted in a copy of the real sources
// (tools/content and a play file), fail the build with one message that
// names the source file and line: the check step's before anything is
// built, the lint's at the end of a build of small sources. And the guide
// names every kinds' key's default.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/check/SourceChecks.h"
#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/kinds/KindKeys.h"
#include "tools/kinds/KindTables.h"

#include <algorithm>
#include <sstream>

namespace ToolTest
{
namespace
{
namespace fs = std::filesystem;

// The 1-based line of the offset (0: none).
int LineAt(const std::string& _strText, size_t _uAt)
{
    return _uAt == std::string::npos
               ? 0
               : 1 + int(std::count(_strText.begin(), _strText.begin() + long(_uAt), '\n'));
}

// The lines the tool wrote on stderr.
std::vector<std::string> Messages(const std::string& _strError)
{
    // Keeps the lines that begin with the tool's prefix. Other output on stderr, such as the
    // engine's, is left out and does not disturb the tests that count messages.
    std::vector<std::string> lines;
    std::istringstream stream(_strError);
    for (std::string strLine; std::getline(stream, strLine);)
        if (strLine.rfind("content_build: ", 0) == 0)
            lines.push_back(strLine);
    return lines;
}

// Plants one mistake at a time in a copy of the sources and compares the tool's stderr with the
// place and words expected. Check runs the check step alone; the later tests build or stamp a set
// and lint it with the application stopped. SetUp's copy, the source root and the working folder
// are shared state, so a test puts back what it changed before the next mistake. Messages and
// LineAt turn the output and the planted text into what is compared.
class ContentChecksTest : public CContentToolTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it provides m_Dir, which the copies need.
        CContentToolTest::SetUp();
        // A full copy of the real sources lets the tests edit files in place without touching the
        // repository.
        fs::copy(QM_CONTENT_SOURCES, m_Dir / "Sources", fs::copy_options::recursive);
        // One play: a map edit under it is one message.
        fs::create_directories(m_Dir / "Plays" / "weak");
        // One play is enough to see that the plays are checked against the maps. More plays on the
        // same tile would each complain about one edit and break the rule of one message.
        fs::copy(fs::path(QM_PLAYS) / "weak" / "L01.play", m_Dir / "Plays" / "weak" / "L01.play");
    }
    void TearDown() override
    {
        // The root set by Check is held by the tools and not by the fixture, so it is cleared,
        // before the base ends, to keep it out of the next test.
        Tools::SetSourceRoot(fs::path());
        CContentToolTest::TearDown();
    }

    // The check step over the copy; its messages.
    std::vector<std::string> Check(bool& _bClean)
    {
        // Set on each call, before the checks run, because their messages name files under this
        // root.
        Tools::SetSourceRoot(m_Dir / "Sources");
        testing::internal::CaptureStderr();
        // Capturing starts before this call and ends after it, so the result and the messages
        // belong to the same run. The plays' folder is passed as well, as it lies beside Sources
        // and not in it.
        _bClean = Tools::CheckSources(Tools::SContentBuild{m_Dir / "Sources", &Manager(), nullptr, m_Dir / "Plays"});
        return Messages(testing::internal::GetCapturedStderr());
    }

    fs::path Path(const std::string& _strFile) const
    {
        // Plays lie next to Sources in the test's folder, everything else below it, so the tables
        // can name both with short paths: "Plays/weak/L01.play" stays under m_Dir,
        // "Kinds/Creeps.txt" goes under Sources.
        return _strFile.rfind("Plays/", 0) == 0 ? m_Dir / _strFile : m_Dir / "Sources" / _strFile;
    }
};

// A mistake: in the file, the first _strFrom becomes _strTo; the message
// names _strAtFile (the planted file when empty) at the line of the first
// _strAt in it (_strTo when empty) and holds _strMessage.
struct SMistake
{
    // Shown by SCOPED_TRACE when a row fails. The fields after m_strMessage have defaults, so a
    // row stops as soon as the rest is the usual case: the message at the planted text, in the
    // planted file.
    const char* m_pMistake;
    std::string m_strFile;
    std::string m_strFrom;
    std::string m_strTo;
    std::string m_strMessage;
    std::string m_strAt = {};
    std::string m_strAtFile = {};
    // The lint's checks that run over a planted built set (none: those the
    // table's test names).
    std::vector<std::string> m_Checks = {};
};
} // namespace

TEST_F(ContentChecksTest, EachMistakeFailsTheChecksWithOneMessageAtItsSourceLine)
{
    {
        // The copy has to pass untouched. If it did not, the count of one message for each mistake
        // below would say nothing.
        bool bClean = false;
        const std::vector<std::string> messages = Check(bClean);
        EXPECT_TRUE(bClean);
        // The streamed part is evaluated only when the expectation fails, which means there is a
        // first message to show.
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
    // Holds the whole SVG of the creeps; strOpenCircle is its first circle tag, cut to include the
    // closing "/>". The row that leaves the tag open swaps these last two characters for ">".
    const std::string strCircle = ReadFile(Path("Art/Creeps.svg"));
    const size_t uCircle = strCircle.find("<circle");
    const std::string strOpenCircle = strCircle.substr(uCircle, strCircle.find("/>", uCircle) + 2 - uCircle);
    const std::string strPlay = ReadFile(Path("Plays/weak/L01.play"));
    // The play's first build: "Tile " is 5 characters long, and the column and the row follow it
    // on the line. They are read from the file so that the test follows the play when it is
    // changed.
    const size_t uTile = strPlay.find("Tile ");
    std::istringstream tile(strPlay.substr(uTile + 5, strPlay.find('\n', uTile) - uTile - 5));
    int iColumn = 0, iRow = 0;
    tile >> iColumn >> iRow;
    // The map with the tile of the play's first build made "None".
    const std::string strMap = ReadFile(Path("Maps/L01.txt"));
    // The edit below writes a dot into the grid, which makes the tile empty only as long as the
    // legend gives the dot the flag None.
    ASSERT_NE(strMap.find("\n. None\n"), std::string::npos);
    // "\nGrid\n" is 6 characters long, so this is the first cell of row 0. Each turn of the loop
    // moves to the start of the next row; for the tile 3, 2 it turns twice and the cell is 3
    // further on.
    size_t uCell = strMap.find("\nGrid\n") + 6;
    for (int i = 0; i < iRow; ++i)
        uCell = strMap.find('\n', uCell) + 1;
    std::string strNoPlot = strMap;
    // One character replaces another, so the grid keeps its width and the map's other lines their
    // numbers.
    strNoPlot[uCell + size_t(iColumn)] = '.';
    // One line of the level's deck. Written twice it makes the repeated element, and replaced by a
    // creep's line it makes the wrong kind of template.
    const std::string Mortar =
        "\t\tData/Actors/Towers/Mortar.tvktowertemplate Data/Actors/Towers/Mortar.tvktowertemplate\n";
    // The end of the French block of one text. The brace is included so that a second block can be
    // put right after it.
    const std::string GruntName = "\t\t\tIdentifier KIND_Grunt_NAME\n\t\t\tValue Troufion\n\t\t}\n";
    const std::string StepL03 = "\t\tStep Data/Levels/L03/L03.tvklevelinfo\n";
    // The map with a portal tile off its road, and a cow spawn away from the herd.
    std::string strPortalOffRoad = strMap;
    // The flag needs a letter in the legend first, which moves the grid down a line; the grid is
    // therefore searched again before its top left cell, tile (0, 0), is changed.
    strPortalOffRoad.insert(strPortalOffRoad.find("End\nGrid\n"), "O Path|PortalDummy\n");
    strPortalOffRoad[strPortalOffRoad.find("\nGrid\n") + 6] = 'O';
    // Builds the map's last row as dots, with the width measured from the first row: the distance
    // from the first cell to the line feed. "End" after it pins the match to the bottom of the
    // grid.
    const std::string LastRow = "\n" + std::string(size_t(strMap.find('\n', strMap.find("\nGrid\n") + 6) -
                                                          strMap.find("\nGrid\n") - 6),
                                                   '.') +
                                "\nEnd\n";
    // The cow spawn is to stand alone in an empty row. If the map's last row gets a tile, this
    // stops the test before a row of the table fails for a less clear reason.
    ASSERT_NE(strMap.find(LastRow), std::string::npos);
    std::string strAwayRow = LastRow;
    // The string begins with a line feed, so index 3 is column 2, the first number in the expected
    // place (2, 7).
    strAwayRow[3] = 'C';
    // Ends just inside the first wave, so a line put after it becomes the first creep sent.
    const std::string FirstWave = "\tWaves\n\t{\n\t\tWave\n\t\t{\n";
    // In many rows the text replaced ends before the value, and the old value then follows the new
    // text: "Range " turned into "Range 200" before a 2 gives 2002. Rows that need an exact value
    // either replace the whole line or move the old value to a made-up key such as HitPointsX,
    // which the loop removes. A row whose new text is empty, or begins with a line feed, has to
    // set m_strAt, or the line would be the wrong one.
    const SMistake Mistakes[] = {
        {"a misspelt key in a kinds' table", "Kinds/Creeps.txt", "\t\tHitPoints ", "\t\tHitPonts ",
         "HitPonts is no key of a creep's row (is it HitPoints?)"},
        {"a misspelt key of a tower", "Kinds/Towers.txt", "\t\tCost ", "\t\tCots ",
         "Cots is no key of a tower's row (is it Cost?)"},
        {"a value that is not a number", "Kinds/Creeps.txt", "\t\tHitPoints ", "\t\tHitPoints 1O",
         "\" is not a number"},
        {"a range out of the readers' range", "Kinds/Towers.txt", "\t\tRange ", "\t\tRange 200",
         "\" is not from 1 to 100"},
        {"a key set twice", "Kinds/Towers.txt", "\t\tCost ", "\t\tCost 5\n\t\tCost ",
         "sets Cost a second time", "\t\tCost ", ""},
        {"an unknown key in a wave's entry", "Data/Levels/L01/L01.tvklevel", "\t\t\t\tTime ",
         "\t\t\t\tCount -3\n\t\t\t\tTime ", "Count is no key of a wave's entry"},
        {"a negative time", "Data/Levels/L01/L01.tvklevel", "\t\t\t\tTime ",
         "\t\t\t\tTime -5\n\t\t\t\tTimeX ", "the entry's Time \"-5\" is not a number from 0 to 1000000",
         "Time -5"},
        {"a misspelt key of a level", "Data/Levels/L02/L02.tvklevel", "StartingCogsCount", "StartingCogCount",
         "StartingCogCount is no key of a level (is it StartingCogsCount?)"},
        {"a misspelt key of a level info", "Data/Levels/L01/L01.tvklevelinfo", "CowCount", "CowCont",
         "CowCont is no key of a level info (is it CowCount?)"},
        {"a level's block without its \"}\"", "Data/Levels/L01/L01.tvklevel", "\t\t\t}\n", "",
         "the block of \"Entry\" is not closed before line", "\t\t\tEntry"},
        {"a GUI block setting a key twice", "Data/Gui/Game.tvkzkcci", "\t\tWindowAbsoluteSize ",
         "\t\tWindowAbsoluteSize 250 48\n\t\tWindowAbsoluteSize ", "sets WindowAbsoluteSize a second time",
         "\t\tWindowAbsoluteSize ", ""},
        {"a window past its parent", "Data/Gui/Game.tvkzkcci", "\t\t\tWindowAbsolutePosition ",
         "\t\t\tWindowAbsolutePosition 0 400\n\t\t\tWindowAbsolutePositionX ",
         "rests at 0, 400 with the size", "WindowAbsolutePosition 0 400"},
        {"an SVG tag left open", "Art/Creeps.svg", strOpenCircle,
         strOpenCircle.substr(0, strOpenCircle.size() - 2) + ">",
         "is not well-formed XML: the tag <circle> of this line is not closed"},
        {"a gradient two kinds paint with", "Art/Towers.svg", "url(#gIronFlameThrower)", "url(#gIron)",
         "the gradient gIron paints CannonTower and FlameThrower", "id=\"gIron\""},
        {"a road that leaves the map", "Maps/L01.txt", "\nFromMainEntrance ", "\nFromMainEntrance 0 99, ",
         "FromMainEntrance ", "FromMainEntrance 0 99"},
        {"a play's tile that is no plot after a map edit", "Maps/L01.txt", strMap, strNoPlot,
         "of the map L01, which takes it no longer", strPlay.substr(uTile, strPlay.find('\n', uTile) - uTile),
         "Plays/weak/L01.play"},
        // Mistakes the renderer, the synthesiser or the game would take
        // without a word.
        {"a gradient's stop that is no colour", "Art/Creeps.svg", "stop-color=\"#9fe46a\"",
         "stop-color=\"#zz9fe46a\"", "stop-color \"#zz9fe46a\" is not a colour"},
        {"a fill of five digits", "Art/Creeps.svg", "fill=\"#ffd23f\"", "fill=\"#f2e6c\"",
         "fill \"#f2e6c\" is not a colour"},
        {"a fill of letters past f", "Art/Creeps.svg", "fill=\"#ffd23f\"", "fill=\"#zzzzzz\"",
         "fill \"#zzzzzz\" is not a colour"},
        {"a fill of no colour's name", "Art/Creeps.svg", "fill=\"#ffd23f\"", "fill=\"whiteish\"",
         "fill \"whiteish\" is not a colour"},
        {"a motion formula that divides by zero", "Kinds/Motions/Towers.txt", "Barrel.deg = 45 * u",
         "Barrel.deg = 45 * u / 0", "the formula gives no number at u = 0"},
        {"an effect's formula that divides by zero", "Kinds/Motions/Effects.txt", "Smoke.sx = 0.5 + 1 * ease(u)",
         "Smoke.sx = 0.5 + 1 * ease(u) / 0", "the formula gives no number at u = 0"},
        {"a misspelt sound in a motion", "Kinds/Motions/Towers.txt", "sound 0 Towers/IceForm",
         "sound 0 Towers/IceFrom", "Towers/IceFrom is no sound of Kinds/Sounds (is it Towers/IceForm?)"},
        {"a misspelt wave in a sound recipe", "Kinds/Sounds/Creeps.txt", "tone(sine, 220, 1300, 0.6)",
         "tone(sinee, 220, 1300, 0.6)", "'sinee' is not set above (nor a wave)"},
        {"a word for a number in a sound recipe", "Kinds/Sounds/Creeps.txt", "tone(sine, 220, 1300, 0.6)",
         "tone(sine, 220, 1300, long)", "'long' is not set above (nor a wave)"},
        {"an empty wave", "Data/Levels/L01/L01.tvklevel", "\tWaves\n\t{\n", "\tWaves\n\t{\n\t\tWave\n\t\t{\n\t\t}\n",
         "the wave sends no creep", "\t\tWave\n\t\t{\n\t\t}"},
        {"a misspelt category", "Data/Levels/L02/L02.tvklevelinfo", "Category Story", "Category Stroy",
         "\"Stroy\" is no category (is it Story?)"},
        {"a side road number that wraps", "Data/Levels/L03/L03.tvklevel", "from side 1", "from side 4294967295",
         "\"from side 4294967295\": the map Data/Levels/L03/L03.tvkmap has 1 side road"},
        {"a creep without hit points", "Kinds/Creeps.txt", "\t\tHitPoints ", "\t\tHitPoints 0\n\t\tHitPointsX ",
         "'s HitPoints \"0\" is not from 1 to", "HitPoints 0"},
        {"a cow that does not walk", "Kinds/Field.txt", "\t\tSpeed 1.2", "\t\tSpeed 0",
         "Cow's Speed \"0\" is not from 0.1 to"},
        {"a misspelt flag in a map's legend", "Maps/L01.txt", "H Haystack", "H Haystak",
         "Haystak is no tile flag (is it Haystack?)"},
        {"a new shell's row that the tower fires", "Kinds/Towers.txt", "\t\tSound.Impact Towers/CannonImpact\n\t}\n",
         "\t\tSound.Impact Towers/CannonImpact\n\t\tFiredObject CannonShell\n\t}\n\tCannonShell\n\t{\n"
         "\t\tMaxLifeTime 2\n\t\tSpeed 6\n\t}\n",
         "CannonShell is no kind of the game: a new kind or shell is also written in the game's code",
         "\tCannonShell\n"},
        {"a new tower's row", "Kinds/Towers.txt", "\tCannonTowerPlus\n", "\tLaserTower\n\t{\n\t\tParts Base\n\t}\n\tCannonTowerPlus\n",
         "LaserTower is no kind of the game: a new kind or shell is also written in the game's code"},
        // Mistakes that built and then played wrong, or stopped the game.
        {"a deck that names an element twice", "Data/Levels/L01/L01.tvklevel", Mortar, Mortar + Mortar,
         "sets Data/Actors/Towers/Mortar.tvktowertemplate a second time", Mortar.substr(0, Mortar.size() - 1)},
        {"a deck of no slot", "Data/Levels/L01/L01.tvklevel", "\tDeckSize 5\n", "\tDeckSize 0\n",
         "DeckSize (the slots of the deck bar) \"0\" is not a whole number from 1 to 6"},
        {"a deck wider than the deck bar", "Data/Levels/L01/L01.tvklevel", "\tDeckSize 5\n", "\tDeckSize 50\n",
         "DeckSize (the slots of the deck bar) \"50\" is not a whole number from 1 to 6"},
        {"more elements than the deck's slots without a barn", "Data/Levels/L01/L01.tvklevel", "\tDeckSize 5\n",
         "\tDeckSize 4\n", "the level offers 5 elements for a deck of 4 slots and has no barn"},
        {"a tower that reaches no tile", "Kinds/Towers.txt", "\t\tRange 2\n", "\t\tRange 0\n",
         "CannonTower's Range \"0\" is not from 1 to 100"},
        {"a cannon without impact power", "Kinds/Towers.txt", "\t\tImpactPower 4\n", "\t\tImpactPower 0\n",
         "CannonTower's ImpactPower \"0\" is not from 1 to 1000000: its shots hurt creeps by it alone"},
        {"a tower that shoots every frame", "Kinds/Towers.txt", "\t\tShootingDelay 0.75\n",
         "\t\tShootingDelay 0\n", "CannonTower's ShootingDelay \"0\" is not from 0.1 to"},
        {"a text written twice in one language", "Data/Texts/Game.tvklocalizedtexts", GruntName,
         GruntName + "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier KIND_Grunt_NAME\n\t\t\tValue Bidasse\n\t\t}\n",
         "the text KIND_Grunt_NAME is written a second time in French", "Identifier KIND_Grunt_NAME"},
        {"an empty text", "Data/Texts/Game.tvklocalizedtexts", "\t\t\tValue Troufion\n", "\t\t\tValue\n",
         "the text KIND_Grunt_NAME is empty in French"},
        {"a sound's volume in percent", "Data/Sounds/Game.tvksoundmixdata", "\t\tVolume 0.48\n",
         "\t\tVolume 48\n", "Volume \"48\" is not a number from 0 to 1"},
        {"a negative volume", "Data/Sounds/Game.tvksoundmixdata", "\t\tVolume 0.48\n", "\t\tVolume -0.48\n",
         "Volume \"-0.48\" is not a number from 0 to 1"},
        {"a fill with a misspelt gradient", "Art/Creeps.svg", "fill=\"url(#gMook)\"", "fill=\"url(#gMok)\"",
         "fill \"url(#gMok)\" names no gradient of the file (is it gMook?)"},
        {"a second motion block for a kind's motion", "Kinds/Motions/Towers.txt", "\nRadiator Idle 1\n",
         "\nGenerator Idle 2\n    Barrel.deg = 90 * u\n\nRadiator Idle 1\n",
         "Generator's Idle is made by the block at line", "Generator Idle 2"},
        {"the story listing a level twice", "Data/Levels/StoryLine.tvkprogression", StepL03, StepL03 + StepL03,
         "steps through Data/Levels/L03/L03.tvklevelinfo a second time", StepL03.substr(0, StepL03.size() - 1)},
        {"a wave's creep hours after the others", "Data/Levels/L05/L05.tvklevel", "Send Clown at 22 from",
         "Send Clown at 22000 from", "sends Clown at 22000 s, 6 h 6 min after the wave's creep before it (at 19 s)"},
        {"two projects of one name", "Data/Levels/L04/L04.pvkproj", "Name Level04", "Name Level03",
         "the project's Name Level03 is the name of Data/Levels/L03/L03.pvkproj too"},
        {"a string a script leaves open", "Data/Levels/L05/L05.zkass", "(\"HINT_L05_BOSS\",", "(\"HINT_L05_BOSS,",
         "a string of this line is not closed"},
        // Mistakes that built and then stopped the game or hid a creep.
        {"a hint at a deck slot the level has not", "Data/Levels/L01/L01.zkass",
         "ShowSlotHint(\"HINT_L01_MORTAR\", 1,", "ShowSlotHint(\"HINT_L01_MORTAR\", 7,",
         "ShowSlotHint points at the slot 7, and Data/Levels/L01/L01.tvklevel offers "},
        {"a hint for a negative time", "Data/Levels/L01/L01.zkass", "ShowSlotHint(\"HINT_L01_BUILD\", 0, ",
         "ShowSlotHint(\"HINT_L01_BUILD\", 0, -", "ShowSlotHint shows its hint for -"},
        {"an achievement the game does not make", "Data/Scripts/Level/LevelCommon.zkass",
         "UnlockAchievement(\"StoryDone\")", "UnlockAchievement(\"StoryDon\")",
         "unlocks the achievement StoryDon, which the game does not make (is it StoryDone?)"},
        {"a kind's group hidden by its opacity", "Art/Creeps.svg", "<g id=\"Mook\" ", "<g id=\"Mook\" opacity=\"0\" ",
         "opacity \"0\" hides the element and all it holds"},
        {"a kind's group hidden by display none", "Art/Creeps.svg", "<g id=\"Mook\" ",
         "<g id=\"Mook\" style=\"display: none\" ", "display \"none\" hides the element and all it holds"},
        {"a soldier in a level without jump tiles", "Data/Levels/L01/L01.tvklevel", FirstWave,
         FirstWave + "\t\t\tSend Soldier at 1\n",
         "brings Soldier, whose skill acts on the map's RJStartDummy and RJEndDummy tiles, and Maps/L01.txt has no "
         "RJStartDummy tile nor RJEndDummy tile",
         "Send Soldier at 1"},
        {"a teleporter in a level without portals", "Data/Levels/L01/L01.tvklevel", FirstWave,
         FirstWave + "\t\t\tSend TeleportUser at 1\n",
         "brings TeleportUser, whose skill acts on the map's PortalDummy tiles, and Maps/L01.txt has no PortalDummy "
         "tile",
         "Send TeleportUser at 1"},
        {"a portal tile off every road", "Maps/L01.txt", strMap, strPortalOffRoad,
         "the PortalDummy tile (0, 0) lies on no road", strPortalOffRoad.substr(strPortalOffRoad.find("\nGrid\n") + 6, 5)},
        // Messages a designer had to search for.
        {"a creep's template as a deck element", "Data/Levels/L01/L01.tvklevel", Mortar,
         "\t\tData/Actors/Creeps/Grunt.tvkalientemplate Data/Actors/Creeps/Grunt.tvkalientemplate\n",
         "Data/Actors/Creeps/Grunt.tvkalientemplate is the template of Grunt, a creep, not of a deck element"},
        {"a misspelt effect in a motion", "Kinds/Motions/Creeps.txt", " Puff Front", " Pufff Front",
         "Pufff is no effect of Data/Vfx (is it Puff?)"},
        {"a cow spawn away from the herd", "Maps/L01.txt", LastRow, strAwayRow,
         "the cow spawn (2, 7) is away from the herd", strAwayRow.substr(1, strAwayRow.size() - 6)},
        // Messages that had no line: a renamed group or part is told at the
        // row that asks for it, with the id it was renamed to.
        {"a renamed kind's group", "Art/Creeps.svg", "<g id=\"Mook\"", "<g id=\"Mok\"",
         "Mook: Art/Creeps.svg has no element with the id Mook, its picture's group (is it Mok, at ", "\tMook\n",
         "Kinds/Creeps.txt"},
        {"a renamed part", "Art/Creeps.svg", "id=\"Grunt.Head\"", "id=\"Grunt.Haed\"",
         "Grunt: Art/Creeps.svg has no element with the id Grunt.Head, a part of its Parts (is it Grunt.Haed, at ",
         "\t\tParts LegL,LegR,ArmL,Body,Head,ArmR", "Kinds/Creeps.txt"},
    };
    // Each turn plants a mistake, works out its line from the planted file, runs the checks and
    // puts the file back. The rows do not build on each other.
    for (const SMistake& mistake : Mistakes)
    {
        SCOPED_TRACE(mistake.m_pMistake);
        const fs::path file = Path(mistake.m_strFile);
        const std::string strOriginal = ReadFile(file);
        std::string strPlanted = strOriginal;
        const size_t uAt = strPlanted.find(mistake.m_strFrom);
        // When the real sources change, a row may no longer find its text. The assertion names
        // that text, where replace would throw.
        ASSERT_NE(uAt, std::string::npos) << mistake.m_strFrom;
        // With a made-up key the result is two lines, for instance "HitPoints 0" and then
        // "HitPointsX 30". The loop below cuts from the line feed before the made-up key up to the
        // one after its value, which leaves "HitPoints 0" alone.
        strPlanted.replace(uAt, mistake.m_strFrom.size(), mistake.m_strTo);
        // A planted line whose rest is a key of its own gets its value back.
        for (const char* pExtra : {"TimeX ", "WindowAbsolutePositionX ", "HitPointsX "})
            if (const size_t uExtra = strPlanted.find(pExtra); uExtra != std::string::npos)
                strPlanted.erase(strPlanted.rfind('\n', uExtra),
                                 strPlanted.find('\n', uExtra) - strPlanted.rfind('\n', uExtra));
        WriteFile(file, strPlanted);

        // The mistake and the message may be in different files: a map edit that spoils a play's
        // tile is reported in the play, and a renamed group at the row that asks for it.
        const std::string strAtFile = mistake.m_strAtFile.empty() ? mistake.m_strFile : mistake.m_strAtFile;
        // Read after the edit, so that lines added or removed by the mistake are counted in the
        // expected number.
        const std::string strAtText = ReadFile(Path(strAtFile));
        // Without m_strAt the planted text itself marks the place, as for a misspelt key.
        const std::string strAt = mistake.m_strAt.empty() ? mistake.m_strTo : mistake.m_strAt;
        // A repeated key is told at its second line.
        size_t uFrom = 0;
        // Starting one character after the first match makes the search below find the second:
        // with "Cost 5" planted before the old Cost line, it is the old line that repeats the key.
        if (mistake.m_strMessage.find("a second time") != std::string::npos)
            uFrom = strAtText.find(strAt) + 1;
        const size_t uFound = strAtText.find(strAt, uFrom);
        const int iLine = LineAt(strAtText, uFound);
        // LineAt gives 0 for text not found, which would otherwise lead to an expected place that
        // no message can have.
        ASSERT_GT(iLine, 0) << strAt;

        bool bClean = true;
        const std::vector<std::string> messages = Check(bClean);
        // Put back before anything is asserted, so an expectation that fails does not leave this
        // mistake in the sources of the next row.
        WriteFile(file, strOriginal);
        EXPECT_FALSE(bClean);
        // Neither none nor two: a mistake must not set off further messages in checks that depend
        // on the same value. On failure the first and the last message are shown.
        ASSERT_EQ(messages.size(), 1u)
            << (messages.empty() ? std::string() : messages[0] + "\n" + messages.back());
        const std::string strPlace = Path(strAtFile).generic_string() + ":" + std::to_string(iLine) + ": ";
        // A position of 0 means that the message begins with the place, prefix included, and not
        // just that it mentions the file somewhere.
        EXPECT_EQ(messages[0].find("content_build: " + strPlace), 0u)
            << messages[0] << "\nexpected " << strPlace;
        // Most rows give only the telling part of the words, so the rest of the sentence may
        // change without breaking them.
        EXPECT_NE(messages[0].find(mistake.m_strMessage), std::string::npos) << messages[0];
    }
    // Each put back, the sources pass again.
    bool bClean = false;
    // Shows that the loop restored what it changed, and that a run after many failed ones does not
    // carry their findings over.
    const std::vector<std::string> messages = Check(bClean);
    EXPECT_TRUE(bClean);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The lint's findings at the end of a build, against their source lines: a
// text a script names that the texts lack, a text without French and a misspelt
// key of a text.
TEST_F(ContentChecksTest, TheLintsFindingsAreOneMessageAtTheirSourceLine)
{
    const std::string strTexts =
        "ROOT\n{\n\tLanguage English\n\t{\n"
        "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier HINT_BUILD\n\t\t\tValue Build\n\t\t}\n"
        "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier HINT_GEARS\n\t\t\tValue Gears\n\t\t}\n"
        "\t}\n\tLanguage French\n\t{\n"
        "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier HINT_BUILD\n\t\t\tValue Construire\n\t\t}\n"
        "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier HINT_GEARS\n\t\t\tValue Engrenages\n\t\t}\n"
        "\t}\n}\n";
    const std::string strScript = "// A hint.\nvoid main()\n{\n    CString id = \"HINT_BUILD\";\n}\n";
    // The file to write, its whole text, and the full message without the tool's prefix and the
    // folder.
    struct SCase
    {
        const char* m_pMistake;
        std::string m_strFile;
        std::string m_strText;
        std::string m_strExpected;
    };
    std::string strNoFrench = strTexts;
    strNoFrench.erase(strNoFrench.rfind("\t\tLocalizedText"),
                      strNoFrench.rfind("\t}\n}") - strNoFrench.rfind("\t\tLocalizedText"));
    std::string strMisspelt = strScript;
    // HINT_BUILD has 10 characters. The new name differs by one letter, near enough for the
    // message to suggest the right one.
    strMisspelt.replace(strMisspelt.find("HINT_BUILD"), 10, "HINT_BUILDX");
    std::string strMisspeltKey = strTexts;
    strMisspeltKey.replace(strMisspeltKey.rfind("Identifier HINT_GEARS"), 10, "Identifer");
    const SCase Cases[] = {
        {"a text id a script names", "Data/Scripts/Test.zkass", strMisspelt,
         "Data/Scripts/Test.zkass:4: names the text HINT_BUILDX, which the texts do not have (is it "
         "HINT_BUILD?)"},
        {"a text without French", "Data/Texts/Game.tvklocalizedtexts", strNoFrench,
         "Data/Texts/Game.tvklocalizedtexts:12: the text HINT_GEARS has no French"},
        {"a misspelt key of a text", "Data/Texts/Game.tvklocalizedtexts", strMisspeltKey,
         "Data/Texts/Game.tvklocalizedtexts:25: \"Identifer\" is not a key of a text (is it Identifier?)"},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pMistake);
        // A small set of its own, apart from the copy SetUp made, which keeps the build short and
        // free of the game's own content.
        const fs::path sources = m_Dir / "Small";
        // Removes what the case before wrote, its mistake included.
        fs::remove_all(sources);
        WriteFile(sources / "Data/Texts/Game.tvklocalizedtexts", strTexts);
        WriteFile(
            sources / "Data/Sounds/Game.tvksoundmixdata",
            "ROOT\n{\n\tSound Data\\Sounds\\Start.ogg\n\t{\n\t\tType Music\n\t\tMaxInstance 1\n\t}\n}\n");
        WriteFile(sources / "Data/Fonts/LICENSE-Test.txt", "Free to use.\n");
        // The project lists the script, so the set holds it the way the game's scripts are held.
        WriteFile(sources / "Data/Scripts/Test.pvkproj",
                  "ROOT\n{\n\tName Test\n\tFiles\n\t{\n\t\tFile Data/Scripts/Test.zkass\n\t}\n}\n");
        WriteFile(sources / "Data/Scripts/Test.zkass", strScript);
        // Written last, over the good version of the same file, so each case has one bad file
        // among good ones.
        WriteFile(sources / Case.m_strFile, Case.m_strText);
        // Runs until the application has been started again; Messages drops what the engine may
        // print in between.
        testing::internal::CaptureStderr();
        bool bBuilt = Tools::Build(Tools::SContentBuild{sources, &Manager()});
        StopApplication();
        // These mistakes may pass the build, and then the lint has to find them. Either way bBuilt
        // ends up false.
        if (bBuilt)
            bBuilt = Tools::LintBuiltSet(sources);
        StartApplication();
        const std::vector<std::string> messages = Messages(testing::internal::GetCapturedStderr());
        EXPECT_FALSE(bBuilt);
        ASSERT_EQ(messages.size(), 1u)
            << (messages.empty() ? std::string() : messages[0] + "\n" + messages.back());
        // The whole message is compared, suggestion included. Joining the folder with the message
        // as if it were a path puts one slash between them and leaves the words alone.
        EXPECT_EQ(messages[0], "content_build: " + (sources / Case.m_strExpected).generic_string());
    }
}

// The lint passes a set it passed again without reading it, and only while
// no file of Data changed: a file changed in place, to as many bytes, is read.
TEST_F(ContentChecksTest, ALintPassHoldsOnlyWhileDataIsUnchanged)
{
    // The set is correct in both languages, so the first lint can pass and leave something for the
    // second to rely on.
    const fs::path sources = m_Dir / "Small";
    WriteFile(sources / "Data/Texts/Game.tvklocalizedtexts",
              "ROOT\n{\n\tLanguage English\n\t{\n"
              "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier HINT_BUILD\n\t\t\tValue Build\n\t\t}\n"
              "\t}\n\tLanguage French\n\t{\n"
              "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier HINT_BUILD\n\t\t\tValue Construire\n\t\t}\n"
              "\t}\n}\n");
    WriteFile(sources / "Data/Sounds/Game.tvksoundmixdata",
              "ROOT\n{\n\tSound Data\\Sounds\\Start.ogg\n\t{\n\t\tType Music\n\t\tMaxInstance 1\n\t}\n}\n");
    WriteFile(sources / "Data/Fonts/LICENSE-Test.txt", "Free to use.\n");
    WriteFile(sources / "Data/Scripts/Test.pvkproj",
              "ROOT\n{\n\tName Test\n\tFiles\n\t{\n\t\tFile Data/Scripts/Test.zkass\n\t}\n}\n");
    WriteFile(sources / "Data/Scripts/Test.zkass", "void main()\n{\n    CString id = \"HINT_BUILD\";\n}\n");
    testing::internal::CaptureStderr();
    const bool bBuilt = Tools::Build(Tools::SContentBuild{sources, &Manager()});
    StopApplication();
    // The second call sees the same files as the first and must pass too. The lint is not reached
    // when the build fails, and the captured text then says why.
    const bool bPassed = bBuilt && Tools::LintBuiltSet(sources) && Tools::LintBuiltSet(sources);
    // Writes into the built set in the working folder, not into the sources, and without a new
    // build. HINT_BUILX is as long as HINT_BUILD, so a comparison of file sizes would miss the
    // change.
    WriteFile("Data/Scripts/Test.zkass", "void main()\n{\n    CString id = \"HINT_BUILX\";\n}\n");
    const bool bPassedChanged = Tools::LintBuiltSet(sources);
    StartApplication();
    const std::string strError = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(bPassed) << strError;
    EXPECT_FALSE(bPassedChanged);
    // The new name in the output shows that the lint read the script, and did not fail over
    // something else.
    EXPECT_NE(strError.find("HINT_BUILX"), std::string::npos) << strError;
}

// After a change the lint checks again only what reads the changed file: a
// mistake planted in it is found, and found again in each later run until it
// is mended, so that it cannot hide behind a run that skipped it.
TEST_F(ContentChecksTest, TheLintChecksAgainOnlyWhatReadsTheChangedFile)
{
    const fs::path sources = m_Dir / "Small";
    // The first argument is just the English value, while the second is the whole French block, so
    // that an empty string leaves the language there without the text.
    const auto texts = [&sources](const char* _pEnglish, const char* _pFrench)
    {
        WriteFile(sources / "Data/Texts/Game.tvklocalizedtexts",
                  std::string("ROOT\n{\n\tLanguage English\n\t{\n"
                              "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier HINT_BUILD\n\t\t\tValue ") +
                      _pEnglish + "\n\t\t}\n\t}\n\tLanguage French\n\t{\n" + _pFrench + "\t}\n}\n");
    };
    const std::string French =
        "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier HINT_BUILD\n\t\t\tValue Construire\n\t\t}\n";
    texts("Build", French.c_str());
    WriteFile(sources / "Data/Sounds/Game.tvksoundmixdata",
              "ROOT\n{\n\tSound Data\\Sounds\\Start.ogg\n\t{\n\t\tType Music\n\t\tMaxInstance 1\n\t}\n}\n");
    WriteFile(sources / "Data/Fonts/LICENSE-Test.txt", "Free to use.\n");
    // One capture covers all the runs of the test, because the end of it looks for a finding told
    // twice.
    testing::internal::CaptureStderr();
    // Builds the sources and lints the set; false when either fails.
    std::vector<std::string> checked;
    // Starts an application for the build and stops it before the lint, so it must be called with
    // none running. When the build fails the lint is left out, and checked keeps the names of an
    // earlier run.
    const auto build = [&]
    {
        StartApplication();
        const bool bBuilt = Tools::Build(Tools::SContentBuild{sources, &Manager()});
        StopApplication();
        return bBuilt && Tools::LintBuiltSet(sources, {}, &checked);
    };
    // The names are reported with "lint/" in front, so the tests can pass the short one: "Texts"
    // is looked up as "lint/Texts".
    const auto ran = [&checked](const char* _pPart)
    { return std::find(checked.begin(), checked.end(), std::string("lint/") + _pPart) != checked.end(); };
    // Loading is checked file by file, with a name for each, so one changed file need not cause
    // the others to be loaded again.
    const char* const TextsLoad = "Loads/Data/Texts/Game.tvklocalizedtexts";
    const char* const MixLoad = "Loads/Data/Sounds/Game.tvksoundmixdata";
    StopApplication();

    EXPECT_TRUE(build());
    // Nothing has been checked before, so the checks of both files run. This also proves that the
    // names looked for below exist, without which the EXPECT_FALSE lines would hold for a misspelt
    // name.
    EXPECT_TRUE(ran("Texts") && ran(TextsLoad) && ran(MixLoad) && ran("SoundMix")) << checked.size();

    // Every file is written again; only the texts are other bytes.
    texts("Build here", French.c_str());
    // The build writes the mix again with the same bytes. That its checks are skipped shows that
    // contents decide, and not the time of writing.
    EXPECT_TRUE(build());
    EXPECT_TRUE(ran("Texts") && ran(TextsLoad));
    EXPECT_FALSE(ran(MixLoad) || ran("SoundMix"));

    // A text left without its French: found, and found again with nothing changed.
    texts("Build here", "");
    EXPECT_FALSE(build());
    EXPECT_TRUE(ran("Texts"));
    // No build in between: the set is the one that just failed. Remembering that the texts had
    // been read would let this run pass, so a failed check has to run again, while the mix, which
    // passed, stays skipped.
    EXPECT_FALSE(Tools::LintBuiltSet(sources, {}, &checked));
    EXPECT_TRUE(ran("Texts"));
    EXPECT_FALSE(ran(MixLoad));

    texts("Build here", French.c_str());
    // With the French back the same check passes, so an earlier failure does not stick.
    EXPECT_TRUE(build());
    StartApplication();
    const std::string strError = testing::internal::GetCapturedStderr();
    // Told by each of the two runs that found it.
    const size_t uTold = strError.find("HINT_BUILD");
    // Asserted because the next search starts one past this position, which needs a real one.
    ASSERT_NE(uTold, std::string::npos) << strError;
    EXPECT_NE(strError.find("HINT_BUILD", uTold + 1), std::string::npos) << strError;
}

// The lint's findings against the whole built set, each one message at its
// source line: a file a level names that does not load (in the loader's
// words, not the program's check), a level info's cow count, a resource a
// level loads during play, a hint longer than its pop-up, a file a script
// names, a script's compiler message. Each mistake is planted in a copy of
// the built set (stamped from the planted source, as the build stamps it)
// and in the sources the messages point into.
TEST_F(ContentChecksTest, TheLintTellsEachMistakeOfTheBuiltSetAtItsSourceLine)
{
    // The set is a copy too, since the planted files are stamped into it.
    const fs::path built = m_Dir / "Built";
    fs::create_directories(built);
    fs::copy(fs::path(QM_CONTENT_DIR) / "Data", built / "Data", fs::copy_options::recursive);
    // A French hint of the real texts, used both as the text to lengthen and as the mark for its
    // line.
    const std::string strGears = "Value Bombes et mines explosent sur la route. Cliquez sur les engrenages.";
    // Here the words have to follow the place directly, so m_strMessage is the start of the
    // message and not a part from its middle. For the script's compiler the row stops at "ERROR:
    // ". The deleted French text runs three checks that could each complain, to show that one
    // message comes out; its line is that of the identifier still left in the file.
    const SMistake Mistakes[] = {
        {"a cow count that is not the map's", "Data/Levels/L02/L02.tvklevelinfo", "CowCount 5", "CowCount 7",
         "counts 7 cows for 5 cow spawns"},
        {"a resource left out that the level loads", "Data/Levels/L02/L02.tvklevel",
         "\t\tResource Data/Tools/CowBell/CursorIdle.tvkanimation\n", "",
         "loads Data/Tools/CowBell/CursorIdle.tvkanimation during play (skill:UseCowBell) without it in "
         "\"AdditionalResource\"",
         "\tAdditionalResource"},
        {"a hint longer than its panel", "Data/Texts/Game.tvklocalizedtexts", strGears,
         strGears + " \xC3\x89t\xC3\xA9 apr\xC3\xA8s \xC3\xA9t\xC3\xA9, elles gardent les vaches du pr\xC3\xA9.",
         "the hint HINT_L01_GEARS (French) is longer than its panel (348 x 46 with the font Body): it shows "
         "\"... sur les engrenages. \xC3\x89t\"",
         strGears},
        // The loader's own words, without the program's check and place.
        {"a misspelt element of a deck", "Data/Levels/L01/L01.tvklevel",
         "\t\tData/Actors/Towers/Mortar.tvktowertemplate Data/Actors/Towers/Mortar.tvktowertemplate\n",
         "\t\tData/Actors/Towers/Mortr.tvktowertemplate Data/Actors/Towers/Mortr.tvktowertemplate\n",
         "Can't open file Data/Actors/Towers/Mortr.tvktowertemplate"},
        // The game would stop when the line runs.
        {"a misspelt picture in a hint", "Data/Levels/L05/L05.zkass", "LikeABossPreview", "LikeABosPreview",
         "names the missing file Data/Actors/Creeps/LikeABosPreview.tvkmaterial (is it "
         "Data/Actors/Creeps/LikeABossPreview.tvkmaterial?)"},
        // The compiler's message at the script's own line, not the project's.
        {"a script calling what is not there", "Data/Levels/L05/L05.zkass", "    LevelStart();",
         "    LevelStrat();", "ERROR: "},
        // One message, not one more for the kind that names the text.
        {"a kind's French text deleted", "Data/Texts/Game.tvklocalizedtexts",
         "\t\tLocalizedText\n\t\t{\n\t\t\tIdentifier KIND_Grunt_NAME\n\t\t\tValue Troufion\n\t\t}\n", "",
         "the text KIND_Grunt_NAME has no French", "Identifier KIND_Grunt_NAME", "",
         {"Texts", "TextIdentifiers", "Kinds"}},
    };
    // stamp starts and stops its own application, and the lint runs between two such calls.
    StopApplication();
    for (const SMistake& mistake : Mistakes)
    {
        SCOPED_TRACE(mistake.m_pMistake);
        const fs::path file = Path(mistake.m_strFile);
        const std::string strOriginal = ReadFile(file);
        std::string strPlanted = strOriginal;
        const size_t uAt = strPlanted.find(mistake.m_strFrom);
        ASSERT_NE(uAt, std::string::npos) << mistake.m_strFrom;
        strPlanted.replace(uAt, mistake.m_strFrom.size(), mistake.m_strTo);
        WriteFile(file, strPlanted);
        // Counted in the planted source, not in the built file, because the message has to lead
        // the designer to the source.
        const int iLine = LineAt(strPlanted, strPlanted.find(mistake.m_strAt.empty() ? mistake.m_strTo : mistake.m_strAt));
        // The built bytes are kept because they are stamped and differ from the source, so they
        // could not be put back from strOriginal.
        const std::string strBuilt = ReadFile(built / mistake.m_strFile);
        // The planted source stamped into the set, as the build does (none:
        // the set as built again), and its master file.
        const auto stamp = [&](const std::string& _strText)
        {
            // The paths in the table are relative to the set, so its folder has to be the working
            // folder for the stamp and for the master file.
            CWorkingFolder folder(built);
            StartApplication();
            // A script is copied as it is written.
            if (fs::path(mistake.m_strFile).extension() == ".zkass")
                WriteFile(mistake.m_strFile, _strText.empty() ? strOriginal : _strText);
            else
                EXPECT_TRUE(_strText.empty() || Tools::StampText(Manager(), mistake.m_strFile, _strText));
            // Brought up to date after each change; otherwise the changed file would not match its
            // entry, and that would be a second finding. An empty text skips the stamp, so that
            // this alone is redone.
            EXPECT_TRUE(Tools::WriteMasterFile(Tools::SContentBuild{m_Dir / "Sources", &Manager()}));
            StopApplication();
        };
        stamp(strPlanted);
        testing::internal::CaptureStderr();
        bool bClean = true;
        {
            CWorkingFolder folder(built);
            // Naming the checks keeps the run over the whole set short. A row without names of its
            // own gets these four.
            bClean = Tools::LintBuiltSet(m_Dir / "Sources",
                                         mistake.m_Checks.empty()
                                             ? std::vector<std::string>{"Loads", "Levels", "HintLength", "Scripts"}
                                             : mistake.m_Checks);
        }
        const std::vector<std::string> messages = Messages(testing::internal::GetCapturedStderr());
        WriteFile(file, strOriginal);
        // The built file goes back before the last stamp, which lists the files as they are at
        // that moment. The other way round the master file would still describe the planted one.
        WriteFile(built / mistake.m_strFile, strBuilt);
        stamp(std::string());
        EXPECT_FALSE(bClean);
        ASSERT_EQ(messages.size(), 1u)
            << (messages.empty() ? std::string() : messages[0] + "\n" + messages.back());
        const std::string strPlace = file.generic_string() + ":" + std::to_string(iLine) + ": ";
        // Place and words are compared as one beginning, so nothing may stand between them, such
        // as the name of a check in the program.
        EXPECT_EQ(messages[0].find("content_build: " + strPlace + mistake.m_strMessage), 0u)
            << messages[0] << "\nexpected " << strPlace << mistake.m_strMessage;
    }
    StartApplication();
}

// The guide's table of the kinds' keys: for each template, the keys a row
// needs and those it may leave out with their defaults, as the kinds step
// reads them.
TEST_F(ContentChecksTest, TheGuideNamesEveryKindsKeyAndItsDefault)
{
    // The guide is read from the real sources, as this test plants nothing.
    const std::string strGuide = ReadFile(fs::path(QM_CONTENT_SOURCES) / "README.md");
    // Builds the table row a group of keys should have, from the same key list the tools expose,
    // and looks for it word for word. A new key or a changed default thus fails here until the
    // guide follows.
    for (const auto& [strWord, keys] : Tools::Kinds::KeyGroups())
    {
        std::string strNeeds, strDefaults;
        for (const Tools::Kinds::SKindKey* pKey : keys)
        {
            // A key without a default is one the row must give. Both lists keep the order of the
            // group's keys, which the guide has to follow.
            std::string& strList = pKey->m_pDefault ? strDefaults : strNeeds;
            strList += strList.empty() ? "" : ", ";
            strList += std::string("`") + pKey->m_pName;
            // With a text for the default, the key is quoted alone and the text follows in
            // brackets, as `Key` (text). Without one the value goes inside the quotes, as `Key 5`.
            if (pKey->m_pDefault && pKey->m_pDefaultText)
                strList += std::string("` (") + pKey->m_pDefaultText + ")";
            else if (pKey->m_pDefault)
            {
                // A "|" within a cell is written "\|".
                std::string strDefault = pKey->m_pDefault;
                // The insertion moves the bar one place on, so the next search begins after it: in
                // "A|B" the bar at 1 moves to 2 and the search goes on at 3. From uBar + 1 it
                // would find the same bar again and not end.
                for (size_t uBar = strDefault.find('|'); uBar != std::string::npos;
                     uBar = strDefault.find('|', uBar + 2))
                    strDefault.insert(uBar, "\\");
                strList += " " + strDefault + "`";
            }
            else
                strList += "`";
        }
        // An empty list is written as "-", so a group whose keys all have defaults still fills its
        // cell.
        const std::string strRow = "| " + strWord + " | " + (strNeeds.empty() ? "-" : strNeeds) + " | " +
                                   (strDefaults.empty() ? "-" : strDefaults) + " |";
        // The line feed after the row keeps a longer row, with one more column, from matching.
        EXPECT_NE(strGuide.find(strRow + "\n"), std::string::npos) << "the guide's row:\n" << strRow;
    }
}
} // namespace ToolTest

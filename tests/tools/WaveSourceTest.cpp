// A level's waves written as groups of creeps ("Send 4 Grunt at 10 every 3")
// expand into the game's entries, and each line that does not read fails
// naming the level's source file and line.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/core/SourcePlace.h"
#include "tools/stamp/WaveSource.h"

#include <sstream>

namespace ToolTest
{
namespace
{
// The level's path below the source root; the expected error messages are built from it.
const char* const LevelFile = "Data/Levels/L09/L09.tvklevel";

// A level whose first wave holds the lines (each a line of its own, at the
// wave's depth), on the map of a level with one side road; the rows of
// "AlienTemplates" as given (none: no block).
std::string Level(const std::vector<std::string>& _Lines, const std::vector<std::string>& _Templates)
{
    std::string strText = "ROOT\n{\n\tMap Data/Levels/L09/L09.tvkmap\n";
    if (!_Templates.empty())
    {
        strText += "\tAlienTemplates\n\t{\n";
        // Rows are numbered from 0 in the order given, and an entry's TemplateID refers to that
        // number.
        for (size_t i = 0; i < _Templates.size(); ++i)
            strText += "\t\t" + std::to_string(i) + " Data/Actors/Creeps/" + _Templates[i] + ".tvkalientemplate\n";
        strText += "\t}\n";
    }
    strText += "\tWaves\n\t{\n\t\tWave\n\t\t{\n";
    for (const std::string& strLine : _Lines)
        strText += "\t\t\t" + strLine + "\n";
    return strText + "\t\t}\n\t}\n}\n";
}

// The entries of the text, "time/entrance/template" each, in file order.
std::vector<std::string> Entries(const std::string& _strText)
{
    // Reads word by word, so indentation and braces do not matter. The three keys must come in the
    // order Time, EntranceID, TemplateID, because the last one closes the entry: Time 2,
    // EntranceID -1, TemplateID 0 gives "2/-1/0".
    std::vector<std::string> entries;
    std::istringstream stream(_strText);
    std::string strWord;
    std::string strEntry;
    while (stream >> strWord)
    {
        // Whole words are compared, so the "AlienTemplates" block and its rows are passed over.
        if (strWord != "Time" && strWord != "EntranceID" && strWord != "TemplateID")
            continue;
        std::string strValue;
        stream >> strValue;
        strEntry += (strWord == "Time" ? "" : "/") + strValue;
        if (strWord == "TemplateID")
        {
            entries.push_back(strEntry);
            strEntry.clear();
        }
    }
    return entries;
}

// Gives each test a temporary source root that holds the map source of the level, and puts the
// former root back afterwards. Tests hand a level's text to Expand and then look at the changed
// text or at m_strError.
class WaveSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The source root is shared by the whole process, so the former one is kept for TearDown;
        // otherwise later tests would look into a deleted directory.
        m_PreviousRoot = Tools::GetSourceRoot();
        m_Dir = TestSupport::MakeTempDir("WaveSourceTest");
        Tools::SetSourceRoot(m_Dir);
        // The map source of L03 is stored under the name L09, the map that the made-up level
        // names. The "from side" cases rely on its single side road.
        WriteFile(m_Dir / "Maps" / "L09.txt",
                  ReadFile(std::filesystem::path(QM_CONTENT_SOURCES) / "Maps" / "L03.txt"));
    }
    void TearDown() override
    {
        Tools::SetSourceRoot(m_PreviousRoot);
        // With an error code remove_all does not throw, so a directory that cannot be removed does
        // not fail the test.
        std::error_code error;
        std::filesystem::remove_all(m_Dir, error);
    }
    // Expands the text; what the tool said on stderr in m_strError.
    bool Expand(std::string& _strText)
    {
        // The capture has to be ended on every path, so the result is kept in a variable until the
        // captured text has been fetched.
        testing::internal::CaptureStderr();
        const bool bExpanded = Tools::ExpandWaves(m_Dir, LevelFile, _strText);
        m_strError = testing::internal::GetCapturedStderr();
        return bExpanded;
    }

    std::filesystem::path m_PreviousRoot;
    std::filesystem::path m_Dir;
    std::string m_strError;
};
} // namespace

TEST_F(WaveSourceTest, EachGroupBecomesTheGamesEntriesAndItsCreepARowOfTheLevel)
{
    // Level indents only the first line of each item, so the other lines of this entry carry their
    // own three tabs.
    const std::string strHand = "Entry\n\t\t\t{\n\t\t\t\tTime 2\n\t\t\t\tEntranceID -1\n\t\t\t\tTemplateID 0\n\t\t\t}";
    struct SCase
    {
        const char* m_pWhat;
        std::vector<std::string> m_Lines;
        std::vector<std::string> m_Templates;
        std::vector<std::string> m_Entries;
        // The rows of "AlienTemplates" after the expansion, in order.
        std::vector<std::string> m_Rows;
    };
    // Creep i of a group comes at the first time plus i times the interval: "Send 4 Grunt at 10
    // every 3" gives 10, 13, 16 and 19. A missing count means one creep. The main road is entrance
    // -1 and side road 1 is entrance 0. Entries stay in the order of the lines, not of their
    // times, as the second case shows with 15 before 0.
    const SCase Cases[] = {
        {"a group of a listed creep",
         {"Send 4 Grunt at 10 every 3"},
         {"Grunt"},
         {"10/-1/0", "13/-1/0", "16/-1/0", "19/-1/0"},
         {"Grunt"}},
        {"one creep, a side road, keywords in any case",
         {"Send Clown AT 15 From Side 1", "Send 1 Mook at 0 from MAIN"},
         {"Mook", "Clown"},
         {"15/0/1", "0/-1/0"},
         {"Mook", "Clown"}},
        {"seconds that are not whole, and an unlisted creep taking the next row",
         {"Send 3 Mook at 14 every 1.2"},
         {"Grunt"},
         {"14/-1/1", "15.2/-1/1", "16.4/-1/1"},
         {"Grunt", "Mook"}},
        {"no rows at all: a block made before the waves",
         {"Send 2 Zombie at 1 every 0.5", "Send Grunt at 3", "Send Zombie at 4"},
         {},
         {"1/-1/0", "1.5/-1/0", "3/-1/1", "4/-1/0"},
         {"Zombie", "Grunt"}},
        {"hand-typed entries kept beside the groups",
         {strHand, "Send 2 Grunt at 5 every 1"},
         {"Grunt"},
         {"2/-1/0", "5/-1/0", "6/-1/0"},
         {"Grunt"}},
    };
    // An unlisted creep takes the next free row once and later lines use it again: without rows,
    // Zombie becomes 0, Grunt 1, and the second Zombie line gets 0.
    for (const SCase& Case : Cases)
    {
        std::string strText = Level(Case.m_Lines, Case.m_Templates);
        ASSERT_TRUE(Expand(strText)) << Case.m_pWhat << "\n" << m_strError;
        EXPECT_EQ(Entries(strText), Case.m_Entries) << Case.m_pWhat << "\n" << strText;
        EXPECT_EQ(strText.find("Send"), std::string::npos) << Case.m_pWhat;
        // The rows, in one block before the waves.
        std::string strRows = "\tAlienTemplates\n\t{\n";
        // The expected block ends directly at "Waves", so the search below also proves that no
        // further row follows and that the block stands before the waves.
        for (size_t i = 0; i < Case.m_Rows.size(); ++i)
            strRows += "\t\t" + std::to_string(i) + " Data/Actors/Creeps/" + Case.m_Rows[i] + ".tvkalientemplate\n";
        strRows += "\t}\n\tWaves\n";
        EXPECT_NE(strText.find(strRows), std::string::npos) << Case.m_pWhat << "\n" << strText;
    }

    // A level without a Send line is left byte for byte.
    std::string strPlain = Level({strHand}, {"Grunt"});
    // Expand changes its argument in place, so the comparison needs a copy from before.
    const std::string strBefore = strPlain;
    ASSERT_TRUE(Expand(strPlain));
    EXPECT_EQ(strPlain, strBefore);
}

TEST_F(WaveSourceTest, ALineThatDoesNotReadFailsNamingTheFileAndLine)
{
    struct SCase
    {
        const char* m_pLine;
        const char* m_pMessage;
    };
    // The messages are matched by their beginning, so some cases leave out the end. "1O" ends in a
    // letter and "nan" is a word that number parsers may accept; both must be refused. CannonTower
    // is refused as a creep, without a suggestion, while Gruntt is close enough to Grunt to get
    // one. An interval of 0 counts like a missing one, since all four creeps would come at once.
    const SCase Cases[] = {
        {"Send 4 Gruntt at 10 every 3", "Gruntt is no creep kind (is it Grunt?)"},
        {"Send 2 CannonTower at 1 every 1", "CannonTower is no creep kind"},
        {"Send 4 Grunt at 10", "sends 4 Grunt at once: say every how many seconds"},
        {"Send 4 Grunt at 10 every 0", "sends 4 Grunt at once"},
        {"Send Grunt every 3", "says not when the first Grunt comes"},
        {"Send Grunt at -5", "\"at -5\": seconds are a number, 0 or more"},
        {"Send Grunt at 1O", "\"at 1O\": seconds are a number"},
        {"Send Grunt at nan", "\"at nan\": seconds are a number"},
        {"Send 0 Grunt at 1", "sends no creep"},
        {"Send 5000 Grunt at 1 every 1", "sends 5000 creeps in one line, more than 1000"},
        {"Send Grunt at 1 at 2", "says \"at\" twice"},
        {"Send Grunt at 10 soon", "\"soon\" is not understood: Send [count] <creep> at <seconds>"},
        {"Send Grunt at 1 from side 2", "\"from side 2\": the map Data/Levels/L09/L09.tvkmap has 1 side road"},
        {"Send Grunt at 1 from side 0", "\"from side 0\": a side road is numbered from 1"},
        {"Send Grunt at 1 from north", "\"from north\": an entrance is \"from main\" or \"from side <n>\""},
        {"Send", "names no creep"},
    };
    // The case's line is the level's 13th (after a row and a first line).
    const std::string strPlace = (m_Dir / LevelFile).generic_string() + ":13: ";
    for (const SCase& Case : Cases)
    {
        // The good line in front shows that one bad line is enough to fail the whole expansion.
        std::string strText = Level({"Send Grunt at 1", Case.m_pLine}, {"Grunt"});
        EXPECT_FALSE(Expand(strText)) << Case.m_pLine;
        EXPECT_NE(m_strError.find(strPlace + Case.m_pMessage), std::string::npos)
            << Case.m_pLine << ": \"" << strPlace + Case.m_pMessage << "\" in\n"
            << m_strError;
        // One line on stderr for each failure: a single fault must not set off further messages.
        EXPECT_EQ(std::count(m_strError.begin(), m_strError.end(), '\n'), 1) << m_strError;
    }

    // Outside a wave.
    std::string strOutside = "ROOT\n{\n\tWaves\n\t{\n\t\tSend Grunt at 1\n\t}\n}\n";
    // The Send line is the fifth of this text, inside "Waves" but not inside a "Wave".
    EXPECT_FALSE(Expand(strOutside));
    EXPECT_NE(m_strError.find(LevelFile + std::string(":5: a Send line belongs in a wave")), std::string::npos)
        << m_strError;
}
} // namespace ToolTest

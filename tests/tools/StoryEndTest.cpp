// The story's last level info gets the unlock of the first challenge level,
// unless a level of the story unlocks one itself or there is no challenge.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/stamp/StoryEnd.h"

namespace ToolTest
{
TEST(StoryEndTest, TheStorysLastLevelUnlocksTheFirstChallengeLevel)
{
    // Each '%' stands for the level's digit, which info fills in: info('2') names
    // Data/Levels/L02/L02.tvklevel.
    const std::string strInfo = "ROOT\n{\n\tStepFileName Data/Levels/L0%/L0%.tvklevel\n}\n";
    // Makes the text of one level info. The extra lines go in front of the last closing brace, so
    // they land inside ROOT after the lines already there.
    const auto info = [&](char _cLevel, const std::string& _strMore = std::string())
    {
        std::string strText = strInfo;
        // The search starts from the beginning each time and ends once no '%' is left, so the
        // digit passed in must not be '%' itself.
        for (size_t i = strText.find('%'); i != std::string::npos; i = strText.find('%'))
            strText[i] = _cLevel;
        return strText.insert(strText.rfind('}'), _strMore);
    };
    // The order of the steps decides which level is the last one: here L02.
    const std::string strStory = "ROOT\n{\n\tSteps\n\t{\n\t\tStep Data/Levels/L01/L01.tvklevelinfo\n"
                                 "\t\tStep Data/Levels/L02/L02.tvklevelinfo\n\t}\n}\n";
    // The first challenge level is reached through a chain: the category's first step, the
    // progression that step names, that progression's first level info, and the level file named
    // there. The unlock is the level file C01.tvklevel, not its info.
    const std::map<std::string, std::string> Challenges = {
        {"Data/Levels/Challenges.tvkprogression", "ROOT\n{\n\tSteps\n\t{\n\t\tStep Data/Levels/Box.tvkprogressionstep\n\t}\n}\n"},
        {"Data/Levels/Box.tvkprogressionstep", "ROOT\n{\n\tStepFileName Data/Levels/Box.tvkprogression\n}\n"},
        {"Data/Levels/Box.tvkprogression", "ROOT\n{\n\tSteps\n\t{\n\t\tStep Data/Levels/C01/C01.tvklevelinfo\n\t}\n}\n"},
        {"Data/Levels/C01/C01.tvklevelinfo", "ROOT\n{\n\tStepFileName Data/Levels/C01/C01.tvklevel\n}\n"}};
    struct SCase
    {
        const char* m_pWhat;
        // Whether the four challenge files are written; without them the chain has no start.
        bool m_bChallenges;
        std::string m_strFirstInfo;
        // The unlock the last level info gets (empty: none).
        std::string m_strUnlocked;
    };
    const SCase Cases[] = {
        {"a story and a challenge category", true, info('1'), "Data/Levels/C01/C01.tvklevel"},
        {"no challenge", false, info('1'), ""},
        {"a story level that unlocks one itself", true, info('1', "\tLevelUnlocked Data/Levels/C01/C01.tvklevel\n"), ""},
    };
    for (const SCase& Case : Cases)
    {
        // Each case gets a directory of its own, so the case without challenges cannot find the
        // files of the one before.
        const std::filesystem::path dir = TestSupport::MakeTempDir("StoryEndTest");
        std::map<std::string, std::string> files = {{"Data/Levels/StoryLine.tvkprogression", strStory},
                                                    {"Data/Levels/L01/L01.tvklevelinfo", Case.m_strFirstInfo},
                                                    {"Data/Levels/L02/L02.tvklevelinfo", info('2')}};
        if (Case.m_bChallenges)
            files.insert(Challenges.begin(), Challenges.end());
        for (const auto& [strName, strText] : files)
            WriteFile(dir / strName, strText);

        const Tools::SStoryEnd end = Tools::ReadStoryEnd(dir);
        // The last info is reported in every case, also where there is nothing to unlock; an empty
        // m_strUnlocked is what says that no line is to be added.
        EXPECT_EQ(end.m_strLastInfo, "Data/Levels/L02/L02.tvklevelinfo") << Case.m_pWhat;
        EXPECT_EQ(end.m_strUnlocked, Case.m_strUnlocked) << Case.m_pWhat;
        for (const char* pInfo : {"Data/Levels/L01/L01.tvklevelinfo", "Data/Levels/L02/L02.tvklevelinfo"})
        {
            // Works on a copy of the text in memory; the files on disk stay as they were written.
            std::string strText = files[pInfo];
            const std::string strBefore = strText;
            Tools::AddStoryEndUnlock(end, pInfo, strText);
            // Only the last info changes, and only when there is an unlock. In the first case L02
            // gains the line and L01 stays the same; in the other two cases both texts must come
            // back unchanged.
            const bool bLast = std::string(pInfo) == end.m_strLastInfo && !Case.m_strUnlocked.empty();
            // The new line is expected directly before the final brace, with one tab like the
            // other lines inside ROOT.
            EXPECT_EQ(strText, bLast ? strBefore.substr(0, strBefore.rfind('}')) + "\tLevelUnlocked " +
                                           Case.m_strUnlocked + "\n}\n"
                                     : strBefore)
                << Case.m_pWhat << " " << pInfo;
        }
        std::filesystem::remove_all(dir);
    }
}
} // namespace ToolTest

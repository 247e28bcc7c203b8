// The story line and the challenge categories, and the level info format.

#include "towerdefense/formats/ResourceRows.h"
#include "towerdefense/level/LevelProgression.h"

#include "tests/game/GameResourceTest.h"

using Engine::CTypedResourceHandle;

namespace
{
// Fixture for the story line, challenge category and level info tests. It registers the tower
// defense loader rows on the base fixture's resource manager, so that text resources written by
// WriteTD can be loaded back through that manager. A test writes its files from the innermost
// outwards, because a Steps text needs the names of the files it lists, then hands the outer one
// to the object under test and calls Drain.
class LevelProgressionTest : public GameTestSupport::CGameResourceTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line dereferences m_pManager. TearDown runs
        // in the opposite order, so the rows leave while the manager is still there.
        CGameResourceTest::SetUp();
        Game::RegisterLoaderRows(*m_pManager, TD::GetLoaderRows());
    }
    void TearDown() override
    {
        Game::UnregisterLoaderRows(*m_pManager, TD::GetLoaderRows());
        CGameResourceTest::TearDown();
    }

    // The extension of the name picks the loader row that writes the text, so the name must end in
    // an extension TD::GetLoaderRows covers; the row is dereferenced straight away.
    Base::CFileName WriteTD(const std::string& _strName, const std::string& _strData) const
    {
        const Base::CFileName file = FileOf(_strName);
        const Game::SLoaderRow* pRow = TD::FindResourceRow(file.GetExtension().GetString());
        EXPECT_NE(pRow, nullptr);
        EXPECT_TRUE(Game::WriteTextResource(Base::CString(_strData), *pRow, file));
        return file;
    }
    // Serves every queued load.
    void Drain()
    {
        // The limit of 100 updates keeps a load that never finishes from hanging the run; the
        // checks after the call fail instead.
        for (int i = 0; i < 100 && m_pManager->GetQueuedLoadCount() > 0; ++i)
            m_pManager->Update(0.0f);
    }
    static std::string Level(const std::string& _strLevel)
    {
        return "ROOT \r\n{\r\n\tStepFileName " + _strLevel + "\r\n}\r\n";
    }
    // Steps keep the order of the list and duplicates stay in: {category, category} gives two Step
    // lines.
    static std::string Steps(const std::vector<Base::CFileName>& _Files)
    {
        std::string strData = "ROOT \r\n{\r\n\tSteps \r\n\t{\r\n";
        for (const Base::CFileName& file : _Files)
            strData += "\t\tStep " + file.GetFullFileName() + "\r\n";
        return strData + "\t}\r\n}\r\n";
    }
};
} // namespace

TEST_F(LevelProgressionTest, TheStoryLineHoldsLevelInfos)
{
    // The .tvklevel files are never written: a level info only has to carry the name.
    const Base::CFileName one = WriteTD("One.tvklevelinfo", Level("Data\\One.tvklevel"));
    const Base::CFileName two = WriteTD("Two.tvklevelinfo", Level("Data\\Two.tvklevel"));
    const Base::CFileName story = WriteTD("Story.tvkprogression", Steps({one, two}));
    TD::CLevelProgression storyLine;
    storyLine.SetData(m_pManager->LoadResource(story));
    // The steps can only be counted once the queued loads have been served.
    Drain();
    ASSERT_EQ(storyLine.GetCount(), 2u);
    ASSERT_NE(storyLine.GetLevelInfo(1), nullptr);
    EXPECT_EQ(storyLine.GetLevelInfo(1)->GetLevelName().GetFullFileName(), "Data\\Two.tvklevel");
    // With two steps the valid indices are 0 and 1, so 2 gives null and a warning, not a failed
    // check.
    EXPECT_EQ(storyLine.GetLevelInfo(2), nullptr);
    EXPECT_TRUE(LoggedAt("No progression step 2 (2 steps)", "Warning"));
    // The first call moves from step 0 to step 1, the second finds no further step and ends the
    // line.
    storyLine.Progress();
    storyLine.Progress();
    EXPECT_TRUE(storyLine.IsOver());
    EXPECT_EQ(storyLine.GetCurrentLevelInfo(), storyLine.GetLevelInfo(1)) << "over: the last level";
    // Unlike Progress, SetCurrent can put the position past the last step, where there is no
    // current info.
    storyLine.SetCurrent(2);
    EXPECT_EQ(storyLine.GetCurrentLevelInfo(), nullptr);
}

TEST_F(LevelProgressionTest, CategoriesNamingOneFileShareOneProgressionAcrossRebuilds)
{
    const Base::CFileName level = WriteTD("A1.tvklevelinfo", Level("Data\\A1.tvklevel"));
    const Base::CFileName levels = WriteTD("A.tvkprogression", Steps({level}));
    const Base::CFileName category =
        WriteTD("A.tvkprogressionstep", "ROOT \r\n{\r\n\tStepFileName " + levels.GetFullFileName() + "\r\n}\r\n");
    const Base::CFileName categories = WriteTD("Categories.tvkprogression", Steps({category, category}));
    TD::CChallengeCategories challenges;
    challenges.SetData(m_pManager->LoadResource(categories));
    Drain();
    ASSERT_EQ(challenges.GetCount(), 2u);
    // Two steps but one progression: it belongs to the file the steps name, not to the step.
    EXPECT_EQ(challenges.GetCategories().size(), 1u);
    TD::CLevelProgression* pCategory = challenges.GetChallengeCategory(levels);
    ASSERT_NE(pCategory, nullptr);
    ASSERT_EQ(pCategory->GetCount(), 1u);
    EXPECT_EQ(challenges.GetChallengeCategory(Base::CFileName("Data\\Other.tvkprogression")), nullptr);

    // These two changes live only in memory, so a progression built anew from its file would lose
    // them.
    pCategory->GetLevelInfo(0)->Unlock();
    pCategory->GetLevelInfo(0)->m_WonCount = 3;
    challenges.Rebuild();
    EXPECT_EQ(challenges.GetChallengeCategory(levels), pCategory) << "a known category is kept";
    EXPECT_FALSE(pCategory->GetLevelInfo(0)->IsLocked());
    EXPECT_EQ(pCategory->GetLevelInfo(0)->m_WonCount, 3u);
    EXPECT_TRUE(challenges.AreLocked()) << "the category steps themselves start locked";
}

TEST_F(LevelProgressionTest, LevelInfoReadsTheStepKeysThenItsOwn)
{
    const Base::CFileName common = WriteTD("Common.tvklevelinfo", "ROOT \r\n{\r\n"
                                                                  "\tNameIdentifier L1\r\n"
                                                                  "\tStepFileName Data\\L1.tvklevel\r\n"
                                                                  "}\r\n");
    CTypedResourceHandle<TD::CTDLevelInfoData> data = Load<TD::CTDLevelInfoData>(common, false);
    EXPECT_EQ(data->GetNameIdentifier(), "L1");
    EXPECT_EQ(data->GetStepFileName().GetFullFileName(), "Data\\L1.tvklevel");
    // Keys missing from the text read back as invalid file names, empty strings and zero.
    EXPECT_FALSE(data->GetMenuRtcName().IsValid());
    EXPECT_FALSE(data->GetLevelUnlocked().IsValid());
    EXPECT_EQ(data->GetCategory(), "");
    EXPECT_EQ(data->GetWinRtcIdentifier(), "");
    EXPECT_EQ(data->GetLoseRtcIdentifier(), "");
    EXPECT_EQ(data->GetCowCount(), 0u);

    // This text leaves out the step keys, so the two files together cover both groups.
    const Base::CFileName full = WriteTD("Full.tvklevelinfo", "ROOT \r\n{\r\n"
                                                              "\tMenuRtc Data\\Menu.tvkrtc\r\n"
                                                              "\tWinRtcIdentifier WIN\r\n"
                                                              "\tLoseRtcIdentifier LOSE\r\n"
                                                              "\tCowCount 12\r\n"
                                                              "\tCategory Farm\r\n"
                                                              "\tLevelUnlocked Data\\C1.tvklevel\r\n"
                                                              "}\r\n");
    CTypedResourceHandle<TD::CTDLevelInfoData> fullData = Load<TD::CTDLevelInfoData>(full, true);
    EXPECT_EQ(fullData->GetMenuRtcName().GetFullFileName(), "Data\\Menu.tvkrtc");
    EXPECT_EQ(fullData->GetWinRtcIdentifier(), "WIN");
    EXPECT_EQ(fullData->GetLoseRtcIdentifier(), "LOSE");
    EXPECT_EQ(fullData->GetCowCount(), 12u);
    EXPECT_EQ(fullData->GetCategory(), "Farm");
    EXPECT_EQ(fullData->GetLevelUnlocked().GetFullFileName(), "Data\\C1.tvklevel");
    // The two are Common and Full; a third would mean that reading the MenuRtc key had pulled in
    // its file.
    EXPECT_EQ(m_pManager->GetResourceCount(), 2u) << "the menu Rtc is not loaded";

    // The cow count comes from the data, while the play count and the lock belong to the info and
    // start at 0 and locked.
    TD::CTDLevelInfo info(fullData);
    EXPECT_EQ(info.GetCowCount(), 12u);
    EXPECT_EQ(info.m_PlayCount, 0u);
    EXPECT_TRUE(info.IsLocked());
}

// The profile manager over fake profiles: the folder listing, the current
// profile, deleting, the newest save.

#include "game/ProfileManager.h"

#include "foundation/NativePath.h"

#include "tests/game/GameResourceTest.h"
#include "tests/support/FakeProfile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using TestSupport::CFakeProfile;
using TestSupport::CFakeProfileManager;

namespace
{
// Gives each test save files of a chosen age and checks afterwards that no fake profile outlived
// its manager. The managers are locals of the test bodies, so they are gone by the time TearDown
// runs.
class ProfileManagerTest : public GameTestSupport::CGameResourceTest
{
protected:
    void SetUp() override
    {
        CGameResourceTest::SetUp();
        // The call log is shared by all fake profiles and outlives a test; entries left from an
        // earlier one would break the exact comparisons.
        TestSupport::ProfileCalls().clear();
    }
    void TearDown() override
    {
        // Anything but 0 means that a manager lost track of a profile it owned, or released one
        // twice.
        EXPECT_EQ(CFakeProfile::LiveCount(), 0);
        CGameResourceTest::TearDown();
    }

    // A save file holding the text, written the given number of seconds ago.
    Base::CFileName Save(const std::string& _strName, const std::string& _strText, int _iAgeSeconds)
    {
        const Base::CFileName file = FileOf(_strName + ".pvkvunsave");
        const std::string strPath = Base::ToNativePath(file.GetFullFileName());
        // The temporary stream closes at the end of this statement. The time has to be set after
        // that, since a later write would replace it with the present.
        std::ofstream(strPath, std::ios::binary) << _strText;
        std::filesystem::last_write_time(strPath, std::filesystem::file_time_type::clock::now() -
                                                      std::chrono::seconds(_iAgeSeconds));
        return file;
    }
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // content.
    std::vector<std::string> Names(const Game::CProfileManager& _Manager) const
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < _Manager.GetProfileCount(); ++i)
            names.push_back(_Manager.GetSave(i)->GetName());
        return names;
    }
    Base::CDirName Folder() const { return Base::CDirName(Base::CString(m_strDir)); }
};
} // namespace

TEST_F(ProfileManagerTest, LoadAllListsNewestFirstOnceAndSkipsBrokenFiles)
{
    Save("b", "Bea", 100);
    Save("a", "Ann", 100); // same time as b, listed first
    Save("c", "Cid", 10);
    // The text decides how the fake loads: "null" yields no profile, "throw" raises the error
    // logged below. Both files are newer than the good ones, so the listing has to get past them
    // first.
    Save("n", "null", 5);
    Save("t", "throw", 1);
    // Has another extension, so it must turn up neither among the profiles nor among the skipped
    // files.
    std::ofstream(Base::ToNativePath(FileOf("other.txt").GetFullFileName())) << "x";

    CFakeProfileManager manager;
    manager.LoadAll(Folder(), "pvkvunsave");
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Cid", "Ann", "Bea"}));
    EXPECT_TRUE(LoggedAt("Cannot load the profile " + m_strDir + "/t.pvkvunsave: Broken profile", "Error"));
    // Listing selects nothing; a profile becomes current only through a separate call.
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
    EXPECT_TRUE(m_pManager->IsDeferredLoading()) << "deferral restored";

    // The skipped files, newest first, stay on disk as they were.
    const auto skippedFiles = [&manager]
    {
        // Pairs each name with the content read back from disk, so a skipped file that was deleted
        // or overwritten shows up as a difference.
        std::vector<std::string> files;
        for (const Base::CFileName& file : manager.GetSkippedFiles())
        {
            std::ifstream in(Base::ToNativePath(file.GetFullFileName()), std::ios::binary);
            files.push_back(std::string(file.GetFileName()) + " " +
                            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        return files;
    };
    const std::vector<std::string> skipped = {"t.pvkvunsave throw", "n.pvkvunsave null"};
    EXPECT_EQ(skippedFiles(), skipped);

    manager.LoadAll(Folder(), "pvkvunsave");
    EXPECT_EQ(manager.GetProfileCount(), 3u) << "a second listing adds nothing";
    EXPECT_EQ(skippedFiles(), skipped) << "nor skips a file twice";
    // A folder that does not exist leaves the earlier list as it was.
    manager.LoadAll(Base::CDirName(Base::CString(m_strDir + "/missing")), "pvkvunsave");
    EXPECT_EQ(manager.GetProfileCount(), 3u);
    EXPECT_TRUE(manager.DoesProfileExist("Ann"));
    // Names are compared with case.
    EXPECT_FALSE(manager.DoesProfileExist("ann"));
    // Three profiles have the indices 0 to 2; one past the end gives null.
    EXPECT_EQ(manager.GetSave(3), nullptr);
}

TEST_F(ProfileManagerTest, TheCurrentProfileIsAppliedAndSavedAndSurvivesItsDeletion)
{
    CFakeProfileManager manager;
    // With no current profile, saving only logs a warning.
    manager.SaveCurrentSave();
    EXPECT_TRUE(LoggedAt("No current profile to save", "Warning"));

    // Adding a profile writes its file at once and makes it current, so Bea, added second, takes
    // over from Ann.
    Game::IProfile* pAnn = manager.AddProfile(FileOf("a.pvkvunsave"), "Ann");
    Game::IProfile* pBea = manager.AddProfile(FileOf("b.pvkvunsave"), "Bea");
    EXPECT_EQ(manager.GetCurrentProfile(), pBea);
    EXPECT_EQ(TestSupport::ProfileCalls(), (std::vector<std::string>{"Ann Save", "Bea Save"})) << "written, not applied";
    // A profile whose first save fails is not kept.
    EXPECT_EQ(manager.AddProfile(FileOf("missing/c.pvkvunsave"), "Cid"), nullptr);
    EXPECT_TRUE(
        LoggedAt("The profile Cid could not be saved to " + m_strDir + "/missing/c.pvkvunsave", "Error"));
    EXPECT_EQ(manager.GetProfileCount(), 2u);
    EXPECT_EQ(manager.GetCurrentProfile(), pBea);
    manager.SetAsCurrentSave("Ann");
    manager.SetAsCurrentSave("Nobody");
    // The cast picks the pointer overload, as a bare nullptr could also match the one taking a
    // name. Neither an unknown name nor null replaces Ann.
    manager.SetAsCurrentSave(static_cast<Game::IProfile*>(nullptr));
    EXPECT_EQ(manager.GetCurrentProfile(), pAnn);
    EXPECT_EQ(TestSupport::ProfileCalls().back(), "Ann ApplyToGame");

    // Copied before the deletion, because the path is needed to check that the file goes and later
    // comes back.
    const Base::CFileName annFile = pAnn->GetFileName();
    manager.DeleteSave(0);
    // Past the end of the list, so it must change nothing; Bea is still there below.
    manager.DeleteSave(5);
    EXPECT_FALSE(std::filesystem::exists(Base::ToNativePath(annFile.GetFullFileName())));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Bea"}));
    EXPECT_EQ(manager.GetCurrentProfile(), pAnn) << "it stays current";
    // Ann is off the list but still current, so saving writes her file anew.
    manager.SaveCurrentSave();
    EXPECT_TRUE(std::filesystem::exists(Base::ToNativePath(annFile.GetFullFileName())));
    // Ann, held only as the current profile, and Bea, who is listed. From the next switch on, pAnn
    // no longer points to a live profile.
    EXPECT_EQ(CFakeProfile::LiveCount(), 2);

    manager.SetAsCurrentSave(pBea);
    EXPECT_EQ(CFakeProfile::LiveCount(), 1) << "the deleted profile goes once another is current";
    // Bea is current here, so this also covers a manager destroyed while it holds a deleted
    // profile; TearDown checks that she is released.
    manager.DeleteSave(0);
    EXPECT_EQ(manager.GetProfileCount(), 0u);
}

TEST_F(ProfileManagerTest, TheNewestSaveIsTheLastWrittenFile)
{
    CFakeProfileManager manager;
    EXPECT_EQ(manager.GetNewestSave(), nullptr);
    Save("a", "Ann", 50);
    manager.LoadAll(Folder(), "pvkvunsave");
    // With the file gone, only a manager that skips the time check for a single profile can still
    // answer.
    std::filesystem::remove(Base::ToNativePath(FileOf("a.pvkvunsave").GetFullFileName()));
    EXPECT_EQ(manager.GetNewestSave(), manager.GetSave(0)) << "one profile needs no file";

    Save("b", "Bea", 60);
    Save("c", "Cid", 60);
    manager.LoadAll(Folder(), "pvkvunsave");
    // Ann stays listed without a file. Her 50 seconds would have made her the newest, so the next
    // check also shows that a missing file is passed over.
    ASSERT_EQ(Names(manager), (std::vector<std::string>{"Ann", "Bea", "Cid"}));
    EXPECT_EQ(manager.GetNewestSave(), manager.GetSave(1)) << "equal times: the first in the list";
    std::filesystem::remove(Base::ToNativePath(FileOf("b.pvkvunsave").GetFullFileName()));
    std::filesystem::remove(Base::ToNativePath(FileOf("c.pvkvunsave").GetFullFileName()));
    // Three profiles are still listed, but the shortcut for a single one does not hold, and no
    // file has a time to compare.
    EXPECT_EQ(manager.GetNewestSave(), nullptr) << "no file left";
}

// A first profile the disk refuses is kept when asked (the player plays on):
// listed and current, its file written by the next save that works.
TEST_F(ProfileManagerTest, AProfileKeptUnwrittenIsWrittenByTheNextSaveThatWorks)
{
    CFakeProfileManager manager;
    // The last argument keeps a profile whose first save fails; without it the same call returns
    // null, as in the test of the current profile.
    Game::IProfile* pCid = manager.AddProfile(FileOf("missing/c.pvkvunsave"), "Cid", true);
    ASSERT_NE(pCid, nullptr);
    EXPECT_TRUE(LoggedAt("The profile Cid could not be saved to " + m_strDir +
                             "/missing/c.pvkvunsave: it is kept until a save works",
                         "Error"));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Cid"}));
    EXPECT_EQ(manager.GetCurrentProfile(), pCid);
    // Creating the folder removes the cause of the failure. The next save then uses the path the
    // profile was added with, and no second AddProfile is needed.
    std::filesystem::create_directories(m_strDir + "/missing");
    manager.SaveCurrentSave();
    EXPECT_TRUE(std::filesystem::exists(m_strDir + "/missing/c.pvkvunsave"));
}

// The content build's parts over small source folders: what makes a part run
// again, what its record keeps (outputs, notes) and what a build sweeps.

#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Drives Tools::CPartRecord and Tools::RunPart through whole builds in a temporary folder, then
// checks which parts ran and which files are left. A test writes sources, calls Build with a
// function that runs its parts, changes something and builds again; run counters and the bytes of
// the outputs tell what happened. The fixture holds the folders and counters, while the record is
// made anew for each build and the source root is set for the whole process. Read gives an empty
// string for a file it cannot open, so a missing output shows up as a failed comparison.
std::string Read(const fs::path& _Path)
{
    std::ifstream file(_Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of its statement, so the bytes are in the file
// when this returns. An existing file is replaced, not appended to.
void Write(const fs::path& _Path, const std::string& _strBytes)
{
    fs::create_directories(_Path.parent_path());
    std::ofstream(_Path, std::ios::binary) << _strBytes;
}

class PartRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { MakeFolders(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    // The source root outlives the fixture, so it is emptied here; otherwise the next test would
    // start with this one's folder.
    void TearDown() override { Tools::SetSourceRoot(fs::path()); }

    // Also called inside a test to start over with empty folders and counters. Out is not created
    // here but by Build, on its way to Out/Data.
    void MakeFolders(const std::string& _strName)
    {
        m_Dir = TestSupport::MakeTempDir(_strName);
        m_Sources = m_Dir / "Sources";
        m_Output = m_Dir / "Out";
        fs::create_directories(m_Sources);
        m_Runs.clear();
    }

    // One build as content_build runs it, the parts being _Parts; true when
    // it succeeded. m_iRunParts: the parts that ran.
    bool Build(const std::function<bool()>& _Parts)
    {
        // A new record each time: what it knows of the build before has to come from the output
        // folder, as in a separate run of the tool.
        Tools::CPartRecord record(m_Sources, m_Output);
        // Asked before Start, while the record still speaks of the last build. Data it cannot
        // vouch for is removed whole, so that no part finds old files there.
        if (!record.KeepsData())
            fs::remove_all(m_Output / "Data");
        fs::create_directories(m_Output / "Data");
        EXPECT_TRUE(record.Start());
        Tools::SetSourceRoot(m_Sources);
        const bool bBuilt = _Parts();
        // Sweeping waits for a full success. Parts are chained with &&, so after a failure the
        // later ones were never reached and their files would look like nobody's.
        if (bBuilt)
            record.Sweep();
        // Finish is called after a failed build as well and is told the result; the next build
        // depends on what it keeps.
        record.Finish(bBuilt);
        m_iRunParts = record.GetRunPartCount();
        return bBuilt;
    }

    // A part writing the source upper-cased into Data/<_strBuilt>.
    bool Shout(const std::string& _strSource, const std::string& _strBuilt)
    {
        // The output is in the part's name, so calls with different outputs are different parts.
        // The source is read with a plain stream and no NoteInput, yet the tests expect a change
        // to it to run the part again.
        return Tools::RunPart("shout/" + _strBuilt,
                              [&]
                              {
                                  ++m_Runs[_strBuilt];
                                  std::string strText = Read(m_Sources / _strSource);
                                  // The cast matters for bytes from 0x80 up: std::toupper is
                                  // undefined for negative values other than EOF.
                                  for (char& c : strText)
                                      c = char(std::toupper(static_cast<unsigned char>(c)));
                                  Write(m_Output / "Data" / _strBuilt, strText);
                                  return true;
                              });
    }

    // A part writing the names of a source folder into Data/<_strBuilt>.
    bool List(const std::string& _strFolder, const std::string& _strBuilt)
    {
        // What this part depends on is the folder's set of names, not the files' contents.
        // Directory order is unspecified, so the lines may come in any order and a test should not
        // compare them as one text.
        return Tools::RunPart("list/" + _strBuilt,
                              [&]
                              {
                                  ++m_Runs[_strBuilt];
                                  std::string strNames;
                                  for (const fs::directory_entry& entry :
                                       fs::directory_iterator(m_Sources / _strFolder))
                                      strNames += entry.path().filename().string() + "\n";
                                  Write(m_Output / "Data" / _strBuilt, strNames);
                                  return true;
                              });
    }

    fs::path m_Dir;
    fs::path m_Sources;
    fs::path m_Output;
    std::map<std::string, int> m_Runs;
    int m_iRunParts = 0;
};

TEST_F(PartRecordTest, APartRunsAgainOnlyWhenWhatItReadOrWroteChanged)
{
    struct SCase
    {
        const char* m_pName;
        std::function<void(const fs::path& _Sources, const fs::path& _Data)> m_Change;
        bool m_bRunsAgain;
    };
    // The first field names the case in a failure, the second makes the change between two builds,
    // the third says whether a part has to run again. Rewriting the same bytes must not count as a
    // change, while "gruny" for "grunt" must, although both are five bytes long.
    const SCase Cases[] = {
        {"nothing changed", [](const fs::path&, const fs::path&) {}, false},
        {"the source written again with the same bytes",
         [](const fs::path& _Sources, const fs::path&) { Write(_Sources / "Kinds/Grunt.txt", "grunt"); },
         false},
        {"the source changed",
         [](const fs::path& _Sources, const fs::path&) { Write(_Sources / "Kinds/Grunt.txt", "grunt, red"); },
         true},
        // At once, maybe within the step of the file's time: its bytes tell.
        {"the source changed to as many bytes",
         [](const fs::path& _Sources, const fs::path&) { Write(_Sources / "Kinds/Grunt.txt", "gruny"); }, true},
        {"a file added to a folder it lists",
         [](const fs::path& _Sources, const fs::path&) { Write(_Sources / "Kinds/Mook.txt", "mook"); }, true},
        {"the output deleted", [](const fs::path&, const fs::path& _Data) { fs::remove(_Data / "GRUNT"); },
         true},
        {"the output changed",
         [](const fs::path&, const fs::path& _Data) { Write(_Data / "GRUNT", "grunt?"); }, true},
        {"the record deleted",
         [](const fs::path&, const fs::path& _Data)
         { fs::remove(_Data.parent_path() / Tools::CPartRecord::RecordFileName); },
         true},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pName);
        // The pointer difference is the case's index, giving Case0, Case1 and so on. Fresh folders
        // keep one case's change from reaching the next, and the cleared m_Runs makes the counts
        // below start at zero.
        MakeFolders(std::string("Case") + std::to_string(&Case - Cases));
        Write(m_Sources / "Kinds/Grunt.txt", "grunt");
        const auto parts = [this] { return Shout("Kinds/Grunt.txt", "GRUNT") && List("Kinds", "KINDS"); };
        ASSERT_TRUE(Build(parts));
        EXPECT_EQ(m_iRunParts, 2);
        Case.m_Change(m_Sources, m_Output / "Data");
        ASSERT_TRUE(Build(parts));
        // The first build accounts for two runs, one for each part. More than two means at least
        // one ran again; which one is left open, since a change may concern either or both.
        EXPECT_EQ(m_Runs["GRUNT"] + m_Runs["KINDS"] > 2, Case.m_bRunsAgain);
        // Whatever ran, the outputs are the sources' as they are now.
        std::string strGrunt = Read(m_Sources / "Kinds/Grunt.txt");
        for (char& c : strGrunt)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(Read(m_Output / "Data/GRUNT"), strGrunt);
        const std::string strKinds = Read(m_Output / "Data/KINDS");
        // List ends each name with a newline, so newlines count names. With Mook.txt added, both
        // sides are 2.
        EXPECT_EQ(std::count(strKinds.begin(), strKinds.end(), '\n'),
                  std::distance(fs::directory_iterator(m_Sources / "Kinds"), fs::directory_iterator()));
    }
}

TEST_F(PartRecordTest, FilesNoPartWritesAnyMoreAreSweptAndAKeptPartsNotesAreMadeAgain)
{
    Write(m_Sources / "Names.txt", "Creeps/Grunt\nCreeps/Mook\n");
    // One file per line of the source, each noted against its line.
    const auto parts = [this]
    {
        return Tools::RunPart(
            "names",
            [this]
            {
                std::istringstream names(Read(m_Sources / "Names.txt"));
                int iLine = 0;
                for (std::string strName; std::getline(names, strName);)
                {
                    // The name holds a subfolder, as in Creeps/Grunt, which Write creates under
                    // Data.
                    Write(m_Output / "Data" / strName, strName);
                    Tools::NoteSource("Data/" + strName, Tools::SSourcePlace{"Names.txt", ++iLine});
                }
                return true;
            });
    };
    ASSERT_TRUE(Build(parts));
    // Written between builds and so by no part. The next build runs no part at all and still has
    // to remove it, its folder included.
    Write(m_Output / "Data/Stray/Old.txt", "left by a part that is gone");
    ASSERT_TRUE(Build(parts));
    EXPECT_EQ(m_iRunParts, 0);
    EXPECT_FALSE(fs::exists(m_Output / "Data/Stray"));
    // The part was kept in this build, so its NoteSource call was not made; the note has to be
    // there all the same.
    EXPECT_EQ(Tools::SourceOf("Data/Creeps/Mook").m_iLine, 2);

    Write(m_Sources / "Names.txt", "Creeps/Grunt\n");
    ASSERT_TRUE(Build(parts));
    EXPECT_TRUE(fs::exists(m_Output / "Data/Creeps/Grunt"));
    // The part ran again and wrote only Grunt. Mook belonged to its earlier run and goes with the
    // sweep.
    EXPECT_FALSE(fs::exists(m_Output / "Data/Creeps/Mook"));
}

TEST_F(PartRecordTest, APartHoldingPartsAlwaysRunsAndATableKeptInMemoryIsNamed)
{
    Write(m_Sources / "Table.txt", "10");
    Write(m_Sources / "Grunt.txt", "grunt");
    int iOuterRuns = 0;
    int iTableRuns = 0;
    const auto parts = [&]
    {
        // The inner parts are reached only through this function. Were the outer part kept like
        // others, a change to an inner one's source could go unseen.
        return Tools::RunPart("outer",
                              [&]
                              {
                                  ++iOuterRuns;
                                  // Read outside the part that uses it.
                                  const std::string strTable = Read(m_Sources / "Table.txt");
                                  return Shout("Grunt.txt", "GRUNT") &&
                                         Tools::RunPart("table",
                                                        [&]
                                                        {
                                                            ++iTableRuns;
                                                            // The text was read in the outer part, so this part
                                                            // never opens the file itself. Naming it here is
                                                            // what ties the table to Table.txt; strTable alone
                                                            // leaves no trace of where it came from.
                                                            Tools::NoteInput(m_Sources / "Table.txt");
                                                            Write(m_Output / "Data/TABLE", strTable);
                                                            return true;
                                                        });
                              });
    };
    ASSERT_TRUE(Build(parts));
    ASSERT_TRUE(Build(parts));
    EXPECT_EQ(iOuterRuns, 2);
    EXPECT_EQ(iTableRuns, 1);
    EXPECT_EQ(m_Runs["GRUNT"], 1);

    Write(m_Sources / "Table.txt", "12.5");
    ASSERT_TRUE(Build(parts));
    // Only the part that named the table runs again: 1 + 1 = 2 runs, while GRUNT stays at one.
    EXPECT_EQ(iTableRuns, 2);
    EXPECT_EQ(m_Runs["GRUNT"], 1);
    EXPECT_EQ(Read(m_Output / "Data/TABLE"), "12.5");
}

TEST_F(PartRecordTest, AFileWrittenByTwoPartsOrAFailedPartFailsTheBuildAndRunsAgain)
{
    Write(m_Sources / "Grunt.txt", "grunt");
    // Both parts return true, so the failure has to come from the second write to Data/GRUNT, not
    // from a part's own result.
    EXPECT_FALSE(Build(
        [this]
        {
            return Shout("Grunt.txt", "GRUNT") && Tools::RunPart("again",
                                                                 [this]
                                                                 {
                                                                     Write(m_Output / "Data/GRUNT", "twice");
                                                                     return true;
                                                                 });
        }));

    // A failing part leaves none of its files, those of its last good run
    // included: a file left behind would be no part's, and a part that makes
    // only what is missing (as shared files are made once) would skip it.
    Write(m_Sources / "Half.txt", "good");
    const auto parts = [&]
    {
        return Shout("Grunt.txt", "GRUNT") &&
               Tools::RunPart("half",
                              [&]
                              {
                                  // One is made only when missing, so on the bad run after a good
                                  // one this part may not write it at all. It must still be
                                  // removed with the part's other files.
                                  if (!fs::exists(m_Output / "Data/Half/One"))
                                      Write(m_Output / "Data/Half/One", "1");
                                  // The failure falls between the two files: Two is not written on
                                  // a bad run, so a Two found afterwards could only be from the
                                  // good run before.
                                  if (Read(m_Sources / "Half.txt") != "good")
                                      return false;
                                  Write(m_Output / "Data/Half/Two", "2");
                                  return true;
                              });
    };
    ASSERT_TRUE(Build(parts));
    Write(m_Sources / "Half.txt", "bad");
    EXPECT_FALSE(Build(parts));
    EXPECT_FALSE(fs::exists(m_Output / "Data/Half/One"));
    EXPECT_FALSE(fs::exists(m_Output / "Data/Half/Two"));
    // The shout part succeeded before the failure, so its file stays. That lets the repaired build
    // below run one part instead of two.
    EXPECT_TRUE(fs::exists(m_Output / "Data/GRUNT"));
    Write(m_Sources / "Half.txt", "good");
    ASSERT_TRUE(Build(parts));
    EXPECT_EQ(m_iRunParts, 1); // the failed part only
    EXPECT_EQ(Read(m_Output / "Data/Half/One"), "1");
    EXPECT_EQ(Read(m_Output / "Data/Half/Two"), "2");
    // The failure must leave no lasting mark: once the part has succeeded again, it is kept like
    // any other.
    ASSERT_TRUE(Build(parts));
    EXPECT_EQ(m_iRunParts, 0);
}

TEST_F(PartRecordTest, AFileOrFolderOutsideTheSourcesThatAPartNamesRunsItAgainWhenItChanges)
{
    // As the play files are: outside the sources and Data, named by the part
    // that reads them, folders included.
    const fs::path plays = m_Dir / "Plays";
    Write(plays / "Alice/L01.play", "Build 3 4");
    int iRuns = 0;
    const auto parts = [&]
    {
        return Tools::RunPart("plays",
                              [&]
                              {
                                  ++iRuns;
                                  // The top folder is named by itself because the recursive
                                  // iterator yields only what is inside it. Without this, a new
                                  // folder such as Bob would change nothing the part had named.
                                  Tools::NoteInput(plays);
                                  // Folders come up here as well as files, so Alice is named too.
                                  // That is how L02.play is noticed: the file was unknown to the
                                  // last run, but the listing of its folder changed.
                                  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(plays))
                                      Tools::NoteInput(entry.path());
                                  // The part writes no file, and the tests still expect it to be
                                  // kept while its inputs stay the same.
                                  return true;
                              });
    };
    ASSERT_TRUE(Build(parts));
    ASSERT_TRUE(Build(parts));
    EXPECT_EQ(iRuns, 1);
    // Again as many bytes as before, with only the last digit different.
    Write(plays / "Alice/L01.play", "Build 3 5");
    ASSERT_TRUE(Build(parts));
    EXPECT_EQ(iRuns, 2);
    Write(plays / "Alice/L02.play", "Build 1 1");
    ASSERT_TRUE(Build(parts));
    EXPECT_EQ(iRuns, 3);
    Write(plays / "Bob/L01.play", "Build 1 1");
    ASSERT_TRUE(Build(parts));
    EXPECT_EQ(iRuns, 4);
    ASSERT_TRUE(Build(parts));
    EXPECT_EQ(iRuns, 4);
}

TEST_F(PartRecordTest, AnotherSourcesFolderKeepsNothing)
{
    Write(m_Sources / "Grunt.txt", "grunt");
    ASSERT_TRUE(Build([this] { return Shout("Grunt.txt", "GRUNT"); }));
    EXPECT_TRUE(Tools::CPartRecord(m_Sources, m_Output).KeepsData());
    // The output folder is the same and only the sources differ. Other is never created; its path
    // alone is enough for the answer to be no.
    EXPECT_FALSE(Tools::CPartRecord(m_Dir / "Other", m_Output).KeepsData());
    // Without an active record a part just runs.
    int iRuns = 0;
    // The function returns true on its first call only, so this also checks that RunPart hands on
    // the function's result.
    EXPECT_TRUE(Tools::RunPart("alone", [&] { return ++iRuns == 1; }));
    EXPECT_EQ(iRuns, 1);
}
} // namespace

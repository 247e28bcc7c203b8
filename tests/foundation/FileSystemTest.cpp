/*
 * Runs the engine's file system object against real folders on disk. Tests lay out a tree with
 * std::filesystem, call the engine with names converted to its own folder form, then look at the
 * disk again with std::filesystem, so the result is judged independently of the code under test.
 * The fixture asks for a temporary folder and empties the log before a test body runs. The file
 * system object, the logger and the working folder belong to the whole process, so a test that
 * changes the working folder has to put it back for the ones after it.
 */
#include "foundation/FileSystem.h"
#include "foundation/Logger.h"

#include "tests/support/CheckFailure.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The engine's form of a folder path ("\" separators, a closing one).
Base::CDirName Dir(const fs::path& _Path)
{
    return Base::CDirName(Base::CString(_Path.string()));
}

// Makes missing parent folders first, because an ofstream does not create them and would fail
// without a word. The temporary stream closes at the end of its statement, so the bytes are on
// disk when the caller's next line runs.
void WriteFile(const fs::path& _Path, size_t _uSize = 1)
{
    fs::create_directories(_Path.parent_path());
    std::ofstream(_Path, std::ios::binary) << std::string(_uSize, 'x');
}

// Keeps the order of the list, so comparing the result with a literal vector checks the sorting as
// well as the contents.
std::vector<std::string> Names(const std::vector<Base::CFileSystemFile>& _Files)
{
    std::vector<std::string> Result;
    for (const auto& File : _Files)
        Result.push_back(File.GetFileName().GetFileName());
    return Result;
}

// Searches for a part of a message, not the whole text. It sees what has been logged since SetUp
// cleared the log.
bool LogHas(const std::string& _strText)
{
    for (const auto& Log : Base::CLogger::GetInstance().GetLogs())
        if (Log.m_strText.find(_strText) != std::string::npos)
            return true;
    return false;
}

class FileSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = fs::path(TestSupport::MakeTempDir("filesystem"));
        // The logger is shared by the process; a message left by an earlier test could otherwise
        // satisfy LogHas here.
        Base::CLogger::GetInstance().ClearLogs();
    }
    Base::CFileSystem& m_FileSystem = Base::GetFileSystem();
    fs::path m_Root;
};
} // namespace

TEST_F(FileSystemTest, FolderExistence)
{
    WriteFile(m_Root / "file.txt");
    // An empty folder name counts as existing, whereas a path that leads to a file does not count
    // as a folder.
    EXPECT_TRUE(m_FileSystem.DoesFolderExist(Base::CDirName()));
    EXPECT_TRUE(m_FileSystem.DoesFolderExist(Dir(m_Root)));
    EXPECT_FALSE(m_FileSystem.DoesFolderExist(Dir(m_Root / "missing")));
    EXPECT_FALSE(m_FileSystem.DoesFolderExist(Dir(m_Root / "file.txt")));
    EXPECT_EQ(&Base::CFileSystem::GetInstance(), &m_FileSystem);
}

TEST_F(FileSystemTest, CreateDirectoryTreeCreatesTheMissingFolders)
{
    fs::create_directories(m_Root / "A");
    WriteFile(m_Root / "A" / "keep.txt");
    Base::CDirName Tree = Dir(m_Root / "A" / "B" / "C");
    EXPECT_TRUE(m_FileSystem.CreateDirectoryTree(Tree));
    EXPECT_TRUE(fs::is_directory(m_Root / "A" / "B" / "C"));
    // Success means that the tree exists afterwards, not that something was created, so repeating
    // the call gives true. The file in A shows that folders already there keep their contents.
    EXPECT_TRUE(m_FileSystem.CreateDirectoryTree(Tree)) << "again: nothing to do";
    EXPECT_TRUE(fs::exists(m_Root / "A" / "keep.txt"));
    EXPECT_TRUE(m_FileSystem.CreateDirectoryTree(Base::CDirName()));

    // A file in the way: the tree cannot be made.
    WriteFile(m_Root / "blocked.txt");
    EXPECT_FALSE(m_FileSystem.CreateDirectoryTree(Dir(m_Root / "blocked.txt" / "x")));
}

TEST_F(FileSystemTest, CreateDirectoryTreeOfARelativePathKeepsTheWorkingFolder)
{
    // The ".." leads from W up to m_Root, so "..\x\y\" must end up beside W as m_Root/x/y, not
    // inside it.
    fs::path Working = m_Root / "W";
    fs::create_directories(Working);
    fs::path Before = fs::current_path();
    fs::current_path(Working);
    bool bCreated = m_FileSystem.CreateDirectoryTree(Base::CDirName("..\\x\\y\\"));
    // Has to be read before the working folder is put back on the next line; afterwards it would
    // show Before, whatever the engine had done.
    fs::path After = fs::current_path();
    fs::current_path(Before);

    EXPECT_TRUE(bCreated);
    EXPECT_EQ(After, Working);
    EXPECT_TRUE(fs::is_directory(m_Root / "x" / "y"));
}

TEST_F(FileSystemTest, GetFileDescribesAFileOrGivesAnEmptyEntry)
{
    WriteFile(m_Root / "save.pvkvunsave", 5000);
    // A fixed modification time lets GetTime be compared exactly, in seconds since the Unix epoch.
    fs::last_write_time(m_Root / "save.pvkvunsave",
                        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1234567890))));

    Base::CFileName Name = Dir(m_Root) + Base::CFileName("save.pvkvunsave");
    Base::CFileSystemFile File = m_FileSystem.GetFile(Name);
    EXPECT_EQ(File.GetFileName(), Name);
    EXPECT_EQ(File.GetSize(), 4) << "5000 bytes are 4 KiB rounded down";
    EXPECT_EQ(File.GetTime(), 1234567890);

    // Names differing only in letter case find the file, as CFile opens it.
    fs::create_directories(m_Root / "Saves");
    WriteFile(m_Root / "Saves" / "Profile.pvkvunsave", 2048);
    Base::CFileName OtherCase = Dir(m_Root) + Base::CFileName("saves\\PROFILE.pvkvunsave");
    // The entry carries the name as it was asked for, not the spelling on disk. The size still
    // comes from the real file: 2048 / 1024 = 2.
    EXPECT_EQ(m_FileSystem.GetFile(OtherCase).GetFileName(), OtherCase);
    EXPECT_EQ(m_FileSystem.GetFile(OtherCase).GetSize(), 2);
    EXPECT_TRUE(m_FileSystem.DoesFolderExist(Dir(m_Root / "SAVES")));

    Base::CFileSystemFile Missing = m_FileSystem.GetFile(Dir(m_Root) + Base::CFileName("none.pvkvunsave"));
    // A missing file is recognised by its "." name. Size 0 alone would not tell, since a file
    // under 1024 bytes also rounds down to 0.
    EXPECT_TRUE(Missing.GetFileName().GetFullFileName() == ".");
    EXPECT_EQ(Missing.GetSize(), 0);
    EXPECT_EQ(Missing.GetTime(), 0);
}

TEST_F(FileSystemTest, ListFilesMatchesSortsExcludesAndCountsTheExcludedToo)
{
    for (const char* pName : {"zeta.pvkvunsave", "alpha.pvkvunsave", "alpha_old.pvkvunsave", "notes.txt"})
        WriteFile(m_Root / pName, 2048);
    // A folder whose name fits the pattern; it must be neither listed nor counted as a file.
    fs::create_directories(m_Root / "folder.pvkvunsave");
    // Stray files whose names are not valid file names are skipped.
    WriteFile(m_Root / "a.b.pvkvunsave");
    WriteFile(m_Root / "README");

    std::vector<Base::CFileSystemFile> Files;
    int iCount = m_FileSystem.ListFiles(Files, Dir(m_Root), "*.pvkvunsave", "old");
    // The count covers alpha, alpha_old and zeta, although "old" keeps alpha_old off the list. The
    // return value is therefore 3 while the list holds 2, and must not be used as the list's
    // length.
    EXPECT_EQ(iCount, 3);
    EXPECT_EQ(Names(Files), (std::vector<std::string>{"alpha.pvkvunsave", "zeta.pvkvunsave"}));
    EXPECT_EQ(Files[0].GetFileName().GetDirName(), Dir(m_Root));
    EXPECT_EQ(Files[0].GetSize(), 2);
    EXPECT_GT(Files[0].GetTime(), 0);
    EXPECT_TRUE(LogHas("a.b.pvkvunsave"));

    // "*.*" means every file; the list is appended to.
    iCount = m_FileSystem.ListFiles(Files, Dir(m_Root), "*.*", "");
    // The four are alpha, alpha_old, notes and zeta; with the 2 entries from the first call the
    // list grows to 6.
    EXPECT_EQ(iCount, 4);
    EXPECT_EQ(Files.size(), 6u);
    // Sorting covers the newly added part. Had the whole list been sorted again, the two alpha
    // entries would fill places 0 and 1, and place 2 would hold alpha_old.
    EXPECT_EQ(Files[2].GetFileName().GetFileName(), "alpha.pvkvunsave");
    EXPECT_EQ(Files[5].GetFileName().GetFileName(), "zeta.pvkvunsave");

    Files.clear();
    EXPECT_EQ(m_FileSystem.ListFiles(Files, Dir(m_Root / "missing"), "*.*", ""), 0);
    EXPECT_TRUE(Files.empty());

    // Patterns match without regard to letter case, as paths resolve.
    WriteFile(m_Root / "DEF.PVKVUNSAVE");
    // Matching ignores letter case but sorting does not: 'D' (68) comes before 'a' (97), so DEF
    // leads the list. The count is again one higher than the list, because of alpha_old.
    EXPECT_EQ(m_FileSystem.ListFiles(Files, Dir(m_Root), "*.pvkvunsave", "old"), 4);
    EXPECT_EQ(Names(Files),
              (std::vector<std::string>{"DEF.PVKVUNSAVE", "alpha.pvkvunsave", "zeta.pvkvunsave"}));
    Files.clear();
    EXPECT_EQ(m_FileSystem.ListFiles(Files, Dir(m_Root), "ALPHA*.PvkVunSave", ""), 2);
}

TEST_F(FileSystemTest, ListFoldersGivesSubFoldersOnly)
{
    // Made in the order b, a, so the expected order a, b is the engine's own sorting. The folder
    // inside a must not appear, as the listing stays on one level.
    fs::create_directories(m_Root / "b");
    fs::create_directories(m_Root / "a" / "inner");
    WriteFile(m_Root / "file.txt");
    std::vector<Base::CFileSystemDir> Folders;
    EXPECT_EQ(m_FileSystem.ListFolders(Folders, Dir(m_Root)), 2);
    ASSERT_EQ(Folders.size(), 2u);
    EXPECT_EQ(Folders[0].GetDirName(), Dir(m_Root / "a"));
    EXPECT_EQ(Folders[1].GetDirName(), Dir(m_Root / "b"));
    EXPECT_EQ(Folders[0].GetSize(), 0);
}

TEST_F(FileSystemTest, DeleteFileReportsFailure)
{
    WriteFile(m_Root / "gone.pvkvunsave");
    Base::CFileName Name = Dir(m_Root) + Base::CFileName("gone.pvkvunsave");
    EXPECT_TRUE(m_FileSystem.DeleteFile(Name));
    EXPECT_FALSE(fs::exists(m_Root / "gone.pvkvunsave"));
    // The second attempt finds nothing to delete, which is reported as false together with a log
    // entry.
    EXPECT_FALSE(m_FileSystem.DeleteFile(Name));
    EXPECT_TRUE(LogHas("Cannot delete file"));
}

TEST_F(FileSystemTest, DeleteFolderRemovesEveryLevelAndNoLinkTarget)
{
    fs::path Tree = m_Root / "tree";
    WriteFile(Tree / "one.txt");
    WriteFile(Tree / "l1" / "two.txt");
    WriteFile(Tree / "l1" / "l2" / "three.txt");
    // A name without an extension, like README, which ListFiles skips. Deletion must still find
    // it, or l3 would not be empty and the tree would stay.
    WriteFile(Tree / "l1" / "l2" / "l3" / "noextension");
    fs::path Outside = m_Root / "outside";
    WriteFile(Outside / "precious.txt");
    fs::create_directory_symlink(Outside, Tree / "l1" / "link");
    fs::create_symlink(Outside / "precious.txt", Tree / "filelink.txt");

    EXPECT_TRUE(m_FileSystem.DeleteFolder(Dir(Tree)));
    EXPECT_FALSE(fs::exists(Tree));
    EXPECT_TRUE(fs::exists(Outside / "precious.txt"));

    // A link given as the folder: the link goes, its target stays.
    fs::create_directory_symlink(Outside, m_Root / "alias");
    EXPECT_TRUE(m_FileSystem.DeleteFolder(Dir(m_Root / "alias")));
    // symlink_status looks at the link itself. A plain exists follows the link and would also give
    // false for a link left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_Root / "alias")));
    EXPECT_TRUE(fs::exists(Outside / "precious.txt"));

    EXPECT_FALSE(m_FileSystem.DeleteFolder(Dir(m_Root / "missing")));
    // DoesFolderExist gives true for the empty name, so an existence test alone would not stop
    // this call; deletion has to refuse it separately.
    EXPECT_FALSE(m_FileSystem.DeleteFolder(Base::CDirName())) << "never the working folder";
}

TEST_F(FileSystemTest, RemoveFolderRemovesOnlyEmptyFolders)
{
    WriteFile(m_Root / "full" / "x.txt");
    fs::create_directories(m_Root / "empty");
    // The result is a number, not a flag: 0 is success and -1 failure, so testing it as a bool
    // would turn the meaning round.
    EXPECT_EQ(m_FileSystem.RemoveFolder(Dir(m_Root / "full")), -1);
    EXPECT_EQ(m_FileSystem.RemoveFolder(Dir(m_Root / "empty")), 0);
    EXPECT_FALSE(fs::exists(m_Root / "empty"));
}

TEST_F(FileSystemTest, CurrentFolderCanBeSetAndRestored)
{
    fs::path Start = fs::current_path();
    // Holds as long as earlier tests have left the process in the folder it started in.
    EXPECT_EQ(m_FileSystem.GetStartFolder(), Dir(Start));
    EXPECT_FALSE(m_FileSystem.SetCurrentFolder(Dir(m_Root / "missing")));
    EXPECT_TRUE(m_FileSystem.SetCurrentFolder(Dir(m_Root)));
    // The system reports the working folder with links resolved, so the expected path is made
    // canonical in case the temporary folder is reached through one.
    EXPECT_EQ(fs::current_path(), fs::canonical(m_Root));
    EXPECT_EQ(m_FileSystem.GetCurrentFolder(), Dir(fs::canonical(m_Root)));
    m_FileSystem.RestoreStartFolder();
    EXPECT_EQ(fs::current_path(), Start);
    EXPECT_EQ(m_FileSystem.GetCurrentFolder(), m_FileSystem.GetStartFolder());
}

TEST_F(FileSystemTest, GetDriveDescribesTheStartVolume)
{
    Base::CFileSystemDrive Drive = m_FileSystem.GetDrive(3);
    EXPECT_EQ(Drive.GetLetter(), 'C');
    EXPECT_GT(Drive.GetTotalSize(), 0);
    // The expected state follows from the free space just read, 1 with some left and 2 with none,
    // so the test also holds on a full disk.
    EXPECT_EQ(Drive.GetState(), Drive.GetFreeSize() > 0 ? 1 : 2);
    EXPECT_NE(Drive, m_FileSystem.GetDrive(4));
}

/*
 * Checks the engine's binary file object, the mapping of engine paths to native ones, and the
 * replacement of a whole file in one step. Input is written and results are read back through
 * standard streams, so the engine's view of a file is compared with an independent one. Opening a
 * file that cannot be opened is a failed check by default; with false as the second argument the
 * same failure becomes a return value, and tests use whichever form they need. Names go through
 * PathOf, which places them in the fixture's temporary folder.
 */
#include "foundation/File.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/NativePath.h"
#include "foundation/StreamReader.h"

#include "tests/support/CheckFailure.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

using Base::CBuffer;
using Base::CFile;
using Base::CFileName;
using Base::CString;

namespace
{
// The length comes from strlen, so the closing zero is left out and the text cannot contain a zero
// byte itself.
CBuffer TestBytes(const char* _pText)
{
    CBuffer buffer;
    buffer.Assign(_pText, uint32_t(std::strlen(_pText)));
    return buffer;
}

class FileTest : public testing::Test
{
protected:
    void SetUp() override { m_strDir = TestSupport::MakeTempDir("file"); }

    CString PathOf(const std::string& _strName) const { return CString(m_strDir + "/" + _strName); }

    void WriteFile(const std::string& _strName, const std::string& _strContents) const
    {
        // Lets a test name a nested path such as "Data/Textures/Cow.png" directly; the stream
        // below would fail if the folders were missing.
        std::filesystem::create_directories(std::filesystem::path(PathOf(_strName)).parent_path());
        std::ofstream(PathOf(_strName), std::ios::binary) << _strContents;
    }

    // Gives an empty string for a missing file as well as for an empty one. Where the difference
    // matters, a test has to ask for the file's existence too.
    std::string ReadFile(const std::string& _strName) const
    {
        std::ifstream file(PathOf(_strName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::string m_strDir;
};
} // namespace

TEST_F(FileTest, ReadsATenByteFile)
{
    WriteFile("ten.bin", "0123456789");
    CFile file;
    // A file that was never opened counts as being at its end, so a loop that reads until the end
    // stops straight away.
    EXPECT_TRUE(file.IsEndOfFile());
    ASSERT_TRUE(file.OpenForRead(PathOf("ten.bin")));
    EXPECT_EQ(file.GetSize(), 10u);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_FALSE(file.IsEndOfFile());
    EXPECT_TRUE(file.IsReadable());

    CBuffer buffer;
    // Asking for more than there is is allowed: the buffer shrinks to the 10 bytes read. Read's
    // result is not used here; the buffer's size tells how much came.
    file.Read(buffer, 0, 4096);
    EXPECT_EQ(buffer.GetSize(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_TRUE(file.IsEndOfFile());
    EXPECT_EQ(std::string(buffer.GetData(), buffer.GetData() + 10), "0123456789");
}

TEST_F(FileTest, ReadSeeksToTheOffset)
{
    WriteFile("ten.bin", "0123456789");
    CFile file;
    file.OpenForRead(PathOf("ten.bin"));
    CBuffer buffer;
    // Takes bytes 4, 5 and 6, which leaves the position at 4 + 3 = 7.
    file.Read(buffer, 4, 3);
    EXPECT_EQ(file.GetPosition(), 7u);
    EXPECT_EQ(std::string(buffer.GetData(), buffer.GetData() + 3), "456");
    // The offset counts from the start of the file, not from position 7, so reading backwards
    // works and replaces the buffer's former contents.
    file.Read(buffer, 1, 2);
    EXPECT_EQ(std::string(buffer.GetData(), buffer.GetData() + 2), "12");
    EXPECT_EQ(file.SetPosition(8), 0);
    EXPECT_EQ(file.GetPosition(), 8u);
}

TEST_F(FileTest, CreationTruncatesAndAppendAddsAtTheEnd)
{
    WriteFile("log.txt", "old contents");
    {
        // The block ends the file object's life before ReadFile looks at the disk, which shows
        // that no explicit Close is needed to complete the write.
        CFile file;
        ASSERT_TRUE(file.OpenForCreation(PathOf("log.txt")));
        EXPECT_EQ(file.GetSize(), 0u);
        EXPECT_FALSE(file.IsOpenForRead());
        EXPECT_EQ(file.Write(TestBytes("new")), 3u);
        // Writing does not move the reported position, so it cannot serve as a count of bytes
        // written; Write's return value does that.
        EXPECT_EQ(file.GetPosition(), 0u);
    }
    EXPECT_EQ(ReadFile("log.txt"), "new");
    {
        CFile file;
        ASSERT_TRUE(file.OpenForAppend(PathOf("log.txt")));
        EXPECT_EQ(file.GetSize(), 3u);
        EXPECT_EQ(file.Write(TestBytes("er")), 2u);
        // The size is the one found at opening. The file on disk is 3 + 2 = 5 bytes long by the
        // end, while the object goes on reporting 3.
        EXPECT_EQ(file.GetSize(), 3u);
    }
    EXPECT_EQ(ReadFile("log.txt"), "newer");
}

TEST_F(FileTest, ClosedFileIsSafe)
{
    WriteFile("a.txt", "abc");
    CFile file;
    EXPECT_EQ(file.Write(TestBytes("x")), 0u);
    file.OpenForRead(PathOf("a.txt"));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_TRUE(file.IsEndOfFile());
    // Closing a second time must do nothing, as the handle is already gone.
    file.Close();
    // Starts with 3 bytes in it, so the check below shows that a read from a closed file empties
    // the buffer and leaves no stale data for the caller.
    CBuffer buffer(3);
    file.Read(buffer, 0, 3);
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(file.Write(TestBytes("x")), 0u);
    EXPECT_NE(file.SetPosition(1), 0);
}

TEST_F(FileTest, FailedOpensAreFailedChecks)
{
    CFile file;
    const CString strMissing = PathOf("missing.txt");
    // The message names the file as the system does.
    EXPECT_CHECK_FAILS(file.OpenForRead(strMissing),
                       "m_pFile failed\n Cannot open file " + strMissing + " for read.");
    // Opening for writing creates the file but not the folders on the way to it.
    EXPECT_CHECK_FAILS(file.OpenForCreation(PathOf("no/such/dir/x.txt")), " for creation.");
    EXPECT_CHECK_FAILS(file.OpenForAppend(PathOf("no/such/dir/x.txt")), " for append.");
    EXPECT_FALSE(file.OpenForRead(strMissing, false));
    EXPECT_FALSE(file.IsOpen());

    // Only a regular file is a file: a folder, a FIFO (which a blocking open
    // would wait on for a writer forever) or a device is a failed open.
    std::filesystem::create_directories(m_strDir + "/folder.d");
    // Carries an ordinary file name, so it has to be told apart by its type on disk and not by its
    // extension.
    ASSERT_EQ(mkfifo(PathOf("Start.ogg").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", PathOf("zero.dat").c_str());
    for (const CString& strPath : {PathOf("folder.d"), PathOf("Start.ogg"), PathOf("zero.dat")})
    {
        // A blocking open of the FIFO would wait for a writer; the 2 second limit shows that the
        // refusal comes without such a wait.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(file.OpenForRead(strPath, false)) << strPath;
        EXPECT_FALSE(file.IsOpen()) << strPath;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << strPath;
    }
    // Opening for writing could block in the same way, waiting for a reader, so the refusal has to
    // cover this direction too.
    EXPECT_FALSE(file.OpenForAppend(PathOf("Start.ogg"), false));
}

TEST_F(FileTest, WritesNeverFollowALink)
{
    // A link in the folder to a file outside it: opened for writing, the open
    // fails and the target stays byte for byte.
    const std::string strOutside = TestSupport::MakeTempDir("file_link_outside") + "/target.txt";
    std::ofstream(strOutside, std::ios::binary) << "keep me";
    std::filesystem::create_symlink(strOutside, PathOf("event.log").c_str());
    CFile file;
    // Opening for creation empties an existing file, so the link must be refused by the open
    // itself. Refusing at the first Write would be too late for the target.
    EXPECT_FALSE(file.OpenForCreation(PathOf("event.log"), false));
    EXPECT_FALSE(file.OpenForAppend(PathOf("event.log"), false));
    EXPECT_FALSE(file.IsOpen());
    std::ifstream target(strOutside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "keep me");
    // Reading still follows a link.
    EXPECT_TRUE(file.OpenForRead(PathOf("event.log"), false));
}

using FileDeathTest = FileTest;

// GoogleTest runs suites whose names end in DeathTest ahead of the others, which is what the alias
// of the fixture brings about.
TEST_F(FileDeathTest, MissingFileStopsTheProgram)
{
    // The statement runs in a child process, so taking the handler away there does not affect the
    // checks of later tests in this one.
    EXPECT_EXIT(
        {
            Base::SetFailedCheckHandler(nullptr);
            CFile file;
            file.OpenForRead(PathOf("missing.txt"));
        },
        testing::ExitedWithCode(EXIT_FAILURE), "Cannot open file .*missing.txt for read.");
}

TEST_F(FileTest, ResolvesBackslashesAndLetterCase)
{
    // On a POSIX system a backslash is an ordinary character in a name and letter case counts, so
    // without resolving, neither spelling below would find this file.
    WriteFile("Data/Textures/Cow.png", "cow");
    const CString strRoot(m_strDir);

    CFile file;
    ASSERT_TRUE(file.OpenForRead(strRoot + "\\Data\\Textures\\Cow.png", false));
    EXPECT_EQ(file.GetSize(), 3u);
    file.Close();
    ASSERT_TRUE(file.OpenForRead(strRoot + "/DATA/textures/COW.PNG", false));
    EXPECT_EQ(file.GetSize(), 3u);
    // The name keeps the text it was given.
    EXPECT_EQ(file.GetFileName().GetFileName(), "COW.PNG");
    file.Close();

    // A new file in a folder written in another case lands in that folder.
    ASSERT_TRUE(file.OpenForCreation(strRoot + "\\data\\TEXTURES\\new.txt", false));
    file.Write(TestBytes("n"));
    file.Close();
    EXPECT_EQ(ReadFile("Data/Textures/new.txt"), "n");
}

TEST_F(FileTest, NativePaths)
{
    // This step changes separators only; letter case is left to ResolveNativePath, which compares
    // the parts with what is on disk. Leading and closing separators are kept.
    EXPECT_EQ(Base::ToNativePath("Data\\Scripts\\x.txt"), "Data/Scripts/x.txt");
    EXPECT_EQ(Base::ToNativePath("\\home\\user\\"), "/home/user/");

    WriteFile("Saves/Profile.sav", "s");
    const CString strRoot(m_strDir);
    EXPECT_EQ(Base::ResolveNativePath(strRoot + "\\SAVES\\profile.SAV"), strRoot + "/Saves/Profile.sav");
    EXPECT_EQ(Base::ResolveNativePath(strRoot + "/saves/"), strRoot + "/Saves/");
    // "." and ".." stay in the result instead of being folded away, and the parts after them are
    // still looked up. none.txt does not exist, so it keeps the spelling it was given.
    EXPECT_EQ(Base::ResolveNativePath(strRoot + "/saves/./../SAVES/none.txt"),
              strRoot + "/Saves/./../Saves/none.txt");
    EXPECT_EQ(Base::ResolveNativePath(strRoot + "/nothing/here.txt"), strRoot + "/nothing/here.txt");
    EXPECT_EQ(Base::ResolveNativePath(""), "");

    // The cached listing sees a file added after it was read.
    EXPECT_EQ(Base::ResolveNativePath(strRoot + "/saves/LATE.txt"), strRoot + "/Saves/LATE.txt");
    // The look-up above has already read the folder without finding this name. If that listing
    // were kept unchanged, the next call would go on returning LATE.txt.
    WriteFile("Saves/late.txt", "l");
    EXPECT_EQ(Base::ResolveNativePath(strRoot + "/saves/LATE.txt"), strRoot + "/Saves/late.txt");
}

TEST_F(FileTest, ReaderAttachesAndDetaches)
{
    WriteFile("a.txt", "abc");
    CFile file;
    file.OpenForRead(PathOf("a.txt"));
    {
        Base::CStreamReader reader(file);
        EXPECT_TRUE(file.IsReferenced());
        // A copied reader holds a reference of its own, making 2. Both are given back at the end
        // of the block, so the file must outlive its readers.
        Base::CStreamReader copy(reader);
        EXPECT_EQ(file.GetReferenceCount(), 2u);
        EXPECT_EQ(reader.ReadAll(), "abc");
    }
    EXPECT_FALSE(file.IsReferenced());
}

TEST_F(FileTest, ReplaceFileSwapsTheWholeFileOrNothing)
{
    const auto Replace = [&](const std::string& _strName, const std::string& _strBytes) {
        return Base::ReplaceFile(PathOf(_strName), reinterpret_cast<const uint8_t*>(_strBytes.data()),
                                 _strBytes.size());
    };
    WriteFile("Saves/profile.sav", "old contents");
    EXPECT_TRUE(Replace("Saves/profile.sav", "new"));
    EXPECT_EQ(ReadFile("Saves/profile.sav"), "new");
    // Replacing also creates a target that did not exist. The existence check below is needed
    // because ReadFile would return "" for a missing file too.
    EXPECT_TRUE(Replace("Saves/empty.sav", ""));
    EXPECT_TRUE(std::filesystem::exists(PathOf("Saves/empty.sav")));

    // A target that cannot be replaced (a folder) stays as it was, with no
    // temporary file left behind; a missing folder, or a file where the
    // folder should be, is a failure too. errno says why, as the system did.
    const auto Cause = [&](const std::string& _strName)
    {
        // A successful call need not reset errno, so it is cleared first; otherwise a value from
        // an earlier failure could be taken for this one's cause. A return of 0 stands for
        // success.
        errno = 0;
        return Replace(_strName, "data") ? 0 : errno;
    };
    std::filesystem::create_directories(PathOf("Saves/folder.sav"));
    EXPECT_EQ(Cause("Saves/folder.sav"), EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("Saves/folder.sav")));
    // The new bytes first go to a file beside the target, named with "~" at the end; a failure
    // must remove it again.
    EXPECT_FALSE(std::filesystem::exists(PathOf("Saves/folder.sav~")));
    EXPECT_EQ(Cause("Missing/x.sav"), ENOENT);
    // profile.sav is a file, so it cannot serve as a folder on the path. The next check shows that
    // the attempt left its contents alone.
    EXPECT_EQ(Cause("Saves/profile.sav/x.sav"), ENOTDIR);
    EXPECT_EQ(ReadFile("Saves/profile.sav"), "new");
}

TEST_F(FileTest, ReplaceFileNeverWritesThroughALeftoverTemporary)
{
    const auto Replace = [&](const std::string& _strName, const std::string& _strBytes) {
        return Base::ReplaceFile(PathOf(_strName), reinterpret_cast<const uint8_t*>(_strBytes.data()),
                                 _strBytes.size());
    };
    // A stale temporary file and a link in the temporary's place, pointing at
    // another file, are both replaced; the other file is not touched.
    WriteFile("Saves/a.sav~", "half written");
    EXPECT_TRUE(Replace("Saves/a.sav", "whole"));
    EXPECT_EQ(ReadFile("Saves/a.sav"), "whole");
    // On success the temporary name must be gone as well, even though a file of that name was
    // there beforehand.
    EXPECT_FALSE(std::filesystem::exists(PathOf("Saves/a.sav~")));

    WriteFile("Saves/victim.txt", "keep me");
    // Writing through this link would put "new" into victim.txt, and renaming the link would then
    // make b.sav a link itself. The three checks after the replacement rule out both.
    std::filesystem::create_symlink(PathOf("Saves/victim.txt"), PathOf("Saves/b.sav~"));
    EXPECT_TRUE(Replace("Saves/b.sav", "new"));
    EXPECT_EQ(ReadFile("Saves/b.sav"), "new");
    EXPECT_EQ(ReadFile("Saves/victim.txt"), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(PathOf("Saves/b.sav")));
}

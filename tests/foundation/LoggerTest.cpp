/*
 * Checks how log records turn into lines and where those lines end up: a file, stderr, line
 * listeners, or the list of pending records. Most tests follow one path: set a file name in a
 * fresh temporary folder, log through the process-wide logger, then compare the bytes read back.
 * Tests that set no file name inspect the pending records instead. The later tests cover the
 * callers that log failures for the program: assert reports, exceptions, checks and error message
 * boxes. Because the logger is shared, order matters inside a test, and whatever a test subscribes
 * or installs it takes back before it ends.
 */
#include "foundation/Logger.h"

#include "foundation/Assert.h"
#include "foundation/Exception.h"

#include "tests/support/CheckFailure.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Base::CLogger;
using Base::CString;

namespace
{
// The test main resets the logger before each test; the category registry
// is shared by the whole process (users keep their masks), so a test that
// registers categories takes them back.
class LoggerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_strDir = TestSupport::MakeTempDir("log");
        // Taken before the test body runs, so that TearDown can cut the registry back to this
        // length. Masks follow registration order, so cutting the tail leaves the masks handed out
        // earlier unchanged.
        m_uCategories = m_Logger.GetCategoryCount();
    }
    void TearDown() override { m_Logger.TruncateCategories(m_uCategories); }

    CString LogPath() const { return CString(m_strDir + "/event.log"); }

    std::string ReadLog() const { return ReadFile(LogPath()); }
    // Reads in binary mode so that "\r\n" can be compared byte for byte on any platform. A file
    // that cannot be opened gives an empty string, so a missing log shows up as a failed
    // comparison.
    static std::string ReadFile(const CString& _strPath)
    {
        std::ifstream file(_strPath.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::string m_strDir;
    CLogger& m_Logger = CLogger::GetInstance();
    uint32_t m_uCategories = 0;
};

// Collects what the logger sends to its line listeners. An instance has to stay alive for as long
// as its subscriber is registered.
struct SLines
{
    void OnLine(const CString& _strLine) { m_Lines.push_back(_strLine); }
    std::vector<CString> m_Lines;
};
} // namespace

TEST_F(LoggerTest, WritesFormattedLinesWithCarriageReturnAndLineFeed)
{
    m_Logger.SetFileName(LogPath());
    // Category 0 prints no category bracket at all, while mask 1 belongs to the empty name and
    // prints "[]", as the third line shows. Levels 0, 1 and 3 print as Information, Warning and
    // Critical Error.
    m_Logger.Log("Starting System", 0, 0);
    const uint32_t uCommands = m_Logger.RegisterCategory("Command interpreter");
    m_Logger.Log("Command x does not exist", 1, uCommands);
    m_Logger.Log("Unnamed", 3, 1);
    EXPECT_EQ(ReadLog(), "[Information] Starting System\r\n"
                         "[Command interpreter][Warning] Command x does not exist\r\n"
                         "[][Critical Error] Unnamed\r\n");
    // With a file to go to, records are written out and not kept in the pending list.
    EXPECT_TRUE(m_Logger.GetLogs().empty());
}

// Names are Latin-1 in the game and UTF-8 in the file; a line that is UTF-8
// already stays as it is, and listeners get the game's bytes.
TEST_F(LoggerTest, LinesReachTheFileInUtf8)
{
    SLines lines;
    Base::CEventMemberSubscriber<SLines, void(const CString&)> subscriber(&lines, &SLines::OnLine);
    m_Logger.SubscribeToLines(&subscriber);
    m_Logger.SetFileName(LogPath());
    m_Logger.Log("Profile Zo\xEB \xC9lise\xA0");
    // The literal is split because "e" is a hex digit: unsplit, the compiler would read \xB6e as
    // one escape.
    m_Logger.Log("Saves in /home/z\xC3\xB6" "e/");
    // The final FF makes the whole line invalid as UTF-8, so each byte is taken as Latin-1: C3
    // becomes C3 83, A9 becomes C2 A9 and FF becomes C3 BF. The valid pair C3 A9 at the front gets
    // no special treatment.
    m_Logger.Log("Profile \xC3\xA9\xFF");
    EXPECT_EQ(ReadLog(), "[Information] Profile Zo\xC3\xAB \xC3\x89lise\xC2\xA0\r\n"
                         "[Information] Saves in /home/z\xC3\xB6" "e/\r\n"
                         "[Information] Profile \xC3\x83\xC2\xA9\xC3\xBF\r\n");
    ASSERT_EQ(lines.m_Lines.size(), 3u);
    EXPECT_EQ(lines.m_Lines[0], "[Information] Profile Zo\xEB \xC9lise\xA0");
    // The logger outlives both locals and was given the subscriber's address, so it must let go of
    // it before they are destroyed.
    m_Logger.UnsubscribeFromLines(&subscriber);
}

// A control character (a name in a script, a damaged level) would drive the
// terminal that shows the log: each reaches the file as an escape, but the
// line end and the tab; listeners get the text as it is.
TEST_F(LoggerTest, ControlCharactersReachTheFileEscaped)
{
    const struct
    {
        const char* m_pText;
        const char* m_pWritten;
    } cases[] = {
        {"colour \x1B[31mred\x1B[0m", "colour \\x1B[31mred\\x1B[0m"},
        {"title \x1B]0;owned\x07", "title \\x1B]0;owned\\x07"},
        {"return\rover", "return\\x0Dover"},
        {"delete\x7F", "delete\\x7F"},
        {"two\nlines\tkept", "two\nlines\tkept"},
        {"caf\xC3\xA9 \xC2\x9B[2J", "caf\xC3\xA9 \\u009B[2J"},
        {"Latin-1 \x9B[2J", "Latin-1 \\u009B[2J"},
    };
    SLines lines;
    Base::CEventMemberSubscriber<SLines, void(const CString&)> subscriber(&lines, &SLines::OnLine);
    m_Logger.SubscribeToLines(&subscriber);
    m_Logger.SetFileName(LogPath());
    std::string strExpected;
    for (const auto& test : cases)
    {
        m_Logger.Log(test.m_pText);
        strExpected += std::string("[Information] ") + test.m_pWritten + "\r\n";
        // The conversion is also checked on its own, without the level prefix and the line end
        // that the logger adds.
        EXPECT_EQ(Base::ToLogText(test.m_pText), test.m_pWritten);
    }
    EXPECT_EQ(ReadLog(), strExpected);
    ASSERT_EQ(lines.m_Lines.size(), std::size(cases));
    EXPECT_EQ(lines.m_Lines[0], "[Information] colour \x1B[31mred\x1B[0m");
    m_Logger.UnsubscribeFromLines(&subscriber);
}

TEST_F(LoggerTest, RecordsBeforeTheFileNameAreWrittenFirst)
{
    m_Logger.Log("Starting System");
    m_Logger.Log("Early warning", 1);
    // Without a file name the records wait in memory; setting one must not lose them or put them
    // behind later ones.
    EXPECT_EQ(m_Logger.GetLogs().size(), 2u);
    m_Logger.SetFileName(LogPath());
    m_Logger.Log("System Started");
    EXPECT_EQ(ReadLog(),
              "[Information] Starting System\r\n[Warning] Early warning\r\n[Information] System Started\r\n");
}

TEST_F(LoggerTest, WithoutAFileOnlyTheNewestRecordsAreKept)
{
    const size_t uMax = CLogger::MaxPendingRecords;
    // Logs the numbers 0 to 2 * uMax + 9 as text, so that a record's text tells its position.
    for (size_t i = 0; i < 2 * uMax + 10; ++i)
        m_Logger.Log(CString(std::to_string(i).c_str()));
    const auto& logs = m_Logger.GetLogs();
    // The list may grow past uMax before old records are dropped, so the test accepts a range and
    // not an exact size.
    ASSERT_GE(logs.size(), uMax);
    ASSERT_LT(logs.size(), 2 * uMax);
    EXPECT_EQ(logs.back().m_strText, std::to_string(2 * uMax + 9));
    // The kept records are the newest, in order.
    EXPECT_EQ(logs.front().m_strText, std::to_string(2 * uMax + 10 - logs.size()));
}

// A new run starts its file afresh and keeps the previous run's beside it
// (one run back only).
TEST_F(LoggerTest, ANewRunReplacesTheOldFileAndKeepsItAsThePreviousOne)
{
    {
        std::ofstream(LogPath(), std::ios::binary) << "run before\r\n";
    }
    m_Logger.SetFileName(LogPath());
    m_Logger.Log("one");
    m_Logger.Log("two");
    EXPECT_EQ(ReadLog(), "[Information] one\r\n[Information] two\r\n");
    EXPECT_EQ(ReadFile(LogPath() + ".1"), "run before\r\n");
    // Makes the next record count as the first of a new run, so the file is moved to ".1" again.
    // That replaces "run before", which is why only one earlier run survives.
    m_Logger.ResetFirstWrite();
    m_Logger.Log("three");
    EXPECT_EQ(ReadLog(), "[Information] three\r\n");
    EXPECT_EQ(ReadFile(LogPath() + ".1"), "[Information] one\r\n[Information] two\r\n");
}

// A run's log stops growing at its bound, in the file and in the copy to
// stderr alike: one line says the rest is dropped, errors (within their
// reserve) and the run's last line still come.
TEST_F(LoggerTest, ARunsLogIsBounded)
{
    const std::string strChunk(64 * 1024, 'x');
    // Goes through the bound in stages: information lines until the run is over its limit, one
    // information line that must vanish, one error that must still fit, then errors until the
    // reserve is used up too. The last line is logged after that, when neither budget has room.
    // The extra 1 MiB in each loop makes sure the limit is really crossed.
    const auto Flood = [&]
    {
        for (uint64_t uBytes = 0; uBytes < CLogger::MaxRunBytes + (1 << 20); uBytes += strChunk.size())
            m_Logger.Log(CString(strChunk.c_str()));
        m_Logger.Log("information past the bound");
        m_Logger.Log("error past the bound", Base::LogLevel::Error);
        for (uint64_t uBytes = 0; uBytes < CLogger::ErrorReserveBytes + (1 << 20); uBytes += strChunk.size())
            m_Logger.Log(CString(strChunk.c_str()), Base::LogLevel::Error);
        m_Logger.LogLastLine("Application ended", Base::LogLevel::Information, 0);
    };
    const std::string strDropped = "The log of this run is longer than 16 MiB: the rest is dropped, but for errors "
                                   "and the last line";
    struct SDestination
    {
        const char* m_pName;
        bool m_bFile;
        const char* m_pLineEnd;
    };
    for (const SDestination& destination : {SDestination{"file", true, "\r\n"}, SDestination{"stderr", false, "\n"}})
    {
        SCOPED_TRACE(destination.m_pName);
        // Each destination needs a run of its own, since the flood before it has used up the
        // bound.
        m_Logger.Reset();
        std::string strLog;
        if (destination.m_bFile)
        {
            m_Logger.SetFileName(LogPath());
            Flood();
            strLog = ReadLog();
        }
        else
        {
            // The parent folder does not exist, so the file cannot be opened and the records go to
            // stderr.
            m_Logger.SetFileName(CString(m_strDir + "/missing/folder/event.log"));
            testing::internal::CaptureStderr();
            Flood();
            strLog = testing::internal::GetCapturedStderr();
        }
        // The 4096 bytes leave room for the short lines outside both budgets, such as the notice
        // and the last line. The lower limit allows for a chunk that no longer fits at the end of
        // the main bound and another at the end of the reserve.
        EXPECT_LE(strLog.size(), CLogger::MaxRunBytes + CLogger::ErrorReserveBytes + 4096);
        EXPECT_GE(strLog.size(), CLogger::MaxRunBytes + CLogger::ErrorReserveBytes - 2 * strChunk.size());
        const size_t uDropped = strLog.find(strDropped);
        ASSERT_NE(uDropped, std::string::npos);
        // The notice comes once, however many lines are dropped after it.
        EXPECT_EQ(strLog.find(strDropped, uDropped + 1), std::string::npos);
        EXPECT_GT(uDropped, CLogger::MaxRunBytes - 2 * strChunk.size());
        EXPECT_EQ(strLog.find("information past the bound"), std::string::npos);
        EXPECT_NE(strLog.find("[Error] error past the bound"), std::string::npos);
        EXPECT_TRUE(strLog.ends_with(std::string("[Information] Application ended") + destination.m_pLineEnd));
    }
}

TEST_F(LoggerTest, RegisterCategory)
{
    EXPECT_EQ(m_Logger.RegisterCategory(""), 1u);
    EXPECT_EQ(m_Logger.RegisterCategory("Assert"), 2u);
    // A new name takes the next bit; the same name gives the same mask.
    const uint32_t uFirst = m_Logger.GetCategoryCount();
    // Leaves at least two free bits for A and B plus one for the loop below. With 29 registered, A
    // takes bit 29, B bit 30 and "Category 31" bit 31, which the checks after the loop rely on.
    ASSERT_LT(uFirst, 30u);
    EXPECT_EQ(m_Logger.RegisterCategory("Test category A"), 1u << uFirst);
    EXPECT_EQ(m_Logger.RegisterCategory("Test category B"), 2u << uFirst);
    EXPECT_EQ(m_Logger.RegisterCategory("Test category A"), 1u << uFirst);

    for (uint32_t i = uFirst + 2; i < 32; ++i)
        EXPECT_EQ(m_Logger.RegisterCategory("Category " + std::to_string(i)), 1u << i);
    EXPECT_EQ(m_Logger.RegisterCategory("Category 31"), 0x80000000u);
    EXPECT_EQ(m_Logger.GetCategoryCount(), 32u);

    // A 33rd is refused with a warning.
    m_Logger.ClearLogs();
    EXPECT_EQ(m_Logger.RegisterCategory("One too many"), 0u);
    ASSERT_EQ(m_Logger.GetLogs().size(), 1u);
    EXPECT_EQ(m_Logger.GetLogs()[0].m_uLevel, uint32_t(Base::LogLevel::Warning));
    EXPECT_EQ(m_Logger.GetCategoryCount(), 32u);
    // The highest bit of a mask names the category.
    EXPECT_EQ(m_Logger.Format(CLogger::CLog(0x80000004u, 0, "x")), "[Category 31][Information] x");
}

TEST_F(LoggerTest, LineListenersGetEveryFormattedLine)
{
    SLines lines;
    Base::CEventMemberSubscriber<SLines, void(const CString&)> subscriber(&lines, &SLines::OnLine);
    m_Logger.SubscribeToLines(&subscriber);
    m_Logger.Log("hello", 2, m_Logger.RegisterCategory("System"));
    m_Logger.UnsubscribeFromLines(&subscriber);
    m_Logger.Log("not heard");
    EXPECT_EQ(lines.m_Lines, std::vector<CString>{"[System][Error] hello"});
}

TEST_F(LoggerTest, UnwritableFileGoesToStandardErrorAndTheProgramGoesOn)
{
    m_Logger.SetFileName(CString(m_strDir + "/missing/folder/event.log"));
    testing::internal::CaptureStderr();
    m_Logger.Log("first");
    m_Logger.Log("second");
    // rfind with position 0 can match only at the start, so this checks a prefix: the complaint
    // about the file comes before the first record.
    const std::string strErrors = testing::internal::GetCapturedStderr();
    // The logger's own line names its category.
    EXPECT_EQ(strErrors.rfind("[System][Error] Cannot write the log file ", 0), 0u) << strErrors;
    EXPECT_NE(strErrors.find("[Information] first\n"), std::string::npos);
    EXPECT_NE(strErrors.find("[Information] second\n"), std::string::npos);
    // Records that went to stderr count as delivered, so they are not written a second time once a
    // file can be opened.
    EXPECT_TRUE(m_Logger.GetLogs().empty());

    // Once the file can be written, records go there again.
    m_Logger.SetFileName(LogPath());
    m_Logger.Log("third");
    EXPECT_EQ(ReadLog(), "[Information] third\r\n");
}

TEST_F(LoggerTest, ALinkNamedLikeTheLogIsNotFollowed)
{
    const std::string strOutside = TestSupport::MakeTempDir("logger_link_outside") + "/victim.txt";
    std::ofstream(strOutside, std::ios::binary) << "precious\n";
    std::filesystem::create_symlink(strOutside, LogPath().c_str());
    m_Logger.SetFileName(LogPath());
    testing::internal::CaptureStderr();
    m_Logger.Log("first");
    const std::string strErrors = testing::internal::GetCapturedStderr();
    std::ifstream victim(strOutside, std::ios::binary);
    // Read through the real path, to show that neither opening the log nor writing to it changed
    // the file behind the link.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious\n");
    // Where the records went instead.
    EXPECT_NE(strErrors.find("Cannot write the log file " + LogPath() + "; log records go to stderr"),
              std::string::npos)
        << strErrors;
    EXPECT_NE(strErrors.find("[Information] first\n"), std::string::npos);
}

TEST_F(LoggerTest, WriteToFileFiltersByLevelAndCategory)
{
    const uint32_t uSystem = m_Logger.RegisterCategory("System");
    const uint32_t uResources = m_Logger.RegisterCategory("Resources");
    m_Logger.Log("info");
    m_Logger.Log("system error", 2, uSystem);
    m_Logger.Log("resources error", 2, uResources);
    // "info" carries no category bit and "resources error" a different one, so neither matches
    // uSystem. The level passed is 1 and a level 2 record gets through, so it is not an exact
    // match.
    m_Logger.WriteToFile(LogPath(), 1, uSystem, false);
    EXPECT_EQ(ReadLog(), "[System][Error] system error\r\n");
    // Writing a selection leaves the pending records in place, including those just written.
    EXPECT_EQ(m_Logger.GetLogs().size(), 3u);
}

TEST_F(LoggerTest, ReportAssertLogsAtErrorInTheAssertCategory)
{
    m_Logger.SetFileName(LogPath());
    // A condition that holds logs nothing, so the file starts with the second report.
    Base::ReportAssert(true, "p", "never", "", 0);
    Base::ReportAssert(false, "m_pFile", "Cannot open file x.txt for read.", "", 0);
    // Leading "../" parts are cut from the path. An empty message keeps its surrounding spaces,
    // and the line breaks inside a report stay "\n"; only the end of the record gets "\r\n".
    Base::ReportAssert(false, "IsValid()", "", "../../foundation/File.cpp", 12);
    EXPECT_EQ(ReadLog(),
              "[Assert][Error] m_pFile failed\n Cannot open file x.txt for read. \nin  at line 0\r\n"
              "[Assert][Error] IsValid() failed\n  \nin foundation/File.cpp at line 12\r\n");
}

TEST_F(LoggerTest, LongReportsAreLoggedWhole)
{
    const std::string strLong(100000, 'x');
    // "end" marks the tail, so a report cut short at some length would fail the comparison. The
    // pending record holds the bare text, without category or level.
    Base::ReportAssert(false, "cond", strLong + "end", "", 0);
    ASSERT_EQ(m_Logger.GetLogs().size(), 1u);
    EXPECT_EQ(m_Logger.GetLogs()[0].m_strText, "cond failed\n " + strLong + "end \nin  at line 0");
}

TEST_F(LoggerTest, ExceptionIsLoggedBeforeItLeaves)
{
    m_Logger.SetFileName(LogPath());
    try
    {
        // Constructing the exception writes the report, so it is in the log whether or not a
        // handler does so. The report names this file as the place of the throw.
        throw Base::CException("false", "Cannot start Renderer");
    }
    catch (const Base::CException& exception)
    {
        EXPECT_EQ(exception.GetMessage(), "Cannot start Renderer");
        EXPECT_EQ(exception.GetExpression(), "false");
        EXPECT_STREQ(exception.what(), "Cannot start Renderer");
    }
    // Compared as a prefix that stops before the line number, so that edits above do not break the
    // test.
    EXPECT_EQ(ReadLog().rfind("[Assert][Error] false failed\n Cannot start Renderer \nin "
                              "tests/foundation/LoggerTest.cpp at line ",
                              0),
              0u);
}

TEST_F(LoggerTest, DynamicCastOfNullLogsNothing)
{
    struct SRoot
    {
        ZK_DECLARE_ROOT_TYPE(SRoot)
        virtual ~SRoot() = default;
    };
    SRoot* pNull = nullptr;
    // Null is an ordinary input to the cast: it gives null back and is not reported as a failed
    // cast.
    EXPECT_EQ(Base::DynamicCast<SRoot>(pNull, true), nullptr);
    EXPECT_TRUE(m_Logger.GetLogs().empty());
}

TEST_F(LoggerTest, FailedCheckIsLogged)
{
    // The failed check must leave one record, not several. Its stored text starts with the
    // expression; the category and level appear only once Format is applied.
    EXPECT_CHECK_FAILS(ZK_CHECK(1 > 2, "order"), "1 > 2 failed\n order \nin ");
    ASSERT_EQ(m_Logger.GetLogs().size(), 1u);
    EXPECT_EQ(m_Logger.Format(m_Logger.GetLogs()[0]).rfind("[Assert][Error] 1 > 2 failed\n order \nin ", 0),
              0u);
}

namespace
{
std::string g_strShown;
// Stands in for a message box. A plain function has no state of its own, so the text goes into a
// global, copied because the pointer need not stay valid after the call.
void RecordBox(const char* _pText)
{
    g_strShown = _pText;
}
} // namespace

TEST(ErrorMessageTest, GoesToStandardErrorAndToTheInstalledBox)
{
    testing::internal::CaptureStderr();
    // With no box installed the message still reaches stderr, with its control characters escaped
    // as in the log file.
    Base::ShowErrorMessage("no box installed \x1B]0;owned\x07");
    Base::ErrorMessageHandler previous = Base::SetErrorMessageHandler(&RecordBox);
    Base::ReportAssertWithMessageBox(false, "bFound", "No dummy");
    // Put back before the checks, so that later tests in this process do not call RecordBox.
    Base::SetErrorMessageHandler(previous);
    const std::string strErrors = testing::internal::GetCapturedStderr();
    EXPECT_NE(strErrors.find("no box installed \\x1B]0;owned\\x07\n"), std::string::npos) << strErrors;
    EXPECT_NE(strErrors.find("bFound failed\n No dummy \nin tests/foundation/LoggerTest.cpp at line "),
              std::string::npos);
    // The box gets only the message, while stderr gets the full report with expression, file and
    // line.
    EXPECT_EQ(g_strShown, "No dummy");
    EXPECT_TRUE(CLogger::GetInstance().GetLogs().empty());
}

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include "tests/support/CheckFailure.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{
class CShape
{
    ZK_DECLARE_ROOT_TYPE(CShape)
    virtual ~CShape() = default;
};

class CCircle : public CShape
{
    ZK_DECLARE_TYPE(CCircle, CShape)
};

class CSquare : public CShape
{
    ZK_DECLARE_TYPE(CSquare, CShape)
};
} // namespace

TEST(TypeIdTest, IsKindOfFollowsTheHierarchy)
{
    CCircle circle;
    CShape* shape = &circle;
    EXPECT_EQ(shape->GetTypeId(), CCircle::StaticTypeId());
    EXPECT_TRUE(shape->IsKindOf(CShape::StaticTypeId()));
    EXPECT_TRUE(shape->IsKindOf(CCircle::StaticTypeId()));
    EXPECT_FALSE(shape->IsKindOf(CSquare::StaticTypeId()));
    EXPECT_NE(CCircle::StaticTypeId(), CSquare::StaticTypeId());
}

TEST(TypeIdTest, DynamicCast)
{
    CCircle circle;
    CShape* shape = &circle;
    const CShape* constShape = &circle;
    EXPECT_EQ(Base::DynamicCast<CCircle>(shape), &circle);
    EXPECT_EQ(Base::DynamicCast<CCircle>(constShape), &circle);
    EXPECT_EQ(Base::DynamicCast<CSquare>(shape, false), nullptr);
    EXPECT_EQ(Base::DynamicCast<CSquare>(static_cast<CShape*>(nullptr), true), nullptr);
    EXPECT_CHECK_FAILS(Base::DynamicCast<CSquare>(shape, true), "Bad cast, object type is not this one");
}

TEST(AssertTest, FailedCheckReportsTheConditionMessageAndPlace)
{
    int value = 3;
    // The place is this file by its path in the repository and the line of the check.
    const int iLine = __LINE__ + 1;
    EXPECT_CHECK_FAILS(
        ZK_CHECK(value == 4, "value must be four"),
        "value == 4 failed\n value must be four \nin tests/foundation/AssertTest.cpp at line " +
            std::to_string(iLine));
    EXPECT_NO_CHECK_FAILURE(ZK_CHECK(value == 3, "value must be three"));
    // In the log under the category "Assert".
    const auto& logs = Base::CLogger::GetInstance().GetLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(Base::CLogger::GetInstance().Format(logs[0]).rfind("[Assert][Error] value == 4 failed", 0), 0u);
}

TEST(AssertTest, FailedChecksNameTheFileBeingRead)
{
    // The report of the failed check the call makes.
    const auto report = [](const std::function<void()>& _Check)
    {
        try
        {
            _Check();
        }
        catch (const TestSupport::CFailedCheck& exception)
        {
            return std::string(exception.what());
        }
        return std::string();
    };
    const auto endsWith = [](const std::string& _strText, const std::string& _strEnd)
    {
        return _strText.size() >= _strEnd.size() &&
               _strText.compare(_strText.size() - _strEnd.size(), std::string::npos, _strEnd) == 0;
    };

    EXPECT_EQ(report([] { ZK_CHECK(false, "outside"); }).find("(reading"), std::string::npos);
    {
        const Base::CReadScope outer("Data\\Master.pvkmasterfile");
        const std::string strReport = report([] { ZK_CHECK(false, "Invalid file signature"); });
        EXPECT_EQ(strReport.rfind("false failed\n Invalid file signature \nin ", 0), 0u) << strReport;
        EXPECT_TRUE(endsWith(strReport, " (reading Data/Master.pvkmasterfile)")) << strReport;
        {
            const Base::CReadScope inner("/tmp/x.png");
            EXPECT_TRUE(endsWith(report([] { ZK_CHECK(false, "bad chunk"); }), " (reading /tmp/x.png)"));
            // A message that names the file says enough.
            EXPECT_EQ(report([] { ZK_CHECK(false, "Can't open /tmp/x.png"); }).find("(reading"),
                      std::string::npos);
        }
        Base::ReportAssert(false, "0", "Unhandled wave format");
        EXPECT_TRUE(endsWith(Base::CLogger::GetInstance().GetLogs().back().m_strText,
                             " (reading Data/Master.pvkmasterfile)"));
    }
    EXPECT_EQ(Base::CReadScope::GetCurrentPath(), "");
}

TEST(AssertDeathTest, DefaultStopEndsTheProcessWithFailureStatus)
{
    EXPECT_EXIT(
        {
            Base::SetFailedCheckHandler(nullptr);
            ZK_CHECK(1 + 1 == 3, "arithmetic");
        },
        testing::ExitedWithCode(EXIT_FAILURE), "1 \\+ 1 == 3 failed");
}

// The report reaches stderr whole (the box shows it bounded, and when the
// box cannot be shown stderr is all there is), its control characters
// escaped as the log writes them.
TEST(AssertDeathTest, StderrGetsTheWholeReportEscaped)
{
    const std::string strLong(64 * 1024, 'x');
    EXPECT_EXIT(
        {
            Base::SetFailedCheckHandler(nullptr);
            ZK_CHECK(false, "\x1B[2J" + strLong + " the end");
        },
        testing::ExitedWithCode(EXIT_FAILURE),
        testing::HasSubstr("false failed\n \\x1B[2J" + strLong +
                           " the end \nin tests/foundation/AssertTest.cpp"));
}

// The error box's text is what the player can act on: the check's message
// and the game file it was met in; the condition and the program's own place
// stay in the report.
TEST(AssertTest, TheShownTextLeavesTheProgramsDetailsToTheReport)
{
    struct SCase
    {
        const char* m_pMessage;
        const char* m_pPlace;
        const char* m_pReading;
        const char* m_pShown;
    };
    const SCase cases[] = {
        {" No dummy \n", "", "", "No dummy"},
        {"the key \"Wave\" holds \"x\"", "", "Data\\L01.tvklevel",
         "the key \"Wave\" holds \"x\" (reading Data/L01.tvklevel)"},
        {"Data/L01.tvklevel: bad", "", "Data\\L01.tvklevel", "Data/L01.tvklevel: bad"},
        {"Divide by zero", "L01.zkass, line 3", "Data\\L01.tvklevel", "Divide by zero (L01.zkass, line 3)"},
        {"  ", "", "", "An internal check failed in foundation/Grid.cpp at line 12."},
    };
    for (const SCase& test : cases)
    {
        std::optional<Base::CReadScope> reading;
        if (*test.m_pReading)
            reading.emplace(test.m_pReading);
        EXPECT_EQ(Base::FormatShownError(test.m_pMessage, test.m_pPlace, "./foundation/Grid.cpp", 12),
                  test.m_pShown);
    }
}

// The default stop writes the whole report to stderr and shows the player's
// text in the box.
TEST(AssertDeathTest, TheBoxShowsThePlayersTextAndStderrTheReport)
{
    EXPECT_EXIT(
        {
            Base::SetFailedCheckHandler(nullptr);
            Base::SetErrorMessageHandler([](const char* _pText)
                                         { std::fprintf(stderr, "Box<%s>\n", _pText); });
            const Base::CReadScope reading("Data\\L01.tvklevel");
            ZK_CHECK_AS(false, "0 <= Seconds <= MaxSeconds", "the key \"Wave\" holds \"x\" ");
        },
        testing::ExitedWithCode(EXIT_FAILURE),
        "0 <= Seconds <= MaxSeconds failed\n the key \"Wave\" holds \"x\"  \nin "
        "tests/foundation/AssertTest\\.cpp at line [0-9]+ \\(reading Data/L01\\.tvklevel\\)\n"
        "Box<the key \"Wave\" holds \"x\" \\(reading Data/L01\\.tvklevel\\)>\n");
}

// A check that fails inside code that swallows it (as the script engine does)
// still shows in the output of the test that then fails: the test runs itself
// in a child and reads what it printed.
TEST(TestMainTest, AFailedTestShowsTheChecksThatFailedDuringIt)
{
    if (std::getenv("QM_TEST_MAIN_CHILD"))
    {
        try
        {
            ZK_CHECK(false, "swallowed by the application");
        }
        catch (const TestSupport::CFailedCheck&)
        {
        }
        ADD_FAILURE() << "the application gave up";
        return;
    }
    const std::string strCommand =
        "QM_TEST_MAIN_CHILD=1 ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" /proc/" +
        std::to_string(getpid()) +
        "/exe --gtest_filter=TestMainTest.AFailedTestShowsTheChecksThatFailedDuringIt 2>&1";
    FILE* pChild = popen(strCommand.c_str(), "r");
    ASSERT_NE(pChild, nullptr);
    std::string strOutput;
    char buffer[4096];
    for (size_t uRead; (uRead = std::fread(buffer, 1, sizeof(buffer), pChild)) > 0;)
        strOutput.append(buffer, uRead);
    EXPECT_NE(pclose(pChild), 0) << "the child's test fails";
    EXPECT_NE(strOutput.find("the application gave up"), std::string::npos) << strOutput;
    EXPECT_NE(
        strOutput.find("Failed check during the test:\nfalse failed\n swallowed by the application \nin "),
        std::string::npos)
        << strOutput;
}

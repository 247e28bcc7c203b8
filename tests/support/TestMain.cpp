// Main of every test executable: installs the throwing failed-check handler,
// gives the run its own user folder, so no test writes to the home folder, and
// starts every test with a fresh logger, so tests pass alone, together and in
// any order. A test that ends with the process's quit request still raised
// (a closed window, an application's Quit) fails, naming it, and the request
// is cleared: left raised, it would fail whichever test reads it next. The run's temporary folder goes at the end of the run; processes
// the run starts (death tests) share it, and folders left by runs that died
// are removed at the next start.

#include "tests/support/CheckFailure.h"

#include "engine/platform/QuitRequest.h"
#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace TestSupport
{
namespace
{
std::filesystem::path g_RunDir;

// The reports of the checks that failed during the current test.
std::vector<std::string>& FailedCheckReports()
{
    static std::vector<std::string> s_Reports;
    return s_Reports;
}

[[noreturn]] void ThrowFailedCheck(const char* report)
{
    FailedCheckReports().push_back(report);
    throw CFailedCheck(report);
}

// Every test starts with the logger of a new run: no file, nothing kept. A
// test that failed shows the checks that failed during it: one that failed
// inside a script call reaches the test only as the script engine's "Caught
// an exception from the application".
class CFreshLogger : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo& /*_Info*/) override
    {
        Base::CLogger::GetInstance().Reset();
        FailedCheckReports().clear();
    }
    void OnTestEnd(const testing::TestInfo& _Info) override
    {
        if (_Info.result()->Failed())
        {
            for (const std::string& strReport : FailedCheckReports())
                std::cout << "Failed check during the test:\n" << strReport << "\n";
        }
        FailedCheckReports().clear();
        Base::CLogger::GetInstance().Reset();
    }
};

// The quit request is the process's: a test (its fixture) that raised it
// clears it before it ends. End events reach this listener before the
// result printer, so the failure is reported with the test that left it.
class CQuitRequestLeft : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const testing::TestInfo& /*_Info*/) override
    {
        if (!Engine::CQuitRequest::IsRaised())
            return;
        ADD_FAILURE() << "The test left the quit request raised (exit code " << Engine::CQuitRequest::GetExitCode()
                      << "): its fixture should clear it (CApplication::ResetQuit)";
        Engine::CQuitRequest::Reset();
    }
};

// The variable that hands the run folder to the processes the run starts.
constexpr const char* RunDirVariable = "QM_TEST_RUN_DIR";
constexpr const char* RunDirPrefix = "quillmoor-tests-";

// Removes the folders of earlier runs whose process is gone (a run that
// crashed or was killed cannot remove its own).
void RemoveStaleRunFolders(const std::filesystem::path& _Temp)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_Temp, error))
    {
        const std::string strName = entry.path().filename().string();
        if (strName.rfind(RunDirPrefix, 0) != 0)
            continue;
        const std::string strPid = strName.substr(std::strlen(RunDirPrefix));
        if (strPid.empty() || strPid.find_first_not_of("0123456789") != std::string::npos || strPid.size() > 9)
            continue;
        const pid_t pid = pid_t(std::stol(strPid));
        if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}
} // namespace

void InstallThrowingCheckHandler()
{
    Base::SetFailedCheckHandler(&ThrowFailedCheck);
}

std::string MakeTempDir(const std::string& name)
{
    std::filesystem::path dir = g_RunDir / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string DataPath(const std::string& relative)
{
    // The folder ctest names, else the one of the source tree this was built
    // from: a suite run by hand finds its fixtures from any folder.
    const char* root = std::getenv("QM_TEST_DATA");
    std::filesystem::path base = root && *root ? root : QM_TEST_DATA_DIR;
    return (base / relative).string();
}
} // namespace TestSupport

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::UnitTest::GetInstance()->listeners().Append(new TestSupport::CFreshLogger());
    testing::UnitTest::GetInstance()->listeners().Append(new TestSupport::CQuitRequestLeft());

    // A process started by the run (a death test) works in the run's folder,
    // which the run itself removes.
    const char* pInherited = std::getenv(TestSupport::RunDirVariable);
    const bool bOwnFolder = !pInherited || !*pInherited;
    if (bOwnFolder)
        TestSupport::RemoveStaleRunFolders(std::filesystem::temp_directory_path());
    std::filesystem::path tmp = bOwnFolder ? std::filesystem::temp_directory_path() /
                                                 (TestSupport::RunDirPrefix + std::to_string(getpid()))
                                           : std::filesystem::path(pInherited);
    std::filesystem::create_directories(tmp);
    TestSupport::g_RunDir = tmp;
    setenv(TestSupport::RunDirVariable, tmp.c_str(), 1);
    setenv("QUILLMOOR_USER_DIR", (tmp / "user").c_str(), 1);
    setenv("QUILLMOOR_WINDOWED", "1", 1);

    TestSupport::InstallThrowingCheckHandler();
    int result = RUN_ALL_TESTS();
    if (bOwnFolder)
    {
        std::error_code ignored;
        std::filesystem::remove_all(tmp, ignored);
    }
    return result;
}

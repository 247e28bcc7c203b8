// Main of every test executable: installs the throwing failed-check handler and
// gives the run its own user folder, so no test writes to the home folder.

#include "tests/support/CheckFailure.h"

#include "foundation/Assert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace TestSupport
{
namespace
{
std::filesystem::path g_RunDir;

[[noreturn]] void ThrowFailedCheck(const char* report)
{
    throw CFailedCheck(report);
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
    const char* root = std::getenv("QM_TEST_DATA");
    std::filesystem::path base = root ? root : "tests/data";
    return (base / relative).string();
}
} // namespace TestSupport

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("quillmoor-tests-" + std::to_string(getpid()));
    std::filesystem::create_directories(tmp);
    TestSupport::g_RunDir = tmp;
    setenv("QUILLMOOR_USER_DIR", (tmp / "user").c_str(), 1);
    setenv("QUILLMOOR_WINDOWED", "1", 1);

    TestSupport::InstallThrowingCheckHandler();
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(tmp, ignored);
    return result;
}

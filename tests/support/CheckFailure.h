#pragma once

// Failed checks in tests. The test main installs a failed-check handler that
// throws CFailedCheck, so a test can expect a check to fail:
//
//     EXPECT_CHECK_FAILS(file.OpenForRead(name), "Cannot open file");
//
// The second argument is a substring of the report
// ("<condition> failed\n <message> \nin <file> at line <n>").

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace TestSupport
{
class CFailedCheck : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Installs the throwing handler (done once by the test main).
void InstallThrowingCheckHandler();

// A fresh, empty folder under the test run's temporary folder.
std::string MakeTempDir(const std::string& name);

// Absolute path of a fixture under tests/data ($QM_TEST_DATA, else the
// source tree's), from any working folder.
std::string DataPath(const std::string& relative);
} // namespace TestSupport

#define EXPECT_CHECK_FAILS(statement, text)                                                                  \
    do                                                                                                       \
    {                                                                                                        \
        bool qmFailed_ = false;                                                                              \
        try                                                                                                  \
        {                                                                                                    \
            statement;                                                                                       \
        }                                                                                                    \
        catch (const ::TestSupport::CFailedCheck& e)                                                         \
        {                                                                                                    \
            qmFailed_ = true;                                                                                \
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos)                                  \
                << "report was: " << e.what();                                                               \
        }                                                                                                    \
        EXPECT_TRUE(qmFailed_) << "expected a failed check: " #statement;                                   \
    } while (0)

#define EXPECT_NO_CHECK_FAILURE(statement)                                                                   \
    do                                                                                                       \
    {                                                                                                        \
        try                                                                                                  \
        {                                                                                                    \
            statement;                                                                                       \
        }                                                                                                    \
        catch (const ::TestSupport::CFailedCheck& e)                                                         \
        {                                                                                                    \
            ADD_FAILURE() << "unexpected failed check: " << e.what();                                        \
        }                                                                                                    \
    } while (0)

/*
 * Checks the conversions between numbers, bools and text against exact results, at the limits of
 * the types and on malformed input. Tables of texts go through the converters, and a mismatch
 * prints the text that caused it. The last test switches the process to a locale with a decimal
 * comma, found on the system or built by running localedef, to show that the float conversions
 * keep to the point. It changes LC_NUMERIC and perhaps LOCPATH, and puts both back at its end.
 */
#include "foundation/Conversions.h"

#include "tests/support/CheckFailure.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Base;

TEST(ConversionsTest, IntegersToText)
{
    EXPECT_EQ(ConvertToString(INT32_MIN), "-2147483648");
    EXPECT_EQ(ConvertToString(int32_t(42)), "42");
    EXPECT_EQ(ConvertToString(UINT32_MAX), "4294967295");
    // 2^32 is the first value that needs more than 32 bits; cut to 32 bits it would print as "0".
    EXPECT_EQ(ConvertToString(uint64_t(4294967296ull)), "4294967296");
    EXPECT_EQ(ConvertToString(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(ConvertToString(UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(ConvertToString(int8_t(-128)), "-128");
    EXPECT_EQ(ConvertToString(uint8_t(255)), "255");
}

TEST(ConversionsTest, FloatsAndBoolsToText)
{
    EXPECT_EQ(ConvertToString(0.1f), "0.100000");
    EXPECT_EQ(ConvertToString(1e8f), "100000000.000000");
    EXPECT_EQ(ConvertToString(-2.5f), "-2.500000");
    // Six decimals are printed, and 0.0000004 is less than half of the last one, so it rounds to
    // zero.
    EXPECT_EQ(ConvertToString(0.0000004f), "0.000000");
    // The longest result here: 39 digits, the point and 6 decimals make 46 characters.
    EXPECT_EQ(ConvertToString(FLT_MAX), "340282346638528859811704183484516925440.000000");
    EXPECT_EQ(ConvertToString(true), "true");
    EXPECT_EQ(ConvertToString(false), "false");
}

TEST(ConversionsTest, TextToUnsigned)
{
    struct SCase
    {
        const char* m_pText;
        uint32_t m_uExpected;
    };
    // A minus sign negates modulo 2^32, so "-5" gives 4294967296 - 5 = 4294967291. A magnitude
    // that does not fit in 32 bits gives the maximum before any sign is applied, which is why
    // "-4294967296" is not 0.
    const SCase cases[] = {
        {"12abc", 12},
        {"-1", 4294967295u},
        {"", 0},
        {"4294967295", 4294967295u},
        {"4294967296", 4294967295u},
        {"99999999999999999999", 4294967295u},
        {"  \t+7", 7},
        {"-5", 4294967291u},
        {"abc", 0},
        {"-", 0},
        {"-4294967296", 4294967295u},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(ConvertToUInt(test.m_pText), test.m_uExpected) << '"' << test.m_pText << '"';
        // The limit stays at 32 bits even on platforms where unsigned long has 64.
        EXPECT_EQ(ConvertToULong(test.m_pText), test.m_uExpected) << '"' << test.m_pText << '"';
    }
}

TEST(ConversionsTest, TextToSigned)
{
    struct SCase
    {
        const char* m_pText;
        int32_t m_iExpected;
    };
    // Out of range texts stop at the nearer limit instead of wrapping: 2147483648 is one too many
    // and stays at INT32_MAX.
    const SCase cases[] = {
        {"42", 42},
        {" -17x", -17},
        {"", 0},
        {"x1", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999", INT32_MIN},
        {"+3", 3},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(ConvertToInt(test.m_pText), test.m_iExpected) << '"' << test.m_pText << '"';
        EXPECT_EQ(ConvertToLong(test.m_pText), test.m_iExpected) << '"' << test.m_pText << '"';
    }
}

TEST(ConversionsTest, TextToFloat)
{
    EXPECT_EQ(ConvertToFloat(""), 0.0f);
    EXPECT_EQ(ConvertToFloat("abc"), 0.0f);
    EXPECT_EQ(ConvertToFloat("0.100000"), 0.1f);
    EXPECT_EQ(ConvertToFloat(" -2.5e2x"), -250.0f);
    EXPECT_EQ(ConvertToFloat("1e60"), HUGE_VALF);
    // Prints "123.456001"; floats near 123 lie about 0.0000076 apart, so six decimals are enough
    // to find the same one again.
    EXPECT_EQ(ConvertToFloat(ConvertToString(123.456f)), 123.456f);
    // Rounded to the nearest float as C does: texts just above FLT_MAX round
    // down to it; only beyond half a step above it they are infinite.
    const std::pair<const char*, float> edges[] = {
        {"3.4028235e38", FLT_MAX},
        {"-3.4028235e38", -FLT_MAX},
        {"3.40282356e38", FLT_MAX},
        {"3.4028236e38", HUGE_VALF},
        {"-3.5e38", -HUGE_VALF},
        {"1.17549435e-38", FLT_MIN},
    };
    for (const auto& [pText, fExpected] : edges)
        EXPECT_EQ(ConvertToFloat(pText), fExpected) << pText;
}

TEST(ConversionsTest, TextToBool)
{
    for (const char* pText : {"true", "True", "TRUE", "tRuE"})
        EXPECT_TRUE(ConvertToBool(pText)) << pText;
    // The whole text must be the word: blanks are not trimmed, and "1" does not count as true.
    for (const char* pText : {"yes", "1", " true", "true ", "", "false"})
        EXPECT_FALSE(ConvertToBool(pText)) << pText;
}

namespace
{
// Builds the German locale (comma as the decimal point) into _strDir with
// localedef, without touching the system's locales; false when it cannot.
bool BuildGermanLocale(const std::string& _strDir)
{
    std::string strProgram = "localedef";
    std::string strInput = "-i";
    std::string strSource = "de_DE";
    std::string strCharsetFlag = "-f";
    std::string strCharset = "UTF-8";
    // The slash in the target makes localedef write to that directory rather than to the system's
    // locale archive.
    std::string strTarget = _strDir + "/de_DE.UTF-8";
    char* argv[] = {strProgram.data(), strInput.data(),   strSource.data(), strCharsetFlag.data(),
                    strCharset.data(), strTarget.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int iSpawned = posix_spawnp(&pid, "localedef", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Stays unused when the spawn failed, as the && chain then stops before waitpid could see a
    // pid that was not set.
    int iStatus = 0;
    // localedef exits with 1 for warnings while still writing the locale.
    return iSpawned == 0 && waitpid(pid, &iStatus, 0) == pid && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) <= 1;
}
} // namespace

TEST(ConversionsTest, IgnoresACommaDecimalLocale)
{
    // An installed comma-decimal locale, else one built for the test.
    const char* pLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const char* pFound = nullptr;
    for (const char* pLocale : pLocales)
    {
        // A failed setlocale returns null and leaves the locale alone; a successful one has
        // already switched it.
        if (std::setlocale(LC_NUMERIC, pLocale))
        {
            pFound = pLocale;
            break;
        }
    }
    const char* pOldPath = std::getenv("LOCPATH");
    // Copied because setenv may invalidate the text getenv returned.
    const std::string strOldPath = pOldPath ? pOldPath : "";
    if (!pFound)
    {
        const std::string strDir = TestSupport::MakeTempDir("locale");
        if (!BuildGermanLocale(strDir))
            GTEST_SKIP() << "no comma-decimal locale is installed and localedef could not build one "
                            "(the locales package has its sources)";
        // Must come before setlocale, which looks up LOCPATH when it loads a locale.
        setenv("LOCPATH", strDir.c_str(), 1);
        pFound = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ASSERT_NE(pFound, nullptr);
    // Without a real comma locale the checks below would prove nothing.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(ConvertToString(2.5f), "2.500000");
    EXPECT_EQ(ConvertToFloat("2.5"), 2.5f);
    // The comma ends the number, so only the 2 is read.
    EXPECT_EQ(ConvertToFloat("2,5"), 2.0f);
    std::setlocale(LC_NUMERIC, "C");
    if (pOldPath)
        setenv("LOCPATH", strOldPath.c_str(), 1);
    else
        unsetenv("LOCPATH");
}

#include "foundation/Conversions.h"

#include "tests/support/CheckFailure.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>

using namespace Base;

TEST(ConversionsTest, IntegersToText)
{
    EXPECT_EQ(ConvertToString(INT32_MIN), "-2147483648");
    EXPECT_EQ(ConvertToString(int32_t(42)), "42");
    EXPECT_EQ(ConvertToString(UINT32_MAX), "4294967295");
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
    EXPECT_EQ(ConvertToString(0.0000004f), "0.000000");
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
    EXPECT_EQ(ConvertToFloat(ConvertToString(123.456f)), 123.456f);
}

TEST(ConversionsTest, TextToBool)
{
    for (const char* pText : {"true", "True", "TRUE", "tRuE"})
        EXPECT_TRUE(ConvertToBool(pText)) << pText;
    for (const char* pText : {"yes", "1", " true", "true ", "", "false"})
        EXPECT_FALSE(ConvertToBool(pText)) << pText;
}

TEST(ConversionsTest, IgnoresACommaDecimalLocale)
{
    const char* pLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const char* pFound = nullptr;
    for (const char* pLocale : pLocales)
    {
        if (std::setlocale(LC_NUMERIC, pLocale))
        {
            pFound = pLocale;
            break;
        }
    }
    if (!pFound)
        GTEST_SKIP() << "no comma-decimal locale is installed";
    EXPECT_EQ(ConvertToString(2.5f), "2.500000");
    EXPECT_EQ(ConvertToFloat("2.5"), 2.5f);
    std::setlocale(LC_NUMERIC, "C");
}

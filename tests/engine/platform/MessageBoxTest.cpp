// The error box's text bounds: whatever the report, the box gets at most
// ErrorBoxLines lines of at most ErrorBoxColumns columns, in valid UTF-8.

#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> BoxLines(const std::string& _strText)
{
    std::vector<std::string> lines(1);
    for (char c : _strText)
    {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// The columns of a line of valid UTF-8: two for a capital, "m", "w", "@",
// "%" or a character beyond ASCII.
size_t Columns(const std::string& _strLine)
{
    size_t uCount = 0;
    for (size_t i = 0; i < _strLine.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(_strLine[i]);
        if ((c & 0xC0) == 0x80)
            continue;
        const bool bWide =
            (c >= 'A' && c <= 'Z') || c == 'm' || c == 'w' || c == '@' || c == '%' || c >= 0x80;
        uCount += bWide ? 2 : 1;
    }
    return uCount;
}
} // namespace

TEST(MessageBoxTest, TheTextIsBoundedForTheBox)
{
    using Engine::ErrorBoxColumns;
    using Engine::ErrorBoxLines;
    std::string strTall;
    for (int i = 1; i <= 3000; ++i)
        strTall += "Line " + std::to_string(i) + "\n";
    std::string strWords;
    for (int i = 0; i < 40; ++i)
        strWords += "step" + std::to_string(i) + " ";
    const std::string strWide = "holds \"" + std::string(64 * 1024, 'W') + "\" now";
    const std::string strPath = "Data\\" + std::string(100, 'd') + "\\Music.ogg";

    struct SCase
    {
        const char* m_pName;
        std::string m_strText;
        std::vector<std::string> m_Expected;
    };
    const SCase cases[] = {
        {"short", "The key \"Wave\" holds \"x\"", {"The key \"Wave\" holds \"x\""}},
        {"lines kept", "first\nsecond", {"first", "second"}},
        {"words wrapped",
         strWords,
         {"step0 step1 step2 step3 step4 step5 step6 step7 step8 step9 step10 step11 step12 step13",
          "step14 step15 step16 step17 step18 step19 step20 step21 step22 step23 step24 step25",
          "step26 step27 step28 step29 step30 step31 step32 step33 step34 step35 step36 step37",
          "step38 step39"}},
        // A word wider than a line keeps both ends (a path its file).
        {"wide word",
         strWide,
         {"holds", "\"" + std::string(20, 'W') + "..." + std::string(20, 'W') + "\"", "now"}},
        {"long path",
         strPath,
         {"Data\\" + std::string(36, 'd') + "..." + std::string(31, 'd') + "\\Music.ogg"}},
        // UTF-8 is kept whole; a byte that is none shows as "?", a control
        // character as a space.
        {"bytes", "caf\xC3\xA9 \xFF\xC3 tab\there\r", {"caf\xC3\xA9 ?? tab here"}},
        {"cut sequences", std::string(100, '\xE2'), {std::string(42, '?') + "..." + std::string(42, '?')}},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(BoxLines(Engine::FitErrorText(test.m_strText)), test.m_Expected) << test.m_pName;

    // A tall report: the first lines, then how many more the log holds.
    const std::vector<std::string> tall = BoxLines(Engine::FitErrorText(strTall));
    ASSERT_EQ(tall.size(), ErrorBoxLines);
    EXPECT_EQ(tall.front(), "Line 1");
    EXPECT_EQ(tall[ErrorBoxLines - 2], "Line " + std::to_string(ErrorBoxLines - 1));
    EXPECT_EQ(tall.back(),
              "... and " + std::to_string(3000 - (ErrorBoxLines - 1)) + " more lines, in the log");
    // Within the bounds whatever comes.
    for (const std::string& strText :
         {strTall, strWide, strWords + strWide + strTall, std::string(9000, '\xC3')})
    {
        const std::vector<std::string> lines = BoxLines(Engine::FitErrorText(strText));
        EXPECT_LE(lines.size(), ErrorBoxLines);
        for (const std::string& strLine : lines)
            EXPECT_LE(Columns(strLine), ErrorBoxColumns) << strLine;
    }
}

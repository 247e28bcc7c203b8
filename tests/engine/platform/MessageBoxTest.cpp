// The error box's text bounds: whatever the report, the box gets at most the
// lines its screen holds, each within ErrorBoxColumns characters and within
// the width its font draws them with; a character the font has no glyph for
// shows as a plain mark.

#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A font of 10 pixels a letter but "W" (15) and "&" (13), with no glyph
// beyond Latin-1.
int GlyphWidth(char32_t _Code)
{
    if (_Code > 0xFF)
        return -1;
    return _Code == U'W' ? 15 : _Code == U'&' ? 13 : 10;
}

int Width(const std::u32string& _Line)
{
    int iWidth = 0;
    for (char32_t Code : _Line)
        iWidth += GlyphWidth(Code);
    return iWidth;
}

Engine::SErrorBoxBounds Bounds(int _iMaxWidth, size_t _uMaxLines = Engine::ErrorBoxLines)
{
    Engine::SErrorBoxBounds bounds;
    bounds.m_GlyphWidth = &GlyphWidth;
    bounds.m_iMaxWidth = _iMaxWidth;
    bounds.m_uMaxLines = _uMaxLines;
    return bounds;
}

std::string Utf8(const std::u32string& _Line)
{
    std::string strText;
    for (char32_t Code : _Line)
    {
        if (Code < 0x80)
            strText += char(Code);
        else if (Code < 0x800)
            strText += {char(0xC0 | (Code >> 6)), char(0x80 | (Code & 0x3F))};
        else
            strText +=
                {char(0xE0 | (Code >> 12)), char(0x80 | ((Code >> 6) & 0x3F)), char(0x80 | (Code & 0x3F))};
    }
    return strText;
}

std::vector<std::string> BoxLines(const std::string& _strText, const Engine::SErrorBoxBounds& _Bounds)
{
    std::vector<std::string> lines;
    for (const std::u32string& line : Engine::FitErrorText(_strText, _Bounds))
        lines.push_back(Utf8(line));
    return lines;
}

std::string Repeated(const std::string& _strPart, size_t _uCount)
{
    std::string strText;
    for (size_t i = 0; i < _uCount; ++i)
        strText += _strPart;
    return strText;
}
} // namespace

TEST(MessageBoxTest, TheTextIsBoundedByItsFontAndTheScreen)
{
    using Engine::ErrorBoxColumns;
    using Engine::ErrorBoxLines;
    std::string strWords;
    for (int i = 0; i < 40; ++i)
        strWords += "step" + std::to_string(i) + " ";
    const std::string strWide = "holds \"" + std::string(64 * 1024, 'W') + "\" now";
    const std::string strPath = "Data\\" + std::string(100, 'd') + "\\Music.ogg";
    const std::string strAmpersands = Repeated("&&&&&&&&&& ", 12);

    struct SCase
    {
        const char* m_pName;
        std::string m_strText;
        int m_iMaxWidth;
        std::vector<std::string> m_Expected;
    };
    const SCase cases[] = {
        {"short", "The key \"Wave\" holds \"x\"", 2000, {"The key \"Wave\" holds \"x\""}},
        {"lines kept", "first\nsecond", 2000, {"first", "second"}},
        {"wrapped at the columns",
         strWords,
         2000,
         {"step0 step1 step2 step3 step4 step5 step6 step7 step8 step9 step10",
          "step11 step12 step13 step14 step15 step16 step17 step18 step19 step20",
          "step21 step22 step23 step24 step25 step26 step27 step28 step29 step30",
          "step31 step32 step33 step34 step35 step36 step37 step38 step39"}},
        // Where the font draws wider than the columns hold.
        {"wrapped at the width",
         strAmpersands,
         700,
         {Repeated("&&&&&&&&&& ", 4) + "&&&&&&&&&&", Repeated("&&&&&&&&&& ", 4) + "&&&&&&&&&&",
          "&&&&&&&&&& &&&&&&&&&&"}},
        // A word wider than a line keeps both ends (a path its file), within
        // the width and within the columns.
        {"wide word",
         strWide,
         600,
         {"holds", "\"" + std::string(18, 'W') + "..." + std::string(18, 'W') + "\"", "now"}},
        {"long path",
         strPath,
         2000,
         {"Data\\" + std::string(29, 'd') + "..." + std::string(24, 'd') + "\\Music.ogg"}},
        // UTF-8 the font draws is kept; a byte that is none shows as "?", a
        // control character as a space, a letter without glyph as the mark.
        {"bytes",
         "caf\xC3\xA9 \xFF\xC3 tab\there\r \x1B[31mred\xC2\x9B",
         2000,
         {"caf\xC3\xA9 ?? tab here [31mred"}},
        {"no glyph", "/home/\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D and \xE4\xB8\xAD", 2000, {"/home/???? and ?"}},
        {"cut sequences",
         std::string(100, '\xE2'),
         2000,
         {std::string(34, '?') + "..." + std::string(34, '?')}},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(BoxLines(test.m_strText, Bounds(test.m_iMaxWidth)), test.m_Expected) << test.m_pName;

    // A tall report: the first lines, then how many more the log holds; as
    // many as the bounds give.
    std::string strTall;
    for (int i = 1; i <= 3000; ++i)
        strTall += "Line " + std::to_string(i) + "\n";
    for (size_t uMaxLines : {ErrorBoxLines, size_t(5), size_t(200)})
    {
        const std::vector<std::string> tall = BoxLines(strTall, Bounds(2000, uMaxLines));
        const size_t uShown = std::min(uMaxLines, ErrorBoxLines);
        ASSERT_EQ(tall.size(), uShown);
        EXPECT_EQ(tall.front(), "Line 1");
        EXPECT_EQ(tall[uShown - 2], "Line " + std::to_string(uShown - 1));
        EXPECT_EQ(tall.back(), "... and " + std::to_string(3000 - (uShown - 1)) + " more lines, in the log");
    }

    // Within the bounds whatever comes.
    for (int iMaxWidth : {300, 700, 2000})
        for (const std::string& strText : {strTall, strWide, strAmpersands + strWords + strWide + strTall,
                                           std::string(9000, '\xC3'), Repeated("\xE4\xB8\xAD", 3000)})
        {
            const std::vector<std::u32string> lines = Engine::FitErrorText(strText, Bounds(iMaxWidth));
            EXPECT_LE(lines.size(), ErrorBoxLines);
            for (const std::u32string& line : lines)
            {
                EXPECT_LE(line.size(), ErrorBoxColumns) << Utf8(line);
                EXPECT_LE(Width(line), iMaxWidth) << Utf8(line);
            }
        }
}

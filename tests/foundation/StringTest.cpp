/*
 * Checks the string class's searches, cutting, replacing, splitting and value behaviour on small
 * literal cases, then repeats the searches and replacements on megabytes of text, where a
 * quadratic method would stall. Searches answer a 32-bit position, or NoPosition for a miss, and
 * their second argument bounds where a match may begin. Each test builds its own strings; the one
 * shared state is the logger, which the test that counts warnings clears first.
 */
#include "foundation/String.h"

#include "foundation/Logger.h"

#include "tests/support/CheckFailure.h"

#include <vector>

using Base::CString;

TEST(StringTest, NoPositionIsThirtyTwoBits)
{
    // Compared with a 32-bit literal, so a constant as wide as a 64-bit size_t's npos would fail
    // here.
    EXPECT_EQ(CString::NoPosition, 0xFFFFFFFFu);
    EXPECT_EQ(CString("abc").GetFirstIndexOf("z"), 0xFFFFFFFFu);
    // The "bc" at 1 lies before the start, so the answer is the one at 4, counted from the
    // beginning of the text and not from the start position.
    EXPECT_EQ(CString("abcabc").GetFirstIndexOf("bc", 2), 4u);
    EXPECT_EQ(CString("abc").GetFirstIndexOf("a", 10), 0xFFFFFFFFu);
}

TEST(StringTest, GetLastIndexOf)
{
    const CString strBanana("banana");
    // The second argument is the lowest position at which a match may begin, unlike the upper
    // bound of std::string::rfind. With 5 the last "a" still counts; with 6 nothing is left.
    EXPECT_EQ(strBanana.GetLastIndexOf("a", 0), 5u);
    EXPECT_EQ(strBanana.GetLastIndexOf("a", 5), 5u);
    EXPECT_EQ(strBanana.GetLastIndexOf("a", 6), CString::NoPosition);
    // "ban" occurs only at 0, below the bound of 1.
    EXPECT_EQ(strBanana.GetLastIndexOf("ban", 1), CString::NoPosition);
    EXPECT_EQ(strBanana.GetLastIndexOf("z", 0), CString::NoPosition);
    EXPECT_EQ(CString().GetLastIndexOf("a", 0), CString::NoPosition);
    // An empty pattern in an empty text is a miss, where std::string::rfind would answer 0.
    EXPECT_EQ(CString().GetLastIndexOf("", 0), CString::NoPosition);
}

TEST(StringTest, GetSubString)
{
    const CString strText("Data\\Scripts");
    EXPECT_EQ(strText.GetSubString(5, 3), "Scr");
    EXPECT_EQ(strText.GetSubString(5, 100), "Scripts");
    EXPECT_EQ(strText.GetSubString(5), "Scripts");
    // The text has 12 characters, so 12 is the end itself: a valid start with nothing after it.
    // One further is the case of the next test.
    EXPECT_EQ(strText.GetSubString(12, 3), "");
}

TEST(StringTest, GetSubStringPastTheEndGivesEmptyAndWarns)
{
    Base::CLogger& logger = Base::CLogger::GetInstance();
    // Messages left by tests that ran earlier in the process would spoil the count of one below.
    logger.ClearLogs();
    EXPECT_EQ(CString("abc").GetSubString(4, 1), "");
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(logger.GetLogs().size(), 1u);
    EXPECT_EQ(logger.GetLogs()[0].m_uLevel, uint32_t(Base::LogLevel::Warning));
}

TEST(StringTest, ContainsAny)
{
    const CString strPath("Data\\x.png");
    EXPECT_TRUE(strPath.ContainsAny("?\\"));
    EXPECT_FALSE(strPath.ContainsAny("?*"));
    // The only backslash is at 4, just before the start.
    EXPECT_FALSE(strPath.ContainsAny("\\", 5));
    EXPECT_FALSE(strPath.ContainsAny("D", 100));
    EXPECT_FALSE(strPath.ContainsAny(""));
}

TEST(StringTest, ToUpperChangesOnlyAtoZ)
{
    // The three bytes above 0x7F must come through unchanged, whatever a locale's own toupper
    // would make of them.
    const CString strText("az AZ 09 ./\\_ \x80\xe9\xff");
    EXPECT_EQ(strText.ToUpper(), CString("AZ AZ 09 ./\\_ \x80\xe9\xff"));
    EXPECT_EQ(CString("LoadResource").ToUpper(), "LOADRESOURCE");
}

TEST(StringTest, ReplaceAll)
{
    struct SCase
    {
        const char* m_pText;
        const char* m_pFind;
        const char* m_pReplacement;
        const char* m_pExpected;
        // True when at least one occurrence was replaced; an empty search text counts as no
        // occurrence.
        bool m_bResult;
    };
    // In "abbb" the "ab" at 0 becomes "a" and the search resumes at the remaining "bb", giving
    // "abb". Rescanning from the start would shrink it on to "ab" and then "a".
    const SCase cases[] = {
        {"Data\\Scripts\\VUN.pvkproj", "\\", "/", "Data/Scripts/VUN.pvkproj", true},
        {"Data/x", "\\", "/", "Data/x", false},
        {"", "\\", "/", "", false},
        {"a word and a word", "word", "", "a  and a ", true},
        // Searching goes on after the inserted text: no cascade, no endless loop.
        {"abbb", "ab", "a", "abb", true},
        {"aaa", "a", "aa", "aaaaaa", true},
        {"x", "x", "xx", "xx", true},
        {"abc", "", "z", "abc", false},
    };
    for (const SCase& test : cases)
    {
        CString strText(test.m_pText);
        EXPECT_EQ(strText.ReplaceAll(test.m_pFind, test.m_pReplacement), test.m_bResult) << test.m_pText;
        EXPECT_EQ(strText, test.m_pExpected) << test.m_pText;
    }
}

// The inputs on which a naive search or an in-place replacement takes time
// growing with the product of the lengths (here up to minutes of
// comparisons, or moves of the rest of the text): each must end at once.
TEST(StringTest, SearchesAndReplacementStayLinearOnTheirWorstInputs)
{
    // 2^21 characters of text and 2^18 of pattern: their product is 2^39, about 5.5 * 10^11
    // comparisons.
    const size_t uLong = size_t(2) << 20;
    const size_t uPattern = size_t(256) << 10;
    const CString strAs(uLong, 'a');
    // A long pattern that almost matches everywhere, forwards and backwards.
    EXPECT_EQ(strAs.GetFirstIndexOf(CString(uPattern, 'a') + "b"), CString::NoPosition);
    EXPECT_EQ(strAs.GetLastIndexOf("b" + CString(uPattern, 'a')), CString::NoPosition);
    // Layout: uLong times "a", a "b" at uLong, uPattern times "a", a last "b". The forward pattern
    // therefore matches at uLong - uPattern and at uLong + 1, the backward one only at uLong.
    const CString strMatch = CString(uLong, 'a') + "b" + CString(uPattern, 'a') + "b";
    EXPECT_EQ(strMatch.GetFirstIndexOf(CString(uPattern, 'a') + "b"), uint32_t(uLong - uPattern));
    EXPECT_EQ(strMatch.GetFirstIndexOf(CString(uPattern, 'a') + "b", uint32_t(uLong)), uint32_t(uLong + 1));
    EXPECT_EQ(strMatch.GetLastIndexOf("b" + CString(uPattern, 'a')), uint32_t(uLong));
    EXPECT_EQ(strMatch.GetLastIndexOf("b" + CString(uPattern, 'a'), uint32_t(uLong + 1)),
              CString::NoPosition);
    // A long set of characters none of which occurs.
    CString strSet;
    // Cycles through "b" to "u", so "a" is never in the set.
    for (size_t i = 0; i < uPattern; ++i)
        strSet += char('b' + i % 20);
    EXPECT_FALSE(strAs.ContainsAny(strSet));
    EXPECT_TRUE(strMatch.ContainsAny(strSet, uint32_t(uLong - 1)));

    CString strPairs;
    for (size_t i = 0; i < uLong / 2; ++i)
        strPairs += "ab";
    CString strRemoved(strPairs);
    // Over a million single removals; erasing each in place would move the rest of the text every
    // time.
    EXPECT_TRUE(strRemoved.ReplaceAll("a", ""));
    EXPECT_EQ(strRemoved, CString(uLong / 2, 'b'));
    CString strLongPattern = strMatch;
    EXPECT_TRUE(strLongPattern.ReplaceAll(CString(uPattern, 'a') + "b", "c"));
    EXPECT_EQ(strLongPattern, CString(uLong - uPattern, 'a') + "cc");
    std::vector<CString> pieces;
    strPairs.Split(pieces, "b");
    // The text ends with a separator, so there is one piece more than there are separators, and
    // the last is empty.
    EXPECT_EQ(pieces.size(), uLong / 2 + 1);
}

TEST(StringTest, Split)
{
    struct SCase
    {
        const char* m_pText;
        const char* m_pSeparator;
        std::vector<CString> m_Expected;
    };
    // Neighbouring and trailing separators give empty pieces, an empty text gives no piece at all,
    // and an empty separator leaves the text whole.
    const SCase cases[] = {
        {"LoadResource Data\\x.png now", " ", {"LoadResource", "Data\\x.png", "now"}},
        {"a  b", " ", {"a", "", "b"}},
        {"a b ", " ", {"a", "b", ""}},
        {"word", " ", {"word"}},
        {"", " ", {}},
        {"Flag1|Flag2", "|", {"Flag1", "Flag2"}},
        {"a, b", ", ", {"a", "b"}},
        {"a b", "", {"a b"}},
    };
    for (const SCase& test : cases)
    {
        std::vector<CString> pieces;
        CString(test.m_pText).Split(pieces, test.m_pSeparator);
        EXPECT_EQ(pieces, test.m_Expected) << '"' << test.m_pText << '"';
    }

    // The list is appended to, not cleared.
    std::vector<CString> pieces{"keep"};
    CString("x y").Split(pieces, " ");
    EXPECT_EQ(pieces, (std::vector<CString>{"keep", "x", "y"}));
}

TEST(StringTest, ValueBehaviour)
{
    CString strText("abc");
    CString strCopy = strText;
    strCopy += "def";
    EXPECT_EQ(strText, "abc");
    EXPECT_EQ(strCopy.GetLength(), 6u);
    EXPECT_TRUE(CString().IsEmpty());
    // A null pointer is accepted and makes an empty string.
    EXPECT_TRUE(CString(nullptr).IsEmpty());
    EXPECT_LT(CString("abc").compare("abd"), 0);
    EXPECT_EQ(CString("Under") + "Cover", "UnderCover");
    EXPECT_EQ("Level" + CString("2") + '!', "Level2!");
    EXPECT_TRUE(CString::Null().IsEmpty());
    // The same object at every call, so references to it can be kept.
    EXPECT_EQ(&CString::Null(), &CString::Null());
    strCopy.Clear();
    EXPECT_TRUE(strCopy.IsEmpty());
}

/*
 * Checks the path types, the hierarchical names and the encoder that turns bytes into text fit for
 * a file name. A file name is split into directory, name and extension, stored with backslashes
 * and checked part by part; constructing one from bad text is a failed check, while IsValidText
 * only answers false. Hierarchical names use forward slashes instead and are taken apart and built
 * level by level. The encoder tests end by passing the encoded text to the file name type and
 * decoding it again, so the two must agree on which characters are allowed.
 */
#include "foundation/FileName.h"

#include "foundation/AlphabetEncoder.h"
#include "foundation/HierarchicalName.h"

#include "tests/support/CheckFailure.h"

#include <cmath>
#include <map>
#include <vector>

using namespace Base;

TEST(FileNameTest, SplitsPaths)
{
    struct SCase
    {
        const char* m_pPath;
        const char* m_pDir;
        const char* m_pName;
        const char* m_pExtension;
    };
    // The directory keeps its closing backslash and the extension loses its dot. A dot in a
    // directory, as in "dir.d/file.txt" or ".local", does not start an extension.
    const SCase cases[] = {
        {"Data/Scripts/VUN.pvkproj", "Data\\Scripts\\", "VUN", "pvkproj"},
        {"C:/Games/Data/x.png", "C:\\Games\\Data\\", "x", "png"},
        {"x.png", "", "x", "png"},
        {"..\\Data\\x.png", "..\\Data\\", "x", "png"},
        {"/home/user/.local/share/event.log", "\\home\\user\\.local\\share\\", "event", "log"},
        {"/event.log", "\\", "event", "log"},
        {"dir.d/file.txt", "dir.d\\", "file", "txt"},
    };
    for (const SCase& test : cases)
    {
        const CFileName fileName(test.m_pPath);
        EXPECT_EQ(fileName.GetDirName().GetString(), test.m_pDir) << test.m_pPath;
        EXPECT_EQ(fileName.GetFileNameNoExt(), test.m_pName) << test.m_pPath;
        EXPECT_EQ(fileName.GetExtension().GetString(), test.m_pExtension) << test.m_pPath;
        EXPECT_TRUE(fileName.IsValid()) << test.m_pPath;
    }

    const CFileName fileName("Data/Scripts/VUN.pvkproj");
    EXPECT_EQ(fileName.GetFileName(), "VUN.pvkproj");
    EXPECT_EQ(fileName.GetFullFileName(), "Data\\Scripts\\VUN.pvkproj");
}

TEST(FileNameTest, EmptyPath)
{
    const CFileName empty("");
    EXPECT_TRUE(empty.GetDirName().IsEmpty());
    EXPECT_TRUE(empty.GetFileNameNoExt().IsEmpty());
    EXPECT_TRUE(empty.GetExtension().IsEmpty());
    // An empty path is built without a failed check but does not count as valid, so callers have
    // to ask.
    EXPECT_FALSE(empty.IsValid());
    // The three parts are empty, but the dot between name and extension is still written; an empty
    // file name therefore does not give an empty full name.
    EXPECT_EQ(empty.GetFullFileName(), ".");
    EXPECT_EQ(empty, CFileName());
    EXPECT_EQ(CFileName::Null(), CFileName());
}

TEST(FileNameTest, InvalidPathsAreFailedChecks)
{
    struct SCase
    {
        const char* m_pPath;
        const char* m_pReport;
    };
    // The report names the part that was refused. One about the file name quotes the path as it
    // was given, while one about the directory quotes it after conversion: "Data/a:b/x.png" is
    // reported as "Data\a:b\".
    const SCase cases[] = {
        {"a.b.c", "IsValid() failed\n \"a.b.c\" is an invalid file name"},
        {"Data/README", "\"Data/README\" is an invalid file name"},
        {"dir.d/file", "\"dir.d/file\" is an invalid file name"},
        {"noextension", "\"noextension\" is an invalid file name"},
        {"Data/.png", "\"Data/.png\" is an invalid file name"},
        {"Data/x.", "\"\" is an invalid extension"},
        {"Data/x.p:g", "\"p:g\" is an invalid extension"},
        {"Data/a:b/x.png", "\"Data\\a:b\\\" is an invalid dir name"},
        {"Data/a?/x.png", "is an invalid dir name"},
        {".\\x\\y.png", "\".\\x\\\" is an invalid dir name"},
        {"Data/x*.png", "is an invalid file name"},
    };
    for (const SCase& test : cases)
    {
        EXPECT_CHECK_FAILS(CFileName fileName(test.m_pPath), test.m_pReport);
        // The same text is refused quietly by the test for outside text.
        EXPECT_NO_CHECK_FAILURE(EXPECT_FALSE(CFileName::IsValidText(test.m_pPath)) << test.m_pPath);
    }
    EXPECT_FALSE(CFileName::IsValidText(""));
    EXPECT_TRUE(CFileName::IsValidText("Data/Textures/x.png"));

    CFileName fileName;
    // Set on an existing object makes the same check as the constructor.
    EXPECT_CHECK_FAILS(fileName.Set("x"), "\"x\" is an invalid file name");
}

TEST(FileNameTest, ComparesPartByPartAndOrdersByFullName)
{
    EXPECT_EQ(CFileName("Saves\\abc.pvkvunsave"), CFileName("Saves/abc.pvkvunsave"));
    EXPECT_NE(CFileName("A.png"), CFileName("a.png"));
    EXPECT_NE(CFileName("a.png"), CFileName("a.PNG"));
    EXPECT_NE(CFileName("x\\a.png"), CFileName("a.png"));
    // The order goes by character code, so 'A' (65) comes before 'a' (97).
    EXPECT_TRUE(CFileName("A.png") < CFileName("a.png"));
    // The first difference is '.' (46) against 'z' (122), in the full names rather than in the
    // names without extension.
    EXPECT_TRUE(CFileName("Data\\z.png") < CFileName("Data\\zz.png"));

    // Inserted in reverse, so a.png can only come first through operator<.
    std::map<CFileName, int> files{{"b.png", 2}, {"a.png", 1}};
    EXPECT_EQ(files.begin()->second, 1);
}

TEST(FileNameTest, JoinsAndChangesParts)
{
    const CFileName joined = CDirName("Saves") + CFileName("abc.pvkvunsave");
    EXPECT_EQ(joined.GetFullFileName(), "Saves\\abc.pvkvunsave");
    // The directory of the file name is kept and put below the one on the left.
    EXPECT_EQ((CDirName("Data") + CFileName("Sub/x.png")).GetFullFileName(), "Data\\Sub\\x.png");
    EXPECT_EQ(MakeFileName("a/b.c"), CFileName("a\\b.c"));

    CFileName fileName("Data/x.tvkmaterial");
    fileName.SetExtension(CExtension("pvkmaterial"));
    EXPECT_EQ(fileName.GetFullFileName(), "Data\\x.pvkmaterial");
    EXPECT_CHECK_FAILS(CExtension(""), "\"\" is an invalid extension");
    EXPECT_CHECK_FAILS(CExtension("a.b"), "\"a.b\" is an invalid extension");
    // Unlike the constructor, FromPath accepts a path without an extension and returns an empty
    // one.
    EXPECT_EQ(CExtension::FromPath("").GetString(), "");
    EXPECT_EQ(CExtension::FromPath("a/b").GetString(), "");
    // Only a dot after the last separator counts, so ".tar" in the directory is passed over.
    EXPECT_EQ(CExtension::FromPath("a.tar/b.gz").GetString(), "gz");
}

TEST(DirNameTest, Texts)
{
    EXPECT_EQ(CDirName("Data").GetString(), "Data\\");
    // A separator already at the end is not doubled.
    EXPECT_EQ(CDirName("Data/Scripts/").GetString(), "Data\\Scripts\\");
    // Stays empty; adding the backslash here would turn a relative path into one from the root.
    EXPECT_EQ(CDirName("").GetString(), "");
    EXPECT_TRUE(CDirName("").IsValid());
    EXPECT_EQ((CDirName("Data") + "Saves").GetString(), "Data\\Saves\\");
    EXPECT_EQ(CDirName::FromPath("Data/Scripts/VUN.pvkproj").GetString(), "Data\\Scripts\\");
    EXPECT_EQ(CDirName::FromPath("VUN.pvkproj").GetString(), "");
    EXPECT_EQ(CDirName::FromPath("").GetString(), "");
    EXPECT_TRUE(CDirName("Data") < CDirName("data"));
}

TEST(DirNameTest, Checks)
{
    struct SCase
    {
        const char* m_pText;
        bool m_bValid;
    };
    // IsValidText judges the stored form, so "Data" without its closing backslash fails here
    // although the constructor takes it and adds one. A colon passes as the first or second
    // character but not at index 4 in "C:\a:b\". One dot at the start is refused, while ".." or a
    // dot at the start of a later directory is accepted.
    const SCase cases[] = {
        {"", true},        {"Data\\", true},  {"C:\\Games\\", true}, {":\\x\\", true},   {"C:\\a:b\\", false},
        {"..\\x\\", true}, {".\\x\\", false}, {".x\\", false},       {"Data", false},    {"Da?ta\\", false},
        {"a|b\\", false},  {"a<b>\\", false}, {"x\\.local\\", true}, {"\\home\\", true},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CDirName::IsValidText(test.m_pText), test.m_bValid) << test.m_pText;
    EXPECT_CHECK_FAILS(CDirName(".\\x\\"), "IsValid() failed\n \".\\x\\\" is an invalid dir name");
    EXPECT_CHECK_FAILS(CDirName("a/b:c"), "\"a/b:c\" is an invalid dir name");
}

TEST(DirNameTest, AbsolutePathsStayAbsolute)
{
    struct SCase
    {
        const char* m_pText;
        bool m_bRelative;
        bool m_bNetwork;
    };
    // The two answers are separate: "C:\Games" is neither relative nor a network path, and only
    // the leading double backslash makes one.
    const SCase cases[] = {
        {"", true, false},           {"Data", true, false},        {"..\\Data", true, false},
        {"C:\\Games", false, false}, {"/home/user", false, false}, {"\\\\server\\share", false, true},
    };
    for (const SCase& test : cases)
    {
        const CDirName dirName(test.m_pText);
        EXPECT_EQ(dirName.IsRelative(), test.m_bRelative) << test.m_pText;
        EXPECT_EQ(dirName.IsNetworkPath(), test.m_bNetwork) << test.m_pText;
    }

    const CFileName fileName("/home/user/.local/share/Corvale Studio/Quillmoor/event.log");
    EXPECT_FALSE(fileName.GetDirName().IsRelative());
    // The full name has backslashes in place of the slashes given; reading it again must yield the
    // same parts, including the leading separator that keeps the path absolute.
    EXPECT_EQ(CFileName(fileName.GetFullFileName()), fileName);
}

TEST(HierarchicalNameTest, Levels)
{
    EXPECT_EQ(CHierarchicalName("a\\b").GetString(), "a/b");
    const CHierarchicalName name("a/b/c");
    EXPECT_EQ(name.GetLevelCount(), 3u);
    // Levels are one more than the separators, 2 + 1 = 3 above, except that an empty name has
    // none.
    EXPECT_EQ(CHierarchicalName().GetLevelCount(), 0u);
    EXPECT_EQ(name.GetLevel(0), "a");
    EXPECT_EQ(name.GetLevel(1), "b");
    EXPECT_EQ(name.GetLevel(2), "c");
    // An index past the last level gives an empty text, not a failed check.
    EXPECT_EQ(name.GetLevel(5), "");
    EXPECT_EQ(CHierarchicalName().GetLevel(0), "");

    // Starts with an entry to show that GetLevels appends and does not clear the vector.
    std::vector<CString> levels{"x"};
    name.GetLevels(&levels);
    EXPECT_EQ(levels, (std::vector<CString>{"x", "a", "b", "c"}));
    // A null pointer is accepted.
    name.GetLevels(nullptr);
    levels.clear();
    CHierarchicalName().GetLevels(&levels);
    EXPECT_TRUE(levels.empty());
}

TEST(HierarchicalNameTest, Building)
{
    CHierarchicalName name;
    // The first Append to an empty name must not add a separator, or the result would start with
    // one.
    name.Append("arm");
    name.PrependLevel("root");
    name.AppendPath("hand\\finger");
    EXPECT_EQ(name.GetString(), "root/arm/hand/finger");
    CHierarchicalName other("b");
    // PrependLevel puts the text in front as it is, so the backslash stays; the Prepend that
    // follows converts the whole name to forward slashes.
    other.PrependLevel("x\\y");
    EXPECT_EQ(other.GetString(), "x\\y/b");
    other.Prepend("p");
    EXPECT_EQ(other.GetString(), "p/x/y/b");
    CHierarchicalName empty;
    empty.Prepend("a\\b");
    EXPECT_EQ(empty.GetString(), "a/b");
    EXPECT_EQ(MakeHierarchicalName("a/b"), CHierarchicalName("a\\b"));
    EXPECT_TRUE(CHierarchicalName("a") < CHierarchicalName("b"));
}

TEST(HierarchicalNameTest, Validity)
{
    // The condition expects true except for "/", the one text in this list that starts with a
    // slash.
    for (const char* pText : {"a", "a/b", "/", "ab\\c"})
        EXPECT_EQ(CHierarchicalName::IsValid(pText), pText[0] != '/') << pText;
    // An empty level is refused at the start, at the end and in the middle, with either separator.
    for (const char* pText : {"", "/a", "\\a", "a/", "a\\", "a//b", "a\\\\b"})
        EXPECT_FALSE(CHierarchicalName::IsValid(pText)) << pText;
}

TEST(AlphabetEncoderTest, FileNameAlphabet)
{
    const CString strAlphabet = CAlphabetEncoder::GetFileNameAlphabet();
    EXPECT_EQ(strAlphabet.size(), 211u);
    EXPECT_FALSE(strAlphabet.ContainsAny("\"%*./:<>?\\|"));
    CAlphabetEncoder encoder;
    // Without an alphabet there are no bits per character, and the length is 0.
    EXPECT_EQ(encoder.GetEncodedLength(1, 5), 0u);
    // The result is the largest power of two that fits: 128 of the 211 characters are used, which
    // gives 7 bits each. In the same way 10 characters give 8, and a single one, which can carry
    // no bits, gives 0.
    EXPECT_EQ(encoder.SetAlphabet(strAlphabet.c_str()), 128u);
    EXPECT_EQ(encoder.GetBitsPerCharacter(), 7u);
    EXPECT_EQ(encoder.IndexOf('!'), 0u);
    EXPECT_EQ(encoder.IndexOf(char(0xAB)), 127u);
    // Still found in the alphabet, but one past the 128 characters used for encoding.
    EXPECT_EQ(encoder.IndexOf(char(0xAC)), 128u);
    EXPECT_EQ(encoder.SetAlphabet(nullptr), 0u);
    EXPECT_EQ(encoder.SetAlphabet("a"), 0u);
    EXPECT_EQ(encoder.SetAlphabet("abcdefghij"), 8u);
    EXPECT_CHECK_FAILS(encoder.SetAlphabet(CString(256, 'x').c_str()), "fewer than 256");
}

TEST(AlphabetEncoderTest, EncodesSevenBitGroupsMostSignificantFirst)
{
    // Expected characters from a reference implementation of MSB-first 7-bit grouping.
    struct SCase
    {
        CString m_strInput;
        std::vector<uint8_t> m_Expected;
    };
    // "A" is 01000001: its first seven bits are 32, which selects 0x4a, and the last bit is filled
    // up with zeros to 1000000, or 64, which selects 0x6b. Seven bytes are 56 bits and fill
    // exactly 8 characters.
    const SCase cases[] = {
        {"", {}},
        {"A", {0x4a, 0x6b}},
        {"Profile", {0x52, 0x46, 0x78, 0xa2, 0x5e, 0x4f, 0x84, 0x91}},
        {"Bob \xe9t\xff", {0x4b, 0x45, 0x98, 0x4c, 0x2b, 0x4f, 0x95, 0xab}},
    };
    CAlphabetEncoder encoder;
    encoder.SetAlphabet(CAlphabetEncoder::GetFileNameAlphabet());
    encoder.SetSymbolWidth(1);
    for (const SCase& test : cases)
    {
        const uint32_t uLength = encoder.GetEncodedLength(1, test.m_strInput.GetLength());
        // Room for the rounded up character count and the closing zero: one byte needs at least 2
        // + 1 = 3.
        EXPECT_GE(uLength, uint32_t(std::ceil(8.0 * test.m_strInput.size() / 7)) + 1);
        // Filled with 'X' so that the zero found after the text must have been written by Encode.
        std::vector<char> output(uLength, 'X');
        const uint32_t uWritten =
            encoder.Encode(output.data(), test.m_strInput.data(), test.m_strInput.GetLength());
        // Stops the test on a wrong length, as the loop below indexes the expected bytes by it.
        ASSERT_EQ(uWritten, test.m_Expected.size()) << test.m_strInput;
        EXPECT_EQ(output[uWritten], 0);
        for (uint32_t i = 0; i < uWritten; ++i)
            EXPECT_EQ(uint8_t(output[i]), test.m_Expected[i]) << test.m_strInput << " at " << i;

        // The encoded text is a valid file name and decodes back.
        const CString strEncoded(output.data());
        // Empty input encodes to nothing, and an extension alone would not be a valid file name.
        if (!strEncoded.empty())
        {
            EXPECT_TRUE(CFileName(strEncoded + ".pvkvunsave").IsValid());
        }
        // The extra byte keeps the buffer from being empty for empty input.
        std::vector<uint8_t> decoded(encoder.GetDecodedLength(uWritten) + 1);
        // The fill bits are dropped: two characters hold 14 bits, which give back one whole byte.
        EXPECT_EQ(encoder.Decode(decoded.data(), strEncoded.c_str(), uWritten), test.m_strInput.size());
        EXPECT_EQ(CString(reinterpret_cast<const char*>(decoded.data()), test.m_strInput.size()),
                  test.m_strInput);
    }
    // The dot is not in the alphabet, and one such character makes the whole result 0 although
    // "ab" could be decoded.
    char unknown[4] = {};
    EXPECT_EQ(encoder.Decode(unknown, "ab.", 3), 0u);
}

/*
 * Checks the text format of nested name and value blocks: writing, reading, searching and
 * converting values. The helpers move a document to and from text through memory buffers, and
 * Shape flattens the tree into one line, so most tests only compare strings. Reading is lenient
 * and succeeds even on cut or odd text, with a separate query for an unclosed block. Writing is
 * strict: it leaves out what would read back differently and reports that through its result.
 */
#include "engine/resources/TvkDocument.h"

#include "foundation/Buffer.h"
#include "foundation/Logger.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{
// Returns the text even when Write reports false, because a refused entry does not stop the rest
// from being written.
std::string WriteText(const CTvkDocument& _Document, bool* _pbWritten = nullptr)
{
    Base::CBuffer buffer;
    {
        // The inner scope ends the writer before the buffer is turned into a string.
        Base::CStreamWriter writer(buffer);
        const bool bWritten = _Document.Write(writer);
        if (_pbWritten)
            *_pbWritten = bWritten;
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// Expects success for every text, including an empty one or one cut short; GetUnclosedNode is what
// tells a cut text apart.
void ReadText(CTvkDocument& _Document, const std::string& _strText)
{
    Base::CBuffer buffer;
    buffer.Assign(_strText.data(), uint32_t(_strText.size()));
    Base::CStreamReader reader(buffer);
    EXPECT_TRUE(_Document.Read(reader));
}

// The tree as "name=value{children}" for comparisons.
std::string Shape(const CTvkNode* _pNode)
{
    // A node without children gets no braces, so "A 1" becomes "A=1", and a block holding it
    // becomes "ROOT={A=1}". Blanks at the end of a value stay visible before the brace.
    std::string strShape = _pNode->GetName() + "=" + _pNode->GetValue();
    if (_pNode->GetFirstChild())
    {
        strShape += "{";
        for (const CTvkNode* pChild = _pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            strShape += Shape(pChild) + (pChild->GetNextSibling() ? "," : "");
        strShape += "}";
    }
    return strShape;
}

std::string ShapeOf(const std::string& _strText)
{
    CTvkDocument document;
    ReadText(document, _strText);
    return Shape(document.GetRoot());
}

// A name without a value is still followed by one blank, each level adds a tab, and lines end in
// CR LF.
const char* const Example = "ROOT \r\n{\r\n\tCount 3\r\n\tDamages \r\n\t{\r\n\t\tMaterial 1\r\n\t}\r\n}\r\n";
} // namespace

TEST(TvkDocument, WritesTheExampleByteForByteAndReadsItBack)
{
    CTvkDocument document;
    document.GetRoot()->AddChild("Count")->SetValueUInt(3);
    document.GetRoot()->AddChild("Damages")->AddChild("Material", "1");
    EXPECT_EQ(WriteText(document), Example);

    CTvkDocument back;
    ReadText(back, Example);
    EXPECT_EQ(Shape(back.GetRoot()), "ROOT={Count=3,Damages={Material=1}}");
    // Writing the tree that was read must give the same bytes again, so a load and save does not
    // alter a file.
    EXPECT_EQ(WriteText(back), Example);
}

// The root is named ROOT whatever the text calls it, but takes the value of the top-level line:
// "Anything top" gives "ROOT=top". A second top-level entry goes into the same root, so "R 1" and
// "S 2" leave the value 2 and the children of both blocks.
TEST(TvkDocument, ReaderCases)
{
    struct SCase
    {
        const char* m_pName;
        std::string m_strText;
        std::string m_strShape;
    };
    // Some rows differ only in small ways. An underscore is dropped right after a brace but kept
    // on its own line. A tab inside a value turns into a blank. A brace with no name before it is
    // skipped together with its closing brace, so A and B stay siblings.
    const SCase cases[] = {
        {"empty text", "", "ROOT="},
        {"top-level name ignored", "Anything top\r\n{\r\n\tA 1\r\n}\r\n", "ROOT=top{A=1}"},
        {"underscore after brace dropped", "R\r\n{_x 1\r\n}\r\n", "ROOT={x=1}"},
        {"underscore on its own line kept", "R\r\n{\r\n_x 1\r\n}\r\n", "ROOT={_x=1}"},
        {"tabs inside a value", "R\r\n{\r\n\tName\tA\tB\r\n}\r\n", "ROOT={Name=A B}"},
        {"leading blanks dropped, trailing kept", "R\r\n{\r\n\tName    v  \r\n}\r\n", "ROOT={Name=v  }"},
        {"trailing blank before brace", "R\r\n{\r\n\tName value {\r\n\t\tChild 2\r\n\t}\r\n}\r\n",
         "ROOT={Name=value {Child=2}}"},
        {"value at the end of the text", "R\r\n{\r\n\tLast value", "ROOT={Last=value}"},
        {"LF only", "R\n{\n\tA 1\n\tB\n\t{\n\t\tC\n\t}\n}\n", "ROOT={A=1,B={C=}}"},
        {"empty value", "R \r\n{\r\n\tA \r\n\tB\r\n}\r\n", "ROOT={A=,B=}"},
        {"bare name before another, LF only", "R\n{\n\tA\n\tB 1\n}\n", "ROOT={A=,B=1}"},
        {"top-level close brace ends the read", "R\r\n{\r\n\tA 1\r\n}\r\n}\r\nB 2\r\n", "ROOT={A=1}"},
        {"stray open brace skipped", "R\r\n{\r\n\tA 1\r\n\t{\r\n\t}\r\n\tB 2\r\n}\r\n", "ROOT={A=1,B=2}"},
        {"brace right after the name", "R\r\n{\r\n\tA{\r\n\t\tB 1\r\n\t}\r\n}\r\n", "ROOT={A={B=1}}"},
        {"unclosed blocks end with the text", "R\r\n{\r\n\tA\r\n\t{\r\n\t\tB 1", "ROOT={A={B=1}}"},
        {"second top-level entry", "R 1\r\n{\r\n\tA 1\r\n}\r\nS 2\r\n{\r\n\tB 2\r\n}\r\n", "ROOT=2{A=1,B=2}"},
    };
    for (const SCase& testCase : cases)
        EXPECT_EQ(ShapeOf(testCase.m_strText), testCase.m_strShape) << testCase.m_pName;
}

// A text that ends inside a block (a file cut short) names the innermost such
// block, and the completeness check names the file and that block's line.
TEST(TvkDocument, ATextEndingInsideABlockNamesIt)
{
    struct SCase
    {
        std::string m_strText;
        const char* m_pUnclosed; // null: every block closed
    };
    // In the fifth row ROOT and A are both open at the end and the inner one, A, is named. In the
    // last row A was closed before C opened, so C is named.
    const SCase cases[] = {
        {Example, nullptr},
        {"", nullptr},
        {"R 1\r\n{\r\n\tA 1\r\n}\r\nS 2\r\n{\r\n\tB 2\r\n}\r\n", nullptr},
        {"R\r\n{\r\n\tLast value", "ROOT"},
        {"R\r\n{\r\n\tA\r\n\t{\r\n\t\tB 1", "A"},
        {"R\r\n{\r\n\tA x y\r\n\t{\r\n\t\tB 1\r\n\t}\r\n\tC\r\n\t{\r\n", "C"},
    };
    for (const SCase& test : cases)
    {
        CTvkDocument document;
        ReadText(document, test.m_strText);
        const CTvkNode* pUnclosed = document.GetUnclosedNode();
        if (!test.m_pUnclosed)
        {
            EXPECT_EQ(pUnclosed, nullptr) << test.m_strText;
            EXPECT_NO_CHECK_FAILURE(document.CheckComplete("Data\\Fonts\\Font.tvkfont"));
            continue;
        }
        // Stops the test here on null, since the next line reads the node.
        ASSERT_NE(pUnclosed, nullptr) << test.m_strText;
        EXPECT_EQ(pUnclosed->GetName(), test.m_pUnclosed) << test.m_strText;
    }

    // The cut falls in the middle of a value. The message quotes the line that opened the block,
    // name and value together, and shows the path with forward slashes.
    CTvkDocument cut;
    ReadText(cut, "R\r\n{\r\n\tType Menu Button\r\n\t{\r\n\t\tTextFont Dat");
    EXPECT_CHECK_FAILS(cut.CheckComplete("Data\\Gui\\Menu.tvkzkcci"),
                       "Data/Gui/Menu.tvkzkcci: the text ends inside the block of \"Type Menu Button\"");
}

TEST(TvkDocument, FindNodeSearchesDescendantsInDocumentOrder)
{
    CTvkDocument document;
    // Three nodes share the name Key: one inside A, one directly under the root and one inside B.
    ReadText(document, "R\r\n{\r\n\tA\r\n\t{\r\n\t\tKey first\r\n\t}\r\n\tKey second\r\n\tB\r\n\t{\r\n"
                       "\t\tKey third\r\n\t\tOnly deep\r\n\t}\r\n}\r\n");
    CTvkNode* pRoot = document.GetRoot();
    ASSERT_NE(pRoot->FindNode("Key"), nullptr);
    // The search enters A before it goes on to A's siblings, so the deeper Key wins. FindChild
    // looks at direct children alone and finds the second.
    EXPECT_EQ(pRoot->FindNode("Key")->GetValue(), "first");
    EXPECT_EQ(pRoot->FindChild("Key")->GetValue(), "second");
    EXPECT_EQ(pRoot->FindNode("Only")->GetValue(), "deep");
    EXPECT_EQ(pRoot->FindChild("Only"), nullptr);
    EXPECT_EQ(pRoot->FindNode("key"), nullptr) << "keys are case-sensitive";
    CTvkNode* pA = pRoot->FindChild("A");
    EXPECT_EQ(pA->FindNode("A"), nullptr) << "the node itself is not searched";
    EXPECT_EQ(pA->FindNode("Only"), nullptr) << "the search stays below the node";
    EXPECT_EQ(pRoot->FindChild("B")->FindNode("Key")->GetValue(), "third");
}

TEST(TvkDocument, ValueHelpers)
{
    CTvkNode node("N", "");
    node.SetValueBool(true);
    EXPECT_EQ(node.GetValue(), "true");
    node.SetValueFloat(0.5f);
    EXPECT_EQ(node.GetValue(), "0.500000");
    // The largest 32-bit value; formatted as a signed number it would come out as -1.
    node.SetValueUInt(4294967295u);
    EXPECT_EQ(node.GetValue(), "4294967295");
    node.SetValue("Data/Textures/Cow.png");
    // Reading the value as a file name turns forward slashes into backslashes, while the stored
    // text keeps them.
    EXPECT_EQ(node.GetValueString().GetFullFileName(), "Data\\Textures\\Cow.png");
    node.SetValue("1.5 -2");
    EXPECT_EQ(node.GetValueFloat2(), Maths::CFloat2(1.5f, -2.0f));
    node.SetValue("3");
    // A missing second number reads as 0.
    EXPECT_EQ(node.GetValueFloat2(), Maths::CFloat2(3.0f, 0.0f));
    node.SetName("Other");
    // The key is derived from the name, so renaming must update it or lookups by key would miss
    // the node.
    EXPECT_EQ(node.GetKey(), Base::CCRCString("Other"));
}

TEST(TvkDocument, WriterRefusesValuesItCannotReadBack)
{
    // A line break would end the value early, and a brace would open or close a block when read
    // back.
    for (const char* pValue : {"two\r\nlines", "line\nfeed", "open {", "close }"})
    {
        CTvkDocument document;
        document.GetRoot()->AddChild("Bad", pValue);
        document.GetRoot()->AddChild("Good", "kept");
        // Starts as the opposite of the expected result, so the check cannot pass by the initial
        // value.
        bool bWritten = true;
        const std::string strText = WriteText(document, &bWritten);
        EXPECT_FALSE(bWritten) << pValue;
        // The node keeps its name and loses only its value; the next node is still written.
        EXPECT_EQ(strText, "ROOT \r\n{\r\n\tBad \r\n\tGood kept\r\n}\r\n");
    }
    bool bFound = false;
    for (const Base::CLogger::CLog& log : Base::CLogger::GetInstance().GetLogs())
        bFound = bFound ||
                 (log.m_uLevel == Base::LogLevel::Error && log.m_strText.find("Bad") != std::string::npos);
    EXPECT_TRUE(bFound);
}

TEST(TvkDocument, WriterRefusesNamesThatReadBackDifferently)
{
    // A name must start with a letter or a digit and hold no blank, tab, line
    // break or brace; such a node is left out with its children.
    for (const char* pName : {"_x", "-1", "", "two words", "tab\there", "brace{", "line\nbreak"})
    {
        CTvkDocument document;
        Engine::CTvkNode* pBad = document.GetRoot()->AddChild(pName, "v");
        // Shows that a refused name takes its whole block with it, as Child must not appear in the
        // text.
        pBad->AddChild("Child", "c");
        document.GetRoot()->AddChild("Good", "kept");
        bool bWritten = true;
        const std::string strText = WriteText(document, &bWritten);
        EXPECT_FALSE(bWritten) << pName;
        EXPECT_EQ(strText, "ROOT \r\n{\r\n\tGood kept\r\n}\r\n") << pName;
    }
    // Names that may be written read back as they were.
    CTvkDocument document;
    // Underscore, dot and hyphen are fine after the first character, and a leading digit is
    // allowed.
    for (const char* pName : {"x_1", "9lives", "Path.To-It", "ab"})
        document.GetRoot()->AddChild(pName, "v");
    bool bWritten = false;
    const std::string strText = WriteText(document, &bWritten);
    EXPECT_TRUE(bWritten);
    CTvkDocument back;
    ReadText(back, strText);
    EXPECT_EQ(Shape(back.GetRoot()), "ROOT={x_1=v,9lives=v,Path.To-It=v,ab=v}");
}

TEST(TvkDocument, DeepNestingIsCapped)
{
    // Deep enough that code recursing once per level without a limit could exhaust the stack.
    const uint32_t uDepth = 100000;
    std::string strText = "R\n";
    // Each round opens a block and names one node in it, which the next round's brace then opens.
    for (uint32_t i = 0; i < uDepth; ++i)
        strText += "{ N\n";
    strText += "Inner 1\n";
    strText += std::string(uDepth, '}');
    strText += "\n";
    CTvkDocument document;
    ReadText(document, strText);
    uint32_t uLevels = 0;
    // Walks down in a loop, as Shape would recurse once for each level.
    for (const CTvkNode* pNode = document.GetRoot(); pNode->GetFirstChild(); pNode = pNode->GetFirstChild())
        ++uLevels;
    // The upper bound proves the cap. The lower one proves that ordinary nesting survives it, so a
    // reader that gave up early would fail.
    EXPECT_LT(uLevels, CTvkDocument::MaxDepth);
    EXPECT_GT(uLevels, 100u);
}

// Component creation instruction files: the example of the format end to end,
// the lines the reader makes, sets defined twice, the release of the
// resource (also after the GUI stopped) and broken files.

#include "tests/ui/GuiTestSupport.h"

#include "ui/Button.h"
#include "ui/ComponentCreationInstructionSet.h"
#include "ui/Frame.h"
#include "ui/MessageBox.h"
#include "ui/Text.h"

#include "engine/resources/ResourceManager.h"

using namespace GUI;
using UiTest::CStartedGuiTest;

namespace
{
using CInstructionsHandle = Engine::CTypedResourceHandle<CComponentCreationInstructionSet>;

// Load writes a file into the test's own folder and loads it through the resource manager, which
// registers its sets with the factory of the started GUI. The tests then look from both sides:
// GetNames on the resource, Has and CreateComponent on the factory.
class InstructionFileTest : public CStartedGuiTest
{
protected:
    void SetUp() override
    {
        // The base starts the GUI, so the factory exists before a test loads its first file.
        CStartedGuiTest::SetUp();
        m_strDir = TestSupport::MakeTempDir("instructions");
    }
    // Writes the lines (in a ROOT tree) after the header and loads them.
    CInstructionsHandle Load(const std::string& _strName, const std::string& _strLines)
    {
        // The name becomes the file name, so loading the same name again overwrites the earlier
        // file. A test that needs two files side by side has to give two names.
        const std::string strPath = m_strDir + "/" + _strName + ".tvkzkcci";
        UiTest::WriteTextResource(strPath, "zkcci", UiTest::Tree(_strLines));
        return m_Manager.LoadResource(Base::CFileName(strPath));
    }
    // Asks the factory, not the resource, so it also shows whether a release took the name away
    // again.
    bool Has(const char* _pSet) { return Factory().HasInstructionSet(_pSet); }

    std::string m_strDir;
};
} // namespace

// A file cut short stops the load with its name and the block it ends in.
TEST_F(InstructionFileTest, AFileCutShortFailsItsCheckNamingFileAndBlock)
{
    // The first text is what follows the opening of ROOT, the second the block the message must
    // name. In the first case the text stops within a property line, yet the enclosing block is
    // named. In the second the innermost brace has no line of its own, so the block around it is
    // named. In the third just ROOT is open.
    const std::pair<const char*, const char*> cases[] = {
        {"\tType MenuButton Button\r\n\t{\r\n\t\tWindowAbsolute", "Type MenuButton Button"},
        {"\tType Open Frame\r\n\t{\r\n\t\t{\r\n\t\tWindowName", "Type Open Frame"},
        {"\tType Fine Text\r\n", "ROOT"},
    };
    int iFile = 0;
    for (const auto& [pText, pBlock] : cases)
    {
        // The counter gives cut0, cut1 and cut2, so the path in the expected message belongs to
        // one case.
        const std::string strPath = m_strDir + "/cut" + std::to_string(iFile++) + ".tvkzkcci";
        // Tree() would add the closing brace of ROOT, so the opening is written by hand here.
        UiTest::WriteTextResource(strPath, "zkcci", std::string("ROOT\r\n{\r\n") + pText);
        EXPECT_CHECK_FAILS(m_Manager.LoadResource(Base::CFileName(strPath)),
                           strPath + ": the text ends inside the block of \"" + pBlock + "\"");
    }
    // The Type line of MenuButton was complete in the first case, but a load that fails must leave
    // nothing registered.
    EXPECT_FALSE(Has("MenuButton"));
}

TEST_F(InstructionFileTest, TheExampleOfTheFormatBuildsAPlayButton)
{
    // PlayButton builds on MenuButton: size and text child come from MenuButton, position and text
    // from its own lines.
    CInstructionsHandle Set = Load("menu", "\tType MenuButton Button\r\n"
                                           "\t{\r\n"
                                           "\t\tWindowAbsoluteSize 200 40\r\n"
                                           "\t\tChild Text Text\r\n"
                                           "\t\t{\r\n"
                                           "\t\t\tTextTextAlign Centered\r\n"
                                           "\t\t}\r\n"
                                           "\t}\r\n"
                                           "\tType PlayButton MenuButton\r\n"
                                           "\t{\r\n"
                                           "\t\tWindowPosition 0.5 0.4\r\n"
                                           "\t\tComponentText Play\r\n"
                                           "\t}\r\n");
    ASSERT_TRUE(Set.IsValid());
    // The child named Text belongs to MenuButton's tree and is not a set, so it does not count.
    EXPECT_EQ(Set->GetNames().size(), 2u);
    // The first argument picks the set, the second names the window that is built.
    CButton* pPlay = Factory().CreateComponentAs<CButton>("PlayButton", "Play");
    ASSERT_NE(pPlay, nullptr);
    EXPECT_EQ(pPlay->GetName(), Base::CCRCString("Play"));
    EXPECT_FLOAT_EQ(pPlay->GetAbsoluteWidth(), 200.0f);
    EXPECT_FLOAT_EQ(pPlay->GetAbsoluteHeight(), 40.0f);
    EXPECT_FLOAT_EQ(pPlay->GetPosX(), 0.5f);
    EXPECT_FLOAT_EQ(pPlay->GetPosY(), 0.4f);
    // The child was declared without a text. "Play" reaches it through the ComponentText line,
    // which PlayButton applies to the button.
    CText* pText = pPlay->GetTextComponent();
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->GetName(), Base::CCRCString("Text"));
    EXPECT_EQ(pText->GetText(), "Play");
    EXPECT_EQ(pText->GetTextAlign(), uint32_t(TextAlign::Centered));
    CComponentFactory::DestroyComponent(pPlay);

    // After the release the names are gone.
    Set.Release();
    EXPECT_FALSE(Has("MenuButton"));
    EXPECT_FALSE(Has("PlayButton"));
    // A name the factory does not know gives null rather than a failed check.
    EXPECT_EQ(Factory().CreateComponent("PlayButton", "Play"), nullptr);
}

TEST_F(InstructionFileTest, LinesOfTheReader)
{
    // Three odd forms in one file: a third word after Type, a Child line that ends in a space and
    // so has an empty name, and a line that starts with the class itself instead of Type.
    CInstructionsHandle Set = Load("lines", "\tType Panel Frame Ignored\r\n"
                                            "\t{\r\n"
                                            "\t\tChild Text \r\n"
                                            "\t\tChild Text Caption\r\n"
                                            "\t}\r\n"
                                            "\tButton Bare\r\n");
    CWindow* pPanel = Factory().CreateComponent("Panel", "Main");
    ASSERT_NE(pPanel, nullptr);
    EXPECT_TRUE(pPanel->IsKindOf(CFrame::StaticTypeId())) << "a third word is ignored";
    ASSERT_EQ(pPanel->GetChildCount(), 2u);
    // The child without a name takes the one passed to CreateComponent for the whole panel, here
    // "Main".
    EXPECT_EQ(pPanel->GetFirstChild()->GetName(), Base::CCRCString("Main")) << "an empty second word";
    EXPECT_EQ(pPanel->GetLastChild()->GetName(), Base::CCRCString("Caption"));
    CComponentFactory::DestroyComponent(pPanel);

    // "Button Bare" acts like "Type Bare Button": it registers a set Bare that builds a button.
    CWindow* pBare = Factory().CreateComponent("Bare", "Named");
    ASSERT_NE(pBare, nullptr);
    EXPECT_TRUE(pBare->IsKindOf(CButton::StaticTypeId()));
    EXPECT_EQ(pBare->GetName(), Base::CCRCString("Named"));
    CComponentFactory::DestroyComponent(pBare);

    // An empty file registers nothing.
    const size_t uSets = Factory().GetInstructionSetCount();
    // Tree("") still gives a complete ROOT block, so the load succeeds with no names.
    CInstructionsHandle Empty = Load("empty", "");
    EXPECT_TRUE(Empty->GetNames().empty());
    EXPECT_EQ(Factory().GetInstructionSetCount(), uSets);
}

TEST_F(InstructionFileTest, ASetDefinedTwiceKeepsItsFirstDefinition)
{
    // The capture has to exist before the second load, which is where the warning is written.
    UiTest::CLogCapture Log;
    CInstructionsHandle First = Load("first", "\tType Shared Text\r\n");
    CInstructionsHandle Second = Load("second", "\tType Shared Frame\r\n\t{\r\n\t\tWindowName X\r\n\t}\r\n"
                                                "\tType Own Image\r\n");
    EXPECT_EQ(Log.Count("[Warning] The instruction set \"Shared\""), 1u);
    EXPECT_EQ(Second->GetNames().size(), 1u) << "only the names the factory accepted";
    // The one command left is the creation of Own. Shared's creation and its WindowName line would
    // have raised the count.
    EXPECT_EQ(Second->GetCommandCount(), 1u) << "the refused tree's commands are gone";
    // A built-in set is not redefined either.
    CInstructionsHandle Builtin = Load("builtin", "\tType MessageBox Form\r\n");
    EXPECT_TRUE(Builtin->GetNames().empty());

    // Releasing the second file leaves the first definition usable.
    Second.Release();
    Builtin.Release();
    EXPECT_FALSE(Has("Own"));
    CWindow* pShared = Factory().CreateComponent("Shared", "S");
    ASSERT_NE(pShared, nullptr);
    // A text, not a frame: the first definition is still the one in use.
    EXPECT_TRUE(pShared->IsKindOf(CText::StaticTypeId()));
    CComponentFactory::DestroyComponent(pShared);
    CWindow* pBox = Factory().CreateComponent("MessageBox", "M");
    EXPECT_TRUE(pBox->IsKindOf(CMessageBox::StaticTypeId()));
    CComponentFactory::DestroyComponent(pBox);
    First.Release();
    EXPECT_FALSE(Has("Shared"));
}

TEST_F(InstructionFileTest, AResourceReleasedAfterTheGuiStoppedOnlyDeletesItsCommands)
{
    CInstructionsHandle Set = Load("late", "\tType Late Text\r\n\t{\r\n\t\tWindowName Late\r\n\t}\r\n");
    EXPECT_TRUE(Has("Late"));
    // The factory's sets go with the stop while the handle still holds the resource, so the
    // release below has no started GUI to unregister from.
    m_pGui->Stop();
    Set.Release();
    // Started again, the GUI does not know the set and a new file may define it.
    ASSERT_TRUE(m_pGui->Start());
    EXPECT_FALSE(Has("Late"));
    // Were the old name still known, this definition would be refused as a second one.
    CInstructionsHandle Again = Load("again", "\tType Late Frame\r\n");
    EXPECT_TRUE(Has("Late"));
}

TEST_F(InstructionFileTest, BrokenFilesLoadWhatTheyCan)
{
    struct SCase
    {
        const char* m_pWhat;
        std::string m_strLines;
        // A set that must still build, or none.
        const char* m_pBuilds;
        // Names the file registers, which may be more than can be built: the self-referring case
        // registers three and expects no window.
        size_t m_uNames;
    };
    // A bad line costs itself, not the file: "short Type" still yields Fine next to Lonely.
    // "braces only" has two closing braces too many once Tree() adds its own, and must end without
    // a name.
    const std::vector<SCase> Cases = {
        {"short Type", "\tType Lonely\r\n\tType Fine Text\r\n", "Fine", 2},
        {"short Child", "\tType Holder Frame\r\n\t{\r\n\t\tChild Text\r\n\t\tWindowName Kept\r\n\t}\r\n",
         "Holder", 1},
        {"empty value", "\tType\r\n\tText\r\n\tType Fine Text\r\n", "Fine", 1},
        {"unknown keyword",
         "\tType Odd Frame\r\n\t{\r\n\t\tBogus 1 2\r\n\t\t{\r\n\t\t\tWindowName X\r\n\t\t}\r\n\t}\r\n", "Odd",
         1},
        {"property at the root", "\tWindowName Orphan\r\n\t{\r\n\t\tText\r\n\t}\r\n", nullptr, 1},
        {"builds on itself", "\tType Loop Loop\r\n\tType Ping Pong\r\n\tType Pong Ping\r\n", nullptr, 3},
        {"creation under a property",
         "\tType Deep Frame\r\n\t{\r\n\t\tWindowName D\r\n\t\t{\r\n\t\t\tText\r\n"
         "\t\t}\r\n\t}\r\n",
         "Deep", 1},
        {"short pair", "\tType Pair Frame\r\n\t{\r\n\t\tWindowPosition 0.5\r\n\t\tTextColor\r\n\t}\r\n",
         nullptr, 1},
        {"braces only", "\t{\r\n\t}\r\n\t}\r\n\t}\r\n", nullptr, 0},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pWhat);
        const size_t uSets = Factory().GetInstructionSetCount();
        // Declared outside the try block because the checks after it use the loaded set.
        CInstructionsHandle Set;
        try
        {
            Set = Load("broken", Case.m_strLines);
        }
        catch (const TestSupport::CFailedCheck& Failure)
        {
            // Only the checks the format names may fail.
            ADD_FAILURE() << Failure.what();
            // Nothing was loaded, so there are no names to build and nothing to release.
            continue;
        }
        EXPECT_EQ(Set->GetNames().size(), Case.m_uNames);
        for (const Base::CCRCString& Name : Set->GetNames())
        {
            try
            {
                // The result is not checked, since some of these sets cannot be built. What
                // matters is that building ends, also for Loop, Ping and Pong, which refer to
                // themselves or each other.
                CComponentFactory::DestroyComponent(Factory().CreateComponent(Name, "Any"));
            }
            catch (const TestSupport::CFailedCheck&)
            {
                // A property line on a window of another class.
            }
        }
        if (Case.m_pBuilds)
        {
            // Outside the try block on purpose: a failed check while building this set fails the
            // test.
            CWindow* pWindow = Factory().CreateComponent(Case.m_pBuilds, "Any");
            EXPECT_NE(pWindow, nullptr);
            CComponentFactory::DestroyComponent(pWindow);
        }
        Set.Release();
        // Sets left behind would spoil later cases: Fine is defined in two of them, and the second
        // definition would be refused.
        EXPECT_EQ(Factory().GetInstructionSetCount(), uSets);
    }
}

// The GUI command interpreter and its commands: the creation commands, the
// generic creation command, the property commands' value reading and window
// checks, and the text forms of the window state bits.

#include "tests/ui/GuiTestSupport.h"

#include "ui/CreationCommands.h"
#include "ui/GuiCommandInterpreter.h"
#include "ui/PropertyCommands.h"
#include "ui/WindowState.h"

#include <functional>
#include <memory>

using namespace GUI;
using UiTest::CStartedGuiTest;

namespace
{
// Tests reach the interpreter through the started GUI's manager, so lines are parsed with the same
// interpreter and commands the GUI uses.
class GuiCommandTest : public CStartedGuiTest
{
protected:
    CGuiCommandInterpreter& Interpreter() { return *m_pGui->GetGuiCommandInterpreter(); }
    // The caller owns the command that ParseCommand returns. The result is null for an unknown
    // keyword, so tests that go on to use it check it first.
    std::unique_ptr<CGuiCommand> Parse(const char* _pLine)
    {
        return std::unique_ptr<CGuiCommand>(Interpreter().ParseCommand(_pLine));
    }
    // Runs one line on the window.
    bool Run(const char* _pLine, CWindow& _Window)
    {
        std::unique_ptr<CGuiCommand> pCommand = Parse(_pLine);
        // EXPECT only records a failure and carries on, so the null test below is still needed
        // before Execute. ASSERT cannot stand here because it returns without a value.
        EXPECT_TRUE(pCommand) << _pLine;
        if (!pCommand)
            return false;
        // A command finds its window only through the context. A fresh one for each run keeps the
        // window of an earlier line from leaking into this one.
        CGuiCommandContext Context;
        Context.SetCurrentWindow(&_Window);
        return pCommand->Execute(Context);
    }
    // Registers a tree of lines (each line's depth given by its leading tabs).
    void Register(const char* _pSet, const std::vector<std::string>& _Lines)
    {
        // Parents holds the path from the root to the latest node, so Parents[d] is the last node
        // seen at depth d.
        std::vector<CGuiInstructionNode*> Parents;
        CGuiInstructionNode* pRoot = nullptr;
        for (const std::string& strLine : _Lines)
        {
            // The depth is the count of leading tabs. A line must have something other than tabs,
            // or find_first_not_of returns npos.
            const size_t uDepth = strLine.find_first_not_of('\t');
            auto* pNode = new CGuiInstructionNode(Interpreter().ParseCommand(strLine.substr(uDepth)));
            // Cutting the path to the line's depth leaves its parent last. With depths 0, 1, 1 the
            // third line cuts the path back to the root alone, so it becomes a sibling of the
            // second. A line may be at most one level deeper than the line before, since a bigger
            // step would pad the path with null parents.
            Parents.resize(uDepth);
            if (uDepth == 0)
                pRoot = pNode;
            else
                Parents.back()->AddChildOnEnd(pNode);
            Parents.push_back(pNode);
        }
        // The nodes are deleted straight after this call, and components are built from the set
        // later, so registration must not leave the factory depending on them.
        Factory().RegisterInstructionSet(Base::CCRCString(_pSet), pRoot, true);
        pRoot->DeleteAllChildren();
        delete pRoot;
    }
};

// A command that derives straight from Base::CCommand and so is no CGuiCommand. It does nothing,
// because only its type matters to the cast check in UnknownAndForeignKeywords.
class CPlainCommand : public Base::CCommand
{
public:
    using Base::CCommand::CCommand;
    bool Parse(const std::vector<Base::CString>&) override { return true; }
    void OnExecuted() override {}
    bool Execute() override { return true; }
    void Undo() override {}
};

// Makes a CPlainCommand for the one keyword it is built with. Create and Destroy pair new with
// delete.
class CPlainFactory : public Base::CCommandFactory
{
public:
    using Base::CCommandFactory::CCommandFactory;
    Base::CCommand* Create(const Base::CCRCString& _Keyword) override { return new CPlainCommand(_Keyword); }
    void Destroy(Base::CCommand* _pCommand) override { delete _pCommand; }
};
} // namespace

TEST_F(GuiCommandTest, CreationCommandsMakeUnnamedWindowsOfTheirClass)
{
    // The words after the keyword have no effect: the line still parses and makes a slider.
    std::unique_ptr<CGuiCommand> pSlider = Parse("Slider ignored words");
    ASSERT_TRUE(pSlider);
    EXPECT_TRUE(pSlider->IsKindOf(CSliderCreationCommand::StaticTypeId()));
    CGuiCommandContext Context;
    EXPECT_TRUE(pSlider->Execute(Context));
    CWindow* pFirst = Context.GetCurrentWindow();
    // The same command runs twice on one context. Each run makes a new window and replaces the
    // current one, so the first pointer has to be read before the second run.
    EXPECT_TRUE(pSlider->Execute(Context));
    CWindow* pSecond = Context.GetCurrentWindow();
    // This has to stop the test on failure: with equal pointers the two destroy calls below would
    // delete one window twice.
    ASSERT_NE(pFirst, pSecond);
    EXPECT_TRUE(pSecond->IsKindOf(CSlider::StaticTypeId()));
    EXPECT_EQ(pSecond->GetName(), Base::CCRCString(""));
    CComponentFactory::DestroyComponent(pFirst);
    CComponentFactory::DestroyComponent(pSecond);

    // Each built-in set builds a lone window of its keyword's class, named
    // after the component.
    const std::vector<std::pair<const char*, Base::TypeId>> Sets = {
        {"Button", CButton::StaticTypeId()},
        {"URLButton", CURLButton::StaticTypeId()},
        {"RadioButton", CRadioButton::StaticTypeId()},
        {"CheckBox", CCheckBox::StaticTypeId()},
        {"Image", CImage::StaticTypeId()},
        {"BackImage", CBackImage::StaticTypeId()},
        {"Form", CForm::StaticTypeId()},
        {"LinkedForm", CLinkedForm::StaticTypeId()},
        {"InputBox", CInputBox::StaticTypeId()},
        {"MessageBox", CMessageBox::StaticTypeId()},
        {"PopupForm", CPopupForm::StaticTypeId()},
        {"Text", CText::StaticTypeId()},
        {"Gauge", CGauge::StaticTypeId()},
        {"Frame", CFrame::StaticTypeId()},
        {"ScrollableFrame", CScrollableFrame::StaticTypeId()},
        {"Component", CComponent::StaticTypeId()},
        {"SkinDisplay", CSkinDisplay::StaticTypeId()},
        {"Slider", CSlider::StaticTypeId()},
        {"TextBox", CTextBox::StaticTypeId()},
        {"ScrollBar", CScrollBar::StaticTypeId()},
    };
    // The count makes the table complete in both directions: a built-in set added without a row
    // here fails, even though the loop below would pass.
    EXPECT_EQ(Factory().GetInstructionSetCount(), Sets.size());
    for (const auto& [pSet, Id] : Sets)
    {
        CWindow* pWindow = Factory().CreateComponent(pSet, "Any");
        ASSERT_NE(pWindow, nullptr) << pSet;
        // The type ids are compared exactly. IsKindOf would be too weak, since a slider also
        // passes for a gauge and a wrong class could slip through.
        EXPECT_EQ(pWindow->GetTypeId(), Id) << pSet;
        EXPECT_EQ(pWindow->GetName(), Base::CCRCString("Any")) << pSet;
        EXPECT_EQ(pWindow->GetFirstChild(), nullptr) << pSet;
        CComponentFactory::DestroyComponent(pWindow);
    }
}

TEST_F(GuiCommandTest, GenericCreationNamesTheComponentByItsWordsOrTheWalk)
{
    // One word: the walk's name; two: the second; three: the walk's name again.
    Register("Menu", {"GenericCreationCommand Frame", "\tGenericCreationCommand Text Label",
                      "\tGenericCreationCommand Text Label Extra", "\tGenericCreationCommand Missing",
                      "\t\tWindowName Lost"});
    // "Main" is the name the walk carries. The frame takes it, and so does any line in the tree
    // that does not have exactly two words.
    CWindow* pMenu = Factory().CreateComponent("Menu", "Main");
    ASSERT_NE(pMenu, nullptr);
    EXPECT_TRUE(pMenu->IsKindOf(CFrame::StaticTypeId()));
    // The name also shows that the WindowName line under the unregistered set did not reach the
    // frame; otherwise it would read "Lost".
    EXPECT_EQ(pMenu->GetName(), Base::CCRCString("Main"));
    // Three child lines leave two children. The test stops here on a mismatch because the next
    // lines dereference the first and last child.
    ASSERT_EQ(pMenu->GetChildCount(), 2u) << "the unregistered set made nothing";
    EXPECT_EQ(pMenu->GetFirstChild()->GetName(), Base::CCRCString("Label"));
    EXPECT_EQ(pMenu->GetLastChild()->GetName(), Base::CCRCString("Main"));
    CComponentFactory::DestroyComponent(pMenu);

    // An unregistered set leaves no current window; no word at all is refused.
    CGuiCommandContext Context;
    Context.SetCurrentWindow(nullptr);
    // The temporary command lives until the end of the full expression, so it is still alive while
    // Execute runs.
    EXPECT_FALSE(Parse("GenericCreationCommand Missing")->Execute(Context));
    EXPECT_EQ(Context.GetCurrentWindow(), nullptr);
    UiTest::CLogCapture Log;
    std::unique_ptr<CGuiCommand> pEmpty = Parse("GenericCreationCommand");
    // A line without words is still parsed into a command. The warning comes at parse time and the
    // refusal only when the command is executed.
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(Log.Count("[Warning] A generic creation line names no instruction set"), 1u);
    EXPECT_FALSE(pEmpty->Execute(Context));
}

TEST_F(GuiCommandTest, TheInterpretersOwnQueueMakesNothing)
{
    CGuiCommandInterpreter& Base = Interpreter();
    // One line is queued before each Update, so each returned value belongs to a single command.
    Base.QueueCommand("Slider");
    EXPECT_FALSE(Base.Update(0.0f)) << "a creation command answers false";
    Base.QueueCommand("GenericCreationCommand Text");
    EXPECT_TRUE(Base.Update(0.0f)) << "the generic one true";
    Base.QueueCommand("WindowName Nobody");
    // A property command with no window to act on answers false; it does not fail a check.
    EXPECT_FALSE(Base.Update(0.0f));
}

TEST_F(GuiCommandTest, UnknownAndForeignKeywords)
{
    UiTest::CLogCapture Log;
    // An unknown keyword gives null and one warning that quotes the whole line, words included.
    EXPECT_EQ(Interpreter().ParseCommand("Bogus 1 2"), nullptr);
    EXPECT_EQ(Log.Count("[Warning] Command Bogus 1 2 does not exist"), 1u);

    // The factory goes into a registry reached through static calls, not into this fixture's
    // interpreter. It has to be unregistered at the end of the test, or the keyword would stay
    // known to later tests.
    Base::CCommandInterpreter::RegisterCommandFactory(new CPlainFactory(Base::CCRCString("Plain")));
    // The keyword is found and the command made, but the GUI interpreter then requires a
    // CGuiCommand, so the cast check fails where an unknown keyword would give null.
    EXPECT_CHECK_FAILS(Interpreter().ParseCommand("Plain x"), "Bad cast, object type is not this one");
    Base::CCommandInterpreter::UnregisterCommandFactory(Base::CCRCString("Plain"));
}

TEST_F(GuiCommandTest, PropertyLinesReadTheirValueOnceAndSetTheWindow)
{
    struct SCase
    {
        const char* m_pLine;
        std::function<CWindow*()> m_Make;
        std::function<void(CWindow&)> m_Check;
        // Null means that no warning is looked for, not that the log has to be empty.
        const char* m_pWarning;
    };
    const auto Window = [] { return new CWindow(Base::CCRCString("W")); };
    const auto Text = [] { return new CText(Base::CCRCString("T")); };
    // This window starts hidden so that a line making it visible has something to change.
    const auto Hidden = []
    {
        auto* pWindow = new CWindow(Base::CCRCString("W"));
        pWindow->Hide();
        return pWindow;
    };
    // Some rows pin lenient reading. "tRuE" counts as true whatever its case, while "1" does not
    // and hides the window. An unknown alignment reads as 0 and an unknown orientation as 2. A
    // length of -1 wraps to 4294967295, the largest 32-bit unsigned value, and a negative scroll
    // step leaves the default in place.
    const std::vector<SCase> Cases = {
        {"WindowPosition 0.5  0.25", Window,
         [](CWindow& _W)
         {
             // The line splits at every single blank, giving "0.5", "" and "0.25". The second word
             // is empty and reads as 0, and 0.25 becomes a surplus third word.
             EXPECT_FLOAT_EQ(_W.GetPosX(), 0.5f);
             EXPECT_FLOAT_EQ(_W.GetPosY(), 0.0f) << "the empty word between two blanks";
         },
         nullptr},
        {"WindowPosition 0.5", Window, [](CWindow& _W) { EXPECT_FLOAT_EQ(_W.GetPosY(), 0.0f); },
         "needs 2 numbers"},
        {"WindowAbsoluteSize 200 40", Window,
         [](CWindow& _W)
         {
             EXPECT_FLOAT_EQ(_W.GetAbsoluteWidth(), 200.0f);
             EXPECT_FLOAT_EQ(_W.GetAbsoluteHeight(), 40.0f);
         },
         nullptr},
        {"WindowVisible tRuE", Hidden, [](CWindow& _W) { EXPECT_TRUE(_W.IsVisible()); }, nullptr},
        {"WindowVisible 1", Window, [](CWindow& _W) { EXPECT_FALSE(_W.IsVisible()); }, nullptr},
        {"WindowName Play Button", Window,
         [](CWindow& _W) { EXPECT_EQ(_W.GetName(), Base::CCRCString("Play Button")); }, nullptr},
        {"TextColor 0.1 0.2 0.3 0.4 0.5", Text,
         [](CWindow& _W)
         {
             const Maths::CColor& c = static_cast<CText&>(_W).GetColor();
             EXPECT_FLOAT_EQ(c.r, 0.1f);
             EXPECT_FLOAT_EQ(c.a, 0.4f) << "a fifth number is ignored";
         },
         nullptr},
        {"TextColor 1 0.5", Text,
         [](CWindow& _W)
         {
             // Missing numbers are read as 0 and the line still runs. Alpha is among them, so this
             // color ends up fully transparent.
             const Maths::CColor& c = static_cast<CText&>(_W).GetColor();
             EXPECT_FLOAT_EQ(c.g, 0.5f);
             EXPECT_FLOAT_EQ(c.b, 0.0f);
             EXPECT_FLOAT_EQ(c.a, 0.0f);
         },
         "needs 4 numbers"},
        {"TextTextAlign centered", Text,
         [](CWindow& _W) { EXPECT_EQ(static_cast<CText&>(_W).GetTextAlign(), 0u); }, nullptr},
        {"TextText Two  blanks", Text,
         [](CWindow& _W) { EXPECT_EQ(static_cast<CText&>(_W).GetText(), "Two  blanks"); }, nullptr},
        {"TextBoxMaxLength -1", [] { return new CTextBox(Base::CCRCString("B")); },
         [](CWindow& _W) { EXPECT_EQ(static_cast<CTextBox&>(_W).GetMaxLength(), 4294967295u); }, nullptr},
        {"ScrollBarScrollStep -3", [] { return new CScrollBar(Base::CCRCString("S")); },
         [](CWindow& _W)
         {
             // The default is read from a fresh scroll bar, so the test keeps holding if that
             // number changes.
             const float fDefault = CScrollBar(Base::CCRCString("D")).GetScrollStep();
             EXPECT_FLOAT_EQ(static_cast<CScrollBar&>(_W).GetScrollStep(), fDefault);
         },
         nullptr},
        {"GaugeOrientation Sideways", [] { return new CGauge(Base::CCRCString("G")); },
         [](CWindow& _W) { EXPECT_EQ(static_cast<CGauge&>(_W).GetOrientation(), 2u); }, nullptr},
        {"GaugeMinValue -0.5", [] { return new CSlider(Base::CCRCString("S")); },
         [](CWindow& _W) { EXPECT_FLOAT_EQ(static_cast<CSlider&>(_W).GetMinValue(), -0.5f); }, nullptr},
        {"ComponentText Hello",
         []
         {
             // The bare button is given a CText child named "Text" to hold the caption.
             auto* pButton = new CButton(Base::CCRCString("B"));
             pButton->AddChildOnEnd(new CText(Base::CCRCString("Text")));
             return pButton;
         },
         [](CWindow& _W) { EXPECT_EQ(static_cast<CButton&>(_W).GetText(), "Hello"); }, nullptr},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pLine);
        // A new capture for each case keeps the warnings of earlier lines out of the count.
        UiTest::CLogCapture Log;
        CWindow* pWindow = Case.m_Make();
        EXPECT_TRUE(Run(Case.m_pLine, *pWindow));
        Case.m_Check(*pWindow);
        if (Case.m_pWarning)
        {
            EXPECT_EQ(Log.Count(Case.m_pWarning), 1u);
        }
        CComponentFactory::DestroyComponent(pWindow);
    }

    // A window of another class fails the check when the line runs.
    struct SWrong
    {
        const char* m_pLine;
        std::function<CWindow*()> m_Make;
    };
    // The class check accepts derived windows but not base ones: GaugeMinValue ran on a slider
    // above, while SliderMinValue is refused on a gauge.
    const std::vector<SWrong> Wrong = {
        {"SliderMinValue 5", [] { return new CGauge(Base::CCRCString("G")); }},
        {"TextText Hi", [] { return new CButton(Base::CCRCString("B")); }},
        {"TextBoxMaxLength 3", Text},
    };
    for (const SWrong& Case : Wrong)
    {
        CWindow* pWindow = Case.m_Make();
        EXPECT_CHECK_FAILS(Run(Case.m_pLine, *pWindow), "Bad cast, object type is not this one");
        CComponentFactory::DestroyComponent(pWindow);
    }
    // Here the check fails while the line is parsed, before any window is involved, because the
    // file name is validated as it is read.
    EXPECT_CHECK_FAILS(Parse("ImageImageName a|b.tvkmaterial"), "is an invalid file name");
}

TEST(WindowStateText, FlagsAndOrientationsReadAndWrite)
{
    struct SCase
    {
        const char* m_pText;
        uint32_t m_uBits;
    };
    // The bits add up: Over 0x04 and Checked 0x20 give 0x24, Over and Down 0x10 give 0x14. Empty
    // parts between bars are skipped. Names are case-sensitive and unknown ones are dropped, so
    // "over|Selected|Bogus" keeps only Selected, 0x80.
    for (const SCase& Case : {SCase{"Over|Checked", 0x24}, SCase{"Over||Down", 0x14}, SCase{"", 0},
                              SCase{"over|Selected|Bogus", 0x80}, SCase{"|Locked|", 0x40}})
        EXPECT_EQ(WindowState::FromString(Case.m_pText), Case.m_uBits) << Case.m_pText;
    EXPECT_EQ(WindowState::ToString(0x50), "Down|Locked");
    // Names are written from the lowest bit up: 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, which together
    // make 0xFC.
    EXPECT_EQ(WindowState::ToString(0xFC), "Over|Disabled|Down|Checked|Locked|Selected");
    // The two lowest bits have no name, so they vanish from the text and a round trip through it
    // would lose them.
    EXPECT_EQ(WindowState::ToString(0x03), "");
    // The text with this lower-case l reads as LeftToRight.
    EXPECT_EQ(Orientation::FromString("RightToleft"), Orientation::LeftToRight);
}

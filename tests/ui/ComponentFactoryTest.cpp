// The component factory: registered instruction sets, the creation walk (file
// order, property lines on the latest window, the gaps it passes over, sets
// that build on themselves) and which commands it deletes.

#include "tests/ui/UiTestSupport.h"

#include "ui/ComponentFactory.h"
#include "ui/Frame.h"
#include "ui/GuiCommandContext.h"
#include "ui/Text.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace GUI;
using UiTest::CUiTest;

namespace
{
// The tests write instruction trees in code, register them with a factory and check the window
// trees it builds, its log messages and which commands it deletes. CMake, CTag and CBuild stand
// for the kinds of line: one makes a window, one changes the current window and one builds another
// set. They pass the current window on through the command context. Each command adds to the count
// kept here while it lives; it is shared by all tests, and the fixture's TearDown clears the
// factory and expects it back at 0, so a leaked command fails the test.
int& LiveCommands()
{
    static int s_iLive = 0;
    return s_iLive;
}

// Base of the test commands: counts itself in and out, and gives plain answers for the parts of
// the interface that do not matter here. The commands below override the Execute that takes a
// context; their using lines keep that overload from hiding the one without arguments.
class CTestCommand : public CGuiCommand
{
public:
    CTestCommand() : CGuiCommand(Base::CCRCString("Test")) { ++LiveCommands(); }
    ~CTestCommand() override { --LiveCommands(); }
    bool Parse(const std::vector<Base::CString>&) override { return true; }
    void OnExecuted() override {}
    bool Execute() override { return false; }
    void Undo() override {}
};

// Makes a T with an empty name.
template <class T> class CMake : public CTestCommand
{
public:
    using CTestCommand::Execute;
    bool Execute(CGuiCommandContext& _Context) override
    {
        // The name is left empty because the walk names the component's root window, as the first
        // test checks with "Menu".
        _Context.SetCurrentWindow(new T(Base::CCRCString()));
        return true;
    }
};

// Sets the tag of the current window.
class CTag : public CTestCommand
{
public:
    explicit CTag(uint32_t _uTag) : m_uTag(_uTag) {}
    using CTestCommand::Execute;
    // Marks the line as one that needs a window. The walk skips such a line when there is none, so
    // Execute may use the current window without a check.
    bool IsPropertyCommand() const override { return true; }
    bool Execute(CGuiCommandContext& _Context) override
    {
        _Context.GetCurrentWindow()->SetTag(m_uTag);
        return true;
    }

private:
    uint32_t m_uTag;
};

// Builds the component of another set, under the walk's name.
class CBuild : public CTestCommand
{
public:
    // Only the set's name is kept and it is looked up when the line runs, so a set may name one
    // that is registered later, or never.
    CBuild(CComponentFactory& _Factory, const char* _pSet) : m_Factory(_Factory), m_Set(_pSet) {}
    using CTestCommand::Execute;
    bool Execute(CGuiCommandContext& _Context) override
    {
        _Context.SetCurrentWindow(m_Factory.CreateComponent(m_Set, _Context.GetName()));
        // A set that cannot be built gives null, which is passed on as a failed line.
        return _Context.GetCurrentWindow() != nullptr;
    }

private:
    CComponentFactory& m_Factory;
    Base::CCRCString m_Set;
};

// An instruction tree written in code: the caller keeps the nodes.
class CTree
{
public:
    explicit CTree(CGuiCommand* _pRootCommand) : m_Root(_pRootCommand) {}
    // Deletes the child nodes but not their commands, which belong to the factory or to the test.
    // The root node is a member and goes by itself.
    ~CTree() { m_Root.DeleteAllChildren(); }
    CGuiInstructionNode* Root() { return &m_Root; }
    static CGuiInstructionNode* Add(CGuiInstructionNode* _pParent, CGuiCommand* _pCommand)
    {
        auto* pNode = new CGuiInstructionNode(_pCommand);
        _pParent->AddChildOnEnd(pNode);
        // Answers the new node, so calls can be nested to put a line below the one just added.
        return pNode;
    }

private:
    CGuiInstructionNode m_Root;
};

std::string Hex(const char* _pName)
{
    // Needs 11 characters: "0x", eight digits and the closing zero.
    char Text[16];
    std::snprintf(Text, sizeof(Text), "0x%08X", unsigned(Base::CCRCString(_pName).GetValue()));
    return Text;
}

class ComponentFactoryTest : public CUiTest
{
protected:
    void TearDown() override
    {
        m_Factory.Clear();
        // Checked after Clear, which has to delete the commands of the sets still registered.
        EXPECT_EQ(LiveCommands(), 0) << "owned commands are deleted";
        CUiTest::TearDown();
    }
    CWindow* Create(const char* _pSet, const char* _pName = "Menu")
    {
        return m_Factory.CreateComponent(Base::CCRCString(_pSet), Base::CCRCString(_pName));
    }
    void Register(const char* _pSet, CTree& _Tree)
    {
        // Uses the default ownership, under which the factory deletes the set's commands; the
        // tests delete only those it did not take.
        m_Factory.RegisterInstructionSet(Base::CCRCString(_pSet), _Tree.Root());
    }

    CComponentFactory m_Factory;
};
} // namespace

TEST_F(ComponentFactoryTest, WalkKeepsFileOrderAndPropertiesActOnTheLatestWindow)
{
    // Frame { Frame { Tag 1 }  Tag 2  Text }  Tag 3
    CTree Tree(new CMake<CFrame>());
    CGuiInstructionNode* pFirst = CTree::Add(Tree.Root(), new CMake<CFrame>());
    CTree::Add(pFirst, new CTag(1));
    CTree::Add(Tree.Root(), new CTag(2));
    CTree::Add(Tree.Root(), new CMake<CText>());
    CTree::Add(Tree.Root(), new CTag(3));
    Register("Panel", Tree);

    CWindow* pPanel = Create("Panel");
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->GetName(), Base::CCRCString("Menu"));
    ASSERT_EQ(pPanel->GetChildCount(), 2u);
    CWindow* pFrame = pPanel->GetChild(0u);
    CWindow* pText = pPanel->GetChild(1u);
    EXPECT_TRUE(pFrame->IsKindOf(CFrame::StaticTypeId()));
    EXPECT_TRUE(pText->IsKindOf(CText::StaticTypeId()));
    // The frame first gets tag 1 from its own block, then 2 from the line after it. Tag 3 follows
    // the Text and so lands there, and the panel keeps 0.
    EXPECT_EQ(pFrame->GetTag(), 2u) << "the line after the child's block acts on the child";
    EXPECT_EQ(pText->GetTag(), 3u);
    EXPECT_EQ(pPanel->GetTag(), 0u);
    CComponentFactory::DestroyComponent(pPanel);

    // A one-line set gives one window named after the component.
    CTree Text(new CMake<CText>());
    Register("Text", Text);
    CWindow* pAlone = Create("Text", "Caption");
    ASSERT_NE(pAlone, nullptr);
    EXPECT_EQ(pAlone->GetName(), Base::CCRCString("Caption"));
    EXPECT_EQ(pAlone->GetChildCount(), 0u);
    CComponentFactory::DestroyComponent(pAlone);
    // Creating from an unknown name quietly gives null, while FindInstructionSet treats it as a
    // misuse and fails a check.
    EXPECT_EQ(Create("Nothing"), nullptr);
}

TEST_F(ComponentFactoryTest, RegistrationKeepsTheFirstTreeAndCopiesIt)
{
    auto pTree = std::make_unique<CTree>(new CMake<CFrame>());
    CTree::Add(pTree->Root(), new CMake<CText>());
    Register("Panel", *pTree);
    CTree Other(new CMake<CText>());
    Register("Panel", Other);
    m_Factory.UnregisterInstructionSet(Base::CCRCString("Absent"));
    // Still 1: the second tree under the same name was not added, and unregistering an unknown
    // name took nothing away.
    EXPECT_EQ(m_Factory.GetInstructionSetCount(), 1u);
    pTree.reset(); // the factory keeps its own nodes

    CGuiInstructionNode* pRoot = m_Factory.FindInstructionSet(Base::CCRCString("Panel"));
    // One child tells the first tree, a frame with a text, from the refused one, which has no
    // children.
    EXPECT_EQ(pRoot->GetChildCount(), 1u);
    CWindow* pPanel = Create("Panel");
    EXPECT_TRUE(pPanel->IsKindOf(CFrame::StaticTypeId()));
    CComponentFactory::DestroyComponent(pPanel);
    EXPECT_CHECK_FAILS(m_Factory.FindInstructionSet(Base::CCRCString("Absent")), "is not registered");
    // The refused tree's command never passed to the factory, so it is deleted here; otherwise the
    // count in TearDown would be 1.
    delete Other.Root()->GetValue();
}

TEST_F(ComponentFactoryTest, CommandsOfSetsTheFactoryDoesNotOwnAreLeftToTheirOwner)
{
    CTree Owned(new CMake<CFrame>());
    CTree::Add(Owned.Root(), new CTag(1));
    Register("Owned", Owned);
    auto* pForeign = new CMake<CFrame>();
    CTree Foreign(pForeign);
    m_Factory.RegisterInstructionSet(Base::CCRCString("Foreign"), Foreign.Root(), false);
    // The three are the frame and tag of the owned set and the frame of the foreign one.
    EXPECT_EQ(LiveCommands(), 3);
    m_Factory.UnregisterInstructionSet(Base::CCRCString("Foreign"));
    m_Factory.Clear();
    // Unregistering the foreign set left its command alone and Clear deleted the two owned ones: 3
    // - 2 = 1.
    EXPECT_EQ(LiveCommands(), 1);
    delete pForeign;
}

TEST_F(ComponentFactoryTest, SetsBuildingOnThemselvesGiveNoComponent)
{
    // "A" builds on "A"; "B" on "C" on "B".
    CTree A(new CBuild(m_Factory, "A"));
    Register("A", A);
    CTree B(new CBuild(m_Factory, "C"));
    Register("B", B);
    CTree C(new CBuild(m_Factory, "B"));
    Register("C", C);

    UiTest::CLogCapture Log;
    EXPECT_EQ(Create("A"), nullptr);
    EXPECT_EQ(Log.Count("[Error] The instruction set " + Hex("A") + " builds on itself"), 1u);
    EXPECT_EQ(Create("B"), nullptr);
    // The walk goes from B to C and back to B, and the message names B, the set met for the second
    // time.
    EXPECT_EQ(Log.Count("[Error] The instruction set " + Hex("B") + " builds on itself"), 1u);

    // A set may still use another set twice, side by side.
    CTree Label(new CMake<CText>());
    Register("Label", Label);
    CTree Pair(new CMake<CFrame>());
    CTree::Add(Pair.Root(), new CBuild(m_Factory, "Label"));
    CTree::Add(Pair.Root(), new CBuild(m_Factory, "Label"));
    Register("Pair", Pair);
    CWindow* pPair = Create("Pair");
    ASSERT_NE(pPair, nullptr);
    EXPECT_EQ(pPair->GetChildCount(), 2u);
    // CBuild passes on the name of the walk it runs in, so both labels are called "Menu" like the
    // pair itself.
    EXPECT_EQ(pPair->GetChild(0u)->GetName(), Base::CCRCString("Menu"));
    CComponentFactory::DestroyComponent(pPair);
}

TEST_F(ComponentFactoryTest, WalkPassesOverLinesThatCannotRun)
{
    // Frame
    //   (no command) { Text }           skipped with its lines
    //   Build Missing { Text }          yields no window: its lines are skipped
    //   Tag 5                           no current window: skipped
    //   Frame
    //   Tag 6 { Text }                  the Text goes to the root's window
    CTree Tree(new CMake<CFrame>());
    CTree::Add(CTree::Add(Tree.Root(), nullptr), new CMake<CText>());
    // No set is registered as "Missing", so the build line fails and the Text below it must not be
    // made.
    CTree::Add(CTree::Add(Tree.Root(), new CBuild(m_Factory, "Missing")), new CMake<CText>());
    CTree::Add(Tree.Root(), new CTag(5));
    CTree::Add(Tree.Root(), new CMake<CFrame>());
    CTree::Add(CTree::Add(Tree.Root(), new CTag(6)), new CMake<CText>());
    Register("Panel", Tree);

    UiTest::CLogCapture Log;
    CWindow* pPanel = Create("Panel");
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(Log.Count("[Warning] A line of an instruction set has no command"), 1u);
    EXPECT_EQ(Log.Count("[Warning] A property line of an instruction set has no window"), 1u);
    // Only the second frame and the last Text remain; the two Texts below the skipped lines would
    // have made it 4.
    ASSERT_EQ(pPanel->GetChildCount(), 2u);
    EXPECT_TRUE(pPanel->GetChild(0u)->IsKindOf(CFrame::StaticTypeId()));
    // Tag 5 was skipped because the failed build left no current window; Tag 6 comes after the
    // frame and acts on it.
    EXPECT_EQ(pPanel->GetChild(0u)->GetTag(), 6u);
    // A property line makes no window of its own, so the Text below Tag 6 becomes a child of the
    // panel and not of the frame.
    EXPECT_TRUE(pPanel->GetChild(1u)->IsKindOf(CText::StaticTypeId()));
    CComponentFactory::DestroyComponent(pPanel);

    // A root line that makes no window gives nothing, and runs none of its lines.
    CTree Headless(new CTag(1));
    CTree::Add(Headless.Root(), new CMake<CFrame>());
    Register("Headless", Headless);
    // The frame line below the root is not run, so no window is made that would have to be
    // destroyed here.
    EXPECT_EQ(Create("Headless"), nullptr);
}

/*
 * Checks how a tree of actors links, updates and destroys its children, above all when a child
 * changes the tree while its parent is looping over it. CTestActor writes its updates, hooks and
 * destruction to the shared list g_ActorCalls, and the tests compare that list, whole or filtered
 * by Updates, with the expected order. The list is cleared before each test and again by MakeTree,
 * so building the tree leaves no entries. An action put in m_OnUpdate makes a change from inside a
 * running loop. Actors made with new have to be destroyed by the test, through their parent or
 * directly.
 */
#include "foundation/Actor.h"

#include "tests/support/CheckFailure.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Hook entries have the form "name.hook other" and the rest contain no dot. Updates tells them
// apart by that dot, so actor names must not contain one.
std::vector<std::string> g_ActorCalls;

// An actor that records its updates, hooks and destruction, and can run an
// action from inside its update.
class CTestActor : public Base::CActor
{
    ZK_DECLARE_TYPE(CTestActor, Base::CActor)

    explicit CTestActor(std::string _strName, bool _bActive = true) : m_strName(std::move(_strName))
    {
        if (_bActive)
            Activate();
    }
    ~CTestActor() override { g_ActorCalls.push_back("delete " + m_strName); }

    bool Update(float _fDt) override
    {
        // An inactive actor writes no entry, so its absence from the list means that it did not
        // run. The result still comes from the base class.
        if (!IsActive())
            return CActor::Update(_fDt);
        g_ActorCalls.push_back(m_strName);
        if (m_OnUpdate)
        {
            // The action is moved to a local first, so the running function stays alive even if it
            // assigns m_OnUpdate anew.
            auto Action = std::move(m_OnUpdate);
            Action();
        }
        // The children run inside the base update, so their entries fall between this actor's name
        // and its "end" mark.
        bool bResult = CActor::Update(_fDt);
        g_ActorCalls.push_back(m_strName + " end");
        return bResult;
    }

    void OnParentChanged(Base::CActor* _pOld) override
    {
        g_ActorCalls.push_back(m_strName + ".parent " + NameOf(_pOld));
    }
    void OnChildAdded(Base::CActor* _pChild) override { g_ActorCalls.push_back(m_strName + ".added " + NameOf(_pChild)); }
    void OnChildRemoved(Base::CActor* _pChild) override
    {
        g_ActorCalls.push_back(m_strName + ".removed " + NameOf(_pChild));
    }

    static std::string NameOf(Base::CActor* _pActor)
    {
        // With no actor the cast gives null, which is how a first AddChild comes to be logged as
        // "a.parent null".
        auto* pTest = Base::DynamicCast<CTestActor>(_pActor, false);
        return pTest ? pTest->m_strName : "null";
    }

    std::string m_strName;
    std::function<void()> m_OnUpdate;
};

// Follows the sibling links instead of asking for children by index, so it shows the order in
// which they are linked.
std::vector<std::string> Children(const Base::CActor& _Parent)
{
    std::vector<std::string> Names;
    for (Base::CActor* pChild = _Parent.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        Names.push_back(CTestActor::NameOf(pChild));
    return Names;
}

// Only the update lines: names and "end" marks and deletions.
std::vector<std::string> Updates()
{
    // Also empties the list, hook entries included, so a second call returns only what happened
    // since the first.
    std::vector<std::string> Result;
    for (const std::string& strCall : g_ActorCalls)
        if (strCall.find('.') == std::string::npos)
            Result.push_back(strCall);
    g_ActorCalls.clear();
    return Result;
}

class ActorTest : public testing::Test
{
protected:
    void SetUp() override { g_ActorCalls.clear(); }

    // A root with children a, b and c, all active.
    CTestActor* MakeTree()
    {
        auto* pRoot = new CTestActor("root");
        for (const char* pName : {"a", "b", "c"})
            pRoot->AddChild(new CTestActor(pName));
        g_ActorCalls.clear();
        return pRoot;
    }
    // The index counts the present order, so after a move or removal the same index means another
    // actor. The cast is valid because the tests add only CTestActor children.
    CTestActor* Child(CTestActor* _pRoot, uint32_t _uIndex)
    {
        return static_cast<CTestActor*>(_pRoot->GetNode()->GetChild(_uIndex)->GetValue());
    }
    void Destroy(CTestActor* _pRoot)
    {
        // The children go first: deleting an actor only lets go of its children, so they would be
        // left behind without an owner.
        _pRoot->DestroyAllChildren();
        delete _pRoot;
    }
};

using Calls = std::vector<std::string>;
} // namespace

TEST_F(ActorTest, AddChildLinksLastAndCallsTheHooks)
{
    CTestActor Root("root"), A("a"), B("b");
    Root.AddChild(&A);
    Root.AddChild(&B);
    // The child hears of its new parent before the parent hears of its new child. Removal below
    // keeps the same order, with the old parent passed to the child.
    EXPECT_EQ(g_ActorCalls, (Calls{"a.parent null", "root.added a", "b.parent null", "root.added b"}));
    EXPECT_EQ(Children(Root), (Calls{"a", "b"}));
    EXPECT_EQ(A.GetParent(), &Root);
    EXPECT_EQ(Root.GetParent(), nullptr);
    EXPECT_EQ(Root.GetChildCount(), 2u);
    EXPECT_EQ(A.GetNode()->GetValue(), &A);

    CTestActor Other("other");
    EXPECT_CHECK_FAILS(Other.AddChild(&A), "already has a parent");

    g_ActorCalls.clear();
    Root.RemoveChild(&A);
    EXPECT_EQ(g_ActorCalls, (Calls{"a.parent root", "root.removed a"}));
    EXPECT_EQ(A.GetParent(), nullptr);
    // Removing null is ignored, but removing an actor that is no longer a child fails a check.
    Root.RemoveChild(nullptr);
    EXPECT_CHECK_FAILS(Root.RemoveChild(&A), "not a child");
    Root.RemoveChild(&B);
}

TEST_F(ActorTest, UpdateRunsTheActorThenItsChildrenInOrder)
{
    CTestActor* pRoot = MakeTree();
    EXPECT_TRUE(pRoot->Update(0.1f));
    EXPECT_EQ(Updates(), (Calls{"root", "a", "a end", "b", "b end", "c", "c end", "root end"}));
    Destroy(pRoot);
}

TEST_F(ActorTest, TheChildrenOfAnInactiveActorDoNotRun)
{
    CTestActor* pRoot = MakeTree();
    pRoot->Deactivate();
    // The result is false for an inactive actor and true for the active one in the test above.
    EXPECT_FALSE(pRoot->Update(0.1f));
    EXPECT_TRUE(Updates().empty());

    // An inactive child is skipped, its siblings run.
    pRoot->Activate();
    Child(pRoot, 1)->Deactivate();
    pRoot->Update(0.1f);
    EXPECT_EQ(Updates(), (Calls{"root", "a", "a end", "c", "c end", "root end"}));
    Destroy(pRoot);
}

TEST_F(ActorTest, AChildThatIsDestroyedInItsOwnUpdateFinishesAndIsDeletedAfterTheLastSibling)
{
    CTestActor* pRoot = MakeTree();
    CTestActor* pB = Child(pRoot, 1);
    pB->AddChild(new CTestActor("b1"));
    // The pointers are captured by value, as the action runs later, from within b's own update.
    pB->m_OnUpdate = [pRoot, pB] { pRoot->DestroyChild(pB); };
    g_ActorCalls.clear();

    pRoot->Update(0.1f);
    // b's own child is destroyed at once (b is not updating its children
    // then); b keeps running to the end of its update, inactive, and is
    // deleted after c.
    EXPECT_EQ(Updates(), (Calls{"root", "a", "a end", "b", "delete b1", "b end", "c", "c end", "delete b", "root end"}));
    EXPECT_EQ(Children(*pRoot), (Calls{"a", "c"}));

    // A second pass shows that b is really gone and that its deletion is not carried out again.
    pRoot->Update(0.1f);
    EXPECT_EQ(Updates(), (Calls{"root", "a", "a end", "c", "c end", "root end"}));
    Destroy(pRoot);
}

TEST_F(ActorTest, RemovalsDuringTheChildLoopAreDeferred)
{
    CTestActor* pRoot = MakeTree();
    CTestActor* pA = Child(pRoot, 0);
    CTestActor* pC = Child(pRoot, 2);
    // Asked for twice, to show that a repeated request before the loop ends does no harm. That
    // gives three pairs of hook entries: one for each request and one for the removal itself.
    pA->m_OnUpdate = [pRoot, pC] {
        pRoot->RemoveChild(pC);
        pRoot->RemoveChild(pC);
    };
    g_ActorCalls.clear();

    pRoot->Update(0.1f);
    // c is deactivated at once and stays linked (so the loop is unharmed), is
    // not updated, and is unlinked after the loop; the hooks run on each
    // request and once more when the removal is carried out.
    EXPECT_FALSE(pC->IsActive());
    EXPECT_EQ(pC->GetParent(), nullptr);
    EXPECT_EQ(Children(*pRoot), (Calls{"a", "b"}));
    EXPECT_EQ(g_ActorCalls, (Calls{"root", "a", "c.parent root", "root.removed c", "c.parent root", "root.removed c", "a end",
                              "b", "b end", "c.parent root", "root.removed c", "root end"}));
    // RemoveChild hands the actor back without deleting it, so c is deleted here, while Destroy
    // takes care of a and b.
    delete pC;
    Destroy(pRoot);
}

TEST_F(ActorTest, AChildAddedDuringTheLoopRunsInTheSamePass)
{
    CTestActor* pRoot = MakeTree();
    // The new actor is linked behind c, and the loop has not got there yet when a runs, so it
    // still reaches d.
    Child(pRoot, 0)->m_OnUpdate = [pRoot] { pRoot->AddChild(new CTestActor("d")); };
    g_ActorCalls.clear();
    pRoot->Update(0.1f);
    EXPECT_EQ(Updates(), (Calls{"root", "a", "a end", "b", "b end", "c", "c end", "d", "d end", "root end"}));
    Destroy(pRoot);
}

TEST_F(ActorTest, DestroyAllChildrenDuringTheLoopDeletesThemAfterIt)
{
    CTestActor* pRoot = MakeTree();
    Child(pRoot, 1)->m_OnUpdate = [pRoot] { pRoot->DestroyAllChildren(); };
    g_ActorCalls.clear();
    pRoot->Update(0.1f);
    // c never runs, since the request from b takes effect on it before its turn. The deletions
    // come before "root end", so they belong to the parent's update and not to a later one.
    EXPECT_EQ(Updates(), (Calls{"root", "a", "a end", "b", "b end", "delete a", "delete b", "delete c", "root end"}));
    EXPECT_EQ(pRoot->GetChildCount(), 0u);
    delete pRoot;
}

TEST_F(ActorTest, AChildThatThrowsEndsTheLoopAndTheChildrenAreThenDestroyedAtOnce)
{
    // A failed check in a child's update (a script error under a test's
    // handler) leaves the parent out of its loop: a shutdown that destroys
    // the children then deletes them.
    CTestActor* pRoot = MakeTree();
    Child(pRoot, 1)->m_OnUpdate = [] { throw std::runtime_error("a failed check"); };
    EXPECT_THROW(pRoot->Update(0.1f), std::runtime_error);
    // Neither b nor root has an "end" mark, as the exception leaves both updates before that entry
    // is written.
    EXPECT_EQ(Updates(), (Calls{"root", "a", "a end", "b"}));
    // If the parent still counted itself as looping, these deletions would wait for the end of a
    // loop that is already over.
    pRoot->DestroyAllChildren();
    EXPECT_EQ(Updates(), (Calls{"delete a", "delete b", "delete c"}));
    EXPECT_EQ(pRoot->GetChildCount(), 0u);
    delete pRoot;
}

TEST_F(ActorTest, DestroyingAChildOutsideTheLoopDeletesItsSubtreeAtOnce)
{
    CTestActor* pRoot = MakeTree();
    CTestActor* pA = Child(pRoot, 0);
    pA->AddChild(new CTestActor("a1"));
    g_ActorCalls.clear();
    pRoot->DestroyChild(pA);
    // The subtree is deleted from below: a1 goes before its parent a.
    EXPECT_EQ(Updates(), (Calls{"delete a1", "delete a"}));
    EXPECT_EQ(Children(*pRoot), (Calls{"b", "c"}));
    // Unlike RemoveChild, which ignores null, DestroyChild treats it as an error.
    EXPECT_CHECK_FAILS(pRoot->DestroyChild(nullptr), "null actor");
    pRoot->DestroyAllChildren();
    EXPECT_EQ(Updates(), (Calls{"delete b", "delete c"}));
    delete pRoot;
}

TEST_F(ActorTest, ADeletedActorLeavesItsParentAndLetsGoOfItsChildren)
{
    CTestActor Root("root");
    auto* pMiddle = new CTestActor("middle");
    CTestActor Orphan("orphan");
    Root.AddChild(pMiddle);
    pMiddle->AddChild(&Orphan);

    // Deleted directly and not through Root, so the destructor has to unlink it on both sides.
    // Orphan lives on the stack and must only be released, never deleted with its parent.
    delete pMiddle;
    EXPECT_EQ(Root.GetChildCount(), 0u);
    EXPECT_EQ(Root.GetFirstChild(), nullptr);
    EXPECT_EQ(Orphan.GetParent(), nullptr);
    // The orphan can be adopted again.
    Root.AddChild(&Orphan);
    Root.RemoveChild(&Orphan);
}

TEST_F(ActorTest, AttachChildNodeMovesAChildLastWithoutActorHooks)
{
    CTestActor* pRoot = MakeTree();
    pRoot->AttachChildNode(Child(pRoot, 0));
    EXPECT_EQ(Children(*pRoot), (Calls{"b", "c", "a"}));
    EXPECT_TRUE(g_ActorCalls.empty());

    // During the loop the move waits for its end: nobody runs twice.
    CTestActor* pB = Child(pRoot, 0);
    // Index 0 is b now, since the move above put a last. Moving b at once would place it ahead of
    // the loop again and it would run twice.
    pB->m_OnUpdate = [pRoot, pB] { pRoot->AttachChildNode(pB); };
    pRoot->Update(0.1f);
    EXPECT_EQ(Updates(), (Calls{"root", "b", "b end", "c", "c end", "a", "a end", "root end"}));
    EXPECT_EQ(Children(*pRoot), (Calls{"c", "a", "b"}));
    Destroy(pRoot);
}

TEST_F(ActorTest, StatesOfADestroyedChildAreExited)
{
    class CExitCounter : public Base::CState
    {
    public:
        void OnExit() override
        {
            CState::OnExit();
            g_ActorCalls.push_back("exit");
        }
    };
    CTestActor* pRoot = MakeTree();
    CTestActor* pA = Child(pRoot, 0);
    pA->PushState<CExitCounter>(Base::CStateParams());
    pA->PushState<CExitCounter>(Base::CStateParams());
    Child(pRoot, 2)->m_OnUpdate = [pRoot, pA] { pRoot->DestroyChild(pA); };
    g_ActorCalls.clear();
    pRoot->Update(0.1f);
    // Both states are exited as soon as c asks for the destruction, while a itself is deleted only
    // after the loop.
    EXPECT_EQ(Updates(), (Calls{"root", "a", "a end", "b", "b end", "c", "exit", "exit", "c end", "delete a", "root end"}));
    Destroy(pRoot);
}

namespace
{
// A state whose leave reads its actor (a cow's leave raises its event).
class CLeaveReadsOwnerState : public Base::CState
{
    ZK_DECLARE_TYPE(CLeaveReadsOwnerState, Base::CState)

    void OnLeave(Base::CState* _pNext) override
    {
        // The state machine is the actor that the state was pushed on, and this test pushes only
        // on CTestActor. Once that class's destructor has finished, m_strName is gone, so the
        // states must be left before then.
        auto* pOwner = static_cast<CTestActor*>(GetStateMachine());
        g_ActorCalls.push_back("leave " + pOwner->m_strName);
        Base::CState::OnLeave(_pNext);
    }
};
} // namespace

// The states are popped while the actor is whole, whether it is deleted at
// once or after its parent's loop.
TEST_F(ActorTest, DestroyChildLeavesTheChildsStatesBeforeDeletingIt)
{
    // Runs the same destruction directly and from b's update, as the two cases delete the child at
    // different times.
    for (bool bDuringTheLoop : {false, true})
    {
        CTestActor* pRoot = MakeTree();
        CTestActor* pA = Child(pRoot, 0);
        pA->PushState(static_cast<Base::CState*>(new CLeaveReadsOwnerState()));
        pA->PushState(static_cast<Base::CState*>(new CLeaveReadsOwnerState()));
        g_ActorCalls.clear();
        if (bDuringTheLoop)
        {
            Child(pRoot, 1)->m_OnUpdate = [pRoot, pA] { pRoot->DestroyChild(pA); };
            pRoot->Update(0.1f);
        }
        else
        {
            pRoot->DestroyChild(pA);
        }
        std::vector<std::string> Calls;
        // rfind with position 0 can match only at the start, so this keeps the entries beginning
        // with "leave" or "delete".
        for (const std::string& strCall : g_ActorCalls)
            if (strCall.rfind("leave", 0) == 0 || strCall.rfind("delete", 0) == 0)
                Calls.push_back(strCall);
        // The type is spelled out because the local variable Calls hides the alias of the same
        // name. Two states were pushed, so two leaves must come before the deletion.
        EXPECT_EQ(Calls, (std::vector<std::string>{"leave a", "leave a", "delete a"})) << bDuringTheLoop;
        Destroy(pRoot);
    }
}

/*
 * Checks an intrusive tree in which the nodes themselves hold the parent and sibling links. A test
 * node appends its hook calls and its destruction to one global list, and the tests compare that
 * list and the links with what they expect. The fixture empties the list before each test, and
 * some tests empty it again after building their tree, so that only the step under test is
 * recorded. Ownership decides how a tree is taken down: heap nodes go through the delete methods,
 * while nodes on the stack are unlinked by hand or by their own destructor.
 */
#include "foundation/DataNode.h"
#include "foundation/Node.h"

#include "tests/support/CheckFailure.h"

#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_Events;

// A node that records its hooks and its destruction.
class CTestNode : public Base::CNode<CTestNode>
{
public:
    explicit CTestNode(std::string _strName = "") : m_strName(std::move(_strName)) {}
    // This body runs before the base class destructor, so the entry precedes whatever the base
    // does to the links.
    ~CTestNode() override { g_Events.push_back("delete " + m_strName); }

    void OnChildAdded(CTestNode* _pChild) override { g_Events.push_back(m_strName + ".added " + _pChild->m_strName); }
    void OnChildRemoved(CTestNode* _pChild) override
    {
        // The child is still linked when the parent hears of it.
        g_Events.push_back(m_strName + ".removed " + _pChild->m_strName +
                           (_pChild->GetParent() == this ? " linked" : " unlinked"));
    }
    // The hook receives the former parent, which is null when the node was not linked before.
    void OnParentChanged(CTestNode* _pOld) override
    {
        g_Events.push_back(m_strName + ".parent " + (_pOld ? _pOld->m_strName : "null"));
    }

    std::string m_strName;
};

// Follows the forward links only, so it shows the order from first to last but says nothing of the
// last child pointer; tests check that separately.
std::vector<std::string> Names(const CTestNode& _Parent)
{
    std::vector<std::string> Result;
    for (CTestNode* pChild = _Parent.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        Result.push_back(pChild->m_strName);
    return Result;
}

class NodeTest : public testing::Test
{
protected:
    void SetUp() override { g_Events.clear(); }
};
} // namespace

TEST_F(NodeTest, AddsAtBothEndsWithHooksInOrder)
{
    CTestNode Root("root"), A("a"), B("b"), C("c");
    Root.AddChildOnEnd(&A);
    Root.AddChildOnEnd(&B);
    Root.AddChildOnFront(&C);

    EXPECT_EQ(Names(Root), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(Root.GetChildCount(), 3u);
    EXPECT_EQ(Root.GetLastChild(), &B);
    EXPECT_EQ(Root.GetChild(0), &C);
    EXPECT_EQ(Root.GetChild(2), &B);
    EXPECT_EQ(Root.GetChild(3), nullptr);
    EXPECT_EQ(A.GetParent(), &Root);
    EXPECT_EQ(B.GetNextSibling(), nullptr);
    // On adding, the child hears first and the parent second. Removal reverses this: the parent
    // hears while the link still stands, then the child.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"a.parent null", "root.added a", "b.parent null", "root.added b",
                                                  "c.parent null", "root.added c"}));

    // The children are locals, so they are unlinked here and not passed to a delete method.
    Root.RemoveChild(&A);
    Root.RemoveChild(&B);
    Root.RemoveChild(&C);
}

// With no child yet, the new node is both ends of the list; a last pointer left null would break
// the next add at the end.
TEST_F(NodeTest, AddChildOnFrontOfAnEmptyListSetsTheLastChildToo)
{
    CTestNode Root("root"), A("a");
    Root.AddChildOnFront(&A);
    EXPECT_EQ(Root.GetFirstChild(), &A);
    EXPECT_EQ(Root.GetLastChild(), &A);
    Root.RemoveChild(&A);
}

TEST_F(NodeTest, RemoveChildFixesTheLinks)
{
    CTestNode Root("root"), A("a"), B("b"), C("c");
    for (CTestNode* pNode : {&A, &B, &C})
        Root.AddChildOnEnd(pNode);
    g_Events.clear();

    // B is in the middle, so a must now point to c. B's own links are cleared too, or adding it
    // again later would bring in stale siblings.
    Root.RemoveChild(&B);
    EXPECT_EQ(Names(Root), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(g_Events, (std::vector<std::string>{"root.removed b linked", "b.parent root"}));
    EXPECT_EQ(B.GetParent(), nullptr);
    EXPECT_EQ(B.GetNextSibling(), nullptr);

    // Removing the last child must move the end pointer back to A and cut A's link to C.
    Root.RemoveChild(&C);
    EXPECT_EQ(Root.GetLastChild(), &A);
    EXPECT_EQ(A.GetNextSibling(), nullptr);

    // The only child: both ends null and the count 0.
    Root.RemoveChild(&A);
    EXPECT_EQ(Root.GetFirstChild(), nullptr);
    EXPECT_EQ(Root.GetLastChild(), nullptr);
    EXPECT_EQ(Root.GetChildCount(), 0u);

    // Linking again after a removal works.
    Root.AddChildOnEnd(&B);
    EXPECT_EQ(Names(Root), (std::vector<std::string>{"b"}));
    Root.RemoveChild(&B);
}

TEST_F(NodeTest, CallerErrorsAreFailedChecks)
{
    CTestNode Root("root"), Other("other"), A("a");
    Root.AddChildOnEnd(&A);
    EXPECT_CHECK_FAILS(Other.AddChildOnEnd(&A), "already has a parent");
    EXPECT_CHECK_FAILS(Other.AddChildOnFront(&A), "already has a parent");
    EXPECT_CHECK_FAILS(Other.RemoveChild(&A), "not a child of this node");
    // Root has no parent, so adding it to itself needs its own condition, which reports the same
    // message.
    EXPECT_CHECK_FAILS(Root.AddChildOnEnd(&Root), "already has a parent");
    EXPECT_CHECK_FAILS(Root.AddChildOnEnd(nullptr), "null node");
    // The failed calls must leave A linked once under Root, or the removal below would fail.
    EXPECT_EQ(Root.GetChildCount(), 1u);
    Root.RemoveChild(&A);
}

TEST_F(NodeTest, DeleteAllChildrenDeletesChildrenBeforeParentsFirstChildFirst)
{
    CTestNode Root("root");
    // These nodes come from new because DeleteAllChildren deletes them.
    auto* pA = new CTestNode("a");
    auto* pB = new CTestNode("b");
    auto* pA1 = new CTestNode("a1");
    auto* pA2 = new CTestNode("a2");
    Root.AddChildOnEnd(pA);
    Root.AddChildOnEnd(pB);
    pA->AddChildOnEnd(pA1);
    pA->AddChildOnEnd(pA2);
    g_Events.clear();

    Root.DeleteAllChildren();
    std::vector<std::string> Deletions;
    // The removal hooks add entries in between; those start with a node name, so the prefix keeps
    // only the deletions.
    for (const std::string& strEvent : g_Events)
        if (strEvent.rfind("delete", 0) == 0)
            Deletions.push_back(strEvent);
    // a1 and a2 precede a, so they are gone before the destructor of a starts; deleting them from
    // the base destructor would log them after it.
    EXPECT_EQ(Deletions, (std::vector<std::string>{"delete a1", "delete a2", "delete a", "delete b"}));
    EXPECT_EQ(Root.GetChildCount(), 0u);
    EXPECT_EQ(Root.GetFirstChild(), nullptr);
}

TEST_F(NodeTest, DeleteChildDeletesOneSubtree)
{
    CTestNode Root("root");
    auto* pA = new CTestNode("a");
    auto* pB = new CTestNode("b");
    Root.AddChildOnEnd(pA);
    Root.AddChildOnEnd(pB);
    pA->AddChildOnEnd(new CTestNode("a1"));

    // The child a1 has no other pointer to it, so it must go together with its parent.
    Root.DeleteChild(pA);
    EXPECT_EQ(Names(Root), (std::vector<std::string>{"b"}));
    Root.DeleteAllChildren();
}

TEST_F(NodeTest, ADestroyedNodeLeavesNoPointerBehind)
{
    CTestNode Root("root"), Child("child");
    {
        // Middle dies while linked in both directions. It must leave Root's list and release Child
        // without deleting it, since Child is a local that lives on.
        CTestNode Middle("middle");
        Root.AddChildOnEnd(&Middle);
        Middle.AddChildOnEnd(&Child);
    }
    EXPECT_EQ(Root.GetChildCount(), 0u);
    EXPECT_EQ(Root.GetFirstChild(), nullptr);
    EXPECT_EQ(Child.GetParent(), nullptr);
    EXPECT_EQ(Child.GetNextSibling(), nullptr);
}

TEST_F(NodeTest, DataNodeCarriesItsValueAndDoesNotOwnIt)
{
    int iValue = 7;
    using CIntPointerNode = Base::CDataNode<int*>;
    CIntPointerNode Root;
    EXPECT_EQ(Root.GetValue(), nullptr);
    auto* pChild = new CIntPointerNode(&iValue);
    Root.AddChildOnEnd(pChild);
    EXPECT_EQ(*Root.GetFirstChild()->GetValue(), 7);

    // The node is created by the call and handed back, with a null value until SetValue; it
    // belongs to the tree and goes with DeleteAllChildren.
    CIntPointerNode* pNew = Root.AddNewChildOnEnd();
    EXPECT_EQ(Root.GetLastChild(), pNew);
    EXPECT_EQ(pNew->GetValue(), nullptr);
    pNew->SetValue(&iValue);
    // Deleting the nodes leaves the pointed-to integer alone.
    Root.DeleteAllChildren();
    EXPECT_EQ(iValue, 7);

    Base::CDataNode<std::string> Named;
    EXPECT_TRUE(Named.GetValue().empty());
    EXPECT_TRUE(Named.IsKindOf(Base::CNode<Base::CDataNode<std::string>>::StaticTypeId()));
    EXPECT_TRUE(Named.IsKindOf(Base::IUncopyable::StaticTypeId()));
    // Two instances of the same template are unrelated types with ids of their own.
    EXPECT_FALSE(Named.IsKindOf(CIntPointerNode::StaticTypeId()));
}

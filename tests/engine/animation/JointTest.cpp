// Joints and skeletons: cached world matrices and colours, lookups, copies.

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

namespace
{
// Joint trees are built under the root of a fresh skeleton and checked for what they cache and
// find. The table cases follow one path: AddChild builds a few joints, a first read of the world
// values fills the caches, a change is made higher up, and a second read must show it. Without
// that first read a stale cache could not be noticed. Floats are compared exactly, which works
// because the inputs are whole numbers and fractions such as 0.5 and 0.75 that a float holds
// without rounding. A separate test repeats the idea on a chain 2000 joints deep.
Maths::CMatrix4x4 JointTranslation(float _fX, float _fY)
{
    Maths::CMatrix4x4 Matrix;
    Matrix.SetTranslation(Maths::CFloat3(_fX, _fY, 0.0f));
    return Matrix;
}

// The name is set exactly as given; nothing is put in front of it from the parent. Cases that want
// path names such as "G/P/J" therefore spell out the whole path.
CJoint* AddChild(CJoint* _pParent, const char* _pName)
{
    CJoint* pJoint = _pParent->AddNewChild();
    pJoint->SetName(_pName);
    return pJoint;
}

// Compares the colour as a whole and prints the four actual channels on a failure, so the wrong
// one can be told.
void ExpectColor(const Maths::CColor& _Color, float _r, float _g, float _b, float _a)
{
    EXPECT_EQ(_Color, Maths::CColor(_r, _g, _b, _a))
        << _Color.r << " " << _Color.g << " " << _Color.b << " " << _Color.a;
}

// m_Run returns void, so an ASSERT inside a case leaves only that case's lambda and the loop goes
// on with the next one.
struct SJointCase
{
    const char* m_pName;
    std::function<void(CSkeleton&)> m_Run;
};

const SJointCase g_JointCases[] = {
    {"three-level colour product",
     [](CSkeleton& _Skeleton)
     {
         CJoint* pGrandParent = AddChild(_Skeleton.GetRoot(), "G");
         CJoint* pParent = AddChild(pGrandParent, "G/P");
         CJoint* pJoint = AddChild(pParent, "G/P/J");
         pGrandParent->SetColor(Maths::CColor(1, 1, 1, 0.5f));
         pParent->SetColor(Maths::CColor(1, 0.5f, 1, 1));
         pJoint->SetColor(Maths::CColor(0.5f, 1, 1, 1));
         // Channel by channel: red 1 * 1 * 0.5, green 1 * 0.5 * 1, blue 1, alpha 0.5 * 1 * 1. The
         // read also fills the cache that the next change has to drop.
         ExpectColor(pJoint->GetWorldColor(), 0.5f, 0.5f, 1, 0.5f);
         // A change above reaches the cached product below.
         pGrandParent->SetColor(Maths::CColor(1, 1, 0, 1));
         ExpectColor(pJoint->GetWorldColor(), 0.5f, 0.5f, 0, 1);
     }},
    {"a write through GetTransformationForChange on the root reaches every descendant",
     [](CSkeleton& _Skeleton)
     {
         CJoint* pRoot = _Skeleton.GetRoot();
         CJoint* pChild = AddChild(pRoot, "A");
         pChild->SetTransformation(JointTranslation(1, 2));
         CJoint* pGrandChild = AddChild(pChild, "A/B");
         // Both reads fill the caches before the root changes. The grandchild has no
         // transformation of its own, so it shows the (1, 2) of its parent.
         EXPECT_EQ(pRoot->GetWorldTransformation().GetTranslation().x, 0.0f);
         EXPECT_EQ(pGrandChild->GetWorldTransformation().GetTranslation().y, 2.0f);

         // The joint cannot see writes made through the reference, so handing it out already
         // invalidates the world matrix. Both writes below come before the next world read and are
         // covered by that one invalidation.
         Maths::CMatrix4x4& Local = pRoot->GetTransformationForChange();
         EXPECT_FALSE(pRoot->IsWorldTransformationValid());
         // Elements 12, 13 and 14 hold the x, y and z translation.
         Local[12] = 10.0f;
         Local.ScaleY(2.0f);
         EXPECT_EQ(pRoot->GetWorldTransformation()[12], 10.0f);
         // x is the root's 10 plus the child's 1; y is the child's 2 scaled by the root's 2.
         EXPECT_EQ(pGrandChild->GetWorldTransformation().GetTranslation().x, 11.0f);
         EXPECT_EQ(pGrandChild->GetWorldTransformation().GetTranslation().y, 4.0f);
         // The kept position follows SetTransformation, not writes through the matrix.
         EXPECT_EQ(pRoot->GetPosition().x, 0.0f);
     }},
    {"an equal SetColor keeps the caches",
     [](CSkeleton& _Skeleton)
     {
         CJoint* pParent = AddChild(_Skeleton.GetRoot(), "P");
         CJoint* pChild = AddChild(pParent, "P/C");
         pParent->SetColor(Maths::CColor(0.5f, 1, 1, 1));
         // Fills both caches; the values themselves don't matter here.
         pChild->GetWorldColor();
         pParent->GetWorldColor();
         // The same colour again must count as no change, or both flags below would be false.
         pParent->SetColor(Maths::CColor(0.5f, 1, 1, 1));
         EXPECT_TRUE(pParent->IsWorldColorValid());
         EXPECT_TRUE(pChild->IsWorldColorValid());
         // A difference in alpha alone is enough to invalidate, and it reaches the child although
         // only the parent was set.
         pParent->SetColor(Maths::CColor(0.5f, 1, 1, 0.75f));
         EXPECT_FALSE(pChild->IsWorldColorValid());
         ExpectColor(pChild->GetWorldColor(), 0.5f, 1, 1, 0.75f);
     }},
    {"FindDescendant skips itself and returns the first pre-order match",
     [](CSkeleton& _Skeleton)
     {
         CJoint* pRoot = _Skeleton.GetRoot();
         CJoint* pFirst = AddChild(pRoot, "B");
         CJoint* pDeep = AddChild(pFirst, "T");
         AddChild(pRoot, "T");
         // Pre-order goes down through "B" before it looks at the root's second child, so the
         // deeper "T" wins over the one directly under the root.
         EXPECT_EQ(pRoot->FindDescendant("T"), pDeep);
         EXPECT_EQ(pRoot->FindDescendant("ROOT"), nullptr);
         // The start joint and its child now share a name; the search has to return the child.
         CJoint* pSameName = AddChild(pDeep, "T");
         EXPECT_EQ(pDeep->FindDescendant("T"), pSameName);
         EXPECT_EQ(pRoot->FindDescendant("t"), nullptr);
         EXPECT_EQ(pRoot->FindDescendant(""), nullptr);
     }},
    {"FindDescendantByRelativeName compares the leaf level",
     [](CSkeleton& _Skeleton)
     {
         CJoint* pRoot = _Skeleton.GetRoot();
         CJoint* pBody = AddChild(pRoot, "ROOT/Body");
         CJoint* pPivot = AddChild(pBody, "ROOT/Body/Pivot");
         // Only the part after the last slash counts: "ROOT/Body/Pivot" matches "Pivot".
         EXPECT_EQ(pRoot->FindDescendantByRelativeName("Pivot"), pPivot);
         EXPECT_EQ(pRoot->FindDescendantByRelativeName("Body"), pBody);
         EXPECT_EQ(pPivot->FindDescendantByRelativeName("Pivot"), nullptr);
         // "ROOT" is the first level of both child names but the last level of neither, and the
         // joint searched from is not a candidate.
         EXPECT_EQ(pRoot->FindDescendantByRelativeName("ROOT"), nullptr);
     }},
    {"copying 3 children into 5 keeps the last 2",
     [](CSkeleton& _Skeleton)
     {
         for (const char* pName : {"v", "w", "x", "y", "z"})
             AddChild(_Skeleton.GetRoot(), pName)->SetTransformation(JointTranslation(7, 7));
         CSkeleton Source;
         Source.GetRoot()->SetName("Top");
         for (const char* pName : {"a", "b", "c"})
             AddChild(Source.GetRoot(), pName)->SetTransformation(JointTranslation(1, 0));
         // The target's first child has no children, so the copy has to create this joint instead
         // of overwriting one.
         AddChild(Source.GetRoot()->GetFirstChild(), "a/deep")->SetTransformation(JointTranslation(0, 3));

         // Children are matched by position, not by name: "v", "w", "x" become "a", "b", "c",
         // while "y" and "z" have no counterpart and keep their name and their x of 7.
         _Skeleton = Source;
         CJoint* pRoot = _Skeleton.GetRoot();
         EXPECT_EQ(pRoot->GetName().GetString(), "Top");
         ASSERT_EQ(pRoot->GetChildCount(), 5u);
         const char* const Names[] = {"a", "b", "c", "y", "z"};
         const float Xs[] = {1, 1, 1, 7, 7};
         for (uint32_t i = 0; i < 5; ++i)
         {
             EXPECT_EQ(pRoot->GetChild(i)->GetName().GetString(), Names[i]);
             // Reads the kept position, which has to be copied along with the matrix.
             EXPECT_EQ(pRoot->GetChild(i)->GetPosition().x, Xs[i]);
         }
         ASSERT_EQ(pRoot->GetFirstChild()->GetChildCount(), 1u);
         EXPECT_EQ(pRoot->GetFirstChild()->GetFirstChild()->GetTransformation()[13], 3.0f);
     }},
    {"reparenting a subtree refreshes its world matrices and colours",
     [](CSkeleton& _Skeleton)
     {
         CJoint* pRoot = _Skeleton.GetRoot();
         CJoint* pOldHost = AddChild(pRoot, "Old");
         pOldHost->SetTransformation(JointTranslation(10, 0));
         pOldHost->SetColor(Maths::CColor(0.5f, 0.5f, 0.5f, 1));
         CJoint* pNewHost = AddChild(pRoot, "New");
         pNewHost->SetTransformation(JointTranslation(100, 0));
         pNewHost->SetColor(Maths::CColor(1, 0, 1, 1));
         CJoint* pElement = AddChild(pOldHost, "E");
         CJoint* pLeaf = AddChild(pElement, "E/L");
         pLeaf->SetTransformation(JointTranslation(1, 0));
         // 10 from the old host plus 1 of its own; this value and the colour below are now cached.
         EXPECT_EQ(pLeaf->GetWorldTransformation()[12], 11.0f);
         ExpectColor(pLeaf->GetWorldColor(), 0.5f, 0.5f, 0.5f, 1);

         // RemoveChild only detaches: the same pointer is added to the new host right after. The
         // caches of the whole subtree must go, not just the element's, or the leaf would still
         // report 11 instead of 101.
         pOldHost->RemoveChild(pElement);
         pNewHost->AddChildOnEnd(pElement);
         EXPECT_EQ(pElement->GetWorldTransformation()[12], 100.0f);
         EXPECT_EQ(pLeaf->GetWorldTransformation()[12], 101.0f);
         ExpectColor(pLeaf->GetWorldColor(), 1, 0, 1, 1);
     }},
    {"position and translation stay beside the matrix",
     [](CSkeleton& _Skeleton)
     {
         CJoint* pJoint = AddChild(_Skeleton.GetRoot(), "J");
         pJoint->SetTransformation(JointTranslation(3, 4));
         EXPECT_EQ(pJoint->GetPosition().y, 4.0f);
         // Translate adds to what is there: x becomes 3 + 1, and z, which was 0, becomes 1 in
         // element 14.
         pJoint->Translate(Maths::CFloat3(1, 1, 1));
         EXPECT_EQ(pJoint->GetPosition().x, 4.0f);
         EXPECT_EQ(pJoint->GetTransformation()[14], 1.0f);
         // Fills the world cache, so that the last check shows SetPosition dropping it.
         pJoint->GetWorldTransformation();
         pJoint->SetPosition(Maths::CFloat3(-1, -2, 0));
         EXPECT_EQ(pJoint->GetTransformation()[12], -1.0f);
         // SetPosition replaces the translation only; the 1 in the matrix corner stays.
         EXPECT_EQ(pJoint->GetTransformation()[15], 1.0f);
         EXPECT_EQ(pJoint->GetWorldTransformation()[13], -2.0f);
     }},
};
} // namespace

TEST(JointTest, CachesLookupsAndCopies)
{
    for (const SJointCase& Case : g_JointCases)
    {
        SCOPED_TRACE(Case.m_pName);
        // A new skeleton for each case, so a renamed root or leftover children never reach the
        // next one.
        CSkeleton Skeleton;
        // The lookup cases rely on this default name when they search for "ROOT".
        EXPECT_EQ(Skeleton.GetRoot()->GetName().GetString(), "ROOT");
        Case.m_Run(Skeleton);
    }
}

TEST(JointTest, DeepChainsAreWalkedWithoutRecursion)
{
    CSkeleton Skeleton;
    CJoint* pJoint = Skeleton.GetRoot();
    // Each joint moves 1 along x relative to its parent, so the world x of the last one equals the
    // depth of the chain.
    for (int i = 0; i < 2000; ++i)
    {
        pJoint = pJoint->AddNewChild();
        pJoint->SetTransformation(JointTranslation(1, 0));
    }
    pJoint->SetName("Leaf");
    EXPECT_EQ(Skeleton.GetRoot()->FindDescendant("Leaf"), pJoint);
    EXPECT_EQ(pJoint->GetWorldTransformation()[12], 2000.0f);
    // One change at the top has to reach the leaf through 2000 cached levels: 2000 + 1.
    Skeleton.GetRoot()->GetTransformationForChange()[12] = 1.0f;
    EXPECT_EQ(pJoint->GetWorldTransformation()[12], 2001.0f);
}

/*
 * Checks that weak pointers turn null when their target is deleted or releases them, and that this
 * also holds for a target that is not the first base. CDerived keeps a weak pointer to itself and
 * notes in its destructor whether that pointer still answered.
 */
#include "foundation/WeakPtr.h"

#include <gtest/gtest.h>

namespace
{
class CTarget : public Base::CWeakTarget
{
public:
    virtual ~CTarget() = default;
    int m_iValue = 7;
};

// The weak target is not the first base: the pointer is adjusted.
class CSecondBase
{
public:
    virtual ~CSecondBase() = default;
    int m_iPadding = 0;
};

class CDerived : public CSecondBase, public CTarget
{
public:
    // Weak pointers still see the object inside the derived destructor.
    ~CDerived() override { m_bSeenInDestructor = m_pSelf.Get() == this; }
    Base::CWeakPtr<CDerived> m_pSelf;
    // Static, because the test reads it after the object is gone.
    static inline bool m_bSeenInDestructor = false;
};
} // namespace

TEST(WeakPtrTest, APointerAnswersNullOnceItsTargetIsDeleted)
{
    auto* pTarget = new CTarget();
    Base::CWeakPtr<CTarget> pFirst(pTarget);
    Base::CWeakPtr<CTarget> pCopy = pFirst;
    EXPECT_EQ(pFirst.Get(), pTarget);
    EXPECT_EQ(pCopy->m_iValue, 7);
    delete pTarget;
    EXPECT_EQ(pFirst.Get(), nullptr);
    EXPECT_FALSE(pCopy);
    // Two pointers whose target is gone compare equal, both being null.
    EXPECT_TRUE(pFirst == pCopy);

    Base::CWeakPtr<CTarget> pEmpty;
    EXPECT_EQ(pEmpty.Get(), nullptr);
    pEmpty = static_cast<CTarget*>(nullptr);
    EXPECT_FALSE(pEmpty.IsValid());
}

TEST(WeakPtrTest, ReleaseAndCopiesOfTargets)
{
    CTarget Target;
    Base::CWeakPtr<CTarget> pBefore(&Target);
    Target.ReleaseWeakReferences();
    EXPECT_EQ(pBefore.Get(), nullptr);
    // Releasing cuts only the pointers made before it; the living target can be pointed to again.
    Base::CWeakPtr<CTarget> pAfter(&Target);
    EXPECT_EQ(pAfter.Get(), &Target);

    // A copy of a target has weak pointers of its own.
    auto* pCopy = new CTarget(Target);
    Base::CWeakPtr<CTarget> pToCopy(pCopy);
    delete pCopy;
    EXPECT_EQ(pToCopy.Get(), nullptr);
    EXPECT_EQ(pAfter.Get(), &Target);
}

TEST(WeakPtrTest, AnObjectWithTheTargetAsSecondBase)
{
    auto* pDerived = new CDerived();
    pDerived->m_pSelf = pDerived;
    Base::CWeakPtr<CTarget> pAsBase(pDerived);
    // The cast moves the address to the CTarget part, which Get must return.
    EXPECT_EQ(pAsBase.Get(), static_cast<CTarget*>(pDerived));
    delete pDerived;
    EXPECT_TRUE(CDerived::m_bSeenInDestructor);
    EXPECT_EQ(pAsBase.Get(), nullptr);
}

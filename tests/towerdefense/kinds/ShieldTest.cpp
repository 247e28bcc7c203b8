#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/kinds/farm/CowStates.h"
#include "towerdefense/kinds/creeps/CreepStates.h"
#include "towerdefense/kinds/creeps/Shield.h"
#include "towerdefense/kinds/creeps/ShieldModifier.h"

#include "game/ModifierData.h"

#include "foundation/WeakPtr.h"

namespace KindsTest
{
namespace
{
// Lengths of the bubble's animations.
constexpr float EndLength = 0.4f;
constexpr float DestroyLength = 0.3f;

class ShieldTest : public CKindsTest
{
protected:
    void SetUp() override
    {
        CKindsTest::SetUp();
        auto shield =
            Keep(Manager().GetResource<TD::CTDActorTemplate>(Base::CString("Data\\Shield.tvktemplate")));
        shield->SetClassName(Base::CString("Shield"));
        // The bubble's centre (radius 20, parameter 3) lies on its pivot.
        shield->SetSkin(
            TestSupport::MakeSkinData(Manager(), "Data\\Shield.tvkskin", Maths::CFloat2(20.0f, 20.0f)));
        AddAnimations(*shield, "Shield",
                      {{"Spawn", 0.1f},
                       {"Idle", 1.0f},
                       {"UnderFire", 0.2f},
                       {"Destroy", DestroyLength},
                       {"End", EndLength}});
        Manager().SetLoaded(shield);
        m_Buff = Keep(Manager().GetResource<Game::CModifierData>(Base::CString("ShieldSkillModifier")));
        m_Buff->SetType("Buff");
        m_Buff->SetDuration(100.0f);
    }

    void TearDown() override
    {
        m_Buff = Engine::CTypedResourceHandle<Game::CModifierData>();
        CKindsTest::TearDown();
    }

    // A walking creep with a shield that has reached Idle.
    TD::CCreep* ShieldedCreep()
    {
        TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt", 10.0f));
        pCreep->AddModifier(new TD::CShieldModifier(m_Buff));
        EXPECT_TRUE(pCreep->HasShield());
        EXPECT_TRUE(RunUntil([&] { return InState<TD::CShieldIdleState>(pCreep->GetShield()); }));
        return pCreep;
    }

    Engine::CTypedResourceHandle<Game::CModifierData> m_Buff;
};

TEST_F(ShieldTest, TheBubbleTakesTheHitsAndTheHitTests)
{
    TD::CCreep* pCreep = ShieldedCreep();
    ASSERT_NE(pCreep->GetShield(), nullptr);
    EXPECT_EQ(pCreep->GetShield()->GetParent(), &Field());
    EXPECT_EQ(pCreep->GetShield()->GetPosition(), pCreep->GetPosition());

    // The bubble's circle, around the creep's position.
    const Maths::CFloat2 vAt = pCreep->GetPosition();
    EXPECT_TRUE(pCreep->ContainsPoint(vAt + Maths::CFloat2(19.0f, 0.0f)));
    EXPECT_FALSE(pCreep->ContainsPoint(vAt + Maths::CFloat2(21.0f, 0.0f)));
    EXPECT_TRUE(pCreep->IntersectsCircle(vAt + Maths::CFloat2(0.0f, 25.0f), 6.0f));
    EXPECT_FALSE(pCreep->IntersectsCircle(vAt + Maths::CFloat2(0.0f, 25.0f), 4.0f));
    EXPECT_TRUE(pCreep->IntersectsRect(
        Maths::CRect(vAt + Maths::CFloat2(15.0f, -2.0f), vAt + Maths::CFloat2(30.0f, 2.0f))));
    EXPECT_FALSE(pCreep->IntersectsRect(
        Maths::CRect(vAt + Maths::CFloat2(15.0f, 15.0f), vAt + Maths::CFloat2(30.0f, 30.0f))));

    // Damage goes to the bubble; a hit every frame keeps it under fire.
    pCreep->TakeDamage(5.0f);
    EXPECT_FLOAT_EQ(pCreep->GetLife(), 10.0f);
    Frame(0.05f);
    EXPECT_TRUE(InState<TD::CShieldUnderFireState>(pCreep->GetShield()));
    for (int i = 0; i < 10; ++i)
    {
        pCreep->TakeDamage(5.0f);
        Frame(0.05f);
        ASSERT_TRUE(InState<TD::CShieldUnderFireState>(pCreep->GetShield())) << i;
    }
    EXPECT_FLOAT_EQ(pCreep->GetLife(), 10.0f);

    // A flipped creep has a flipped bubble.
    pCreep->Flip();
    EXPECT_EQ(pCreep->GetShield()->IsFlipped(), pCreep->IsFlipped());
}

TEST_F(ShieldTest, AZapBurstsTheBubbleAndTakesTheModifierWithoutItsEnd)
{
    TD::CCreep* pCreep = ShieldedCreep();
    Base::CWeakPtr<TD::CShield> pShield(pCreep->GetShield());
    // A hit and a zap in the same frame: the burst wins.
    pCreep->TakeDamage(1.0f);
    pCreep->Zap();
    EXPECT_FALSE(pCreep->HasShield());
    EXPECT_FALSE(pCreep->HasModifier("ShieldSkillModifier"));
    EXPECT_FALSE(pCreep->IsZapped()) << "the zap went to the bubble";
    Frame(0.05f);
    ASSERT_TRUE(pShield.IsValid());
    EXPECT_TRUE(InState<TD::CShieldDestroyState>(pShield.Get())) << "not End: OnEnd was not called";
    EXPECT_FALSE(pShield->IsEndRequested());
    EXPECT_TRUE(RunUntil([&] { return !pShield.IsValid(); }, 0.05f, int(DestroyLength / 0.05f) + 3));

    // Unshielded, the same zap flashes the creep and damage reaches it.
    pCreep->Zap();
    EXPECT_TRUE(pCreep->IsZapped());
    pCreep->TakeDamage(4.0f);
    EXPECT_FLOAT_EQ(pCreep->GetLife(), 6.0f);
}

TEST_F(ShieldTest, ARenewedShieldStillEndsAndIsRemoved)
{
    TD::CCreep* pCreep = ShieldedCreep();
    Base::CWeakPtr<TD::CShield> pShield(pCreep->GetShield());
    pCreep->SetShielded(true);
    EXPECT_EQ(pCreep->GetShield(), pShield.Get()) << "renewed, not raised again";
    Frame(0.05f);
    // The modifier runs out: the bubble ends.
    pCreep->RemoveModifier("ShieldSkillModifier");
    pCreep->SetShielded(false);
    EXPECT_FALSE(pCreep->HasShield());
    const int iSteps = int(EndLength / 0.05f) + 2;
    EXPECT_TRUE(RunUntil([&] { return !pShield.IsValid(); }, 0.05f, iSteps))
        << "it bounced between End and Idle";

    // Renewed while ending, a bubble goes back to Idle and stays.
    pCreep->SetShielded(true);
    ASSERT_TRUE(pCreep->HasShield());
    Base::CWeakPtr<TD::CShield> pSecond(pCreep->GetShield());
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CShieldIdleState>(pSecond.Get()); }));
    pSecond->RequestEnd();
    Frame(0.05f);
    EXPECT_TRUE(InState<TD::CShieldEndState>(pSecond.Get()));
    pCreep->SetShielded(true);
    Frame(0.05f);
    EXPECT_TRUE(InState<TD::CShieldIdleState>(pSecond.Get()));
    for (int i = 0; i < iSteps; ++i)
        Frame(0.05f);
    EXPECT_TRUE(InState<TD::CShieldIdleState>(pSecond.Get()));
}

TEST_F(ShieldTest, ATemplateThatMakesNoShieldGivesTheCreepNone)
{
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"));
    TestSupport::SetGameResourcePaths(*m_pGame, std::vector<std::string>(9, "Data\\Grunt.tvktemplate"));
    TestSupport::CLogLines lines;
    pCreep->SetShielded(true);
    EXPECT_FALSE(pCreep->HasShield());
    EXPECT_EQ(lines.Count("gets no shield", "Error"), 1);
    pCreep->TakeDamage(3.0f);
    EXPECT_FLOAT_EQ(pCreep->GetLife(), 7.0f);
}

// Deleting in either order leaves no pointer behind (run under the address
// sanitizer): a carried cow then its creep, a shielded creep, and a map torn
// down with a carrier, its cow and a bubble on it.
TEST_F(ShieldTest, CarriersObjectivesAndBubblesGoInAnyOrder)
{
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCarrier = PutCreep(CreepTemplate("Carrier", 100.0f));
    ASSERT_TRUE(RunUntil([&] { return pCarrier->GetObjective() == pCow; }));
    Field().DestroyChild(pCow);
    EXPECT_EQ(pCarrier->GetObjective(), nullptr);
    for (int i = 0; i < 5; ++i)
        Frame(0.05f);
    Field().DestroyChild(pCarrier);
    Frame(0.05f);

    TD::CCreep* pShielded = ShieldedCreep();
    Base::CWeakPtr<TD::CShield> pShield(pShielded->GetShield());
    Field().DestroyChild(pShielded);
    Frame(0.05f);
    EXPECT_FALSE(pShield.IsValid());

    // Left on the map for the tear-down.
    TD::CCow* pLast = PutCow(0, 6);
    TD::CCreep* pHolder = PutCreep(CreepTemplate("Carrier", 100.0f));
    ASSERT_TRUE(RunUntil([&] { return pHolder->GetObjective() == pLast; }));
    pHolder->AddModifier(new TD::CShieldModifier(m_Buff));
    ASSERT_TRUE(pHolder->HasShield());
    Frame(0.05f);
}
} // namespace
} // namespace KindsTest

// The decoy: creeps prefer it to cows, carry it, drop it until it is used up,
// abduct it; the boss destroys it; only an idle decoy is scrapped.

#include "tests/towerdefense/kinds/DeckGearSupport.h"
#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/kinds/creeps/CreepStates.h"
#include "towerdefense/kinds/objects/Decoy.h"

#include "foundation/WeakPtr.h"

namespace KindsTest
{
namespace
{
using namespace TD;

constexpr float DecoyStep = 0.05f;

// Walks its path and, like the boss, only tells an objective it finds that
// it is grabbed (OnGrabbedAt) and keeps nothing, stopping for that frame.
class CTellingCreep : public CCreep
{
    ZK_DECLARE_TYPE(CTellingCreep, CCreep)
    using CCreep::CCreep;
    void GrabObjective(ICreepObjective* _pObjective) override { _pObjective->OnGrabbedAt(this, 0); }
    void ChangeToDefaultState() override;
};

class CTellingWalkState : public CCreepState
{
    ZK_DECLARE_TYPE(CTellingWalkState, CCreepState)
    const char* GetAnimationName() const override { return "GoToCow"; }
    bool Update(float _fDt) override
    {
        if (!CCreepState::Update(_fDt))
            return false;
        CCreep& creep = *GetCreep();
        if (ICreepObjective* pObjective = creep.FindObjective())
            creep.GrabObjective(pObjective);
        else if (creep.IsAtEndOfInboundPath())
            creep.TurnBack();
        else if (!creep.HasReachedExit())
            creep.Advance(creep.GetSpeed() * _fDt);
        return true;
    }
};

void CTellingCreep::ChangeToDefaultState()
{
    ChangeState<CTellingWalkState>(CCreepStateParams(this));
}

using CTellingCreepFactory = CTDActorFactoryOf<CTellingCreep, CCreepTemplate>;

class DecoyTest : public CKindsTest
{
protected:
    void SetUp() override
    {
        CKindsTest::SetUp();
        SetUses(3.0f);
        Actors().AddFactory(new CTellingCreepFactory(Base::CCRCString("Telling")));
        Keep(GiveDeckGear(Manager(), *m_pGame));
        // A second pasture by the grab point (0, 5), later in the search's
        // order than the default one (0, 6).
        m_Data->GetTile(1, 6)->AddFlag(GetTileFlagPasture());
    }

    void SetUses(float _fUses)
    {
        std::vector<float> params(65, 1.0f);
        params[3] = 20.0f;
        params[43] = _fUses;
        TestSupport::SetGameParams(*m_pGame, params);
    }

    // The decoy's template: every animation lasts two steps.
    Engine::CTypedResourceHandle<CDeckObjectTemplate> DecoyTemplate()
    {
        auto handle = Keep(Manager().GetResource<CDeckObjectTemplate>(Base::CString("Data\\Decoy.tvkobjecttemplate")));
        if (handle->IsLoaded())
            return handle;
        handle->SetClassName(Base::CString("Decoy"));
        handle->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\Decoy.tvkskin", Maths::CFloat2(20.0f, 40.0f)));
        std::vector<std::pair<std::string, float>> animations;
        for (const char* pName : {"Setup", "Idle", "Grabbed", "Carried", "Dropped", "Destroyed", "DestroyedByBoss",
                                  "Abduction", "Destroy"})
            animations.push_back({pName, 2.0f * DecoyStep});
        AddAnimations(*handle, "Decoy", animations);
        Manager().SetLoaded(handle);
        return handle;
    }

    // A decoy placed on the tile as the builder places it, in its setup state.
    CDecoy* PutDecoy(int _iRow, int _iColumn)
    {
        CDecoy* pDecoy = Base::DynamicCast<CDecoy>(Actors().CreateActor(DecoyTemplate()), false);
        EXPECT_NE(pDecoy, nullptr);
        pDecoy->SetPosition(Centre(_iRow, _iColumn));
        pDecoy->SetMap(&Field());
        Field().AddChild(pDecoy);
        EXPECT_FALSE(pDecoy->IsGrabbable()) << "a preview is not grabbable";
        pDecoy->Activate();
        pDecoy->ChangeToDefaultState();
        return pDecoy;
    }

    CDecoy* PutIdleDecoy(int _iRow, int _iColumn)
    {
        CDecoy* pDecoy = PutDecoy(_iRow, _iColumn);
        RunUntil([&] { return InState<CDecoyIdleState>(pDecoy); }, DecoyStep, 10);
        return pDecoy;
    }
};

// Released with uses left, the decoy drops where it is and waits again under
// its "UsedLevel" names; at the last use it is destroyed. Each grab sets the
// creep's threat to 0.
TEST_F(DecoyTest, UsesAreCountedUntilTheDecoyIsDestroyed)
{
    const struct
    {
        float m_fUses;
        int m_iDrops;
    } cases[] = {{3.0f, 2}, {1.0f, 0}, {2.9f, 1}, {-1.0f, 0}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.m_fUses);
        SetUses(test.m_fUses);
        CDecoy* pDecoy = PutIdleDecoy(3, 3);
        Base::CWeakPtr<CDecoy> pWeak(pDecoy);
        auto grunt = CreepTemplate("Grunt", 0.0f);
        for (int iUse = 1; iUse <= test.m_iDrops + 1; ++iUse)
        {
            CCreep* pCreep = PutCreep(grunt);
            pCreep->SetThreat(5.0f);
            ASSERT_TRUE(pDecoy->IsGrabbable());
            pCreep->GrabObjective(pDecoy);
            EXPECT_EQ(pCreep->GetThreat(), 0.0f);
            EXPECT_FALSE(pDecoy->IsGrabbable());
            EXPECT_FALSE(pDecoy->CanGenerateCog());
            EXPECT_FALSE(pDecoy->CanBeVacuumed());
            ASSERT_TRUE(RunUntil([&] { return InState<CDecoyCarriedState>(pDecoy); }, DecoyStep, 10));
            pCreep->SetPosition(Centre(4, 4));
            EXPECT_EQ(pDecoy->GetPosition(), Centre(4, 4)) << "carried along";
            pCreep->ReleaseObjective();
            Field().DestroyChild(pCreep);
            if (iUse <= test.m_iDrops)
            {
                Frame(DecoyStep);
                EXPECT_TRUE(InState<CDecoyDroppedState>(pDecoy));
                EXPECT_EQ(pDecoy->GetAnimationName(), "DroppedUsedLevel" + std::to_string(iUse));
                ASSERT_TRUE(RunUntil([&] { return InState<CDecoyIdleState>(pDecoy); }, DecoyStep, 10));
                EXPECT_TRUE(pDecoy->CanGenerateCog());
                EXPECT_EQ(pDecoy->GetPosition(), Centre(4, 4)) << "it keeps the place where it fell";
            }
        }
        Frame(DecoyStep);
        ASSERT_TRUE(pWeak.Get());
        EXPECT_TRUE(InState<CDecoyDestroyedState>(pDecoy));
        EXPECT_FALSE(pDecoy->IsGrabbable()) << "a used-up decoy is not taken again";
        EXPECT_TRUE(RunUntil([&] { return !pWeak.Get(); }, DecoyStep, 10));
        std::vector<CDeckObject*> objects;
        Field().GetAllDeckObjects(objects);
        EXPECT_TRUE(objects.empty());
    }
}

// At the grab point a grunt takes the decoy on a later pasture before the
// cow on an earlier one, carries it off (the decoy is abducted and goes), and
// the cow stays; the decoy's pasture is free again from the grab on.
TEST_F(DecoyTest, AGruntCarriesTheDecoyOffInsteadOfTheCow)
{
    TD::CCow* pCow = PutCow(0, 6);
    CDecoy* pDecoy = PutIdleDecoy(1, 6);
    Base::CWeakPtr<CDecoy> pWeak(pDecoy);
    CPasture* pPasture = Field().GetPastureAt(1, 6);
    EXPECT_EQ(pPasture->GetOccupant(), pDecoy);
    EXPECT_EQ(pDecoy->GetPasture(), pPasture);

    CCreep* pCreep = PutCreep(CreepTemplate("Grunt", 200.0f));
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() != nullptr; }, DecoyStep));
    EXPECT_EQ(pCreep->GetObjective(), pDecoy);
    EXPECT_EQ(pPasture->GetOccupant(), nullptr);
    EXPECT_EQ(pDecoy->GetPasture(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !pWeak.Get(); }, DecoyStep));
    EXPECT_EQ(Field().GetCowCount(), 1u);
    EXPECT_FALSE(pCow->IsCarried());
}

// The boss only tells the decoy it is grabbed: the decoy is destroyed and
// gone after "DestroyedByBoss", and the creep, which stops on every
// objective it finds, walks on to the exit (it stood still for ever when the
// dying decoy could still be found).
TEST_F(DecoyTest, ADecoyToldByTheBossGoesAndTheBossWalksOn)
{
    CDecoy* pDecoy = PutIdleDecoy(0, 6);
    Base::CWeakPtr<CDecoy> pWeak(pDecoy);
    CCreep* pBoss = PutCreep(CreepTemplate("Telling", 200.0f, 10.0f, 2.0f, {}, "Telling"));
    ASSERT_TRUE(RunUntil([&] { return InState<CDecoyDestroyedByBossState>(pDecoy); }, DecoyStep));
    EXPECT_EQ(Field().GetPastureAt(0, 6)->GetOccupant(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return !pWeak.Get(); }, DecoyStep, 4));
    EXPECT_TRUE(RunUntil([&] { return pBoss->HasReachedExit(); }, DecoyStep));
}

// Scrapped (here while idle; test one covers the carried and dropped
// decoy): a gear, then "Destroy", and no creep takes it any more.
TEST_F(DecoyTest, AScrappedDecoyIsNotTaken)
{
    CDecoy* pDecoy = PutDecoy(3, 3);
    EXPECT_EQ(Field().GetPastureAt(3, 3), nullptr);
    EXPECT_EQ(pDecoy->GetPasture(), nullptr);
    RunUntil([&] { return InState<CDecoyIdleState>(pDecoy); }, DecoyStep, 10);
    EXPECT_EQ(pDecoy->GetRenderDepth() & 0x2C000u, 0x24000u) << "bit 15 cleared";
    const uint32_t uChildren = Field().GetChildCount();
    pDecoy->GenerateCog();
    EXPECT_EQ(Field().GetChildCount(), uChildren + 1) << "the gear";
    EXPECT_TRUE(pDecoy->IsBeingDestroyed());
    EXPECT_FALSE(pDecoy->IsGrabbable()) << "a scrapped decoy is not taken";
}
} // namespace
} // namespace KindsTest

// The ice block's levels and states, and the base of the deck objects (its
// registration, setup and destruction, vacuuming and the zapper's answer).

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/towers/Frost.h"

#include "foundation/WeakPtr.h"

using Maths::CFloat2;

namespace KindTest
{
namespace
{
using namespace TD;


// Tests drive the block one frame at a time and compare the state seen after each frame, so the
// animation lengths given to MakeIce set how many frames a state lasts.
class FrostTest : public CKindTest
{
protected:
    // A new ice block on the map whose "Create", "Freeze" and "Destroy" last
    // the given numbers of frames, in its create state, at level 1.
    CFrost* MakeIce(int _iCreate, int _iFreeze, int _iDestroy)
    {
        auto tmpl = Template("Data\\Ice.tvkactortemplate");
        const std::pair<const char*, int> animations[] = {{"Create", _iCreate}, {"Freeze", _iFreeze}, {"Destroy", _iDestroy}};
        for (const auto& [pName, iFrames] : animations)
        {
            // A length of 0 leaves the animation out altogether instead of adding an empty one,
            // which lets a test check how a state ends when its animation is missing.
            if (iFrames > 0)
                tmpl->AddAnimation(Base::CString(pName),
                                   Keep(TestSupport::MakeAnimation(Manager(), std::string("Data\\Ice") + pName + ".tvkanimation",
                                                                   float(iFrames) * Dt)));
        }
        auto* pFrost = new CFrost(tmpl);
        pFrost->Activate();
        pFrost->SetMap(&Map());
        pFrost->ChangeToDefaultState();
        // This first Grow brings the new block to level 1, so a test's own Grow is the step to
        // level 2.
        pFrost->Grow();
        Map().AddChild(pFrost);
        return pFrost;
    }

    // The state after each frame, with nullptr once the block is gone. It runs all the frames even
    // then, so the list has _iFrames entries.
    std::vector<Base::TypeId> Run(CFrost* _pFrost, int _iFrames)
    {
        Base::CWeakPtr<CFrost> pWeak(_pFrost);
        std::vector<Base::TypeId> states;
        for (int i = 0; i < _iFrames; ++i)
        {
            Frame(Dt);
            // The frame may have deleted the block, so the weak pointer is asked before the raw
            // one is used.
            states.push_back(pWeak.Get() ? StateOf(_pFrost) : nullptr);
        }
        return states;
    }
};

TEST_F(FrostTest, MeltedDuringCreatePlaysOutThenGoes)
{
    CFrost* pFrost = MakeIce(2, 0, 0);
    EXPECT_EQ(pFrost->GetLevel(), 1u);
    pFrost->Melt();
    // Melt does not cut "Create" short. Frame 1 is still in Create, frame 2 ends it in Idle, frame
    // 3 shows Destroy, which has no animation here, and after frame 4 the block is gone.
    const std::vector<Base::TypeId> expected = {CFrostCreateState::StaticTypeId(), CFrostIdleState::StaticTypeId(),
                                                CFrostDestroyState::StaticTypeId(), nullptr};
    EXPECT_EQ(Run(pFrost, 4), expected);
}

TEST_F(FrostTest, GrowingToTwoDuringGrowDoesNotGrowAgain)
{
    CFrost* pFrost = MakeIce(0, 2, 0);
    Run(pFrost, 1);
    // Level 1 uses the plain animation name; level 2 appends the digit, so "Idle" becomes "Idle2".
    EXPECT_EQ(pFrost->GetVariantName(Base::CString("Idle")), "Idle");
    EXPECT_EQ(pFrost->Grow(), 2u);
    EXPECT_EQ(pFrost->GetVariantName(Base::CString("Idle")), "Idle2");
    EXPECT_EQ(Run(pFrost, 1), std::vector<Base::TypeId>{CFrostGrowState::StaticTypeId()});
    // At 2 it stays at 2.
    EXPECT_EQ(pFrost->Grow(), 2u);
    // The level-2 "Freeze2" does not exist: Grow is over at its first update,
    // and Idle, remembering 2, does not grow again.
    EXPECT_EQ(Run(pFrost, 4), std::vector<Base::TypeId>(4, CFrostIdleState::StaticTypeId()));
    EXPECT_TRUE(pFrost->IsFrozen());
    pFrost->Melt();
    // Without a "Destroy" animation the state is still seen for one frame before the block goes.
    EXPECT_EQ(Run(pFrost, 2), (std::vector<Base::TypeId>{CFrostDestroyState::StaticTypeId(), nullptr}));
}

class DeckObjectTest : public CKindTest
{
protected:
    // The object comes back active but with no map, position or state, so that each test can take
    // these steps itself. A length of 0 leaves that animation out.
    CDeckObject* MakeObject(int _iSetup, int _iDestroy)
    {
        auto tmpl = Keep(Manager().GetResource<CDeckObjectTemplate>(Base::CString("Data\\Bomb.tvkobjecttemplate")));
        tmpl->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\Bomb.tvkskin", CFloat2(0.0f, 10.0f))));
        if (_iSetup > 0)
            tmpl->AddAnimation(Base::CString("Setup"),
                               Keep(TestSupport::MakeAnimation(Manager(), "Data\\BombSetup.tvkanimation", float(_iSetup) * Dt)));
        if (_iDestroy > 0)
            tmpl->AddAnimation(Base::CString("Destroy"), Keep(TestSupport::MakeAnimation(
                                                             Manager(), "Data\\BombDestroy.tvkanimation", float(_iDestroy) * Dt)));
        Manager().SetLoaded(tmpl);
        auto* pObject = new CDeckObject(tmpl);
        pObject->Activate();
        return pObject;
    }

    // Asks the map's register of deck objects, which is separate from its children: an object just
    // added as a child is not counted yet.
    size_t DeckObjectCount()
    {
        std::vector<CDeckObject*> objects;
        Map().GetAllDeckObjects(objects);
        return objects.size();
    }
};

// Announced at its first registration (a builder's preview on the map),
// without a state after "Setup", removed after "Destroy" and off the map.
TEST_F(DeckObjectTest, LifeOnTheMap)
{
    struct SCreated : TD::CMap::DeckObjectEvent::Subscriber
    {
        void operator()(CDeckObject*) override { ++m_iCount; }
        int m_iCount = 0;
    } created;
    Map().RegisterToEventDeckObjectCreated(&created);
    CDeckObject* pObject = MakeObject(2, 2);
    Base::CWeakPtr<CDeckObject> pWeak(pObject);
    Map().AddChild(pObject);
    EXPECT_EQ(DeckObjectCount(), 0u);
    pObject->SetPosition(Map().GetTileCenter(2, 2));
    EXPECT_EQ(DeckObjectCount(), 0u);
    // Being a child with a position is not enough; setting the map registers the object and
    // announces it.
    pObject->SetMap(&Map());
    EXPECT_EQ(created.m_iCount, 1);
    EXPECT_EQ(DeckObjectCount(), 1u);
    EXPECT_EQ(Map().GetDeckObjectsOnTile(2, 2).size(), 1u);
    // A move files the object under its new tile without announcing it again.
    pObject->SetPosition(Map().GetTileCenter(2, 3));
    EXPECT_EQ(created.m_iCount, 1);
    EXPECT_TRUE(Map().GetDeckObjectsOnTile(2, 2).empty());

    pObject->ChangeToDefaultState();
    // "Setup" lasts two frames: the state is still there after the first and cleared after the
    // second.
    Frame(Dt);
    EXPECT_NE(pObject->GetCurrentState(), nullptr);
    Frame(Dt);
    EXPECT_EQ(pObject->GetCurrentState(), nullptr);
    EXPECT_FALSE(pObject->OnZapped());
    EXPECT_EQ(pObject->GetRange(), 0u);

    pObject->Destroy();
    // The flag is set at once, before any frame of the two-frame "Destroy" has run.
    EXPECT_TRUE(pObject->IsBeingDestroyed());
    Frame(Dt);
    ASSERT_TRUE(pWeak.Get());
    Frame(Dt);
    EXPECT_FALSE(pWeak.Get());
    EXPECT_EQ(DeckObjectCount(), 0u);
    // The subscriber is a local of this test, so it is taken off the map while it still exists.
    Map().UnregisterFromEventDeckObjectCreated(&created);
}

TEST_F(DeckObjectTest, VacuumedObjectStopsItsKindsUpdate)
{
    CDeckObject* pObject = MakeObject(0, 0);
    // The flight to the vacuum lasts 4 frames.
    Keep(pObject->GetTemplate())
        ->AddAnimation(Base::CString("BeingVacuumed"),
                       Keep(TestSupport::MakeAnimation(Manager(), "Data\\BombVacuumed.tvkanimation", 4 * Dt)));
    Map().AddChild(pObject);
    pObject->SetPosition(Map().GetTileCenter(2, 2));
    pObject->SetMap(&Map());
    // Update is called directly, not through Frame, because its return value is what is tested:
    // true lets a derived kind go on with its own update, false stops it.
    EXPECT_TRUE(pObject->Update(Dt));
    EXPECT_TRUE(pObject->CanBeVacuumed());
    pObject->Vacuum(CFloat2(500.0f, 500.0f));
    // One step into a flight of four, the object still exists and can be asked.
    EXPECT_FALSE(pObject->Update(Dt));
}
} // namespace
} // namespace KindTest

// Crates: the click that arms the tower builder with the crate's element, the
// wait while the builder is in hand, and the removal once the element is
// built.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/kinds/towers/BombDispenser.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/towers/Crate.h"
#include "towerdefense/kinds/towers/CrateStates.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Zapper.h"

#include "foundation/WeakPtr.h"

#include <memory>

namespace KindTest
{
namespace
{
using namespace TD;

class CrateTest : public CKindTest
{
protected:
    void SetUp() override
    {
        CKindTest::SetUp();
        m_Bomb = TowerTemplate("Bomb", "CannonTower", Params(1, 1.0f));
        m_Dispenser = std::make_unique<CBombDispenser>(TowerTemplate("Dispenser", "CannonTower", Params(1, 1.0f)));
    }

    void TearDown() override
    {
        Player().Reset();
        m_Dispenser.reset();
        m_Bomb = Engine::CTypedResourceHandle<CTowerTemplate>();
        CKindTest::TearDown();
    }

    CVUNPlayer& Player() const { return *m_pGame->GetPlayer(); }
    CPointer& Hand() const { return *Player().GetPlayerHand(); }

    // A crate holding the bomb on the tile, from the dispenser, idle.
    CCrate* PlaceCrate()
    {
        auto handle = Keep(Manager().GetResource<CCrateTemplate>(Base::CString("Data\\Crate.tvkcratetemplate")));
        handle->SetClassName(Base::CString("Crate"));
        handle->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\Crate.tvkskin", Maths::CFloat2(0.0f, 10.0f))));
        handle->SetObjectTemplate(Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>(m_Bomb));
        for (const char* pName : {"Idle", "IdleGrabbed"})
            handle->AddAnimation(Base::CString(pName),
                                 Keep(TestSupport::MakeAnimation(Manager(), std::string("Data\\Crate") + pName +
                                                                                ".tvkanimation",
                                                                 1.0f)));
        Manager().SetLoaded(handle);
        CCrate* pCrate = Base::DynamicCast<CCrate>(Actors().CreateActor(handle), true);
        pCrate->Activate();
        Map().AddChild(pCrate);
        pCrate->SetPosition(Map().GetTileCenter(3, 3));
        pCrate->SetMap(&Map());
        pCrate->SetDispenser(m_Dispenser.get());
        pCrate->ChangeToDefaultState();
        return pCrate;
    }

    Engine::CTypedResourceHandle<CTowerTemplate> m_Bomb;
    std::unique_ptr<CBombDispenser> m_Dispenser;
};

// Clicked with the zapper in hand: the zapper drops and the builder comes with
// the bomb; dropping the builder lets the crate wait again, a second click
// re-arms it, and the build removes the crate and frees its dispenser.
TEST_F(CrateTest, ClickArmsTheBuilderAndTheBuildRemovesTheCrate)
{
    Player().GetZapperTool()->Unlock();
    Player().GetBuildTowerTool()->Unlock();
    ASSERT_TRUE(Hand().ToggleTool(Player().GetZapperTool()));
    CCrate* pCrate = PlaceCrate();
    Base::CWeakPtr<CCrate> pWeak(pCrate);
    std::vector<CTDObject*> objects;
    Map().GetAllObjects(objects);
    EXPECT_EQ(objects, std::vector<CTDObject*>{pCrate});
    EXPECT_EQ(pCrate->GetRenderDepth() & 0xC000u, 0xC000u);
    Frame(Dt);
    EXPECT_EQ(StateOf(pCrate), CCrateIdleState::StaticTypeId());

    pCrate->Grab();
    EXPECT_FALSE(Player().GetZapperTool()->IsGrabbed());
    EXPECT_EQ(Hand().GetToolInHand(), Player().GetBuildTowerTool());
    EXPECT_EQ(Player().GetBuildTowerTool()->GetTemplate().Get(), m_Bomb.Get());
    Frame(Dt);
    EXPECT_EQ(StateOf(pCrate), CCrateIdleGrabbedState::StaticTypeId());
    EXPECT_EQ(pCrate->GetAnimationName(), Base::CString("IdleGrabbed"));

    // The right button drops the builder: the crate waits again.
    Hand().DropCurrentTool();
    Frame(Dt);
    EXPECT_EQ(StateOf(pCrate), CCrateIdleState::StaticTypeId());
    EXPECT_EQ(pCrate->GetAnimationName(), Base::CString("Idle"));

    pCrate->Grab();
    EXPECT_EQ(Hand().GetToolInHand(), Player().GetBuildTowerTool());
    Frame(Dt);
    ASSERT_EQ(StateOf(pCrate), CCrateIdleGrabbedState::StaticTypeId());
    // The build: ElementBuilt, then the hand drops the builder.
    m_Dispenser->AddChargeTime(0.5f);
    Player().GetBuildTowerTool()->RaiseElementBuilt(nullptr);
    Hand().DropCurrentTool();
    ASSERT_TRUE(pWeak.Get());
    Frame(Dt);
    EXPECT_FALSE(pWeak.Get());
    objects.clear();
    Map().GetAllObjects(objects);
    EXPECT_TRUE(objects.empty());
    EXPECT_FLOAT_EQ(m_Dispenser->GetChargeTime(), 0.0f);

    // Nothing of the gone crate listens to the builder any more.
    Player().GetBuildTowerTool()->RaiseElementBuilt(nullptr);
    Player().GetBuildTowerTool()->Grab();
    Player().GetBuildTowerTool()->Drop();
}

// With the builder locked the hand stays empty, but the crate shows
// "IdleGrabbed" until the builder reports a drop.
TEST_F(CrateTest, ALockedBuilderLeavesTheHandEmptyButTheCrateGrabbed)
{
    CCrate* pCrate = PlaceCrate();
    Frame(Dt);
    pCrate->Grab();
    EXPECT_EQ(Hand().GetToolInHand(), nullptr);
    EXPECT_TRUE(pCrate->WasGrabbed());
    Frame(Dt);
    Frame(Dt);
    EXPECT_EQ(StateOf(pCrate), CCrateIdleGrabbedState::StaticTypeId());
    Player().GetBuildTowerTool()->Unlock();
    Player().GetBuildTowerTool()->Grab();
    Player().GetBuildTowerTool()->Drop();
    Frame(Dt);
    EXPECT_EQ(StateOf(pCrate), CCrateIdleState::StaticTypeId());
}
} // namespace
} // namespace KindTest

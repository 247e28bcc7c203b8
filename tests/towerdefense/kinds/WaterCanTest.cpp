// The water can: placed only on a tile whose one tower is down, it ends the
// down time at once (and again while the tower goes down under it), then
// plays out "Water" and goes.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/kinds/objects/WaterCan.h"

#include "foundation/WeakPtr.h"

namespace KindTest
{
namespace
{
using namespace TD;

TEST_F(CKindTest, WaterCanEndsTheDownTimeOfItsTower)
{
    auto tmpl = Keep(Manager().GetResource<CDeckObjectTemplate>(Base::CString("Data\\WaterCan.tvkobjecttemplate")));
    tmpl->SetClassName(Base::CString("WaterCan"));
    tmpl->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\WaterCan.tvkskin", Maths::CFloat2(0.0f, 10.0f))));
    tmpl->AddAnimation(Base::CString("Water"),
                       Keep(TestSupport::MakeAnimation(Manager(), "Data\\WaterCanWater.tvkanimation", 3.0f * Dt)));
    Manager().SetLoaded(tmpl);
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 4, 6);
    CTower* pOther = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 5, 6);
    Frame(Dt);

    // The builder's preview answers for the tiles it is moved over.
    auto* pCan = Base::DynamicCast<CWaterCan>(Actors().CreateActor(tmpl), true);
    Base::CWeakPtr<CWaterCan> pWeak(pCan);
    Map().AddChild(pCan);
    pCan->SetMap(&Map());
    EXPECT_FALSE(pCan->CanBePlacedOnTile({6, 4}, 0)) << "the tower is not down";
    EXPECT_FALSE(pCan->CanBePlacedOnTile({7, 4}, 0)) << "no tower";
    pTower->GoDown();
    pOther->GoDown();
    EXPECT_TRUE(pCan->CanBePlacedOnTile({6, 4}, 0));
    pOther->SetPosition(Map().GetTileCenter(4, 6));
    EXPECT_FALSE(pCan->CanBePlacedOnTile({6, 4}, 0)) << "two towers";
    pOther->SetPosition(Map().GetTileCenter(5, 6));

    pCan->SetPosition(Map().GetTileCenter(4, 6));
    pCan->Activate();
    pCan->ChangeToDefaultState();
    EXPECT_EQ(pCan->GetCurrentState(), nullptr);
    EXPECT_EQ(pCan->GetAnimationName(), "Water");
    Frame(Dt);
    EXPECT_FALSE(pTower->IsDown());
    EXPECT_TRUE(pOther->IsDown()) << "only its own tile";
    // Down again under the can: it is ended again, and the can waits.
    Frame(Dt);
    pTower->GoDown();
    Frame(Dt);
    EXPECT_FALSE(pTower->IsDown());
    ASSERT_TRUE(pWeak.Get());
    Frame(Dt);
    EXPECT_FALSE(pWeak.Get()) << "\"Water\" has played and no tower is down";
}
} // namespace
} // namespace KindTest

// The drill (placed only on the obstacles that name it, it takes them apart
// and goes; scrapped first, it leaves them standing) and the helicowpter
// (armed, it lifts the nearest cow within reach on its tile, and only one).

#include "tests/towerdefense/kinds/DeckGearSupport.h"
#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/kinds/objects/Drill.h"
#include "towerdefense/kinds/objects/Helicowpter.h"
#include "towerdefense/kinds/farm/Obstacle.h"
#include "towerdefense/kinds/farm/ObstacleStates.h"

#include "foundation/WeakPtr.h"

namespace KindsTest
{
namespace
{
using namespace TD;

constexpr float DrillStep = 0.25f;
const char* const DrillFile = "Data\\Drill.tvkobjecttemplate";

class DrillHelicowpterTest : public CKindsTest
{
protected:
    void SetUp() override
    {
        CKindsTest::SetUp();
        Keep(GiveDeckGear(Manager(), *m_pGame));
    }

    // A deck object template of the class with the animations (two steps each
    // unless given), known under its file name.
    Engine::CTypedResourceHandle<CDeckObjectTemplate> DeckTemplate(const std::string& _strClass,
                                                                   const std::vector<std::pair<std::string, float>>& _Animations)
    {
        const std::string strFile = "Data\\" + _strClass + ".tvkobjecttemplate";
        auto handle = Keep(Manager().GetResource<CDeckObjectTemplate>(Base::CString(strFile)));
        handle->SetClassName(Base::CString(_strClass));
        handle->SetFileName(Base::CFileName(Base::CString(strFile)));
        handle->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\" + _strClass + ".tvkskin", Maths::CFloat2(20.0f, 40.0f)));
        AddAnimations(*handle, _strClass, _Animations);
        Manager().SetLoaded(handle);
        return handle;
    }

    // An obstacle on the tile; the zapper destroys it or not, and it names
    // the deck object that takes it apart.
    CObstacle* PutObstacle(const std::string& _strName, bool _bByZapper, const std::string& _strDestructor, int _iRow,
                           int _iColumn)
    {
        auto handle = Keep(Manager().GetResource<CObstacleTemplate>(Base::CString("Data\\" + _strName + ".tvktemplate")));
        if (!handle->IsLoaded())
        {
            handle->SetClassName(Base::CString("Obstacle"));
            handle->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\" + _strName + ".tvkskin", Maths::CFloat2(20.0f, 40.0f)));
            handle->SetDestroyedByZapper(_bByZapper);
            handle->SetDestructionTime(2.0f * DrillStep);
            handle->SetDestructingObject(Base::CFileName(Base::CString(_strDestructor)));
            AddAnimations(*handle, _strName, {{"Destruction", DrillStep}});
            Manager().SetLoaded(handle);
        }
        auto* pObstacle = Base::DynamicCast<CObstacle>(Actors().CreateActor(handle), true);
        pObstacle->Activate();
        pObstacle->SetPosition(Centre(_iRow, _iColumn));
        pObstacle->SetMap(&Field());
        pObstacle->ChangeToDefaultState();
        Field().AddChild(pObstacle);
        return pObstacle;
    }

    // The deck object placed on the tile as the builder places it.
    template <class T> T* Place(const Engine::CResourceHandle& _Template, int _iRow, int _iColumn)
    {
        T* pObject = Base::DynamicCast<T>(Actors().CreateActor(_Template), true);
        Field().AddChild(pObject);
        pObject->SetPosition(Centre(_iRow, _iColumn));
        pObject->SetMap(&Field());
        pObject->Activate();
        pObject->ChangeToDefaultState();
        return pObject;
    }

    // A cow standing at the point in no state (so it stays there).
    CCow* StandCow(const Maths::CFloat2& _vAt)
    {
        auto* pCow = Base::DynamicCast<CCow>(Actors().CreateActor(CowTemplate()), true);
        pCow->Activate();
        pCow->SetPosition(_vAt);
        pCow->SetMap(&Field());
        Field().AddChild(pCow);
        return pCow;
    }
};

TEST_F(DrillHelicowpterTest, TheDrillGoesOnlyOnTheObstaclesThatNameIt)
{
    auto drill = DeckTemplate("Drill", {{"Setup", DrillStep}});
    PutObstacle("Stump", false, DrillFile, 1, 1);
    PutObstacle("Hay", true, DrillFile, 1, 2);
    PutObstacle("Boulder", false, "Data\\Dynamite.tvkobjecttemplate", 1, 3);
    PutObstacle("Rubble", false, "", 1, 4);
    PutObstacle("Slab", false, "Data\\Drill.tvkobjecttemplateX", 1, 7);
    auto* pDrill = Base::DynamicCast<CDrill>(Actors().CreateActor(drill), true);
    Field().AddChild(pDrill);
    pDrill->SetMap(&Field());
    EXPECT_TRUE(pDrill->CanBePlacedOnTile({1, 1}, 0));
    EXPECT_FALSE(pDrill->CanBePlacedOnTile({2, 1}, 0)) << "the zapper destroys it";
    EXPECT_FALSE(pDrill->CanBePlacedOnTile({3, 1}, 0)) << "it names another object";
    EXPECT_FALSE(pDrill->CanBePlacedOnTile({4, 1}, 0)) << "it names none";
    EXPECT_FALSE(pDrill->CanBePlacedOnTile({7, 1}, 0)) << "the whole file name counts";
    EXPECT_FALSE(pDrill->CanBePlacedOnTile({5, 1}, 0)) << "an empty tile";
}

// Drilled, the obstacle comes apart as if zapped and the drill goes after
// it; a drill scrapped first stops, and its obstacle stays with the level it
// lost.
TEST_F(DrillHelicowpterTest, TheDrillTakesItsObstacleApartUnlessScrapped)
{
    auto drill = DeckTemplate("Drill", {{"Setup", DrillStep}, {"Destroy", 3.0f * DrillStep}});
    CObstacle* pStump = PutObstacle("Stump", false, DrillFile, 1, 1);
    Base::CWeakPtr<CObstacle> pStumpWeak(pStump);
    auto* pDrill = Place<CDrill>(drill, 1, 1);
    Base::CWeakPtr<CDrill> pDrillWeak(pDrill);
    Frame(DrillStep);
    EXPECT_EQ(pDrill->GetTarget(), pStump);
    EXPECT_EQ(pDrill->GetAnimationName(), "Drilling");
    ASSERT_TRUE(RunUntil([&] { return !pStumpWeak.Get(); }, DrillStep, 20));
    ASSERT_TRUE(pDrillWeak.Get());
    EXPECT_TRUE(InState<CDeckObjectDestructionState>(pDrill));
    EXPECT_TRUE(RunUntil([&] { return !pDrillWeak.Get(); }, DrillStep, 3));

    // Scrapped while drilling: the flash stops, and the obstacle goes back to
    // idle and stays.
    CObstacle* pOther = PutObstacle("Stump", false, DrillFile, 2, 2);
    Base::CWeakPtr<CObstacle> pOtherWeak(pOther);
    auto* pSecond = Place<CDrill>(drill, 2, 2);
    Frame(DrillStep);
    ASSERT_EQ(pSecond->GetTarget(), pOther);
    pSecond->Destroy();
    EXPECT_EQ(pSecond->GetTarget(), nullptr);
    for (int i = 0; i < 12; ++i)
        Frame(DrillStep);
    ASSERT_TRUE(pOtherWeak.Get());
    EXPECT_EQ(pOther->GetLevel(), 0u);
    EXPECT_TRUE(InState<CObstacleIdleState>(pOther));
}

// The obstacle is gone by the end of "Setup": the drill drills nothing.
TEST_F(DrillHelicowpterTest, ADrillWhoseObstacleWentHasNoTarget)
{
    auto drill = DeckTemplate("Drill", {{"Setup", 2.0f * DrillStep}});
    CObstacle* pStump = PutObstacle("Stump", false, DrillFile, 1, 1);
    auto* pDrill = Place<CDrill>(drill, 1, 1);
    Field().DestroyChild(pStump);
    Frame(DrillStep);
    Frame(DrillStep);
    EXPECT_EQ(pDrill->GetCurrentState(), nullptr);
    EXPECT_EQ(pDrill->GetTarget(), nullptr);
}

// Armed after "Setup" and a second (game parameter 54), the helicowpter lifts
// the nearer of the two cows within 4 units of it; a cow 10 units away on
// the same tile and the cows that stood there while it armed are not lifted
// before that. It goes after "Deploy".
TEST_F(DrillHelicowpterTest, TheHelicowpterLiftsTheNearestCowInReachOnceArmed)
{
    auto heli = DeckTemplate("Helicowpter", {{"Setup", DrillStep}, {"Activating", DrillStep}, {"Deploy", 2.0f * DrillStep}});
    const Maths::CFloat2 vAt = Centre(3, 3);
    CCow* pNear = StandCow(vAt + Maths::CFloat2(3.0f, 0.0f));
    CCow* pSecond = StandCow(vAt + Maths::CFloat2(0.0f, -3.5f));
    CCow* pFar = StandCow(vAt + Maths::CFloat2(10.0f, 0.0f));
    auto* pHeli = Place<CHelicowpter>(heli, 3, 3);
    Base::CWeakPtr<CHelicowpter> pWeak(pHeli);
    EXPECT_EQ(pHeli->GetRenderDepth() & 0xC0000000u, 0x40000000u);
    // "Setup" (its last frame already counts) and a second of arming: no cow
    // is taken meanwhile.
    for (int i = 0; i < 3; ++i)
    {
        Frame(DrillStep);
        EXPECT_EQ(pHeli->GetTarget(), nullptr) << i;
        EXPECT_FALSE(pNear->IsFlying());
    }
    Frame(DrillStep);
    EXPECT_EQ(pHeli->GetTarget(), pNear);
    EXPECT_TRUE(pNear->IsFlying());
    EXPECT_FALSE(pSecond->IsFlying());
    EXPECT_FALSE(pFar->IsFlying());
    EXPECT_EQ(pHeli->GetAnimationName(), "Deploy");
    Frame(DrillStep);
    EXPECT_FALSE(pWeak.Get());
    EXPECT_FALSE(pSecond->IsFlying()) << "one cow per helicowpter";
}

// Armed with no cow in reach it waits, "Activated"; a cow coming later is lifted.
TEST_F(DrillHelicowpterTest, AnArmedHelicowpterWaitsForACow)
{
    auto heli = DeckTemplate("Helicowpter", {{"Setup", DrillStep}, {"Activated", DrillStep}});
    auto* pHeli = Place<CHelicowpter>(heli, 3, 3);
    CCow* pFar = StandCow(Centre(3, 3) + Maths::CFloat2(5.0f, 0.0f));
    for (int i = 0; i < 8; ++i)
        Frame(DrillStep);
    EXPECT_TRUE(pHeli->IsActivated());
    EXPECT_EQ(pHeli->GetAnimationName(), "Activated");
    EXPECT_FALSE(pFar->IsFlying());
    pFar->SetPosition(Centre(3, 3) + Maths::CFloat2(4.0f, 0.0f));
    Frame(DrillStep);
    EXPECT_TRUE(pFar->IsFlying()) << "exactly 4 units away";
}
} // namespace
} // namespace KindsTest

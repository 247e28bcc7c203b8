// The two towers that make things instead of shooting: the bomb dispenser
// (one crate at a time, the next one a full delay after the last one went)
// and the generator (gears, slower the more generators there are).

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/GearStates.h"
#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/kinds/towers/BombDispenser.h"
#include "towerdefense/kinds/towers/Crate.h"
#include "towerdefense/kinds/towers/CrateStates.h"
#include "towerdefense/kinds/towers/Generator.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"

#include "foundation/WeakPtr.h"

using Maths::CFloat2;

namespace KindTest
{
namespace
{
using namespace TD;

class MakerTowerTest : public CKindTest
{
protected:
    // The tower's template: "Idle" and "Fire" last two frames; "Fire", unless
    // _bDoEvent is false, carries a "DoEvent" message in its first frame.
    Engine::CTypedResourceHandle<CTowerTemplate> MakerTemplate(const std::string& _strClass, float _fDelay,
                                                               const Engine::CResourceHandle& _Object,
                                                               bool _bDoEvent = true)
    {
        auto handle = TowerTemplate(_strClass, _strClass, Params(0, _fDelay), {{"Idle", 2 * Dt}});
        std::vector<Engine::CAnimationMessage> messages;
        if (_bDoEvent)
            messages.push_back(TestSupport::MakeMessage(0.05f, 5, {}));
        handle->AddAnimation(Base::CString("Fire"),
                             Keep(TestSupport::MakeAnimation(Manager(), "Data\\" + _strClass + "Fire.tvkanimation",
                                                             2 * Dt, messages)));
        handle->SetGeneratedObjectTemplate(_Object);
        return handle;
    }

    Engine::CTypedResourceHandle<CCrateTemplate> CrateTemplate()
    {
        auto handle = Keep(Manager().GetResource<CCrateTemplate>(Base::CString("Data\\Crate.tvkcrate")));
        handle->SetClassName(Base::CString("Crate"));
        handle->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\Crate.tvkskin", CFloat2(0.0f, 10.0f))));
        Manager().SetLoaded(handle);
        return handle;
    }

    template <class T> std::vector<T*> ChildrenOf()
    {
        std::vector<T*> children;
        for (Base::CActor* pChild = Map().GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            if (T* pOfKind = Base::DynamicCast<T>(pChild, false); pOfKind && pOfKind->IsActive())
                children.push_back(pOfKind);
        return children;
    }

    // Frames until the condition holds (at most _iLimit); how many.
    int FramesUntil(const std::function<bool()>& _Condition, int _iLimit = 40)
    {
        int iFrames = 0;
        while (!_Condition() && iFrames < _iLimit)
        {
            Frame(Dt);
            ++iFrames;
        }
        return iFrames;
    }
};

using BombDispenserTest = MakerTowerTest;

TEST_F(BombDispenserTest, OneCrateAtATimeAndTheNextAFullDelayAfterItWent)
{
    auto tmpl = MakerTemplate("BombGenerator", 4 * Dt, CrateTemplate());
    CBombDispenser* pDispenser = PlaceTower<CBombDispenser>(tmpl, 4, 6);
    EXPECT_FLOAT_EQ(pDispenser->GetChargeTime(), 0.0f);
    EXPECT_FALSE(pDispenser->IsGenerator());

    // An empty charge first: four frames of charging, then Fire and its crate.
    const int iFirst = FramesUntil([&] { return pDispenser->GetCrate() != nullptr; });
    EXPECT_GE(iFirst, 4);
    EXPECT_LE(iFirst, 6);
    CCrate* pCrate = pDispenser->GetCrate();
    ASSERT_NE(pCrate, nullptr);
    EXPECT_EQ(pCrate->GetDispenser(), pDispenser);
    EXPECT_EQ(StateOf(pCrate), CCrateIdleState::StaticTypeId());
    EXPECT_EQ(pCrate->GetPosition(), pDispenser->GetPosition());
    EXPECT_EQ(pCrate->GetRenderDepth() & 0xC000u, 0xC000u);

    // Never ready while the crate lies there.
    for (int i = 0; i < 12; ++i)
        Frame(Dt);
    EXPECT_EQ(ChildrenOf<CCrate>(), std::vector<CCrate*>{pCrate});
    EXPECT_FALSE(pDispenser->IsReadyToShoot());

    // The crate goes (its element was built): the charge starts again.
    pCrate->Remove();
    EXPECT_EQ(pDispenser->GetCrate(), nullptr);
    EXPECT_FLOAT_EQ(pDispenser->GetChargeTime(), 0.0f);
    const int iNext = FramesUntil([&] { return pDispenser->GetCrate() != nullptr; });
    EXPECT_GE(iNext, 4);
    EXPECT_LE(iNext, 6);

    // Scrapping the dispenser takes its crate with it.
    Base::CWeakPtr<CCrate> pSecond(pDispenser->GetCrate());
    pDispenser->Remove();
    Frame(Dt);
    EXPECT_FALSE(pSecond.Get());
    EXPECT_TRUE(ChildrenOf<CCrate>().empty());
}

TEST_F(BombDispenserTest, WithoutDoEventItMakesNothingAndFiresAfterEachDelay)
{
    auto tmpl = MakerTemplate("BombGenerator", 4 * Dt, CrateTemplate(), false);
    CBombDispenser* pDispenser = PlaceTower<CBombDispenser>(tmpl, 4, 6);
    int iShots = 0;
    float fLastCharge = 0.0f;
    for (int i = 0; i < 25; ++i)
    {
        Frame(Dt);
        if (pDispenser->GetChargeTime() < fLastCharge)
            ++iShots;
        fLastCharge = pDispenser->GetChargeTime();
    }
    EXPECT_GE(iShots, 4);
    EXPECT_LE(iShots, 6);
    EXPECT_EQ(pDispenser->GetCrate(), nullptr);
    EXPECT_TRUE(ChildrenOf<CCrate>().empty());
}

using GeneratorTest = MakerTowerTest;

TEST_F(GeneratorTest, DelayFactorFollowsTheNumberOfGenerators)
{
    m_Params[36] = 1.0f;
    m_Params[37] = 3.0f;
    m_Params[38] = 1.0f;
    m_Params[39] = 2.0f;
    m_Params[40] = 4.0f;
    ApplyParams();
    auto tmpl = MakerTemplate("Generator", 1.0f, m_GearTemplate);
    EXPECT_EQ(CGenerator::GetGeneratorCount(), 0u);
    std::vector<std::unique_ptr<CGenerator>> generators;
    const float expected[] = {1.0f, 2.0f, 2.0f, 4.0f, 4.0f};
    for (float fFactor : expected)
    {
        generators.push_back(std::make_unique<CGenerator>(tmpl));
        EXPECT_FLOAT_EQ(CGenerator::GetDelayFactor(), fFactor) << generators.size() << " generators";
    }
    // A generator gone lowers the count at once.
    generators.resize(2);
    EXPECT_EQ(CGenerator::GetGeneratorCount(), 2u);
    EXPECT_FLOAT_EQ(CGenerator::GetDelayFactor(), 2.0f);
    generators.clear();
    EXPECT_EQ(CGenerator::GetGeneratorCount(), 0u);
}

TEST_F(GeneratorTest, MakesGearsFromItsTowerAndASecondGeneratorSlowsIt)
{
    m_Params[36] = 1.0f;
    m_Params[37] = 3.0f;
    m_Params[38] = 1.0f;
    m_Params[39] = 2.0f;
    ApplyParams();
    auto tmpl = MakerTemplate("Generator", 4 * Dt, m_GearTemplate);
    CGenerator* pGenerator = PlaceTower<CGenerator>(tmpl, 4, 6);
    EXPECT_FLOAT_EQ(pGenerator->GetChargeTime(), 0.0f);
    EXPECT_TRUE(IsThereAGenerator(Map()));

    const int iFirst = FramesUntil([&] { return !ChildrenOf<CGear>().empty(); });
    EXPECT_GE(iFirst, 4);
    EXPECT_LE(iFirst, 6);
    const std::vector<CGear*> gears = ChildrenOf<CGear>();
    ASSERT_EQ(gears.size(), 1u);
    EXPECT_EQ(StateOf(gears[0]), CGearSpawnFromTowerState::StaticTypeId());
    EXPECT_EQ(gears[0]->GetPosition(), pGenerator->GetPosition());
    EXPECT_EQ(GetCogCount(Map()), 1u);
    // Picked up, the gear pays its value.
    TD::CVUNPlayer& player = *m_pGame->GetPlayer();
    player.ClearCogs();
    Base::CWeakPtr<CGear> pGear(gears[0]);
    gears[0]->Grab();
    FramesUntil([&] { return !pGear.Get(); }, 100);
    EXPECT_FALSE(pGear.Get());
    EXPECT_EQ(player.GetCogCount(), m_GearTemplate->GetParams().GetGearValue());
    EXPECT_GT(player.GetCogCount(), 0u);

    // A second generator doubles the delay of the first at its next test,
    // and scrapping it gives the first its pace back at once.
    CGenerator* pSecond = PlaceTower<CGenerator>(tmpl, 2, 2);
    FramesUntil([&] { return pGenerator->GetChargeTime() >= 4 * Dt; });
    EXPECT_FALSE(pGenerator->IsReadyToShoot());
    pSecond->Remove();
    EXPECT_TRUE(pGenerator->IsReadyToShoot());
}
} // namespace
} // namespace KindTest

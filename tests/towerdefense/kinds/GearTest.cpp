// Gears on the field (their life, the grab, the flight to the cog counter and
// the payment) and what every deck element shares: the range overlay and the
// cog given back when it is scrapped.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/GearStates.h"
#include "towerdefense/kinds/player/VUNPlayer.h"

#include "engine/render/Material.h"

#include "foundation/WeakPtr.h"

#include <cmath>

using Maths::CFloat2;

namespace KindTest
{
namespace
{
using namespace TD;

class GearTest : public CKindTest
{
protected:
    Engine::CTypedResourceHandle<CGearTemplate> GearTemplate(const std::string& _strName, float _fLifeTime,
                                                             float _fAlertTime, uint32_t _uValue,
                                                             const Animations& _Animations = {})
    {
        auto handle = Keep(Manager().GetResource<CGearTemplate>(Base::CString("Data\\" + _strName + ".tvkgeartemplate")));
        handle->SetClassName(Base::CString("Gear"));
        handle->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\" + _strName + ".tvkskin", CFloat2(0.0f, 10.0f))));
        CGearParams params;
        params.SetLifeTime(_fLifeTime);
        params.SetAlertTime(_fAlertTime);
        params.SetGearValue(_uValue);
        handle->SetParams(params);
        for (const auto& [strName, fLength] : _Animations)
            handle->AddAnimation(Base::CString(strName),
                                 Keep(TestSupport::MakeAnimation(Manager(), "Data\\" + _strName + strName + ".tvkanimation",
                                                                 fLength)));
        Manager().SetLoaded(handle);
        return handle;
    }

    // A gear of the template spawning from a tower on the tile.
    CGear* PlaceGear(const Engine::CTypedResourceHandle<CGearTemplate>& _Template, uint8_t _uRow, uint8_t _uColumn)
    {
        CGear* pGear = Actors().CreateGear(_Template);
        EXPECT_NE(pGear, nullptr);
        pGear->Activate();
        Map().AddChild(pGear);
        pGear->SetPosition(Map().GetTileCenter(_uRow, _uColumn));
        pGear->SetMap(&Map());
        pGear->ChangeToDefaultState();
        return pGear;
    }

    // The gear's state and age after each frame while it lives.
    struct SStep
    {
        Base::TypeId m_State;
        float m_fAge;
    };
    std::vector<SStep> Live(CGear* _pGear, float _fDt, int _iFrames, const std::function<void(int)>& _Before = {})
    {
        Base::CWeakPtr<CGear> pWeak(_pGear);
        std::vector<SStep> steps;
        for (int i = 0; i < _iFrames && pWeak.Get(); ++i)
        {
            if (_Before)
                _Before(i);
            Frame(_fDt);
            if (pWeak.Get())
                steps.push_back({StateOf(_pGear), _pGear->GetAge()});
        }
        return steps;
    }

    // The age after the first frame that ended in the state (-1 for never).
    static float FirstAgeIn(const std::vector<SStep>& _Steps, Base::TypeId _State)
    {
        for (const SStep& step : _Steps)
        {
            if (step.m_State == _State)
                return step.m_fAge;
        }
        return -1.0f;
    }

    size_t ObjectCount()
    {
        std::vector<CTDObject*> objects;
        Map().GetAllObjects(objects);
        return objects.size();
    }
};

TEST_F(GearTest, LifeAlertAndDespawn)
{
    struct SCase
    {
        float m_fAlertTime;
        float m_fFirstAlertAge; // -1: never
    };
    for (const SCase& Case : {SCase{7.0f, 7.5f}, SCase{-1.0f, -1.0f}})
    {
        SCOPED_TRACE(Case.m_fAlertTime);
        CGear* pGear = PlaceGear(GearTemplate("Gear" + std::to_string(int(Case.m_fAlertTime)), 10.0f, Case.m_fAlertTime, 5),
                                 4, 2);
        ASSERT_EQ(ObjectCount(), 1u);
        Base::CWeakPtr<CGear> pWeak(pGear);
        // The states see the age of before the frame.
        const std::vector<SStep> steps = Live(pGear, 0.5f, 40);
        EXPECT_FLOAT_EQ(FirstAgeIn(steps, CGearIdleState::StaticTypeId()), 0.5f);
        EXPECT_FLOAT_EQ(FirstAgeIn(steps, CGearAlertState::StaticTypeId()), Case.m_fFirstAlertAge);
        EXPECT_FLOAT_EQ(FirstAgeIn(steps, CGearDespawnState::StaticTypeId()), 10.5f);
        // Without a "Despawn" animation it leaves on the next frame, and the map's lists.
        EXPECT_FLOAT_EQ(steps.back().m_fAge, 10.5f);
        EXPECT_FALSE(pWeak.Get());
        EXPECT_EQ(ObjectCount(), 0u);
        EXPECT_EQ(GetCogCount(Map()), 0u);
    }
}

TEST_F(GearTest, ClickDuringTheSpawnGoesToGrabbedThroughOneIdleUpdate)
{
    CGear* pGear = PlaceGear(GearTemplate("Gear", 10.0f, 7.0f, 5, {{"SpawnFromTower", 1.0f}, {"Grabbed", 1.0f}}), 4, 2);
    EXPECT_TRUE(pGear->CanBeVacuumed());
    const std::vector<SStep> steps = Live(pGear, 0.25f, 5,
                                          [&](int _iFrame)
                                          {
                                              if (_iFrame == 1)
                                                  pGear->Grab();
                                          });
    std::vector<Base::TypeId> states;
    for (const SStep& step : steps)
        states.push_back(step.m_State);
    const std::vector<Base::TypeId> expected = {
        CGearSpawnFromTowerState::StaticTypeId(), CGearSpawnFromTowerState::StaticTypeId(),
        CGearSpawnFromTowerState::StaticTypeId(), CGearIdleState::StaticTypeId(), CGearGrabbedState::StaticTypeId()};
    EXPECT_EQ(states, expected);
    EXPECT_FALSE(pGear->CanBeVacuumed());
}

// The flight eases toward game parameters 15/16 and stops within 4 units on
// each axis; "Register" pays the gear's value.
TEST_F(GearTest, FlightStopsNearTheCounterAndPays)
{
    TD::CVUNPlayer& player = *m_pGame->GetPlayer();
    player.ClearCogs();
    CGear* pGear = PlaceGear(GearTemplate("Gear", 10.0f, 7.0f, 5), 4, 2);
    Base::CWeakPtr<CGear> pWeak(pGear);
    pGear->Grab();
    const CFloat2 vCounter(700.0f, 20.0f);
    CFloat2 vLast;
    int iFrames = 0;
    while (pWeak.Get() && StateOf(pGear) != CGearRegisterState::StaticTypeId() && iFrames < 200)
    {
        vLast = pGear->GetPosition();
        Frame(1.0f / 15.0f);
        ++iFrames;
    }
    ASSERT_TRUE(pWeak.Get());
    ASSERT_EQ(StateOf(pGear), CGearRegisterState::StaticTypeId());
    EXPECT_LE(std::fabs(vLast.x - vCounter.x), 4.0f);
    EXPECT_LE(std::fabs(vLast.y - vCounter.y), 4.0f);
    EXPECT_FALSE(vLast == vCounter);
    EXPECT_EQ(player.GetCogCount(), 0u);
    Frame(1.0f / 15.0f);
    EXPECT_FALSE(pWeak.Get());
    EXPECT_EQ(player.GetCogCount(), 5u);

    // At 9998 cogs a gear of 5 pays nothing and still goes.
    player.AddCogs(9993);
    CGear* pFull = PlaceGear(GearTemplate("Gear", 10.0f, 7.0f, 5), 4, 2);
    Base::CWeakPtr<CGear> pWeakFull(pFull);
    pFull->Grab();
    Live(pFull, 1.0f / 15.0f, 200);
    EXPECT_FALSE(pWeakFull.Get());
    EXPECT_EQ(player.GetCogCount(), 9998u);
    player.ClearCogs();
}

// A long frame cannot carry the gear past the counter.
TEST_F(GearTest, LongFrameLandsOnTheCounter)
{
    CGear* pGear = PlaceGear(GearTemplate("Gear", 10.0f, 7.0f, 5), 4, 2);
    pGear->Grab();
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    ASSERT_EQ(StateOf(pGear), CGearGoToGUIState::StaticTypeId());
    Frame(1.0f);
    EXPECT_EQ(pGear->GetPosition(), CFloat2(700.0f, 20.0f));
    m_pGame->GetPlayer()->ClearCogs();
}

class DeckElementTest : public CKindTest
{
protected:
    // The overlay quads among the draws of the element.
    int OverlayQuads(CTDActorFromDeck* _pElement)
    {
        int iCount = 0;
        for (const RenderTest::CRecordedDraw& draw :
             Draws([_pElement](Engine::CRenderer& _Renderer) { _pElement->Render(_Renderer); }))
        {
            if (draw.m_strMaterialName == "DefaultMaterial")
                ++iCount;
        }
        return iCount;
    }

    // The GUI's style made it at start-up already; the test does not rely on it.
    void GiveDefaultMaterial()
    {
        auto material = Keep(Manager().GetResource<Engine::CMaterial>(Base::CString("DefaultMaterial")));
        if (!material->IsLoaded())
            Manager().SetLoaded(material);
    }
};

TEST_F(DeckElementTest, RangeOverlayOnlyInsideTheGridAndForOneFrame)
{
    struct SCase
    {
        uint8_t m_uRow, m_uColumn;
        uint32_t m_uRange;
        int m_iQuads;
    };
    GiveDefaultMaterial();
    const std::vector<SCase> cases = {
        {4, 6, 1, 9},  // in the middle
        {0, 0, 1, 4},  // top left corner
        {8, 11, 1, 4}, // bottom right corner
        {0, 0, 2, 8},  // corner, range 2: (2,2) is out of 2.5 tiles
        {4, 6, 0, 0},  // range 0
    };
    for (const SCase& Case : cases)
    {
        SCOPED_TRACE(std::to_string(Case.m_uRow) + "," + std::to_string(Case.m_uColumn) + " range " +
                     std::to_string(Case.m_uRange));
        CTower* pTower = PlaceTower(TowerTemplate("Cannon" + std::to_string(Case.m_uRange), "CannonTower",
                                                  Params(Case.m_uRange, 1.0f)),
                                    Case.m_uRow, Case.m_uColumn);
        EXPECT_EQ(OverlayQuads(pTower), 0);
        pTower->ShowRange();
        EXPECT_EQ(OverlayQuads(pTower), Case.m_iQuads);
        Frame(0.1f);
        EXPECT_FALSE(pTower->IsRangeShown());
        EXPECT_EQ(OverlayQuads(pTower), 0);
        Actors().DestroyActor(pTower);
    }
}

TEST_F(DeckElementTest, ScrappingGivesAGearAndDestroysTheElement)
{
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 3, 3);
    Base::CWeakPtr<CTower> pWeak(pTower);
    Frame(0.1f);
    pTower->GenerateCog();
    EXPECT_TRUE(pTower->IsBeingDestroyed());
    std::vector<CTDObject*> objects;
    Map().GetAllObjects(objects);
    ASSERT_EQ(objects.size(), 1u);
    CGear* pGear = Base::DynamicCast<CGear>(objects[0], true);
    EXPECT_EQ(pGear->GetPosition(), pTower->GetPosition());
    EXPECT_EQ(StateOf(pGear), CGearSpawnFromTowerState::StaticTypeId());
    EXPECT_EQ(pGear->GetParent(), pTower->GetParent());
    // Without a "Destroy" animation the tower leaves on its next update.
    Frame(0.1f);
    EXPECT_FALSE(pWeak.Get());
    EXPECT_EQ(Map().GetTowerCount(), 0u);
}

TEST_F(DeckElementTest, ScrappingWithoutAGearTemplateLeavesTheElementInPlay)
{
    // Fewer than eight resource paths: deck templates have no gear.
    m_Paths.resize(3);
    ApplyPaths();
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 3, 3);
    ASSERT_FALSE(pTower->GetDeckTemplate()->GetGearTemplate().IsValid());
    pTower->GenerateCog();
    EXPECT_FALSE(pTower->IsBeingDestroyed());
    Frame(0.1f);
    EXPECT_EQ(Map().GetTowerCount(), 1u);
    EXPECT_EQ(StateOf(pTower), CTowerIdleState::StaticTypeId());
}

TEST_F(DeckElementTest, EmptyIdentifiersGiveEmptyTexts)
{
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 3, 3);
    EXPECT_EQ(pTower->GetName(), "");
    EXPECT_EQ(pTower->GetDescription(), "");
    EXPECT_EQ(pTower->GetCostText(), "");
}
} // namespace
} // namespace KindTest

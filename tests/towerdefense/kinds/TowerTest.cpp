// The tower base and its states: the target choice, the state sequence frame
// by frame (firing, dismantling, freezing and thawing, overclock and down),
// and the cases where a tower must leave the field or stay.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/formats/LevelData.h"
#include "towerdefense/kinds/towers/Frost.h"

#include "foundation/WeakPtr.h"

#include <cmath>
#include <limits>

using Maths::CFloat2;

namespace KindTest
{
namespace
{
// Exact in binary: sums of frames hit the thresholds without rounding.

class TowerTest : public CKindTest
{
protected:
    // Ice from game resource path 9.
    void GiveIceTemplate()
    {
        Template("Data\\Ice.tvkactortemplate");
        m_Paths[9] = "Data\\Ice.tvkactortemplate";
        ApplyPaths();
    }

    // The top state's type id after each of the frames.
    std::vector<Base::TypeId> Run(TD::CTower* _pTower, int _iFrames, const std::function<void()>& _Before = {})
    {
        Base::CWeakPtr<TD::CTower> pWeak(_pTower);
        std::vector<Base::TypeId> states;
        for (int i = 0; i < _iFrames; ++i)
        {
            if (_Before)
                _Before();
            Frame(Dt);
            states.push_back(pWeak.Get() ? StateOf(pWeak.Get()) : nullptr);
        }
        return states;
    }
};

using namespace TD;
using ActorTest::CTestActor;

TEST_F(TowerTest, TargetChoiceByThreatThenPathDistance)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    struct SCreep
    {
        float m_fThreat, m_fDistance;
        uint8_t m_uRow, m_uColumn;
        bool m_bOffTile = false;
    };
    struct SCase
    {
        const char* m_pName;
        uint32_t m_uRange;
        std::vector<SCreep> m_Creeps;
        int m_iExpected; // index in m_Creeps, -1 for none
    };
    // The tower stands on row 4, column 6; range 1 reaches the eight
    // neighbours (centres within 77 x 1.5) and no tile two away.
    const std::vector<SCase> cases = {
        {"equal threat, farther along wins", 1, {{1.0f, 5.0f, 4, 6}, {1.0f, 9.0f, 3, 5}, {1.0f, 7.0f, 5, 7}}, 1},
        {"higher threat beats distance", 1, {{1.0f, 50.0f, 4, 6}, {2.0f, 1.0f, 4, 7}}, 1},
        {"threat 0 at distance 0 never", 1, {{0.0f, 0.0f, 4, 6}}, -1},
        {"threat 0 with a distance", 1, {{0.0f, 0.0f, 4, 6}, {0.0f, 3.0f, 4, 5}}, 1},
        {"negative score never", 1, {{-1.0f, 100.0f, 4, 6}}, -1},
        {"NaN never wins", 1, {{NaN, 100.0f, 4, 6}, {0.5f, 1.0f, 4, 5}, {NaN, 200.0f, 4, 7}}, 1},
        {"NaN alone", 1, {{NaN, 100.0f, 4, 6}}, -1},
        {"range 0 gives none", 0, {{5.0f, 5.0f, 4, 6}}, -1},
        {"tile two away is out of range 1", 1, {{5.0f, 5.0f, 4, 8}, {1.0f, 1.0f, 5, 7}}, 1},
        {"range 2 takes the corner of its box out", 2, {{5.0f, 5.0f, 2, 8}, {1.0f, 1.0f, 2, 7}}, 1},
        {"a creep off its tile is skipped", 1, {{5.0f, 5.0f, 4, 6, true}, {1.0f, 1.0f, 4, 6}}, 1},
    };
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 4, 6);
    for (const SCase& Case : cases)
    {
        SCOPED_TRACE(Case.m_pName);
        std::vector<CTestCreep*> creeps;
        for (const SCreep& creep : Case.m_Creeps)
        {
            const CFloat2 vFar(5000.0f, 5000.0f);
            creeps.push_back(PlaceCreep(creep.m_fThreat, creep.m_fDistance, creep.m_uRow, creep.m_uColumn,
                                        creep.m_bOffTile ? &vFar : nullptr));
        }
        CCreep* pFound = pTower->FindTarget(Case.m_uRange);
        EXPECT_EQ(pFound, Case.m_iExpected < 0 ? nullptr : creeps[size_t(Case.m_iExpected)]);
        for (CTestCreep* pCreep : creeps)
            KillCreep(pCreep);
    }
    Actors().DestroyActor(pTower);
}

TEST_F(TowerTest, CreepLeavingTheMapIsNoLongerTheTarget)
{
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 4, 6);
    CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 6);
    pTower->SetTarget(pTower->FindTarget(1));
    ASSERT_EQ(pTower->GetTarget(), pCreep);
    KillCreep(pCreep);
    EXPECT_EQ(pTower->GetTarget(), nullptr);
    pTower->Shoot();
    Actors().DestroyActor(pTower);
}

TEST_F(TowerTest, NoSetupAnimationAndNoDelayFiresOncePerUpdate)
{
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 0.0f), {{"Fire", 4 * Dt}}), 4, 6);
    CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 7);
    const std::vector<Base::TypeId> states = Run(pTower, 8);
    const std::vector<Base::TypeId> expected = {
        CTowerIdleState::StaticTypeId(), CTowerFireState::StaticTypeId(), CTowerFireState::StaticTypeId(),
        CTowerFireState::StaticTypeId(), CTowerFireState::StaticTypeId(), CTowerFireState::StaticTypeId(),
        CTowerFireState::StaticTypeId(), CTowerFireState::StaticTypeId()};
    EXPECT_EQ(states, expected);
    // Shots from the first update in Fire on, one per update.
    EXPECT_EQ(pCreep->m_iHits, 6);
    EXPECT_FLOAT_EQ(pCreep->m_fDamage, 60.0f);
    EXPECT_FLOAT_EQ(pTower->GetFireRate(), 0.0f);
    EXPECT_FLOAT_EQ(pTower->GetAverageFireRate(), 0.0f);
}

TEST_F(TowerTest, FirstShotOnTheFirstReadyFrameThenTheDelayFromWhenItWasReady)
{
    CTower* pTower =
        PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 4 * Dt), {{"Setup", 2 * Dt}, {"Fire", Dt}}), 4, 6);
    CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 7);
    std::vector<int> hits;
    Run(pTower, 10, [&] { hits.push_back(pCreep->m_iHits); });
    hits.push_back(pCreep->m_iHits);
    // Setup 2 frames, Idle -> Fire, shot: ready since the setup's end, it
    // keeps the two frames the charge ran past the delay; then a shot every
    // 4 frames.
    EXPECT_EQ(hits, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
}

// A shot takes the delay off the charge and keeps what ran past it: the
// rate is the delay's at any frame rate, whether the tower stays in Fire
// (a fire animation longer than the delay) or goes back to Idle between
// shots (a shorter one, a state change apart).
TEST_F(TowerTest, FiresAtTheRateItsDelayGivesAtAnyFrameRate)
{
    constexpr float Delay = 0.25f;
    constexpr float Seconds = 10.0f;
    for (const float fFireLength : {0.1f, 0.6f})
        for (const int iRate : {30, 60, 144})
        {
            SCOPED_TRACE("fire animation " + std::to_string(fFireLength) + " s, " + std::to_string(iRate) + " fps");
            const std::string strName = "Cannon" + std::to_string(iRate) + (fFireLength < Delay ? "s" : "l");
            CTower* pTower = PlaceTower(
                TowerTemplate(strName, "CannonTower", Params(1, Delay), {{"Fire", fFireLength}}), 4, 6);
            CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 7);
            for (int i = 0; i < int(Seconds * float(iRate)); ++i)
                Frame(1.0f / float(iRate));
            // Ready from the start: a shot at once, then one each delay.
            EXPECT_NEAR(pCreep->m_iHits, int(Seconds / Delay) + 1, 1);
            KillCreep(pCreep);
            Actors().DestroyActor(pTower);
        }
}

TEST_F(TowerTest, DismantlingPushesAndPopsWithoutCharging)
{
    CTower* pTower =
        PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 4 * Dt), {{"Idle", 8 * Dt}}), 4, 6);
    CTestActor* pSaboteur = MakeActor(Template("Data\\Saboteur.tvkactortemplate"));
    Run(pTower, 2);
    ASSERT_EQ(StateOf(pTower), CTowerIdleState::StaticTypeId());
    const float fCharge = pTower->GetChargeTime();
    ASSERT_TRUE(pTower->CanBeDismantledBy(pSaboteur));
    pTower->StartDismantling(pSaboteur);
    EXPECT_EQ(Run(pTower, 3), std::vector<Base::TypeId>(3, CTowerDisassembleState::StaticTypeId()));
    EXPECT_EQ(pTower->GetCurrentState() != nullptr, true);
    EXPECT_FLOAT_EQ(pTower->GetChargeTime(), fCharge);
    EXPECT_FALSE(pTower->CanBeDismantledBy(pTower));
    pTower->StopDismantling();
    EXPECT_EQ(Run(pTower, 1), std::vector<Base::TypeId>{CTowerIdleState::StaticTypeId()});
    Actors().DestroyActor(pSaboteur);
}

TEST_F(TowerTest, DismantlerGoneStopsTheTimerAndTheTowerStays)
{
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 4, 6);
    Base::CWeakPtr<CTower> pWeak(pTower);
    CTestActor* pSaboteur = MakeActor(Template("Data\\Saboteur.tvkactortemplate"));
    pTower->StartDismantling(pSaboteur);
    Run(pTower, 4);
    Actors().DestroyActor(pSaboteur);
    Run(pTower, 20);
    ASSERT_TRUE(pWeak.Get());
    EXPECT_FALSE(pTower->IsBeingDismantled());
    EXPECT_FALSE(pTower->IsBeingDestroyed());
    EXPECT_EQ(StateOf(pTower), CTowerIdleState::StaticTypeId());
}

TEST_F(TowerTest, DismantlingDestroysAfterItsTime)
{
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f), {{"Destroy", 2 * Dt}}), 4, 6);
    Base::CWeakPtr<CTower> pWeak(pTower);
    CTestActor* pSaboteur = MakeActor(Template("Data\\Saboteur.tvkactortemplate"));
    Run(pTower, 1);
    pTower->StartDismantling(pSaboteur);
    // Game parameter 11 is 1 s: 8 frames, then Destroy plays 2 more.
    Run(pTower, 8);
    ASSERT_TRUE(pWeak.Get());
    EXPECT_TRUE(pTower->IsBeingDestroyed());
    EXPECT_EQ(StateOf(pTower), CTowerDestructionState::StaticTypeId());
    Run(pTower, 3);
    EXPECT_FALSE(pWeak.Get());
    EXPECT_EQ(Map().GetTowerCount(), 0u);
    Actors().DestroyActor(pSaboteur);
}

TEST_F(TowerTest, FreezeAndThawThroughDownAndEndDown)
{
    GiveIceTemplate();
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 4 * Dt)), 4, 6);
    Run(pTower, 3);
    ASSERT_GT(pTower->GetChargeTime(), 0.0f);
    pTower->Freeze();
    ASSERT_TRUE(pTower->IsFrozen());
    EXPECT_FLOAT_EQ(pTower->GetChargeTime(), 0.0f);
    EXPECT_EQ(Run(pTower, 3), std::vector<Base::TypeId>(3, CTowerFrozenState::StaticTypeId()));
    EXPECT_FLOAT_EQ(pTower->GetChargeTime(), 0.0f);
    pTower->BreakFrost();
    EXPECT_EQ(pTower->GetFrost(), nullptr);
    const std::vector<Base::TypeId> expected = {CTowerDownState::StaticTypeId(), CTowerEndDownState::StaticTypeId(),
                                                CTowerIdleState::StaticTypeId()};
    EXPECT_EQ(Run(pTower, 3), expected);
    EXPECT_FLOAT_EQ(pTower->GetChargeTime(), 0.0f);
}

TEST_F(TowerTest, LongZapOverclocksAndAGapStartsTheCountAgain)
{
    CTower* pTower = PlaceTower(
        TowerTemplate("Cannon", "CannonTower", Params(1, 4 * Dt), {{"BeginOverclocked", Dt}, {"EndOverclocked", Dt}}),
        4, 6);
    struct SCount : CTower::OverclockedSubscriber
    {
        void operator()(CTower*) override { ++m_iCount; }
        int m_iCount = 0;
    } overclocked;
    pTower->RegisterToEventOverclocked(&overclocked);
    Run(pTower, 1);
    // Parameter 9 is 1 s: 8 frames; a gap after 7 starts again.
    Run(pTower, 7, [&] { pTower->Zap(); });
    Run(pTower, 1);
    Run(pTower, 7, [&] { pTower->Zap(); });
    EXPECT_FALSE(pTower->IsOverclocked());
    Run(pTower, 1, [&] { pTower->Zap(); });
    EXPECT_TRUE(pTower->IsOverclocked());
    EXPECT_EQ(overclocked.m_iCount, 1);
    // Zapping an overclocked tower without ice does nothing.
    Run(pTower, 10, [&] { pTower->Zap(); });
    EXPECT_EQ(overclocked.m_iCount, 1);
    EXPECT_FALSE(pTower->GetFlash().IsRunning());
    pTower->UnregisterFromEventOverclocked(&overclocked);
}

TEST_F(TowerTest, OverclockEndingDuringFireOverclockedWaitsForItsAnimation)
{
    TD::CTowerParams params = Params(1, 0.0f);
    params.SetOverclockDuration(2 * Dt);
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", params,
                                              {{"FireOverclocked", 5 * Dt}, {"EndOverclocked", Dt}, {"BeginDown", Dt}}),
                                4, 6);
    PlaceCreep(1.0f, 1.0f, 4, 7);
    Run(pTower, 1);
    pTower->Overclock();
    const std::vector<Base::TypeId> states = Run(pTower, 9);
    const std::vector<Base::TypeId> expected = {
        CTowerBeginOverclockedState::StaticTypeId(), CTowerFireOverclockedState::StaticTypeId(),
        CTowerFireOverclockedState::StaticTypeId(),  CTowerFireOverclockedState::StaticTypeId(),
        CTowerFireOverclockedState::StaticTypeId(),  CTowerFireOverclockedState::StaticTypeId(),
        CTowerEndOverclockedState::StaticTypeId(),   CTowerBeginDownState::StaticTypeId(),
        CTowerDownState::StaticTypeId()};
    EXPECT_EQ(states, expected);
    EXPECT_FALSE(pTower->IsOverclocked());
    EXPECT_TRUE(pTower->IsDown());
}

TEST_F(TowerTest, TowerFrozenDuringItsDestructionIsStillRemoved)
{
    GiveIceTemplate();
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f), {{"Destroy", 3 * Dt}}), 4, 6);
    Base::CWeakPtr<CTower> pWeak(pTower);
    Run(pTower, 1);
    pTower->Destroy();
    Run(pTower, 1);
    pTower->Freeze();
    EXPECT_FALSE(pTower->IsFrozen());
    EXPECT_EQ(pTower->GetFrost(), nullptr);
    Run(pTower, 3);
    EXPECT_FALSE(pWeak.Get());
    EXPECT_EQ(Map().GetTowerCount(), 0u);
}

// The tower forgets its ice when the ice melts; the ice leaves only once melted.
TEST_F(TowerTest, IceKnownUntilItMeltsAndGoneOnceMelted)
{
    GiveIceTemplate();
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 4, 6);
    Run(pTower, 1);
    pTower->Freeze();
    TD::CFrost* pFrost = pTower->GetFrost();
    ASSERT_NE(pFrost, nullptr);
    Base::CWeakPtr<TD::CFrost> pWeakFrost(pFrost);
    EXPECT_EQ(pFrost->GetLevel(), 2u);
    EXPECT_EQ(pFrost->GetParent(), pTower->GetParent());
    Run(pTower, 2);
    EXPECT_EQ(pTower->GetFrost(), pFrost);
    EXPECT_EQ(StateOf(pTower), CTowerFrozenState::StaticTypeId());
    // Zapping the ice for parameter 10 seconds (8 frames) breaks it; the
    // tower reads the ice's zap time as the ice's last update left it.
    Run(pTower, 8, [&] { pTower->Zap(); });
    EXPECT_EQ(pTower->GetFrost(), pFrost);
    Run(pTower, 1, [&] { pTower->Zap(); });
    EXPECT_EQ(pTower->GetFrost(), nullptr);
    EXPECT_FALSE(pTower->IsFrozen());
    ASSERT_TRUE(pWeakFrost.Get());
    EXPECT_EQ(pFrost->GetLevel(), 0u);
    // Without a "Destroy" animation the melted ice removes itself at once.
    Run(pTower, 3);
    EXPECT_FALSE(pWeakFrost.Get());
    EXPECT_NE(StateOf(pTower), CTowerFrozenState::StaticTypeId());
}

// On a level with frost: exposure grows by dt x the frost rate; the ice shows
// at parameter 12 and freezes the tower at 13; a radiator beside it (rate
// parameter 14 = 0.5) halves the growth, one frame late.
class FrostLevelTest : public TowerTest
{
protected:
    void SetUp() override
    {
        TowerTest::SetUp();
        GiveIceTemplate();
        m_Params[12] = 2 * Dt;
        m_Params[13] = 4 * Dt;
        ApplyParams();
        auto levelData = Keep(Manager().GetResource<TD::CLevelData>(Base::CString("Data\\Frost.tvklevel")));
        levelData->SetFrostEnabled(true);
        Manager().SetLoaded(levelData);
        m_pFrostLevel = std::make_unique<TD::CLevel>(levelData, nullptr, nullptr);
        m_pFrostLevel->Activate();
        m_pMap = new TD::CMap(Keep(TestSupport::MakeMapData(Manager(), "Data\\Frost.tvkmap")), m_pFrostLevel.get());
        m_pMap->Activate();
        m_pFrostLevel->AddChild(m_pMap);
    }

    void TearDown() override
    {
        m_pFrostLevel->DestroyAllChildren();
        m_pFrostLevel.reset();
        m_pMap = nullptr;
        TowerTest::TearDown();
    }

    // Frames (of the frost level) until the tower shows ice and until it is frozen.
    std::pair<int, int> FramesToIceAndFreeze(CTower* _pTower)
    {
        int iIce = -1;
        for (int i = 1; i <= 20 && !_pTower->IsFrozen(); ++i)
        {
            m_pFrostLevel->Update(Dt);
            if (iIce < 0 && _pTower->GetFrost())
                iIce = i;
            if (_pTower->IsFrozen())
                return {iIce, i};
        }
        return {iIce, -1};
    }

    std::unique_ptr<TD::CLevel> m_pFrostLevel;
};

TEST_F(FrostLevelTest, ExposureShowsIceThenFreezes)
{
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 4, 4);
    ASSERT_TRUE(pTower->IsFrostEnabled());
    EXPECT_EQ(FramesToIceAndFreeze(pTower), std::make_pair(2, 4));
    ASSERT_NE(pTower->GetFrost(), nullptr);
    EXPECT_EQ(pTower->GetFrost()->GetLevel(), 2u);
    pTower->BreakFrost();
    EXPECT_FLOAT_EQ(pTower->GetFrostTime(), 0.0f);

    // A new radiator beside a new tower: setup, idle, then it heats from its
    // third frame on, its factor reaching the tower's next update: exposure
    // 1/8, 2/8 (ice), 3/8, then 1/16 per frame: frozen at the fifth frame
    // instead of the fourth.
    CTower* pOther = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 6, 8);
    PlaceTower(TowerTemplate("Radiator", "Radiator", Params(1, 1.0f)), 6, 9);
    EXPECT_EQ(FramesToIceAndFreeze(pOther), std::make_pair(2, 5));
    // An overclocked tower gathers no frost.
    CTower* pHot = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 1, 1);
    m_pFrostLevel->Update(Dt);
    pHot->Overclock();
    ASSERT_TRUE(pHot->IsOverclocked());
    for (int i = 0; i < 6; ++i)
        m_pFrostLevel->Update(Dt);
    EXPECT_FLOAT_EQ(pHot->GetFrostTime(), Dt);
}

TEST_F(TowerTest, NoIceTemplateNoIce)
{
    TestSupport::CLogLines log;
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), 4, 6);
    // Path 9 names a resource that is not an actor template.
    m_Paths[9] = "Data\\Cannon.tvkskin";
    ApplyPaths();
    pTower->Freeze();
    pTower->Freeze();
    EXPECT_FALSE(pTower->IsFrozen());
    EXPECT_EQ(log.Count("gets no ice", "Error"), 1);
}

// A preview (inactive state machine) takes no part in play.
TEST_F(TowerTest, InactiveTowerIgnoresPlay)
{
    GiveIceTemplate();
    auto tmpl = TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f));
    TD::CTower* pPreview = Base::DynamicCast<TD::CTower>(Actors().CreateActor(tmpl), true);
    Map().AddChild(pPreview);
    CTestActor* pSaboteur = MakeActor(Template("Data\\Saboteur.tvkactortemplate"));
    pPreview->Freeze();
    pPreview->Overclock();
    pPreview->StartDismantling(pSaboteur);
    EXPECT_FALSE(pPreview->IsFrozen());
    EXPECT_FALSE(pPreview->IsOverclocked());
    EXPECT_FALSE(pPreview->IsBeingDismantled());
    Actors().DestroyActor(pSaboteur);
}
} // namespace
} // namespace KindTest

// The towers that help others (radiator, sprinkler) and the two that fire
// continuously (flame thrower, tesla).

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/kinds/towers/FlameThrower.h"
#include "towerdefense/kinds/towers/Stove.h"
#include "towerdefense/kinds/towers/Tesla.h"
#include "towerdefense/kinds/towers/WaterTank.h"

#include <cmath>

using Maths::CFloat2;

namespace KindTest
{
namespace
{
using namespace TD;


class SupportTowerTest : public CKindTest
{
protected:
    void SetUp() override
    {
        CKindTest::SetUp();
        Template("Data\\Ice.tvkactortemplate");
        m_Paths[9] = "Data\\Ice.tvkactortemplate";
        ApplyPaths();
    }

    CTower* Cannon(uint8_t _uRow, uint8_t _uColumn)
    {
        return PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 1.0f)), _uRow, _uColumn);
    }

    // Frames until the tower is no longer down (at most 40).
    int FramesDown(CTower* _pTower)
    {
        int i = 0;
        for (; i < 40 && _pTower->IsDown(); ++i)
            Frame(Dt);
        return i;
    }

    // Effect data whose animation lasts _fLength, not looping, under game
    // resource paths 13 to 18.
    void GiveOneShotEffects(float _fLength)
    {
        Keep(TestSupport::MakeVfxData(Manager(), "Data\\Flame.tvkvfx",
                                      TestSupport::MakeSkinData(Manager(), "Data\\Flame.tvkskin", CFloat2(5.0f, 5.0f)),
                                      TestSupport::MakeAnimation(Manager(), "Data\\Flame.tvkanimation", _fLength),
                                      false));
        for (uint32_t i = 13; i <= 18; ++i)
            m_Paths[i] = "Data\\Flame.tvkvfx";
        ApplyPaths();
    }
};

// Down lasts DownDuration (1 s, 8 frames) alone and DownDuration / parameter
// 46 beside a sprinkler, its factor taking effect one frame late; the
// sprinkler waits in Idle while no tower in its range is down.
TEST_F(SupportTowerTest, SprinklerShortensTheDown)
{
    CTower* pTower = Cannon(4, 4);
    Frame(Dt);
    pTower->GoDown();
    EXPECT_EQ(FramesDown(pTower), 8);

    CTower* pSprinkler = PlaceTower(TowerTemplate("Sprinkler", "Sprinkler", Params(1, 0.0f)), 4, 5);
    EXPECT_EQ(pSprinkler->GetTypeId(), CWaterTank::StaticTypeId());
    for (int i = 0; i < 3; ++i)
        Frame(Dt);
    EXPECT_EQ(StateOf(pSprinkler), CTowerIdleState::StaticTypeId());
    pTower->GoDown();
    // Idle sees the downed tower, Fire waters from then on: 1 + (8 - 1) / 2 frames.
    const int iFrames = FramesDown(pTower);
    EXPECT_GE(iFrames, 4);
    EXPECT_LE(iFrames, 6);
    Frame(Dt);
    Frame(Dt);
    EXPECT_EQ(StateOf(pSprinkler), CTowerIdleState::StaticTypeId());
}

// The factor is set, not multiplied: two radiators give what one gives; an
// overclocked radiator breaks the ice of the towers in its range.
TEST_F(SupportTowerTest, RadiatorsSetTheFrostRateAndBreakIceOverclocked)
{
    CTower* pTower = Cannon(4, 4);
    auto radiator = TowerTemplate("Radiator", "Radiator", Params(1, 1.0f), {{"BeginOverclocked", Dt}});
    CTower* pFirst = PlaceTower(radiator, 4, 5);
    EXPECT_EQ(pFirst->GetTypeId(), CStove::StaticTypeId());
    for (int i = 0; i < 3; ++i)
        Frame(Dt);
    EXPECT_FLOAT_EQ(pTower->GetFrostRate(), 0.5f);
    PlaceTower(radiator, 3, 4);
    for (int i = 0; i < 3; ++i)
        Frame(Dt);
    EXPECT_FLOAT_EQ(pTower->GetFrostRate(), 0.5f);
    // Frost exposure never freezes a radiator.
    EXPECT_FALSE(pFirst->CanFreeze());

    pTower->Freeze();
    ASSERT_TRUE(pTower->IsFrozen());
    pFirst->Overclock();
    for (int i = 0; i < 3; ++i)
        Frame(Dt);
    EXPECT_FALSE(pTower->IsFrozen());
    EXPECT_EQ(pTower->GetFrost(), nullptr);
}

// With parameter 53 <= parameter 52 the tesla reaches level 2 on the frame
// after level 1 and stays there; its variants are "ChargeN".
TEST_F(SupportTowerTest, TeslaLevelsClimbAndStopAtTwo)
{
    m_Params[52] = 2 * Dt;
    m_Params[53] = Dt;
    ApplyParams();
    CTesla* pTesla = PlaceTower<CTesla>(TowerTemplate("Tesla", "Tesla", Params(1, 1.0f)), 4, 4);
    std::vector<int32_t> levels;
    for (int i = 0; i < 6; ++i)
    {
        Frame(Dt);
        levels.push_back(pTesla->GetLevel());
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{0, 1, 2, 2, 2, 2}));
    EXPECT_EQ(pTesla->GetVariantName(Base::CString("Idle")), "IdleCharge2");
    // Going down starts again at level 0.
    pTesla->GoDown();
    EXPECT_EQ(pTesla->GetLevel(), 0);
    EXPECT_EQ(pTesla->GetVariantName(Base::CString("Idle")), "Idle");
}

// The tesla's next shot after charging adds the bolt of its level; the arc is
// stretched by distance / parameter 63, and 1 when that parameter is 0.
TEST_F(SupportTowerTest, TeslaDischargeAndArcScale)
{
    GiveOneShotEffects(10.0f);
    m_Params[50] = 5.0f;
    m_Params[52] = 2 * Dt;
    m_Params[53] = 100.0f;
    m_Params[63] = 0.0f;
    ApplyParams();
    CTesla* pTesla = PlaceTower<CTesla>(TowerTemplate("Tesla", "Tesla", Params(1, 0.0f)), 4, 4);
    Frame(Dt);
    Frame(Dt);
    ASSERT_EQ(pTesla->GetLevel(), 1);
    CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 5);
    for (int i = 0; i < 3 && pCreep->m_iHits == 0; ++i)
        Frame(Dt);
    // The strike (10 x dt) and the level-1 bolt (10 x parameter 50).
    EXPECT_FLOAT_EQ(pCreep->m_fDamage, 10.0f * Dt + 50.0f);
    EXPECT_EQ(pTesla->GetLevel(), 0);
    ASSERT_NE(pTesla->GetArc(), nullptr);
    EXPECT_FLOAT_EQ(pTesla->GetArc()->GetTransform().GetScale().x, 1.0f);
    // The arc is drawn just in front of its tower, as the flame is.
    EXPECT_EQ(pTesla->GetArc()->GetRenderDepth(), pTesla->GetRenderDepth() + 1u);
}

// One-shot flame data: the effect ends and is deleted by the effects manager
// while the tower fires on; the tower makes a new one and never touches the
// old (clean under the address sanitizer).
TEST_F(SupportTowerTest, FlameThrowerOutlivesAOneShotFlame)
{
    GiveOneShotEffects(2 * Dt);
    m_Params[31] = 100.0f;
    m_Params[32] = 100.0f;
    m_Params[33] = 100.0f;
    ApplyParams();
    CFlameThrower* pFlame =
        PlaceTower<CFlameThrower>(TowerTemplate("Flame", "FlameThrower", Params(1, 0.0f, 8), {{"Fire", Dt}}), 4, 4);
    CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 3);
    // A shot before any update uses the stored frame time: 0.
    pFlame->SetTarget(pCreep);
    pFlame->Shoot();
    EXPECT_EQ(pCreep->m_iHits, 1);
    EXPECT_FLOAT_EQ(pCreep->m_fDamage, 0.0f);
    for (int i = 0; i < 20; ++i)
        Frame(Dt);
    // From the first Fire update on, one burn of 8 x dt per update.
    EXPECT_GE(pCreep->m_iHits, 15);
    EXPECT_FLOAT_EQ(pCreep->m_fDamage, float(pCreep->m_iHits - 1) * 8.0f * Dt);
    ASSERT_NE(pFlame->GetFlame(), nullptr);
    EXPECT_EQ(pFlame->GetFlame()->GetRenderDepth(), pFlame->GetRenderDepth() + 1u);
    // Aimed at the creep exactly to the left: angle pi.
    EXPECT_NEAR(pFlame->GetFlame()->GetTransform().GetMatrix()[0], -1.0f, 1e-5f);
    // Losing the target drops the flame.
    KillCreep(pCreep);
    Frame(Dt);
    Frame(Dt);
    EXPECT_EQ(pFlame->GetFlame(), nullptr);
}
// Heat: level 1 after parameter 31 seconds of fire, 2 after 31 + 32; the
// damage factor of the level (34, 35); cooling for parameter 33 seconds in
// Idle drops it to 0; going down resets it at once.
TEST_F(SupportTowerTest, FlameThrowerHeatsAndCools)
{
    GiveOneShotEffects(10.0f);
    m_Params[31] = 2 * Dt;
    m_Params[32] = 2 * Dt;
    m_Params[33] = 2 * Dt;
    m_Params[34] = 2.0f;
    m_Params[35] = 3.0f;
    ApplyParams();
    CFlameThrower* pFlame = PlaceTower<CFlameThrower>(TowerTemplate("Flame", "FlameThrower", Params(1, 0.0f, 8)), 4, 4);
    CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 3);
    std::vector<int32_t> levels;
    std::vector<float> damage;
    for (int i = 0; i < 7; ++i)
    {
        const float fBefore = pCreep->m_fDamage;
        Frame(Dt);
        levels.push_back(pFlame->GetLevel());
        damage.push_back((pCreep->m_fDamage - fBefore) / (8.0f * Dt));
    }
    // Setup, then Idle hands over to Fire in the second frame, which heats
    // from then on; the burns start in the third frame, each with the level
    // of before its frame's heating.
    EXPECT_EQ(levels, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 2}));
    EXPECT_EQ(damage, (std::vector<float>{0.0f, 0.0f, 1.0f, 2.0f, 2.0f, 3.0f, 3.0f}));
    EXPECT_EQ(pFlame->GetVariantName(Base::CString("Fire")), "FireCharge2");

    // The target gone, the flame goes but the heat stays until it has cooled.
    KillCreep(pCreep);
    Frame(Dt);
    EXPECT_EQ(pFlame->GetFlame(), nullptr);
    EXPECT_EQ(pFlame->GetLevel(), 2);
    Frame(Dt);
    Frame(Dt);
    EXPECT_EQ(pFlame->GetLevel(), 0);

    // Going down resets the heat.
    CTestCreep* pNext = PlaceCreep(1.0f, 1.0f, 4, 5);
    for (int i = 0; i < 4; ++i)
        Frame(Dt);
    ASSERT_GT(pFlame->GetLevel(), 0);
    ASSERT_GT(pNext->m_iHits, 0);
    pFlame->GoDown();
    EXPECT_EQ(pFlame->GetLevel(), 0);
    EXPECT_FLOAT_EQ(pFlame->GetFiringTime(), 0.0f);
}

// Overclocked, the heat grows twice as fast and the cooling counts half.
TEST_F(SupportTowerTest, FlameThrowerOverclockedHeatsFasterAndCoolsSlower)
{
    GiveOneShotEffects(10.0f);
    m_Params[31] = 100.0f;
    m_Params[32] = 100.0f;
    m_Params[33] = 100.0f;
    ApplyParams();
    CFlameThrower* pFlame = PlaceTower<CFlameThrower>(TowerTemplate("Flame", "FlameThrower", Params(1, 0.0f, 8)), 4, 4);
    CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 3);
    for (int i = 0; i < 4; ++i)
        Frame(Dt);
    ASSERT_EQ(StateOf(pFlame), CTowerFireState::StaticTypeId());
    float fBefore = pFlame->GetFiringTime();
    Frame(Dt);
    EXPECT_FLOAT_EQ(pFlame->GetFiringTime() - fBefore, Dt);
    pFlame->Overclock();
    for (int i = 0; i < 3 && StateOf(pFlame) != CTowerFireOverclockedState::StaticTypeId(); ++i)
        Frame(Dt);
    ASSERT_EQ(StateOf(pFlame), CTowerFireOverclockedState::StaticTypeId());
    fBefore = pFlame->GetFiringTime();
    const float fDamageBefore = pCreep->m_fDamage;
    Frame(Dt);
    EXPECT_FLOAT_EQ(pFlame->GetFiringTime() - fBefore, 2 * Dt);
    // Not the damage: one burn of 8 x dt.
    EXPECT_FLOAT_EQ(pCreep->m_fDamage - fDamageBefore, 8.0f * Dt);

    KillCreep(pCreep);
    for (int i = 0; i < 3 && StateOf(pFlame) != CTowerIdleOverclockedState::StaticTypeId(); ++i)
        Frame(Dt);
    ASSERT_EQ(StateOf(pFlame), CTowerIdleOverclockedState::StaticTypeId());
    fBefore = pFlame->GetCoolingTime();
    Frame(Dt);
    EXPECT_FLOAT_EQ(pFlame->GetCoolingTime() - fBefore, 0.5f * Dt);
}
} // namespace
} // namespace KindTest

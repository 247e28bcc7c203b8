// The creeps with state families of their own: the boss (capped hits, every
// cow it passes, portals and decoys at its start, never stuck before a
// decoy), the machinist (carriers sent off, standing while they are near,
// through a portal to the last other portal tile) and the saboteur
// (dismantling an adjacent tower and back to its path, letting go of the
// tower when it dies, walking on after a portal).

#include "tests/towerdefense/kinds/CreepKindsTestSupport.h"

#include "towerdefense/kinds/creeps/Boss.h"
#include "towerdefense/kinds/creeps/Defiler.h"
#include "towerdefense/kinds/creeps/Machinist.h"
#include "towerdefense/kinds/farm/Portal.h"

#include "foundation/WeakPtr.h"

namespace KindsTest
{
namespace
{
using BossMachinistSaboteurTest = CCreepKindsTest;

TEST_F(BossMachinistSaboteurTest, OneHitTakesAtMostTheCapFromABoss)
{
    auto* pBoss = Base::DynamicCast<TD::CBoss>(
        Actors().CreateActor(CreepTemplate("CappedBoss", 100.0f, 2000.0f, 2.0f, {}, "LikeABoss")), true);
    const float hits[][2] = {{1000.0f, 50.0f}, {10.0f, 10.0f}, {50.0f, 50.0f}};
    for (const auto& hit : hits)
    {
        const float fBefore = pBoss->GetLife();
        pBoss->TakeDamage(hit[0]);
        EXPECT_EQ(fBefore - pBoss->GetLife(), hit[1]) << hit[0];
    }
    Actors().DestroyActor(pBoss);
}

TEST_F(BossMachinistSaboteurTest, ABossTakesEveryCowItPassesAndEscapesWithThemAll)
{
    m_Data->GetTile(0, 2)->AddFlag(TD::GetTileFlagPasture());
    m_Data->GetTile(0, 3)->AddFlag(TD::GetTileFlagPasture());
    CowTemplate({{"Abduction", 0.1f}});
    std::vector<TD::CCow*> cows = {PutCow(0, 2), PutCow(0, 3), PutCow(0, 6)};
    auto* pBoss = Base::DynamicCast<TD::CBoss>(
        PutCreep(CreepTemplate("Boss", 100.0f, 100.0f, 2.0f, {{"Spawn", 0.1f}, {"Escape", 0.2f}}, "LikeABoss")),
        true);
    EXPECT_TRUE(InState<TD::CBossSpawnState>(pBoss));
    ASSERT_TRUE(RunUntil([&] { return pBoss->GetCarriedCows().size() == 2; }));
    EXPECT_EQ(pBoss->GetThreat(), 4.0f);
    EXPECT_EQ(pBoss->GetObjective(), nullptr) << "the creep's single objective stays empty";
    EXPECT_TRUE(InState<TD::CBossGoToPasturesState>(pBoss));
    // The third at the grab point, then the way back.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CBossGoToCropCircleState>(pBoss); }));
    EXPECT_EQ(pBoss->GetCarriedCows(), (std::vector<TD::ICreepObjective*>{cows[0], cows[1], cows[2]}));
    EXPECT_EQ(pBoss->GetThreat(), 5.0f);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CBossEscapeState>(pBoss); }));
    EXPECT_EQ(pBoss->GetThreat(), 0.0f);
    EXPECT_TRUE(pBoss->GetCarriedCows().empty());
    for (TD::CCow* pCow : cows)
        EXPECT_TRUE(pCow->IsAbducted());
    ASSERT_TRUE(RunUntil([&] { return pBoss->HasLeftMap(); }, 0.05f, 10));
}

TEST_F(BossMachinistSaboteurTest, ReleasingABossesCowsKeepsItsThreatAndDroppingThemClearsIt)
{
    m_Data->GetTile(2, 2)->AddFlag(TD::GetTileFlagPasture());
    TD::CCow* pFirst = PutCow(0, 6);
    TD::CCow* pSecond = PutCow(2, 2);
    auto* pBoss = Base::DynamicCast<TD::CBoss>(PutCreep(CreepTemplate("StillBoss", 0.0f, 100.0f, 2.0f, {}, "LikeABoss")),
                                               true);
    pBoss->SetThreat(2.0f);
    pBoss->GrabObjective(pFirst);
    pBoss->GrabObjective(pSecond);
    EXPECT_EQ(pBoss->GetThreat(), 4.0f);
    EXPECT_EQ(pSecond->GetCarrier(), pBoss);
    pBoss->ReleaseObjective();
    EXPECT_TRUE(pBoss->GetCarriedCows().empty());
    EXPECT_EQ(pBoss->GetThreat(), 4.0f);
    EXPECT_EQ(pFirst->GetCarrier(), nullptr);
    pBoss->GrabObjective(pFirst);
    pBoss->DropObjective();
    EXPECT_EQ(pBoss->GetThreat(), 0.0f);
    EXPECT_TRUE(pFirst->IsAbducted());
}

TEST_F(BossMachinistSaboteurTest, ABossClosesThePortalsRefundsTheDecoysAndWalksPastADecoy)
{
    TD::CPortal* pPortal = PutPortal(3, 3, true);
    // On the road; it stays findable after the boss has told it (as a decoy
    // playing its destruction does).
    CTestDecoy* pDecoy = PutDecoy(0, 2);
    auto* pBoss = Base::DynamicCast<TD::CBoss>(
        PutCreep(CreepTemplate("DecoyBoss", 100.0f, 100.0f, 2.0f, {{"Spawn", 0.1f}}, "LikeABoss")), true);
    Frame(0.05f);
    EXPECT_TRUE(pPortal->IsOpen());
    EXPECT_EQ(pDecoy->m_iRefundAsked, 0);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CBossGoToPasturesState>(pBoss); }, 0.05f, 5));
    EXPECT_FALSE(pPortal->IsOpen());
    EXPECT_EQ(pDecoy->m_iRefundAsked, 1);
    EXPECT_EQ(pBoss->GetThreat(), 2.0f);

    ASSERT_TRUE(RunUntil([&] { return pDecoy->m_iGrabbedAt > 0; }));
    EXPECT_TRUE(pBoss->GetCarriedCows().empty());
    // It walks on and leaves the field: told once, never taken again.
    ASSERT_TRUE(RunUntil([&] { return pBoss->HasLeftMap(); }));
    EXPECT_EQ(pDecoy->m_iGrabbedAt, 1);
}

TEST_F(BossMachinistSaboteurTest, AMachinistSendsCarriersOffAndStandsWhileTheyAreNear)
{
    // A carrier still materialising next to the machinist's road.
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCarrier = PutCreep(CreepTemplate("Carrier", 0.0f, 10.0f, 2.0f, {{"Spawn", 1.0f}, {"Escape", 0.1f}}));
    pCarrier->GrabObjective(pCow);
    TD::CCreep* pMachinist = PutCreep(CreepTemplate(
        "Machinist", 50.0f, 10.0f, 3.0f, {{"StartSkill", 0.1f}, {"DespawnAlien", 0.2f}, {"EndSkill", 0.1f}},
        "Machinist"));
    auto* pTyped = Base::DynamicCast<TD::CMachinist>(pMachinist, true);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CMachinistDespawnAlien>(pMachinist); }, 0.05f, 10));
    EXPECT_TRUE(pTyped->IsSkillOn());
    EXPECT_EQ(pMachinist->GetThreat(), 3.0f);
    const float fStood = pMachinist->GetPathDistance();
    // Replayed on the spot while the carrier stays.
    for (int i = 0; i < 8; ++i)
        Frame(0.05f);
    EXPECT_TRUE(InState<TD::CMachinistDespawnAlien>(pMachinist));
    EXPECT_EQ(pMachinist->GetPathDistance(), fStood);
    // Once walking, the carrier escapes with the cow at once, far from the exit.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepEscapeState>(pCarrier); }, 0.05f, 20));
    EXPECT_TRUE(pCow->IsAbducted());
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CMachinistGoToPasturesState>(pMachinist); }, 0.05f, 10));
    ASSERT_TRUE(RunUntil([&] { return pMachinist->GetPathDistance() > fStood; }, 0.05f, 3));
    // At the end of its road the skill goes off and it walks as any creep.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pMachinist); }));
    EXPECT_FALSE(pTyped->IsSkillOn());
}

TEST_F(BossMachinistSaboteurTest, AMachinistComesOutAtThePortalTileFurthestAlongItsRoad)
{
    m_Data->GetTile(0, 1)->AddFlag(TD::GetTileFlagPortalDummy());
    m_Data->GetTile(0, 4)->AddFlag(TD::GetTileFlagPortalDummy());
    PutPortal(0, 2, true);
    TD::CCreep* pMachinist = PutCreep(CreepTemplate(
        "PortalMachinist", 100.0f, 10.0f, 3.0f,
        {{"StartSkill", 0.1f}, {"EndSkill", 0.1f}, {"TeleportIn", 0.1f}, {"TeleportOut", 0.1f}}, "Machinist"));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CMachinistTeleportOutState>(pMachinist); }));
    EXPECT_EQ(pMachinist->GetPosition(), Centre(0, 4));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CMachinistStartSkillState>(pMachinist); }, 0.05f, 5));
    // The cooldown started when it came out (and has run one frame since).
    EXPECT_GE(pMachinist->GetPortalCooldown(), 0.0f);
    EXPECT_LE(pMachinist->GetPortalCooldown(), 0.05f);
}

TEST_F(BossMachinistSaboteurTest, AMachinistWhosePortalClosesWalksOnToTheCows)
{
    m_Data->GetTile(0, 4)->AddFlag(TD::GetTileFlagPortalDummy());
    TD::CPortal* pPortal = PutPortal(0, 2, true);
    TD::CCreep* pMachinist = PutCreep(CreepTemplate(
        "ClosedMachinist", 100.0f, 10.0f, 3.0f,
        {{"StartSkill", 0.1f}, {"EndSkill", 0.1f}, {"TeleportIn", 0.1f}, {"TeleportOut", 0.1f}}, "Machinist"));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CMachinistEndSkillState>(pMachinist); }));
    pPortal->Close();
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pMachinist); }, 0.05f, 10));
    const float fX = pMachinist->GetPosition().x;
    ASSERT_TRUE(RunUntil([&] { return pMachinist->GetPosition().x != fX; }, 0.05f, 10)) << "it stays at the portal";
}

class SaboteurTest : public CCreepKindsTest
{
protected:
    TD::CDefiler* PutSaboteur(const char* _pName, float _fSpeed = 100.0f)
    {
        return Base::DynamicCast<TD::CDefiler>(
            PutCreep(CreepTemplate(_pName, _fSpeed, 10.0f, 2.0f, {{"StartSkill", 0.1f}, {"EndSkill", 0.1f}},
                                   "Saboteur")),
            true);
    }
};

TEST_F(SaboteurTest, ASaboteurDismantlesAnAdjacentTowerAndReturnsToItsPath)
{
    // Below (0, 2); the road runs along row 0.
    Base::CWeakPtr<TD::CTower> pTower(PutTower(1, 2));
    TD::CDefiler* pSaboteur = PutSaboteur("Saboteur");
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CDefilerGoToTowerState>(pSaboteur); }));
    EXPECT_EQ(pSaboteur->GetTargetTower(), pTower.Get());
    EXPECT_EQ(Field().GetTileCoordinates(pSaboteur->GetPosition(), false), TD::CMap::TileCoordinates(2, 0));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CDefilerDisassembleTowerState>(pSaboteur); }));
    EXPECT_EQ(pSaboteur->GetPosition(), Centre(1, 2));
    EXPECT_EQ(pSaboteur->GetThreat(), 2.5f);
    EXPECT_EQ(pTower.Get()->GetDismantler(), pSaboteur);
    // The dismantling time is 1 s; the tower goes, the saboteur ends and walks back.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CDefilerReturnToPathState>(pSaboteur); }));
    EXPECT_EQ(pTower.Get(), nullptr);
    EXPECT_EQ(pSaboteur->GetThreat(), 2.0f);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CDefilerGoToCowState>(pSaboteur); }));
    EXPECT_FALSE(pSaboteur->IsOnEscapePath());
    EXPECT_FLOAT_EQ(pSaboteur->GetPathDistance(), 38.5f + 192.5f);
    EXPECT_EQ(pSaboteur->GetPosition(), Centre(0, 2));
}

TEST_F(SaboteurTest, ASaboteurKilledWhileDismantlingLetsGoOfTheTowerButNotOfItsCow)
{
    TD::CTower* pTower = PutTower(1, 2);
    TD::CDefiler* pSaboteur = PutSaboteur("KilledSaboteur");
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CDefilerDisassembleTowerState>(pSaboteur); }));
    ASSERT_TRUE(pTower->IsBeingDismantled());
    pSaboteur->TakeDamage(100.0f);
    EXPECT_FALSE(pTower->IsBeingDismantled());
    EXPECT_EQ(pTower->GetDismantler(), nullptr);
    Frame(0.05f);
    EXPECT_TRUE(InState<TD::CCreepDieState>(pSaboteur));

    // The tool's release of a saboteur holding a cow keeps the cow held.
    TD::CCow* pCow = PutCow(0, 6);
    TD::CDefiler* pHolder = PutSaboteur("HoldingSaboteur", 0.0f);
    pHolder->GrabObjective(pCow);
    pHolder->ReleaseObjective();
    EXPECT_EQ(pHolder->GetObjective(), pCow);
    EXPECT_EQ(pCow->GetCarrier(), pHolder);
}

TEST_F(SaboteurTest, ASaboteurThroughAPortalWalksOnAndLeavesTheField)
{
    m_Params[64] = 3.0f; // the portals close after 3 s
    ApplyParams();
    PutPortal(0, 2, true);
    m_Data->GetTile(0, 4)->AddFlag(TD::GetTileFlagPortalDummy());
    TD::CDefiler* pSaboteur = PutSaboteur("PortalSaboteur");
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepTeleportOutState>(pSaboteur); }));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CDefilerGoToCowState>(pSaboteur); }, 0.05f, 5));
    EXPECT_EQ(pSaboteur->GetPosition(), Centre(0, 4));
    ASSERT_TRUE(RunUntil([&] { return pSaboteur->HasLeftMap(); }));
}
} // namespace
} // namespace KindsTest

// The skilled creep kinds and their skills: what each kind is made with, the
// animated skills' effect at the "DoEvent" mark over their radius, the maid's
// pull, the incognito's and the roadie's one-way changes, the red ninja's
// spawns, the soldier's single jump and the teleport user's portal.

#include "tests/towerdefense/kinds/CreepKindsTestSupport.h"

#include "towerdefense/kinds/creeps/Boss.h"
#include "towerdefense/kinds/creeps/CreepKinds.h"
#include "towerdefense/kinds/creeps/CreepSkill.h"
#include "towerdefense/kinds/creeps/Defiler.h"
#include "towerdefense/kinds/creeps/Machinist.h"

#include "game/ModifierData.h"

namespace KindsTest
{
namespace
{
using CreepKindsTest = CCreepKindsTest;

// Each row makes a creep from its class name alone and compares what the new creep carries.
// Nothing is run, so readiness and activity are those at the moment of creation.
TEST_F(CreepKindsTest, TheKindsAreMadeByNameWithTheirSkills)
{
    struct SKind
    {
        const char* m_pName;
        Base::TypeId m_Kind;
        Base::TypeId m_Skill; // null: no skill
        // The last three fields are compared only when the row names a skill; in the other rows
        // they are fillers.
        float m_fCooldown;
        bool m_bReady;
        bool m_bActive;
    };
    // Freeze and Professor can use their skill at once, but MetalHead starts with its 10 s
    // cooldown running, which is why the riff test below has to call MakeReady. TeleportUser alone
    // starts with its skill already active, and it is cooling down as well.
    const SKind kinds[] = {
        {"LikeABoss", TD::CBoss::StaticTypeId(), nullptr, 0.0f, false, false},
        {"Machinist", TD::CMachinist::StaticTypeId(), nullptr, 0.0f, false, false},
        {"Saboteur", TD::CDefiler::StaticTypeId(), nullptr, 0.0f, false, false},
        {"Clown", TD::CClown::StaticTypeId(), nullptr, 0.0f, false, false},
        {"Freeze", TD::CFreezer::StaticTypeId(), TD::CFreezeSkill::StaticTypeId(), 12.0f, true, false},
        {"Incognito", TD::CIncognito::StaticTypeId(), nullptr, 0.0f, false, false},
        {"Maid", TD::CMaid::StaticTypeId(), TD::CVacuumSkill::StaticTypeId(), 0.0f, true, false},
        {"MetalHead", TD::CMetalGuitarist::StaticTypeId(), TD::CRiffSkill::StaticTypeId(), 10.0f, false, false},
        {"Professor", TD::CProfessor::StaticTypeId(), TD::CShieldSkill::StaticTypeId(), 8.0f, true, false},
        {"NinjaRed", TD::CRedNinja::StaticTypeId(), nullptr, 0.0f, false, false},
        {"Roadie", TD::CRoadie::StaticTypeId(), nullptr, 0.0f, false, false},
        {"Soldier", TD::CSoldier::StaticTypeId(), TD::CRocketJumpSkill::StaticTypeId(), 0.0f, true, false},
        {"TeleportUser", TD::CTeleporter::StaticTypeId(), TD::CTeleporterSkill::StaticTypeId(), 1.0f, false, true},
    };
    for (const SKind& kind : kinds)
    {
        // The "Kind" prefix gives each template a name of its own, while the class name passed
        // last picks the kind that is created.
        TD::CTDActor* pActor =
            Actors().CreateActor(CreepTemplate(std::string("Kind") + kind.m_pName, 100.0f, 10.0f, 2.0f, {}, kind.m_pName));
        ASSERT_NE(pActor, nullptr) << kind.m_pName;
        EXPECT_TRUE(pActor->IsKindOf(kind.m_Kind)) << kind.m_pName;
        auto* pCreep = Base::DynamicCast<TD::CCreep>(pActor, false);
        ASSERT_NE(pCreep, nullptr) << kind.m_pName;
        if (!kind.m_Skill)
        {
            EXPECT_TRUE(pCreep->GetSkills().empty()) << kind.m_pName;
        }
        else
        {
            ASSERT_EQ(pCreep->GetSkills().size(), 1u) << kind.m_pName;
            const TD::CCreepSkill* pSkill = pCreep->GetSkills()[0];
            EXPECT_TRUE(pSkill->IsKindOf(kind.m_Skill)) << kind.m_pName;
            EXPECT_TRUE(pSkill->IsKindOf(TD::CCreepSkill::StaticTypeId())) << kind.m_pName;
            // The skill acts through its creep, so the link back must be set by the time creation
            // returns.
            EXPECT_EQ(pSkill->GetCreep(), pCreep) << kind.m_pName;
            EXPECT_EQ(pSkill->GetCooldown(), kind.m_fCooldown) << kind.m_pName;
            EXPECT_EQ(!pSkill->IsCoolingDown(), kind.m_bReady) << kind.m_pName;
            EXPECT_EQ(pSkill->IsActive(), kind.m_bActive) << kind.m_pName;
        }
        // These creeps are created without being placed on the map, so the loop destroys each one
        // itself.
        Actors().DestroyActor(pActor);
    }
}

TEST_F(CreepKindsTest, AFreezerFreezesTheTowersInItsRadiusAtTheEventAndWalksOn)
{
    // The freezer walks down from (0, 0): 1.5 tiles reach the centre of (1, 0).
    TD::CTower* pNear = PutTower(1, 0);
    TD::CTower* pFar = PutTower(3, 3);
    // The skill animation lasts 0.5 s with its mark at 0.2 s. The freezer therefore enters the
    // skill state some frames before anything is frozen.
    TD::CCreep* pFreezer = PutCreep(SkillTemplate("Freezer", "Freeze", 0.5f, 0.2f, 50.0f));
    auto* pSkill = Base::DynamicCast<TD::CFreezeSkill>(pFreezer->GetSkills()[0], true);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepSkillState>(pFreezer); }, 0.05f, 5));
    // Listening spans the time from the use of the skill to its effect. It ends at the mark, so
    // the loop below stops on the very frame in which the towers are frozen.
    EXPECT_TRUE(pSkill->IsListening());
    EXPECT_FALSE(pNear->IsFrozen());
    const float fStart = pFreezer->GetPathDistance();
    ASSERT_TRUE(RunUntil([&] { return !pSkill->IsListening(); }, 0.05f, 10));
    EXPECT_TRUE(pNear->IsFrozen());
    EXPECT_FALSE(pFar->IsFrozen());
    EXPECT_GT(pFreezer->GetPathDistance(), fStart) << "it walks during its skill";
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pFreezer); }, 0.05f, 10));
    // The cooldown (12 s) holds the next use back.
    Frame(0.05f);
    EXPECT_TRUE(InState<TD::CCreepGoToCowState>(pFreezer));
}

TEST_F(CreepKindsTest, AnEffectWaitsForTheFirstEventOfALaterAnimation)
{
    // No mark in "Skill": the freeze comes with the first "DoEvent" after it.
    TD::CTower* pTower = PutTower(1, 0);
    // The -1 leaves the 0.2 s skill animation without a mark, so the skill state ends with the
    // effect still owed.
    auto handle = SkillTemplate("LateFreezer", "Freeze", 0.2f, -1.0f, 1.0f);
    // The walk carries the mark instead, 0.3 s into its animation. The skill must go on listening
    // across the change of state to catch it.
    handle->AddAnimation(Base::CString("GoToCow"),
                         Keep(TestSupport::MakeAnimation(Manager(), "Data\\LateFreezerGoToCow.tvkanimation", 1.0f,
                                                         {TestSupport::MakeMessage(0.3f, 5, {})})));
    TD::CCreep* pFreezer = PutCreep(handle);
    auto* pSkill = Base::DynamicCast<TD::CFreezeSkill>(pFreezer->GetSkills()[0], true);
    // Both conditions are needed: walking alone would not show that the skill has been used, and
    // listening alone would also hold during the skill animation.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pFreezer) && pSkill->IsListening(); },
                         0.05f, 20));
    EXPECT_FALSE(pTower->IsFrozen());
    ASSERT_TRUE(RunUntil([&] { return !pSkill->IsListening(); }, 0.05f, 20));
    EXPECT_TRUE(pTower->IsFrozen());
}

TEST_F(CreepKindsTest, ARiffSendsTheRoadiesAroundBerserkOnce)
{
    // With a speed of 0 the roadies stay at the start, where the guitarist is put as well, so they
    // remain within reach of the riff.
    auto roadieTemplate = CreepTemplate("Roadie", 0.0f, 10.0f, 2.0f, {}, "Roadie");
    auto* pRoadie = Base::DynamicCast<TD::CRoadie>(PutCreep(roadieTemplate), true);
    auto* pDead = Base::DynamicCast<TD::CRoadie>(PutCreep(roadieTemplate), true);
    // A low life, so that the jump to 60 can only come from going berserk.
    pRoadie->SetLife(3.0f);
    pDead->SetLife(0.0f);
    // Called directly and before the guitarist exists. A roadie without life must refuse the
    // change, or the riff would bring it back with 60 life.
    pDead->GoBerserk();
    EXPECT_FALSE(pDead->IsBerserk()) << "a dead roadie ignores the riff";
    TD::CCreep* pGuitarist = PutCreep(SkillTemplate("Guitarist", "MetalHead", 0.5f, 0.1f, 10.0f));
    // The riff starts on cooldown; without this the wait below would run out long before the 10 s
    // had passed.
    pGuitarist->GetSkills()[0]->MakeReady();
    ASSERT_TRUE(RunUntil([&] { return pRoadie->IsBerserk(); }, 0.05f, 20));
    EXPECT_EQ(pRoadie->GetLife(), 60.0f) << "the berserk life replaces the one it had";
    // The speed is set, not scaled: the template gave 0, and the result is 1.6 x 77 = 123.2 units
    // a second.
    EXPECT_FLOAT_EQ(pRoadie->GetBaseSpeed(), 1.6f * 77.0f);
    EXPECT_FLOAT_EQ(pRoadie->GetSpeed(), 1.6f * 77.0f);
    // Going berserk plays the skill animation in its "Berserk" variant, although a roadie has no
    // skill of its own.
    EXPECT_TRUE(InState<TD::CCreepSkillState>(pRoadie));
    EXPECT_EQ(pRoadie->GetVariantName(Base::CString("Skill")), Base::CString("SkillBerserk"));
    EXPECT_FALSE(pRoadie->ShowsDamage());
    // A second riff changes nothing.
    pRoadie->SetLife(5.0f);
    pRoadie->GoBerserk();
    EXPECT_EQ(pRoadie->GetLife(), 5.0f);
}

TEST_F(CreepKindsTest, TheShieldSkillShieldsItsProfessorAndItsNeighboursOverOneData)
{
    auto handle = SkillTemplate("Professor", "Professor", 0.5f, 0.1f, 10.0f);
    // This professor is made under the old parameter and never placed on the map. It exists only
    // to show that both skills share one modifier data.
    auto* pFirst = Base::DynamicCast<TD::CProfessor>(Actors().CreateActor(handle), true);
    // The change has to fall between the two creations, since the duration is written into the
    // shared data when a professor is made.
    m_Params[2] = 6.0f;
    ApplyParams();
    TD::CCreep* pSecond = PutCreep(handle);
    auto* pFirstSkill = Base::DynamicCast<TD::CShieldSkill>(pFirst->GetSkills()[0], true);
    auto* pSecondSkill = Base::DynamicCast<TD::CShieldSkill>(pSecond->GetSkills()[0], true);
    ASSERT_TRUE(pFirstSkill->GetModifierData().IsValid());
    EXPECT_EQ(pFirstSkill->GetModifierData().Get(), pSecondSkill->GetModifierData().Get());
    EXPECT_EQ(pSecondSkill->GetModifierData()->GetDuration(), 6.0f) << "the last professor made sets it";
    // Destroying the first professor must not take the shared data with it, because the second
    // still shields with it below.
    Actors().DestroyActor(pFirst);

    // Standing still at the start, the grunt stays close to the second professor, which moves at
    // only 10 units a second.
    TD::CCreep* pGrunt = PutCreep(CreepTemplate("Grunt", 0.0f));
    ASSERT_TRUE(RunUntil([&] { return pSecond->HasModifier(Base::CString("ShieldSkillModifier")); }, 0.05f, 20));
    EXPECT_TRUE(pGrunt->HasModifier(Base::CString("ShieldSkillModifier")));
    EXPECT_TRUE(pSecond->HasShield());
    EXPECT_TRUE(pGrunt->HasShield());
}

TEST_F(CreepKindsTest, AMaidPullsTheActorsAroundEveryFrame)
{
    // Counts how often the skill reports being triggered, which is how the test tells a pull in
    // every frame from a single one.
    struct STriggered : Game::CSkill::TriggeredSubscriber
    {
        void operator()(Game::CSkill*) override { ++m_iCount; }
        int m_iCount = 0;
    } triggered;
    // Off the road, within 1.5 tiles of the maid's start.
    Base::CWeakPtr<TD::CTDActor> pObject(PutDecoy(1, 0));
    TD::CCreep* pMaid = PutCreep(CreepTemplate("Maid", 20.0f, 10.0f, 2.0f, {}, "Maid"));
    pMaid->GetSkills()[0]->RegisterToEventTriggered(&triggered);
    ASSERT_TRUE(RunUntil([&] { return pObject.Get() && pObject.Get()->IsBeingVacuumed(); }, 0.05f, 5));
    // The maid walks at 20 units a second, so a target equal to her present position shows that it
    // is renewed as she moves.
    EXPECT_EQ(pObject.Get()->GetVacuumTarget(), pMaid->GetPosition());
    const int iBefore = triggered.m_iCount;
    EXPECT_GE(iBefore, 1);
    Frame(0.05f);
    Frame(0.05f);
    EXPECT_EQ(triggered.m_iCount, iBefore + 2) << "once a frame";
    // The subscriber is a local that goes away before the maid does, so it must be taken off her
    // skill first or she would go on calling a dead object.
    pMaid->GetSkills()[0]->UnregisterFromEventTriggered(&triggered);
}

TEST_F(CreepKindsTest, AnIncognitoIsUncoveredByItsFirstZapOnly)
{
    auto handle = SkillTemplate("Incognito", "Incognito", 0.5f, -1.0f, 30.0f);
    auto* pIncognito = Base::DynamicCast<TD::CIncognito>(PutCreep(handle), true);
    // The threat passes through three values: -5 when the creep is placed, 2 once it walks under
    // cover and 1 after it is uncovered.
    EXPECT_EQ(pIncognito->GetThreat(), -5.0f);
    EXPECT_EQ(pIncognito->GetVariantName(Base::CString("GoToCow")), Base::CString("GoToCowUnderCover"));
    EXPECT_EQ(pIncognito->GetBaseSpeed(), 30.0f);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pIncognito); }, 0.05f, 5));
    EXPECT_EQ(pIncognito->GetThreat(), 2.0f);

    pIncognito->Zap();
    EXPECT_FALSE(pIncognito->IsUnderCover());
    EXPECT_EQ(pIncognito->GetThreat(), 1.0f);
    // Uncovering replaces the template's 30 by 1.5 x 77 = 115.5 units a second.
    EXPECT_FLOAT_EQ(pIncognito->GetBaseSpeed(), 1.5f * 77.0f);
    EXPECT_TRUE(InState<TD::CCreepSkillState>(pIncognito));
    EXPECT_EQ(pIncognito->GetVariantName(Base::CString("Skill")), Base::CString("Skill"));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pIncognito); }, 0.05f, 20));
    // A threat of 4 is written by none of the steps above, so a second uncovering would show by
    // putting it back to 1.
    pIncognito->SetThreat(4.0f);
    pIncognito->Zap();
    EXPECT_EQ(pIncognito->GetThreat(), 4.0f);
    EXPECT_TRUE(InState<TD::CCreepGoToCowState>(pIncognito));
}

TEST_F(CreepKindsTest, ARedNinjaSpawnsAtItsEventsAndNotAtDeath)
{
    // Both ninjas share this template, so the live count covers the spawns of either.
    auto log = Template("Data\\Log.tvkactortemplate");
    auto marked = CreepTemplate("RedNinja", 10.0f, 10.0f, 2.0f, {}, "NinjaRed");
    marked->SetGeneratedActorTemplate(log);
    // Only this ninja's "Spawn" animation has a mark, at 0.1 s of its 0.3 s. The other ninja goes
    // through the same frames and must add nothing, which leaves a count of exactly one.
    marked->AddAnimation(Base::CString("Spawn"),
                         Keep(TestSupport::MakeAnimation(Manager(), "Data\\RedNinjaSpawn.tvkanimation", 0.3f,
                                                         {TestSupport::MakeMessage(0.1f, 5, {})})));
    auto plain = CreepTemplate("PlainRedNinja", 10.0f, 10.0f, 2.0f, {}, "NinjaRed");
    plain->SetGeneratedActorTemplate(log);

    TD::CCreep* pMarked = PutCreep(marked);
    TD::CCreep* pPlain = PutCreep(plain);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pMarked); }, 0.05f, 20));
    EXPECT_EQ(ActorTest::CTestActor::LiveCount(), 1);
    // Both die in the same frame, the one that has spawned and the one that has not, so neither
    // case may add an actor.
    pMarked->SetLife(0.0f);
    pPlain->SetLife(0.0f);
    Frame(0.05f);
    EXPECT_EQ(ActorTest::CTestActor::LiveCount(), 1) << "death spawns nothing";
}

TEST_F(CreepKindsTest, ASoldierJumpsOnceFromTheStartMarkerToTheFirstEndMarker)
{
    // Row 0 carries the road; the end markers lie off it: (2, 7) comes first
    // in row order.
    m_Data->GetTile(0, 2)->AddFlag(TD::GetTileFlagRJStartDummy());
    // This marker is flagged first but lies in a later row. The pick goes by row before column, so
    // (2, 7) comes before (3, 4) whatever the order of flagging.
    m_Data->GetTile(3, 4)->AddFlag(TD::GetTileFlagRJEndDummy());
    m_Data->GetTile(2, 7)->AddFlag(TD::GetTileFlagRJEndDummy());
    auto* pSoldier = Base::DynamicCast<TD::CSoldier>(PutCreep(SkillTemplate("Soldier", "Soldier", 0.2f, -1.0f)), true);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepStartRocketJumpState>(pSoldier); }));
    EXPECT_TRUE(pSoldier->IsUnarmed());
    // TileCoordinates takes the column first: (2, 0) here is the tile (0, 2) of the start marker.
    EXPECT_EQ(Field().GetTileCoordinates(pSoldier->GetPosition(), false), TD::CMap::TileCoordinates(2, 0));
    // The cast is unchecked and relies on the loop above having ended in this state.
    const auto* pState = static_cast<const TD::CCreepStartRocketJumpState*>(pSoldier->GetCurrentState());
    EXPECT_EQ(pState->GetTarget(), Centre(2, 7));
    EXPECT_EQ(pSoldier->GetVariantName(Base::CString("GoToCow")), Base::CString("GoToCowUnarmed"));

    // Standing on an end marker, the jump goes to the first start marker; a
    // map without the marker wanted reports it and nothing starts.
    pSoldier->ChangeState<TD::CCreepGoToCowState>(TD::CCreepStateParams(pSoldier));
    pSoldier->SetPosition(Centre(3, 4));
    // Used directly, without the walk over a marker that set off the first jump. The tile the
    // soldier stands on decides the direction: from an end marker, the target is a start marker.
    pSoldier->GetRocketJumpSkill()->Use();
    ASSERT_TRUE(InState<TD::CCreepStartRocketJumpState>(pSoldier));
    EXPECT_EQ(static_cast<const TD::CCreepStartRocketJumpState*>(pSoldier->GetCurrentState())->GetTarget(),
              Centre(0, 2));
    // This was the only start marker on the map, so the next use from (3, 4) has nowhere to go.
    m_Data->GetTile(0, 2)->RemoveFlag(TD::GetTileFlagRJStartDummy());
    pSoldier->ChangeState<TD::CCreepGoToCowState>(TD::CCreepStateParams(pSoldier));
    Frame(0.05f);
    pSoldier->SetPosition(Centre(3, 4));
    // Made just before the use, so that the count of one stands for that call alone.
    TestSupport::CLogLines lines;
    pSoldier->GetRocketJumpSkill()->Use();
    EXPECT_EQ(lines.Count("No rocket jump dummy to jump to has been found on map"), 1);
    EXPECT_TRUE(InState<TD::CCreepGoToCowState>(pSoldier));
}

TEST_F(CreepKindsTest, ATeleportUserOpensAClosedPortalItReaches)
{
    // The road runs through the centre of (0, 3); (0, 2) is flagged without a portal.
    TD::CPortal* pPortal = PutPortal(0, 3, false);
    // The creep passes this tile first and must not stop there, because a flag without a portal
    // gives it nothing to open. The distance check below shows that it stopped at (0, 3) instead.
    m_Data->GetTile(0, 2)->AddFlag(TD::GetTileFlagPortalDummy());
    auto handle = CreepTemplate("Teleporter", 40.0f, 10.0f, 2.0f, {}, "TeleportUser");
    // The mark that opens the portal comes at 0.1 s of a 0.4 s animation, so the portal is open
    // while the creep is still in the opening state.
    handle->AddAnimation(Base::CString("OpenPortal"),
                         Keep(TestSupport::MakeAnimation(Manager(), "Data\\TeleporterOpenPortal.tvkanimation", 0.4f,
                                                         {TestSupport::MakeMessage(0.1f, 5, {})})));
    TD::CCreep* pTeleporter = PutCreep(handle);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepOpenPortalState>(pTeleporter); }));
    EXPECT_LT((pTeleporter->GetPosition() - Centre(0, 3)).GetNorm(), 4.0f);
    ASSERT_TRUE(RunUntil([&] { return pPortal->IsOpen(); }, 0.05f, 10));
    // Back to walking beside an open portal: it goes through, and opens nothing more.
    ASSERT_TRUE(RunUntil([&] { return !InState<TD::CCreepOpenPortalState>(pTeleporter); }, 0.05f, 20));
    // One more frame of walking would be enough to start a second opening if the open portal still
    // counted as a target.
    Frame(0.05f);
    EXPECT_FALSE(InState<TD::CCreepOpenPortalState>(pTeleporter));
}

TEST_F(CreepKindsTest, ADyingClownOverclocksTheTowersAroundUnlessFrozen)
{
    // The clown stands at (0, 0): 1.5 tiles reach the centres of (0, 1) and (1, 0).
    TD::CTower* pNear = PutTower(0, 1);
    TD::CTower* pFrozen = PutTower(1, 0);
    TD::CTower* pFar = PutTower(4, 4);
    TD::CCreep* pClown = PutCreep(CreepTemplate("Clown", 0.0f, 10.0f, 2.0f, {}, "Clown"));
    Frame(0.05f);
    // This tower is as close to the clown as the first one, so only its being frozen can explain
    // why it is left out.
    pFrozen->Freeze();
    ASSERT_TRUE(pFrozen->IsFrozen());
    pClown->TakeDamage(20.0f);
    // No frame runs after the damage: the towers are overclocked within the TakeDamage call that
    // kills the clown.
    EXPECT_TRUE(pNear->IsOverclocked());
    EXPECT_FALSE(pFrozen->IsOverclocked());
    EXPECT_FALSE(pFar->IsOverclocked());
}

TEST_F(CreepKindsTest, ACreepWalkingDuringItsSkillGrabsACowAndCarriesIt)
{
    TD::CCow* pCow = PutCow(0, 6);
    // A skill far longer than the walk to the grab point.
    TD::CCreep* pProfessor = PutCreep(SkillTemplate("SlowProfessor", "Professor", 50.0f, -1.0f, 200.0f));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepSkillState>(pProfessor); }, 0.05f, 5));
    // A hundred frames of 0.05 s are 5 s, a tenth of the skill's length, so it is the grab that
    // ends the skill state and not the end of the animation.
    ASSERT_TRUE(RunUntil([&] { return !InState<TD::CCreepSkillState>(pProfessor); }, 0.05f, 100));
    // The creep must go straight on to carrying, with the cow as its objective and its way turned
    // to the escape path, just as if it had been walking without a skill.
    EXPECT_TRUE(InState<TD::CCreepCarryCowState>(pProfessor));
    EXPECT_EQ(pProfessor->GetObjective(), pCow);
    EXPECT_TRUE(pProfessor->IsOnEscapePath());
}
} // namespace
} // namespace KindsTest

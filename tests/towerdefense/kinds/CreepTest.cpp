/*
 * Drives creeps over a small field, frame by frame, and checks what they do from entering the map
 * to leaving it. A fixture test builds a template with CreepTemplate, sets a creep down with
 * PutCreep, then advances time with Frame or RunUntil until a state, a distance or an event is
 * reached. What is checked next depends on the point where that run stopped, so the order of the
 * steps matters. Recorders and subscribers are locals registered by address, so the tests that use
 * them unregister them before they go out of scope. The damage image table calls a static function
 * and needs no field.
 */
#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/kinds/farm/CowStates.h"
#include "towerdefense/kinds/creeps/CreepStates.h"

#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/kinds/farm/AlienObject.h"
#include "towerdefense/kinds/creeps/BlueNinja.h"
#include "towerdefense/kinds/creeps/Grunt.h"
#include "towerdefense/kinds/creeps/Mook.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/creeps/Skeleton.h"
#include "towerdefense/kinds/creeps/Zombie.h"

#include "engine/animation/Skin.h"

#include "game/Modifier.h"
#include "game/ModifierData.h"

#include <cmath>

namespace KindsTest
{
namespace
{
class CreepTest : public CKindsTest
{
};

TEST_F(CreepTest, ACreepPutAtItsConstructionPositionIsRegisteredOnceAndLeavesOnce)
{
    // Both recorders write to this one log, so the comparison at the end checks the order of the
    // events as well as their number.
    std::vector<std::string> log;
    CRecorder<TD::CCreep> created(log, "created");
    CRecorder<TD::CCreep> destroyed(log, "destroyed");
    Field().RegisterToEventAlienCreated(&created);
    Field().RegisterToEventAlienDestroyed(&destroyed);

    // The entrance path starts at (0, 0), where a new creep already stands.
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"));
    ASSERT_NE(pCreep, nullptr);
    EXPECT_EQ(pCreep->GetPosition(), Maths::CFloat2(0.0f, 0.0f));
    EXPECT_EQ(created.m_Calls, std::vector<TD::CCreep*>{pCreep});
    // Asserted, not expected: the next line reads element 0, which an empty list does not have.
    ASSERT_EQ(Field().GetCreepsOnTile(0, 0).size(), 1u);
    EXPECT_EQ(Field().GetCreepsOnTile(0, 0)[0], pCreep);

    // Put again at the same place: nothing new.
    pCreep->SetMap(&Field());
    EXPECT_EQ(created.m_Calls.size(), 1u);

    pCreep->UnregisterFromMap();
    EXPECT_TRUE(Field().GetCreepsOnTile(0, 0).empty());
    // Moves after leaving never file it again; a second leave is silent.
    pCreep->SetPosition(Centre(2, 2));
    // By now the creep stands on another tile than the one it was filed on. The log below holds a
    // single "destroyed", so this second call raises nothing.
    pCreep->UnregisterFromMap();
    EXPECT_TRUE(Field().GetCreepsOnTile(2, 2).empty());
    EXPECT_EQ(log, (std::vector<std::string>{"created", "destroyed"}));
    Field().UnregisterFromEventAlienCreated(&created);
    Field().UnregisterFromEventAlienDestroyed(&destroyed);
}

TEST_F(CreepTest, ACreepAbductsACowFromANeighbouringPastureAndEscapes)
{
    std::vector<std::string> log;
    CRecorder<TD::CCreep> alienDestroyed(log, "alien destroyed");
    CRecorder<TD::CCow> cowDestroyed(log, "cow destroyed");
    Field().RegisterToEventAlienDestroyed(&alienDestroyed);
    Field().RegisterToEventCowDestroyed(&cowDestroyed);
    // The cow's Abduction (0.2) is shorter than the creep's Escape (0.5), which fits the order
    // expected in the log at the end: the cow goes first, then the creep.
    CowTemplate({{"Abduction", 0.2f}});
    // Tile (0, 6) is next to (0, 5), where the road ends, so the cow is within reach from the end
    // of the path although it does not stand on it.
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCreep =
        PutCreep(CreepTemplate("Grunt", 100.0f, 10.0f, 2.0f, {{"Spawn", 0.3f}, {"Escape", 0.5f}}));
    ASSERT_NE(pCow, nullptr);
    ASSERT_NE(pCreep, nullptr);
    const TD::CPasture* pPasture = Field().GetPastureAt(0, 6);
    ASSERT_NE(pPasture, nullptr);
    EXPECT_EQ(pPasture->GetOccupant(), pCow);

    // The threat follows the stage the creep is in: 0 while spawning, the template's 2 while
    // walking, 3 with a cow in hand, and 0 again once it escapes.
    EXPECT_EQ(pCreep->GetThreat(), 0.0f) << "spawning";
    // 0.1 is less than the Spawn length of 0.3, so the creep must still be spawning after this
    // frame.
    Frame(0.1f);
    EXPECT_TRUE(InState<TD::CCreepSpawnState>(pCreep));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pCreep); }));
    EXPECT_EQ(pCreep->GetThreat(), 2.0f);

    // At the grab point at the end of its path, it takes the cow next to it,
    // turns and carries it in the same frame.
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() != nullptr; }));
    EXPECT_EQ(pCreep->GetObjective(), pCow);
    EXPECT_TRUE(InState<TD::CCreepCarryCowState>(pCreep));
    EXPECT_TRUE(pCreep->IsOnEscapePath());
    // The distance is measured along the current path. Turning round switches to the escape path,
    // so it starts again from 0.
    EXPECT_EQ(pCreep->GetPathDistance(), 0.0f);
    EXPECT_EQ(pCreep->GetThreat(), 3.0f);
    EXPECT_EQ(pCow->GetCarrier(), pCreep);
    EXPECT_EQ(pPasture->GetOccupant(), nullptr) << "a carried cow leaves its pasture";

    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepEscapeState>(pCreep); }));
    EXPECT_EQ(pCreep->GetThreat(), 0.0f);
    // The creep lets go of the cow as it starts to escape. From here on the two end separately,
    // and each raises its own event.
    EXPECT_EQ(pCreep->GetObjective(), nullptr);
    EXPECT_TRUE(pCow->IsAbducted());
    ASSERT_TRUE(RunUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"cow destroyed", "alien destroyed"}));
    EXPECT_EQ(Field().GetCowCount(), 0u);
    Field().UnregisterFromEventAlienDestroyed(&alienDestroyed);
    Field().UnregisterFromEventCowDestroyed(&cowDestroyed);
}

TEST_F(CreepTest, ACowDroppedByAKilledCarrierWalksBackToAFreePastureAndIdles)
{
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt", 100.0f, 10.0f, 2.0f, {{"Die", 0.5f}}));
    struct SDied : TD::CCreep::DiedSubscriber
    {
        // Stores the life at the moment of the event. One list then shows both how often Died was
        // raised and that the life had already reached 0.
        void operator()(TD::CCreep* _pCreep) override { m_Lives.push_back(_pCreep->GetLife()); }
        std::vector<float> m_Lives;
    } died;
    std::vector<float>& diedAt = died.m_Lives;
    pCreep->RegisterToEventDied(&died);
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() == pCow; }));
    // Half-way down the first leg of the road home.
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetPathDistance() >= 200.0f; }));

    // The template gives a life of 10, so this hit brings it to exactly 0. The next one strikes a
    // creep that is already dead and must not raise Died again.
    pCreep->TakeDamage(10.0f);
    pCreep->TakeDamage(5.0f);
    EXPECT_EQ(diedAt, std::vector<float>{0.0f}) << "Died is raised once, on reaching 0";
    // One short frame, well under the Die length of 0.5, so the creep is caught while it is still
    // dying and on the map.
    Frame(0.05f);
    EXPECT_TRUE(InState<TD::CCreepDieState>(pCreep));
    EXPECT_EQ(pCreep->GetObjective(), nullptr);
    EXPECT_EQ(pCreep->GetThreat(), 2.0f) << "towers keep aiming at a dying creep";
    EXPECT_EQ(pCow->GetCarrier(), nullptr);
    EXPECT_TRUE(pCow->IsGrabbable());

    // It walks back along the road, then straight to the free pasture.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowIdleState>(pCow); }));
    EXPECT_EQ(pCow->GetPosition(), Centre(0, 6));
    // The link is checked from both ends: the cow knows its pasture and the pasture its occupant.
    // The grab had emptied the pasture, so it was free to be taken again.
    EXPECT_EQ(pCow->GetPasture(), Field().GetPastureAt(0, 6));
    EXPECT_EQ(Field().GetPastureAt(0, 6)->GetOccupant(), pCow);
    EXPECT_TRUE(pCreep->HasLeftMap()) << "removed at the end of Die";
    EXPECT_EQ(pCreep->GetThreat(), 0.0f);
    // The creep is still used here after leaving the map, because the local subscriber has to be
    // taken off it.
    pCreep->UnregisterFromEventDied(&died);
}

TEST_F(CreepTest, ACreepThatFindsNoCowTurnsBackAndTakesOneItPasses)
{
    // No cow has been placed yet, so the creep reaches the end of the road with nothing to take.
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"));
    ASSERT_TRUE(RunUntil([&] { return pCreep->IsOnEscapePath(); }));
    EXPECT_EQ(pCreep->GetObjective(), nullptr);
    EXPECT_TRUE(InState<TD::CCreepGoToCowState>(pCreep)) << "it walks home empty-handed";
    EXPECT_EQ(pCreep->GetPosition(), Centre(0, 5));

    // A cow standing on the road ahead, off any pasture.
    TD::CCow* pCow = PutCow(0, 2);
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() != nullptr; }));
    EXPECT_EQ(pCreep->GetObjective(), pCow);
    // The grab happens within reach of the cow and not exactly on it, so the gap is bounded
    // instead of compared with 0.
    EXPECT_LE((pCreep->GetPosition() - pCow->GetPosition()).GetNorm(), 4.0f);
    EXPECT_TRUE(InState<TD::CCreepCarryCowState>(pCreep));
    EXPECT_EQ(pCreep->GetThreat(), 3.0f);
}

TEST_F(CreepTest, AnEmptyHandedCreepEscapesAndIsDestroyedOnce)
{
    std::vector<std::string> log;
    CRecorder<TD::CCreep> destroyed(log, "destroyed");
    Field().RegisterToEventAlienDestroyed(&destroyed);
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt", 100.0f, 10.0f, 2.0f, {{"Escape", 0.3f}}));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepEscapeState>(pCreep); }));
    // Killed while escaping, it still escapes.
    pCreep->TakeDamage(100.0f);
    // 20 frames of 0.05 make 1 s, ample for an Escape of 0.3.
    ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 0.05f, 20));
    // The 100 damage far exceeds the life of 10, yet the state did not change to dying.
    EXPECT_TRUE(InState<TD::CCreepEscapeState>(pCreep));
    // Half a second more, to show that the destroyed event is not raised again after the creep has
    // gone.
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    EXPECT_EQ(log.size(), 1u);
    Field().UnregisterFromEventAlienDestroyed(&destroyed);
}

// With 3 images a step is a quarter of the life: 76 of 100 has lost 24%, short of the first step,
// so -1; 75 gives 0, 50 gives 1, 25 gives 2. A life of 0 has lost four quarters, which would point
// past the last image, so the index is held at 2. With 1 image the step is a half. The row with
// life -1 of -2 has a ratio of 0.5 that looks valid, but a base life that is not positive still
// gives -1.
TEST(CreepTableTest, TheDamageImageFollowsTheLifeLost)
{
    struct SCase
    {
        float m_fLife;
        float m_fBaseLife;
        uint32_t m_uCount;
        // -1 means that no damage image is shown.
        int32_t m_iIndex;
    };
    // With 3 images, one more per quarter of life lost; the last one from
    // three quarters on, however close to 0 the life is; none without base life.
    const SCase cases[] = {
        {100.0f, 100.0f, 3, -1}, {76.0f, 100.0f, 3, -1}, {75.0f, 100.0f, 3, 0}, {50.0f, 100.0f, 3, 1},
        {25.0f, 100.0f, 3, 2},   {0.01f, 100.0f, 3, 2},  {1e-7f, 1.0f, 3, 2},   {0.0f, 100.0f, 3, 2},
        {-5.0f, 100.0f, 3, 2},   {1e-4f, 1.0f, 1, 0},    {1.0f, 0.0f, 3, -1},   {0.0f, 0.0f, 3, -1},
        {-1.0f, -2.0f, 3, -1},   {10.0f, 100.0f, 0, -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(TD::CCreep::GetDamageImageIndex(c.m_fLife, c.m_fBaseLife, c.m_uCount), c.m_iIndex)
            << c.m_fLife << " of " << c.m_fBaseLife << " with " << c.m_uCount;
}

TEST_F(CreepTest, TheWalkRateFollowsTheSpeedRatioAndAStunReadsAsFullSpeed)
{
    // The GoToCow animation is needed here: the test reads the speed of the track that plays it.
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt", 100.0f, 10.0f, 2.0f, {{"GoToCow", 1.0f}}));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pCreep); }));
    Frame(0.05f);
    ASSERT_NE(pCreep->GetSkin(), nullptr);
    ASSERT_NE(pCreep->GetSkin()->GetTrack(), nullptr);
    EXPECT_FLOAT_EQ(pCreep->GetSpeedRatio(), 1.0f);
    EXPECT_FLOAT_EQ(pCreep->GetSkin()->GetTrack()->GetSpeed(), 1.0f);

    auto slow = Keep(Manager().GetResource<Game::CModifierData>(Base::CString("Mods\\Slow.tvkmodifier")));
    slow->SetType("SpeedDebuff");
    // Long enough that the debuff cannot run out before it is removed by hand below.
    slow->SetDuration(10.0f);
    slow->SetFactor(0.7f);
    pCreep->AddModifier(Game::CreateModifier(slow));
    Frame(0.05f);
    // Worked out from the two speeds, 30 / 100 = 0.3, so that GetSpeedRatio is compared with an
    // independent value.
    const float fRatio = pCreep->GetSpeed() / pCreep->GetBaseSpeed();
    ASSERT_NEAR(fRatio, 0.3f, 1e-4f) << "a debuff of 0.7 leaves 0.3 of the speed";
    EXPECT_NEAR(pCreep->GetSpeedRatio(), 0.3f, 1e-4f);
    EXPECT_NEAR(pCreep->GetSkin()->GetTrack()->GetSpeed(), 0.7f, 1e-4f)
        << "the walk is never slower than 0.7";

    // The modifier is removed by the path of its data. It has to go before the stun, so that the
    // speeds read below come from the stun alone.
    pCreep->RemoveModifier("Mods\\Slow.tvkmodifier");
    pCreep->Stun(1.0f);
    Frame(0.05f);
    EXPECT_TRUE(pCreep->IsStunned());
    // A stun sets the base speed as well as the speed to 0.01, so the ratio is 0.01 / 0.01 = 1 and
    // the animation plays at its normal rate although the creep hardly moves.
    EXPECT_FLOAT_EQ(pCreep->GetBaseSpeed(), 0.01f);
    EXPECT_FLOAT_EQ(pCreep->GetSpeed(), 0.01f);
    EXPECT_FLOAT_EQ(pCreep->GetSpeedRatio(), 1.0f);
    EXPECT_FLOAT_EQ(pCreep->GetSkin()->GetTrack()->GetSpeed(), 1.0f);
}

TEST_F(CreepTest, ThePlainKindsAreMadeByName)
{
    struct SKind
    {
        const char* m_pName;
        Base::TypeId m_Type;
    };
    // The left column is the class name as written in a template, which need not match the C++
    // name: "NinjaBlue" makes a CBlueNinja.
    const SKind kinds[] = {{"Grunt", TD::CGrunt::StaticTypeId()},
                           {"Mook", TD::CMook::StaticTypeId()},
                           {"Skeleton", TD::CSkeleton::StaticTypeId()},
                           {"Zombie", TD::CZombie::StaticTypeId()},
                           {"NinjaBlue", TD::CBlueNinja::StaticTypeId()}};
    for (const SKind& kind : kinds)
    {
        // The template name differs for each kind, so that a kind gets a resource of its own and
        // not one already set up with another class name.
        TD::CTDActor* pActor = Actors().CreateActor(
            CreepTemplate(std::string("Kind") + kind.m_pName, 100.0f, 10.0f, 2.0f, {}, kind.m_pName));
        ASSERT_NE(pActor, nullptr) << kind.m_pName;
        EXPECT_TRUE(pActor->IsKindOf(kind.m_Type)) << kind.m_pName;
        EXPECT_TRUE(pActor->IsKindOf(TD::CCreep::StaticTypeId())) << kind.m_pName;
        // These actors are not put on the field, so the test destroys them itself.
        Actors().DestroyActor(pActor);
    }
}

TEST_F(CreepTest, ARocketJumpFliesForAFixedTimeAndLandsOnThePath)
{
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt", 100.0f, 10.0f, 2.0f, {{"Land", 0.1f}}));
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetPathDistance() >= 100.0f; }));
    const Maths::CFloat2 vTarget = pCreep->GetPosition() + Maths::CFloat2(200.0f, 0.0f);
    // The road is straight here, so 200 further in x is also 200 further along the path. The
    // landing must find that distance again from the position.
    const float fTargetDistance = pCreep->GetPathDistance() + 200.0f;
    pCreep->ChangeState<TD::CCreepStartRocketJumpState>(TD::CCreepRocketJumpStateParams(pCreep, vTarget));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepRocketJumpState>(pCreep); }, 0.05f, 3));
    int iFrames = 0;
    while (InState<TD::CCreepRocketJumpState>(pCreep) && iFrames < 100)
    {
        Frame(0.05f);
        ++iFrames;
    }
    // 1.333 s of flight at 0.75 of the distance a second, then the landing.
    EXPECT_GE(iFrames, 27);
    EXPECT_LE(iFrames, 29);
    EXPECT_TRUE(InState<TD::CCreepEndRocketJumpState>(pCreep));
    EXPECT_EQ(pCreep->GetPosition(), vTarget);
    EXPECT_NEAR(pCreep->GetPathDistance(), fTargetDistance, 1e-3f);
    // Land lasts 0.1, two frames of 0.05; four are allowed before the creep must be walking again.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pCreep); }, 0.05f, 4));

    // A jump to a point on no path: the creep keeps its path, with a line.
    TestSupport::CLogLines lines;
    const float fDistance = pCreep->GetPathDistance();
    // Enters the flight directly, without the start state. The 40 frames allowed below make 2 s,
    // more than the 1.333 s of flight.
    pCreep->ChangeState<TD::CCreepRocketJumpState>(TD::CCreepRocketJumpStateParams(pCreep, Centre(7, 7)));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepEndRocketJumpState>(pCreep); }, 0.05f, 40));
    EXPECT_EQ(lines.Count("the creep keeps its path", "Warning"), 1);
    // The creep has landed away from its road, yet its distance and its entrance path are as they
    // were before the jump.
    EXPECT_FLOAT_EQ(pCreep->GetPathDistance(), fDistance);
    EXPECT_FALSE(pCreep->IsOnEscapePath());
}

TEST_F(CreepTest, AnOpenPortalAnimationOpensThePortalsAtItsEvent)
{
    m_Data->GetTile(3, 3)->AddFlag(TD::GetTileFlagPortalDummy());
    auto portalTemplate =
        Keep(Manager().GetResource<TD::CObstacleTemplate>(Base::CString("Data\\Portal.tvktemplate")));
    portalTemplate->SetClassName(Base::CString("Portal"));
    Manager().SetLoaded(portalTemplate);
    auto* pPortal = Base::DynamicCast<TD::CPortal>(Actors().CreateActor(portalTemplate), false);
    ASSERT_NE(pPortal, nullptr);
    pPortal->Activate();
    pPortal->SetPosition(Centre(3, 3));
    pPortal->SetMap(&Field());
    pPortal->ChangeToDefaultState();
    Field().AddChild(pPortal);
    EXPECT_EQ(TD::GetAlienObjectCount(), 0u) << "portals do not hold an assault";

    auto creepTemplate = CreepTemplate("Opener");
    // The event comes at 0.2 of an animation of 0.5. After a frame of 0.1 the portal is still
    // closed; after 0.15 more, at 0.25, the event has passed and the portal is open while the
    // animation still plays.
    creepTemplate->AddAnimation(Base::CString("OpenPortal"),
                                TestSupport::MakeAnimation(Manager(), "Data\\OpenerOpenPortal.tvkanimation",
                                                           0.5f, {TestSupport::MakeMessage(0.2f, 5, {})}));
    TD::CCreep* pCreep = PutCreep(creepTemplate);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pCreep); }));
    pCreep->ChangeState<TD::CCreepOpenPortalState>(TD::CCreepStateParams(pCreep));
    Frame(0.1f);
    EXPECT_FALSE(pPortal->IsOpen());
    Frame(0.15f);
    EXPECT_TRUE(pPortal->IsOpen());
    // About 0.25 of the animation is left, and 10 frames of 0.05 cover it. The creep then goes
    // back to walking by itself.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepGoToCowState>(pCreep); }, 0.05f, 10));
}

TEST_F(CreepTest, PathsOffTheGridAndSpawnsOffAnyPath)
{
    // An entrance that starts outside the grid, and a creep asking for an
    // entrance the map does not have (it takes the main one).
    m_Data->SetMainEntrance(TD::CMapEntrance(), Path({Maths::CFloat2(-200.0f, -100.0f),
                                                      Maths::CFloat2(0.0f, 38.5f), Centre(0, 5)}));
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"), 5);
    ASSERT_NE(pCreep, nullptr);
    EXPECT_EQ(pCreep->GetPosition(), Maths::CFloat2(-200.0f, -100.0f));
    // Off the grid there is no tile, and the position gives null. The two calls after this must
    // cope with that and answer "nothing" and "no".
    EXPECT_EQ(Field().GetTileAt(pCreep->GetPosition()), nullptr);
    EXPECT_EQ(pCreep->FindObjective(), nullptr);
    EXPECT_FALSE(pCreep->IsAtOpenPortal());
    ASSERT_TRUE(RunUntil([&] { return Field().GetTileAt(pCreep->GetPosition()) != nullptr; }));
    const TD::CMap::TileCoordinates tile = Field().GetTileCoordinates(pCreep->GetPosition(), false);
    // The two parts of the coordinates are handed over in reverse order. The creep was put on the
    // map while off the grid, so it has to be filed on a tile when it walks in.
    const auto& onTile = Field().GetCreepsOnTile(tile.second, tile.first);
    EXPECT_NE(std::find(onTile.begin(), onTile.end(), pCreep), onTile.end());

    // Spawned where no path lies (no assault running): it keeps its path.
    const Maths::CLinearSpline* pPath = pCreep->GetPath();
    pCreep->SetPosition(Centre(7, 7));
    TestSupport::CLogLines lines;
    pCreep->OnSpawned();
    EXPECT_EQ(lines.Count("spawned on no path", "Warning"), 1);
    // Compares the pointers: it must be the very same path object, not an equal one.
    EXPECT_EQ(pCreep->GetPath(), pPath);
    // Spawned on a path: it goes on from that point of it.
    pCreep->SetPosition(Centre(0, 3));
    pCreep->OnSpawned();
    ASSERT_NE(pCreep->GetPath(), nullptr);
    // The distance is checked through the path: the point it gives must be the centre of the tile
    // where the creep was set down. The line after shows that the creep itself was not moved.
    EXPECT_LT((pCreep->GetPath()->GetPointAt(pCreep->GetPathDistance()) - Centre(0, 3)).GetNorm(), 1e-3f);
    EXPECT_LT((pCreep->GetPosition() - Centre(0, 3)).GetNorm(), 1e-3f);
}

TEST_F(CreepTest, TheDrawKeyHoldsTheXPartWithinItsBits)
{
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"));
    // The key depends on the walking direction, so the creep first walks until it is heading along
    // the row, towards increasing x.
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetPathDistance() >= 100.0f; }));
    struct SCase
    {
        float m_fX;
        uint32_t m_uX;
    };
    // Walking towards increasing x: the key is x, held within [0, 1024].
    for (const SCase& c :
         {SCase{300.0f, 300u}, SCase{1024.0f, 1024u}, SCase{5000.0f, 1024u}, SCase{-50.0f, 0u}})
    {
        pCreep->SetPosition(Maths::CFloat2(c.m_fX, 38.5f));
        pCreep->UpdateRenderDepth();
        // The x part takes 11 bits from bit 3 up, enough for 1024. Without the limit, 5000 would
        // leave 904 in these bits and carry the rest into the bits above.
        const uint32_t uKey = (pCreep->GetRenderDepth() >> 3) & 0x7FFu;
        EXPECT_EQ(uKey, c.m_uX) << c.m_fX;
        // Bits 11 and 13 of the shifted key lie just above the x part and must stay set whatever x
        // is, including the values outside the range.
        EXPECT_EQ((pCreep->GetRenderDepth() >> 3) & 0x2800u, 0x2800u) << c.m_fX;
    }
}
} // namespace
} // namespace KindsTest

/*
 * Follows cows through being grabbed, dropped, walking home, running and flying, by running short
 * frames until the wanted state, position or path distance is reached. Most tests start with a cow
 * on the pasture at (0, 6) and a creep walking the road towards it. Killing the carrier drops the
 * cow part of the way along the path, and the cow then makes its own way back and claims a
 * pasture. A decoy objective stands in for whatever competes with a cow, either for the creep's
 * choice or for the pasture.
 */
#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/actors/TDObject.h"
#include "towerdefense/kinds/farm/CowStates.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/creeps/CreepStates.h"

#include "game/ModifierData.h"

namespace KindsTest
{
namespace
{
// A decoy: an object on a tile that creeps prefer to cows at grab points.
class CTestDecoy : public TD::CTDObject, public TD::ICreepObjective
{
    ZK_DECLARE_TYPE2(CTestDecoy, TD::CTDObject, TD::ICreepObjective)

    using TD::CTDObject::CTDObject;
    // Like every objective, it lets its carrier know when it goes.
    ~CTestDecoy() override
    {
        // The carrier still points at the decoy between a grab and a release. Without this call, a
        // decoy destroyed while carried would leave the creep with a dangling pointer.
        if (m_pCarrier)
            m_pCarrier->ForgetObjective(this);
    }
    void Accept(TD::CPlayerSkill*) override {}
    void ChangeToDefaultState() override {}
    uint32_t GetPriority() const override { return 2; }
    void OnAbducted() override {}
    bool IsAbducted() const override { return false; }
    // Both ways of being grabbed only record the carrier, which the destructor needs; the carry
    // position is ignored. OnReleased clears it again, so a creep that has let go is not called.
    void OnGrabbed(TD::CCreep* _pCreep) override { m_pCarrier = _pCreep; }
    void OnGrabbedAt(TD::CCreep* _pCreep, int32_t) override { m_pCarrier = _pCreep; }
    void OnReleased() override { m_pCarrier = nullptr; }
    void OnTeleportIn() override {}
    void OnTeleportOut() override {}
    void MoveAlongPath(float) override {}
    void SetPathDistance(float) override {}
};

class CowTest : public CKindsTest
{
protected:
    // Builds the decoy by hand instead of through the actor manager, so activation, position and
    // map have to be set here. The tests never delete the returned pointer after AddChild.
    CTestDecoy* PutDecoy(int _iRow, int _iColumn)
    {
        auto decoy = Template("Data\\Decoy.tvktemplate", "TestActor", false);
        auto* pDecoy = new CTestDecoy(decoy);
        pDecoy->Activate();
        pDecoy->SetPosition(Centre(_iRow, _iColumn));
        pDecoy->SetMap(&Field());
        Field().AddChild(pDecoy);
        return pDecoy;
    }

    // The creep's carried cow dropped where the creep dies.
    void KillCarrier(TD::CCreep* _pCreep)
    {
        // Damage equal to the remaining life kills whatever life the template gave. The frame
        // after it lets the death take effect before a test looks at the cow.
        _pCreep->TakeDamage(_pCreep->GetLife());
        Frame(0.05f);
    }
};

TEST_F(CowTest, TheObjectiveSearchTakesTheNearestAndTheLaterOnTies)
{
    // Both cows stand on the same tile, 2 units either side of its centre, so a search of radius 0
    // covers them both and only distance or order can decide.
    m_Data->GetTile(3, 3)->AddFlag(TD::GetTileFlagPasture());
    TD::CCow* pLeft = PutCow(3, 3);
    TD::CCow* pRight = PutCow(3, 3);
    pLeft->SetPosition(Centre(3, 3) + Maths::CFloat2(-2.0f, 0.0f));
    pRight->SetPosition(Centre(3, 3) + Maths::CFloat2(2.0f, 0.0f));

    TD::SCreepObjectiveSearch search;
    search.m_vFrom = Centre(3, 3);
    Field().SearchObjectives(Centre(3, 3), 0.0f, search);
    EXPECT_EQ(search.m_pBest, pRight) << "equal distances: the later wins";

    // A search object carries its best find and its distance limit, so each query starts from a
    // fresh one. From 1 unit left of the centre, the left cow is 1 unit away and the right one 3.
    search = TD::SCreepObjectiveSearch();
    search.m_vFrom = Centre(3, 3) + Maths::CFloat2(-1.0f, 0.0f);
    Field().SearchObjectives(search.m_vFrom, 0.0f, search);
    EXPECT_EQ(search.m_pBest, pLeft);

    // Radius 0 looks at the tile only within half a tile of its centre.
    search = TD::SCreepObjectiveSearch();
    // The limit is raised to 1000 units (1e6 squared) so that distance cannot be what rejects the
    // cows. The point is 30 units off on both axes, about 42.4 from the centre, and only the tile
    // test leaves them out.
    search.m_fSquaredDistance = 1e6f;
    search.m_vFrom = Centre(3, 3) + Maths::CFloat2(30.0f, 30.0f);
    Field().SearchObjectives(search.m_vFrom, 0.0f, search);
    EXPECT_EQ(search.m_pBest, nullptr);

    // Beyond 4 units nothing is found.
    search = TD::SCreepObjectiveSearch();
    // From 7 units to the right, the nearer cow is 5 away and the other 9, both past the default
    // limit.
    search.m_vFrom = Centre(3, 3) + Maths::CFloat2(7.0f, 0.0f);
    Field().SearchObjectives(search.m_vFrom, 0.0f, search);
    EXPECT_EQ(search.m_pBest, nullptr);
}

TEST_F(CowTest, AtAGrabPointADecoyBeatsAnEarlierCow)
{
    m_Data->GetTile(1, 4)->AddFlag(TD::GetTileFlagPasture());
    m_Data->GetTile(1, 6)->AddFlag(TD::GetTileFlagPasture());
    TD::CCow* pCow = PutCow(0, 6);
    CTestDecoy* pDecoy = PutDecoy(1, 6);
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"));
    // The first objective the creep takes is the one examined. The cow passed over must be left
    // untouched, still idle and grabbable.
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() != nullptr; }));
    EXPECT_EQ(pCreep->GetObjective(), pDecoy);
    EXPECT_TRUE(pCow->IsGrabbable());
    EXPECT_TRUE(InState<TD::CCowIdleState>(pCow));
}

TEST_F(CowTest, AnAbductedCowIsNoObjectiveForTheCreepsPassingBy)
{
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"));
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() == pCow; }));
    // The carrier escapes: the cow is abducted and plays its way out.
    pCreep->DropObjective();
    ASSERT_TRUE(pCow->IsAbducted());
    EXPECT_FALSE(pCow->IsGrabbable());
    TD::SCreepObjectiveSearch search;
    // The search starts at the cow's own position, where its distance is zero, so only its being
    // abducted can keep it from being the best.
    search.m_vFrom = pCow->GetPosition();
    Field().SearchObjectives(search.m_vFrom, 1.0f, search);
    EXPECT_NE(search.m_pBest, pCow);
}

TEST_F(CowTest, ACarryPositionNamesTheCowsAnimations)
{
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"));
    EXPECT_EQ(pCow->GetVariantName("Grabbed"), "Grabbed");
    // The cow is told directly, without the creep walking up to it. Positions count from zero and
    // names from one, so position 2 gives "Pos3".
    pCow->OnGrabbedAt(pCreep, 2);
    EXPECT_EQ(pCow->GetVariantName("Grabbed"), "GrabbedPos3");
    EXPECT_EQ(pCow->GetVariantName("Carried"), "CarriedPos3");
    pCow->OnReleased();
    // Dropped was chosen while the position held; ComeBack is plain.
    EXPECT_EQ(pCow->GetAnimationName(), "DroppedPos3");
    EXPECT_EQ(pCow->GetVariantName("ComeBack"), "ComeBack");
    pCreep->ForgetObjective(pCow);
}

TEST_F(CowTest, ADroppedCowWithoutAFreePastureWaitsAtThePathStart)
{
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"));
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() == pCow; }));
    // Someone else takes the pasture meanwhile.
    CTestDecoy* pSquatter = PutDecoy(5, 5);
    // Only the occupant entry makes a pasture taken; the decoy itself stands far off at (5, 5).
    Field().GetPastureAt(0, 6)->SetOccupant(pSquatter);
    // Lets the carrier get some way along the path, so the cow has a walk back to the path start
    // once it is dropped.
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetPathDistance() >= 100.0f; }));
    KillCarrier(pCreep);
    ASSERT_TRUE(RunUntil([&] { return pCow->IsAtPathStart(); }));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowIdleState>(pCow); }, 0.05f, 5));
    EXPECT_EQ(pCow->GetPosition(), Centre(0, 5));
    EXPECT_EQ(pCow->GetPasture(), nullptr);
    // Ten more frames show that the cow really waits in the idle state and does not just pass
    // through it.
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    EXPECT_TRUE(InState<TD::CCowIdleState>(pCow));

    // The pasture frees up: it walks over and grazes there.
    Field().GetPastureAt(0, 6)->SetOccupant(nullptr);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowComeBackState>(pCow); }, 0.05f, 3));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowIdleState>(pCow); }));
    EXPECT_EQ(pCow->GetPosition(), Centre(0, 6));
    // The cow has to enter itself as the occupant, or another cow could settle on the same tile.
    EXPECT_EQ(Field().GetPastureAt(0, 6)->GetOccupant(), pCow);
}

TEST_F(CowTest, APastureTakenByAnotherIsForgotten)
{
    TD::CCow* pCow = PutCow(0, 6);
    ASSERT_EQ(pCow->GetPasture(), Field().GetPastureAt(0, 6));
    CTestDecoy* pDecoy = PutDecoy(5, 5);
    // The cow's pointer to its pasture and the pasture's occupant are two separate records. Only
    // the second is changed here, and one frame is enough for the cow to notice and drop its own.
    Field().GetPastureAt(0, 6)->SetOccupant(pDecoy);
    Frame(0.05f);
    EXPECT_EQ(pCow->GetPasture(), nullptr);
    // With no other pasture free it stays idle where it is.
    EXPECT_TRUE(InState<TD::CCowIdleState>(pCow));
}

TEST_F(CowTest, ASpedUpCowRunsAndWalksAgainWhenTheBuffEnds)
{
    CowTemplate({{"StartRun", 0.1f}});
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt", 50.0f));
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() == pCow; }));
    // A drop 300 units along the path leaves a walk home long enough for the buff to begin and end
    // on the way.
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetPathDistance() >= 300.0f; }));
    KillCarrier(pCreep);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowComeBackState>(pCow); }));

    auto fast = Keep(Manager().GetResource<Game::CModifierData>(Base::CString("Mods\\Fast.tvkmodifier")));
    fast->SetType("SpeedBuff");
    // Half a second is ten frames of 0.05 s, so the twelve allowed at the end are enough to see
    // the cow walk again.
    fast->SetDuration(0.5f);
    fast->SetFactor(1.0f);
    pCow->AddModifier(Game::CreateModifier(fast));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowStartRunState>(pCow); }, 0.05f, 3));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowRunState>(pCow); }, 0.05f, 4));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowComeBackState>(pCow); }, 0.05f, 12));
}

TEST_F(CowTest, AFlyingCowFliesTowardsThePathStartAndLands)
{
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt"));
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() == pCow; }));
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetPathDistance() >= 300.0f; }));
    KillCarrier(pCreep);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowComeBackState>(pCow); }));
    // Read before the take-off, so the 7.7 units below also show that the cow makes no headway
    // along the path while it is still taking off.
    const float fBefore = pCow->GetPathDistance();
    pCow->SetFlying();
    // Checked before any frame runs: the cow is out of reach from the call itself, not from the
    // flying state.
    EXPECT_FALSE(pCow->IsGrabbable());
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowFlyState>(pCow); }, 0.05f, 3));
    Frame(0.1f);
    // Parameter 56 x 77 units a second (parameter 56 is 1).
    EXPECT_NEAR(fBefore - pCow->GetPathDistance(), 7.7f, 0.01f);
    // Parameter 55 (1 s) ends the flight.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowLandState>(pCow); }, 0.05f, 30));
    Frame(0.05f);
    EXPECT_FALSE(pCow->IsFlying());

    // Lifted as it grazes (a helicowpter on its pasture), it takes off,
    // lands where it stands and can be grabbed again.
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowIdleState>(pCow); }));
    const Maths::CFloat2 vGrazing = pCow->GetPosition();
    pCow->SetFlying();
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowTakeOffState>(pCow); }, 0.05f, 2));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowIdleState>(pCow); }, 0.05f, 10));
    EXPECT_FALSE(pCow->IsFlying());
    EXPECT_TRUE(pCow->IsGrabbable());
    EXPECT_EQ(pCow->GetPosition(), vGrazing);

    // Flying at the path start, it lands at once.
    ASSERT_TRUE(RunUntil([&] { return pCow->IsAtPathStart(); }));
    // Entering the state directly skips SetFlying. One frame of flight is then enough to reach the
    // landing, instead of the full second, because there is no path left to fly.
    pCow->ChangeState<TD::CCowTakeOffState>(TD::CCowStateParams(pCow));
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCowFlyState>(pCow); }, 0.05f, 3));
    Frame(0.05f);
    EXPECT_TRUE(InState<TD::CCowLandState>(pCow));
}
} // namespace
} // namespace KindsTest

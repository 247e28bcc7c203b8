/*
 * Tests how portals carry creeps and their cows across the field, when portals open and close, and
 * how zaps step an obstacle towards its destruction. The fixture builds templates in code, puts
 * activated objects on the field and lays out a crossroads with several roads and portals. Some
 * tests let creeps walk and read their states as they pass through; others put a creep at a chosen
 * distance on a road and ask it directly for its way out. Time is advanced with Frame and
 * RunUntil, so limits are given as a number of frames of a stated step.
 */
#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/field/PortalTiles.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/kinds/farm/AlienObject.h"
#include "towerdefense/kinds/farm/CowStates.h"
#include "towerdefense/kinds/creeps/CreepStates.h"
#include "towerdefense/kinds/farm/Obstacle.h"
#include "towerdefense/kinds/farm/ObstacleStates.h"
#include "towerdefense/kinds/farm/Portal.h"

#include "foundation/WeakPtr.h"

namespace KindsTest
{
namespace
{
class PortalObstacleTest : public CKindsTest
{
protected:
    // The template is found by its name, and the other arguments count only on the first call for
    // that name. A test that needs different settings must therefore use a different name.
    Engine::CTypedResourceHandle<TD::CObstacleTemplate>
    ObstacleTemplate(const std::string& _strName, const std::string& _strClass, bool _bByZapper, float _fTime,
                     const std::vector<std::pair<std::string, float>>& _Animations = {})
    {
        auto handle = Keep(Manager().GetResource<TD::CObstacleTemplate>(
            Base::CString("Data\\" + _strName + ".tvktemplate")));
        // A template finished by an earlier call is handed back as it is, so several objects can
        // share one.
        if (handle->IsLoaded())
            return handle;
        handle->SetClassName(Base::CString(_strClass));
        handle->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\" + _strName + ".tvkskin",
                                                  Maths::CFloat2(20.0f, 40.0f)));
        handle->SetDestroyedByZapper(_bByZapper);
        handle->SetDestructionTime(_fTime);
        AddAnimations(*handle, _strName, _Animations);
        Manager().SetLoaded(handle);
        return handle;
    }

    // Position and map are set before the default state is entered, so the state starts on an
    // object that already knows where it stands. The object joins the field last. Returns null,
    // with the test marked as failed, when the template does not make a T.
    template <class T> T* PutObject(const Engine::CResourceHandle& _Template, int _iRow, int _iColumn)
    {
        T* pObject = Base::DynamicCast<T>(Actors().CreateActor(_Template), false);
        // ASSERT_NE works only in functions returning void, so the failure is recorded here and
        // the null is handled separately.
        EXPECT_NE(pObject, nullptr);
        if (!pObject)
            return nullptr;
        pObject->Activate();
        pObject->SetPosition(Centre(_iRow, _iColumn));
        pObject->SetMap(&Field());
        pObject->ChangeToDefaultState();
        Field().AddChild(pObject);
        return pObject;
    }

    TD::CPortal* PutPortal(int _iRow, int _iColumn)
    {
        // All portals share the one template "Portal", which the zapper can destroy and whose
        // destruction time is 0.
        return PutObject<TD::CPortal>(ObstacleTemplate("Portal", "Portal", true, 0.0f), _iRow, _iColumn);
    }

    // Two roads in meeting before the crop circle, as at the crossroads: the
    // main road along row 2 to column 6, down to row 3 and along it to the
    // grab point (3, 10); the north road down column 6 from row 0 onto it;
    // the road out the main road back. Portals (shut) at (1, 6) on the north
    // road only, (2, 5) on the main road and (3, 8) by the gate, where the
    // roads are one; and a portal tile (8, 11) with no road under it.
    void Crossroads()
    {
        // The main road and the north road share their last leg, from (3, 6) to (3, 10), so a
        // portal there serves creeps from both.
        m_Data->SetMainEntrance(TD::CMapEntrance(),
                                Path({Centre(2, 0), Centre(2, 6), Centre(3, 6), Centre(3, 10)}));
        TD::CMapEntrance north;
        north.SetCoordinates(0, 6, 12);
        m_Data->AddSecondaryEntrance(north, Path({Centre(0, 6), Centre(3, 6), Centre(3, 10)}));
        m_Data->SetToMainEntranceSpline(Path({Centre(3, 10), Centre(3, 6), Centre(2, 6), Centre(2, 0)}));
        // The grab point moves from (0, 5) to the common end of the roads in, beside the pasture
        // tiles of column 11 where the tests put their cows.
        m_Data->GetTile(0, 5)->RemoveFlag(TD::GetTileFlagGrabPoint());
        m_Data->GetTile(3, 10)->AddFlag(TD::GetTileFlagGrabPoint());
        for (int iRow : {2, 3, 4})
            m_Data->GetTile(uint8_t(iRow), 11)->AddFlag(TD::GetTileFlagPasture());
        for (auto [iRow, iColumn] : {std::pair(1, 6), std::pair(2, 5), std::pair(3, 8), std::pair(8, 11)})
        {
            // Each place needs both the flag on its tile and a portal object standing on it. The
            // one at (8, 11) is there to show that a portal off the roads is not chosen as a way
            // out.
            m_Data->GetTile(uint8_t(iRow), uint8_t(iColumn))->AddFlag(TD::GetTileFlagPortalDummy());
            PutPortal(iRow, iColumn);
        }
    }
};

TEST_F(PortalObstacleTest, ACarriedCowGoesThroughAPortalWithItsCarrier)
{
    // Home: back along row 0, down column 0 and along row 2. Portal tiles at
    // (0, 3) on the way, and at (2, 5) and (2, 8).
    m_Data->SetToMainEntranceSpline(Path({Centre(0, 5), Centre(0, 0), Centre(2, 0), Centre(2, 11)}));
    // Three tiles are flagged but only two get a portal object. Tile (2, 5) is the rival way out,
    // earlier on the road home than (2, 8).
    for (auto [iRow, iColumn] : {std::pair(0, 3), std::pair(2, 5), std::pair(2, 8)})
        m_Data->GetTile(uint8_t(iRow), uint8_t(iColumn))->AddFlag(TD::GetTileFlagPortalDummy());
    TD::CPortal* pEntry = PutPortal(0, 3);
    TD::CPortal* pExit = PutPortal(2, 8);
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCreep =
        PutCreep(CreepTemplate("Grunt", 100.0f, 10.0f, 2.0f, {{"TeleportIn", 0.2f}, {"TeleportOut", 0.2f}}));
    std::vector<std::string> log;
    CRecorder<TD::CCow> teleported(log, "teleported");
    pCow->RegisterToEventTeleported(&teleported);

    // The portals stay shut until the creep has its cow, so the trip that follows is that of a
    // carrier.
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() == pCow; }));
    OpenAllPortals(Field());
    EXPECT_TRUE(pEntry->IsOpen());
    EXPECT_TRUE(pExit->IsOpen());
    EXPECT_EQ(pCreep->GetPortalCooldown(), -1.0f) << "never through a portal: free to enter";

    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepTeleportInState>(pCreep); }));
    // A creep moves in steps and may be a little off the centre when it enters, hence the 4 units.
    // It is put down on the centre of the exit tile, so that position is compared exactly.
    EXPECT_LE((pCreep->GetPosition() - Centre(0, 3)).GetNorm(), 4.0f);
    // The cow's event is raised once on the way in and once more by the time the creep is carrying
    // again, so the log goes from 1 to 2.
    EXPECT_EQ(log.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepTeleportOutState>(pCreep); }));
    // Out at the later of the other two portal tiles, on the road home.
    EXPECT_EQ(pCreep->GetPosition(), Centre(2, 8));
    EXPECT_TRUE(pCreep->IsOnEscapePath());

    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepCarryCowState>(pCreep); }));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(pCreep->GetObjective(), pCow);
    EXPECT_EQ(pCow->GetPosition(), pCreep->GetPosition()) << "the cow came out with its carrier";
    EXPECT_TRUE(InState<TD::CCowCarriedState>(pCow));
    // The cooldown has left its -1 and counts up from 0 after the trip. Being this low is what
    // goes with the refusal checked below.
    EXPECT_LT(pCreep->GetPortalCooldown(), 0.1f);
    EXPECT_GE(pCreep->GetPortalCooldown(), 0.0f);
    // Standing on an open portal just after leaving one, it may not enter.
    EXPECT_FALSE(pCreep->IsAtOpenPortal());

    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepEscapeState>(pCreep); }));
    // Still 2 entries, so the pair did not go through a portal again on the way to the exit.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(pCow->IsAbducted());
    // The recorder is a local and goes at the end of this test, before the fixture is torn down,
    // so the cow must not keep it as a subscriber.
    pCow->UnregisterFromEventTeleported(&teleported);
}

TEST_F(PortalObstacleTest, EachCreepComesOutAtThePortalFurthestAlongItsWay)
{
    Crossroads();
    OpenAllPortals(Field());
    const TD::CMap& map = Field();
    // Index -1 is the main entrance and 0 the first secondary one. The roads are kept as pointers
    // because the way out is checked by which spline it names.
    const Maths::CLinearSpline* pMain = &map.GetEntrance(-1);
    const Maths::CLinearSpline* pNorth = &map.GetEntrance(0);
    const Maths::CLinearSpline* pOut = &map.GetToMainEntranceSpline();
    struct SCase
    {
        const char* m_pName;
        const Maths::CLinearSpline* m_pPath;
        int m_iRow, m_iColumn;
        bool m_bCarrying;
        // The tile it comes out at; -1: it walks over the portal.
        int m_iOutRow, m_iOutColumn;
    };
    // Distances in tiles explain the results. On the road out (3, 8) lies at 2 and (2, 5) at 6, so
    // a creep at the gate comes out at (2, 5), and one already there finds nothing further on. On
    // the main road in (2, 5) lies at 5 and (3, 8) at 9; on the north road (1, 6) lies at 1 and
    // (3, 8) at 5. A carrier is measured on the road out even when its path is a road in.
    const SCase cases[] = {
        {"a carrier at the gate: out on the road out", pOut, 3, 8, true, 2, 5},
        {"a carrier nearest the exit already walks over", pOut, 2, 5, true, -1, -1},
        {"a carrier put on a road in, at the gate", pMain, 3, 8, true, 2, 5},
        {"a creep turned back without a cow goes out too", pOut, 3, 8, false, 2, 5},
        {"in by the main road: out at the gate", pMain, 2, 5, false, 3, 8},
        {"in by the north road: out at the gate", pNorth, 1, 6, false, 3, 8},
        {"in at the gate: no portal leads nearer", pMain, 3, 8, false, -1, -1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        TD::CCreep* pCreep = PutCreep(CreepTemplate("Walker"));
        // The creep is put straight at the portal's distance along the road, so no walking is
        // needed and each case depends only on road, place and cow.
        pCreep->SetPath(c.m_pPath, c.m_pPath->GetDistanceOfPoint(Centre(c.m_iRow, c.m_iColumn)));
        TD::CCow* pCow = c.m_bCarrying ? PutCow(3, 11) : nullptr;
        if (pCow)
            pCreep->GrabObjective(pCow);
        TD::SPortalWayOut wayOut;
        const bool bOut = pCreep->FindPortalWayOut(wayOut);
        // The two calls must agree: an open portal underfoot counts only when it offers a way out.
        EXPECT_EQ(pCreep->IsAtOpenPortal(), bOut);
        // No way out is turned into (-1, -1), the table's own mark for it, so one comparison
        // covers both outcomes.
        EXPECT_EQ(bOut ? std::pair(int(wayOut.m_uRow), int(wayOut.m_uColumn)) : std::pair(-1, -1),
                  std::pair(c.m_iOutRow, c.m_iOutColumn));
        if (bOut)
        {
            // The distance must belong to the path returned with it, or the creep would carry on
            // from another place than the tile it came out at.
            EXPECT_EQ(wayOut.m_pPath->GetPointAt(wayOut.m_fDistance), Centre(c.m_iOutRow, c.m_iOutColumn));
            EXPECT_EQ(wayOut.m_pPath == pOut, c.m_bCarrying || c.m_pPath == pOut) << "on the road out";
        }
        // The cow is let go first, so the creep is not removed with an objective still in hand.
        if (pCow)
            pCreep->ReleaseObjective();
        pCreep->Remove();
        Frame(0.05f);
    }
}

// The crossroads' fault: a carrier went in at the gate, came out on a road in
// and walked back into the gate, round again while the portals were open,
// then stood at the crop circle with its cow for ever.
TEST_F(PortalObstacleTest, ACarrierThroughTheGatePortalLeavesTheField)
{
    Crossroads();
    TD::CCow* pCow = PutCow(3, 11);
    TD::CCreep* pCreep = PutCreep(
        CreepTemplate("Gatecrasher", 100.0f, 10.0f, 2.0f, {{"TeleportIn", 0.2f}, {"TeleportOut", 0.2f}}));
    ASSERT_TRUE(RunUntil([&] { return pCreep->GetObjective() == pCow; }));
    OpenAllPortals(Field());
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepTeleportOutState>(pCreep); }));
    // Tile (2, 5) is the portal nearest the exit on the road out, so from here the carrier has no
    // portal left to enter.
    EXPECT_EQ(pCreep->GetPosition(), Centre(2, 5));
    EXPECT_TRUE(pCreep->IsOnEscapePath());
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepEscapeState>(pCreep); })) << "the carrier never left";
    EXPECT_TRUE(pCow->IsAbducted());

    // A carrier put on a road in (as a jump may put it) at its end turns for
    // the exit, the portals shut.
    CloseAllPortals(Field());
    TD::CCow* pSecond = PutCow(4, 11);
    TD::CCreep* pCarrier = PutCreep(CreepTemplate("Lost", 100.0f));
    pCarrier->ChangeState<TD::CCreepCarryCowState>(TD::CCreepStateParams(pCarrier));
    // Set after the state change, so a road picked on entering that state cannot replace it. From
    // (3, 8) the carrier has two tiles left to the end of the main road, where it has to turn
    // round.
    pCarrier->SetPath(&Field().GetEntrance(-1), Field().GetEntrance(-1).GetDistanceOfPoint(Centre(3, 8)));
    pCarrier->GrabObjective(pSecond);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepEscapeState>(pCarrier); }))
        << "it stands with its cow";
    EXPECT_TRUE(pSecond->IsAbducted());
}

TEST_F(PortalObstacleTest, PortalsOpenTogetherAndCloseAfterTheirTime)
{
    TD::CPortal* pFirst = PutPortal(3, 3);
    TD::CPortal* pSecond = PutPortal(4, 4);
    EXPECT_FALSE(pFirst->OnZapped()) << "a closed portal is a miss";
    EXPECT_EQ(pFirst->GetVariantName("Idle"), "IdleClosed");
    // A closed portal that gains a level goes back to 0.
    pFirst->IncreaseLevel();
    EXPECT_EQ(pFirst->GetLevel(), 0u);

    OpenAllPortals(Field());
    EXPECT_EQ(pFirst->GetVariantName("Idle"), "Idle");
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    // 20 frames of 0.1 s make 2 s; the tolerance allows for rounding in the sum.
    EXPECT_NEAR(pFirst->GetOpenTime(), 2.0f, 1e-3f);
    pFirst->Open();
    EXPECT_NEAR(pFirst->GetOpenTime(), 2.0f, 1e-3f) << "opening again keeps the time";
    EXPECT_TRUE(pFirst->OnZapped()) << "an open portal is a hit";
    // Parameter 64 is 5 s: both close with the first.
    ASSERT_TRUE(RunUntil([&] { return !pFirst->IsOpen(); }, 0.1f, 40));
    // The open time goes back to 0 on closing, so the next opening starts afresh.
    EXPECT_NEAR(pFirst->GetOpenTime(), 0.0f, 1e-6f);
    EXPECT_FALSE(pSecond->IsOpen());
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    EXPECT_EQ(pFirst->GetParent(), &Field()) << "a portal is never removed";
}

TEST_F(PortalObstacleTest, AZappedOpenPortalClosesThemAllAndStays)
{
    TD::CPortal* pFirst = PutPortal(3, 3);
    TD::CPortal* pSecond = PutPortal(4, 4);
    OpenAllPortals(Field());
    Frame(0.05f);
    Base::CWeakPtr<TD::CPortal> pWeak(pFirst);
    // 20 frames of 0.05 s are 1 s, well short of the 5 s after which portals close by themselves,
    // so it must be the zaps that close them. A zap is sent only while the portal is open.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (pFirst->IsOpen())
                pFirst->OnZapped();
            return !pFirst->IsOpen();
        },
        0.05f, 20));
    // The second portal was never zapped; it closes because the first did.
    EXPECT_FALSE(pSecond->IsOpen());
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    ASSERT_TRUE(pWeak.IsValid()) << "a portal is never removed";
    EXPECT_EQ(pFirst->GetLevel(), 0u);
    EXPECT_FALSE(pFirst->OnZapped());
}

TEST_F(PortalObstacleTest, ObstacleVariantsAndLevels)
{
    TD::CObstacle* pRock = PutObject<TD::CObstacle>(ObstacleTemplate("Rock", "Obstacle", true, 0.5f), 3, 3);
    struct SCase
    {
        uint32_t m_uLevel;
        const char* m_pName;
        const char* m_pVariant;
    };
    // Levels count from 0 but the suffix counts from 1, and level 0 has none: level 2 turns
    // "BeingDestroyed" into "BeingDestroyedLevel3".
    const SCase cases[] = {
        {0, "Idle", "Idle"}, {1, "Idle", "IdleLevel2"}, {2, "BeingDestroyed", "BeingDestroyedLevel3"}};
    for (const SCase& c : cases)
    {
        pRock->SetLevel(c.m_uLevel);
        EXPECT_EQ(pRock->GetVariantName(c.m_pName), c.m_pVariant) << c.m_uLevel;
    }
    pRock->SetLevel(0);
    pRock->DecreaseLevel();
    EXPECT_EQ(pRock->GetLevel(), 0u) << "no wrap below 0";

    // Not destroyed by the zapper: a zap is a miss.
    TD::CObstacle* pWall = PutObject<TD::CObstacle>(ObstacleTemplate("Wall", "Obstacle", false, 0.5f), 4, 4);
    EXPECT_FALSE(pWall->OnZapped());
    // The rock differs from the wall only in its name and the zapper flag, so the flag decides
    // between hit and miss.
    EXPECT_TRUE(pRock->OnZapped());
}

TEST_F(PortalObstacleTest, ZappingStepsAnObstacleToItsDestruction)
{
    struct SCase
    {
        float m_fDestructionTime;
        int m_iMaxFrames;
    };
    // "DestructionTime" 0 steps on the first update of being destroyed.
    for (const SCase& c : {SCase{0.0f, 3}, SCase{0.5f, 14}})
    {
        // Gives "Rock0" and "Rock5". With one shared name the second case would get the first
        // one's template, and with it a destruction time of 0. Times less than 0.1 s apart could
        // fall on the same name.
        const std::string strName = "Rock" + std::to_string(int(c.m_fDestructionTime * 10));
        TD::CObstacle* pRock = PutObject<TD::CObstacle>(
            ObstacleTemplate(strName, "Obstacle", true, c.m_fDestructionTime, {{"Destruction", 0.2f}}), 3, 3);
        int iDestroyed = 0;
        // Counts through a reference to the local counter. It is not unregistered, because the
        // rock is expected to be gone before this pass of the loop ends.
        struct SDestroyed : TD::CObstacle::DestroyedSubscriber
        {
            explicit SDestroyed(int& _iCount) : m_iCount(_iCount) {}
            void operator()() override { ++m_iCount; }
            int& m_iCount;
        } destroyed(iDestroyed);
        pRock->RegisterToEventDestroyed(&destroyed);
        Frame(0.05f);
        Base::CWeakPtr<TD::CObstacle> pWeak(pRock);
        // The loop gives up after 40 frames, so a rock that never reaches its destruction fails
        // the frame limit below instead of hanging the test. For 0.5 s that limit is 14: 10 frames
        // of 0.05 s and a few to spare for changes of state.
        int iFrames = 0;
        // Zapped without a break until it starts its destruction.
        while (!InState<TD::CObstacleDestructionState>(pWeak.Get()) && iFrames < 40)
        {
            pRock->OnZapped();
            Frame(0.05f);
            ++iFrames;
        }
        EXPECT_LE(iFrames, c.m_iMaxFrames) << c.m_fDestructionTime;
        EXPECT_EQ(pRock->GetVariantName("Destruction"), "Destruction") << "under its plain name";
        // The destruction animation lasts 0.2 s, or 4 frames, so 10 are enough for the rock to be
        // removed.
        EXPECT_TRUE(RunUntil([&] { return !pWeak.IsValid(); }, 0.05f, 10));
        EXPECT_EQ(iDestroyed, 1);
    }
}
} // namespace
} // namespace KindsTest

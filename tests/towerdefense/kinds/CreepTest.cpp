#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/kinds/CowStates.h"
#include "towerdefense/kinds/CreepStates.h"

#include "game/Modifier.h"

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
    ASSERT_EQ(Field().GetCreepsOnTile(0, 0).size(), 1u);
    EXPECT_EQ(Field().GetCreepsOnTile(0, 0)[0], pCreep);

    // Put again at the same place: nothing new.
    pCreep->SetMap(&Field());
    EXPECT_EQ(created.m_Calls.size(), 1u);

    pCreep->UnregisterFromMap();
    EXPECT_TRUE(Field().GetCreepsOnTile(0, 0).empty());
    // Moves after leaving never file it again; a second leave is silent.
    pCreep->SetPosition(Centre(2, 2));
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
    CowTemplate({{"Abduction", 0.2f}});
    TD::CCow* pCow = PutCow(0, 6);
    TD::CCreep* pCreep = PutCreep(CreepTemplate("Grunt", 100.0f, 10.0f, 2.0f, {{"Spawn", 0.3f}, {"Escape", 0.5f}}));
    ASSERT_NE(pCow, nullptr);
    ASSERT_NE(pCreep, nullptr);
    const TD::CPasture* pPasture = Field().GetPastureAt(0, 6);
    ASSERT_NE(pPasture, nullptr);
    EXPECT_EQ(pPasture->GetOccupant(), pCow);

    EXPECT_EQ(pCreep->GetThreat(), 0.0f) << "spawning";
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
    EXPECT_EQ(pCreep->GetPathDistance(), 0.0f);
    EXPECT_EQ(pCreep->GetThreat(), 3.0f);
    EXPECT_EQ(pCow->GetCarrier(), pCreep);
    EXPECT_EQ(pPasture->GetOccupant(), nullptr) << "a carried cow leaves its pasture";

    ASSERT_TRUE(RunUntil([&] { return InState<TD::CCreepEscapeState>(pCreep); }));
    EXPECT_EQ(pCreep->GetThreat(), 0.0f);
    EXPECT_EQ(pCreep->GetObjective(), nullptr);
    EXPECT_TRUE(pCow->IsAbducted());
    ASSERT_TRUE(RunUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"cow destroyed", "alien destroyed"}));
    EXPECT_EQ(Field().GetCowCount(), 0u);
    Field().UnregisterFromEventAlienDestroyed(&alienDestroyed);
    Field().UnregisterFromEventCowDestroyed(&cowDestroyed);
}
} // namespace
} // namespace KindsTest

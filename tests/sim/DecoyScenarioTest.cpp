// The farm with a decoy placed beside the grab point: the first grunt takes
// the decoy instead of the cow and carries it off, the second takes the cow,
// and the level is lost within the watchdog's limit.

#include "tests/sim/LevelSim.h"

#include "tests/support/ActorBuilders.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/kinds/objects/Decoy.h"
#include "towerdefense/level/Level.h"

#include <gtest/gtest.h>

TEST(DecoyScenarioTest, TheFirstGruntTakesTheDecoyAndTheLevelStillEnds)
{
    Sim::CLevelSim sim;
    ASSERT_TRUE(sim.IsReady());
    for (const char* pKind : {"Grunt", "Cow", "Decoy"})
        if (!sim.HasActorKind(pKind))
            GTEST_SKIP() << "waits for the actor kind \"" << pKind << "\"";
    Sim::CFarm& farm = sim.BuildFarm(Sim::SFarmOptions());
    ASSERT_TRUE(sim.StartLevel(farm.GetLevelInfo()));

    auto decoy = sim.Manager().GetResource<TD::CDeckObjectTemplate>(Base::CString("Data\\SimDecoy.tvkobjecttemplate"));
    decoy->SetClassName(Base::CString("Decoy"));
    decoy->SetSkin(TestSupport::MakeSkinData(sim.Manager(), "Data\\SimDecoy.tvkskin", Maths::CFloat2(20.0f, 36.0f)));
    sim.Manager().SetLoaded(decoy);
    TD::CMap* pMap = sim.GetMap();
    auto* pDecoy = Base::DynamicCast<TD::CDecoy>(sim.Game().GetActorManager()->CreateActor(decoy), true);
    sim.GetLevel()->AddChild(pDecoy);
    pDecoy->SetPosition(pMap->GetTileCenter(0, 5));
    pDecoy->SetMap(pMap);
    pDecoy->Activate();
    pDecoy->ChangeToDefaultState();
    decoy = Engine::CTypedResourceHandle<TD::CDeckObjectTemplate>();

    ASSERT_TRUE(sim.RunUntilEnded(30.0f)) << sim.Dump();
    const Sim::CEventLog& log = sim.GetLog();
    EXPECT_EQ(log.Count("AlienCreated"), 2);
    EXPECT_EQ(log.Count("DeckObjectCreated"), 1);
    EXPECT_EQ(log.Count("DeckObjectDestroyed"), 1) << "carried off: " << log.Text();
    EXPECT_EQ(log.Count("CowDestroyed"), 1);
    ASSERT_EQ(log.Count("LevelEnded"), 1);
    // The second grunt leaves with the last cow: the level is lost, even
    // though that grunt, the last creep, leaves the field before the cow.
    EXPECT_NE(log.Lines("LevelEnded")[0].find("LevelEnded Lose"), std::string::npos) << log.Text();
}

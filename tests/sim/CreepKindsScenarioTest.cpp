// Every creep kind plays the farm to its end: with no tower its creeps carry
// the cow off (or at least leave the field), with the two cannons they are
// shot or get through; either way the level ends, which the watchdog checks
// (creeps that stand for ever, or a grave that never crumbles, keep an
// assault from ending).

#include "tests/sim/LevelSim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
TEST(CreepKindsScenarioTest, EveryCreepKindEndsTheFarm)
{
    const char* const kinds[] = {"LikeABoss", "Machinist", "Saboteur",  "Clown",   "Freeze",
                                 "Incognito", "Maid",      "MetalHead", "Professor", "NinjaRed",
                                 "Roadie",    "Soldier",   "TeleportUser"};
    for (const char* pKind : kinds)
    {
        for (const bool bTowers : {false, true})
        {
            auto pSim = std::make_unique<Sim::CLevelSim>();
            ASSERT_TRUE(pSim->IsReady());
            if (!pSim->HasActorKind(pKind))
                GTEST_SKIP() << "waits for the actor kind \"" << pKind << "\"";
            Sim::SFarmOptions options;
            options.m_bTowers = bTowers;
            options.m_strCreepClass = pKind;
            Sim::CFarm& farm = pSim->BuildFarm(options);
            ASSERT_TRUE(pSim->StartLevel(farm.GetLevelInfo())) << pKind;
            EXPECT_TRUE(pSim->RunUntilEnded(60.0f)) << pKind << (bTowers ? " with towers\n" : "\n") << pSim->Dump();
            EXPECT_EQ(pSim->GetLog().Count("LevelEnded"), 1) << pKind;
        }
    }
}
} // namespace

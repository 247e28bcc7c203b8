// The farm played with the game's own default kinds (the templates, the
// parameters and the resource paths of the built content): the grunts take
// the cow when no tower stands, the two pre-placed cannons kill them, within
// the farm's limits, and each run gives the same log twice.

#include "tests/sim/LevelSim.h"

#include <gtest/gtest.h>

namespace
{
Sim::SFarmOptions RealKinds(bool _bTowers)
{
    Sim::SFarmOptions options;
    options.m_bTowers = _bTowers;
    options.m_strKindsRoot = QM_CONTENT_DIR;
    return options;
}

// Plays the farm from a fresh game; the log, or empty when it did not end.
std::string Play(const Sim::SFarmOptions& _Options, std::string& _strEnding)
{
    Sim::CLevelSim sim;
    EXPECT_TRUE(sim.IsReady());
    Sim::CFarm& farm = sim.BuildFarm(_Options);
    EXPECT_TRUE(farm.GetCreepTemplate().IsValid() && farm.GetTowerTemplate().IsValid());
    EXPECT_TRUE(sim.StartLevel(farm.GetLevelInfo()));
    if (!sim.RunUntilEnded(30.0f))
    {
        ADD_FAILURE() << sim.Dump();
        return "";
    }
    const std::vector<std::string> endings = sim.GetLog().Lines("LevelEnded");
    _strEnding = endings.empty() ? std::string() : endings[0];
    return sim.GetLog().Text();
}
} // namespace

TEST(RealKindsScenarioTest, TheGruntsTakeTheCowWithoutTowersAndTheCannonsHoldTheFarmTwiceAlike)
{
    for (const bool bTowers : {false, true})
    {
        std::string strEnding;
        const std::string strFirst = Play(RealKinds(bTowers), strEnding);
        ASSERT_FALSE(strFirst.empty());
        EXPECT_NE(strEnding.find(bTowers ? "LevelEnded Win" : "LevelEnded Lose"), std::string::npos)
            << strFirst;
        std::string strAgain;
        EXPECT_EQ(Play(RealKinds(bTowers), strAgain), strFirst);
    }
}

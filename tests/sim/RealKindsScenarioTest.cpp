// The farm played with the game's own default kinds (the templates, the
// parameters and the resource paths of the built content): the grunts take
// the cow when no tower stands, the two pre-placed cannons kill them, within
// the farm's limits, and each run gives the same log twice; a cannon's shot
// kicks its barrel back for long enough to see.

#include "tests/sim/LevelSim.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/towers/Tower.h"

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/Skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// A cannon hits at once, so its shot shows by its barrel: from the step of a
// real shot on, with the built motions as the game plays them, the barrel's
// joint kicks back from where it rested, far enough and long enough that
// frames every 1/30 s show it.
TEST(RealKindsScenarioTest, ACannonsRecoilReadsAtThirtyFramesASecond)
{
    Sim::CLevelSim sim;
    ASSERT_TRUE(sim.IsReady());
    Sim::CFarm& farm = sim.BuildFarm(RealKinds(true));
    ASSERT_TRUE(sim.StartLevel(farm.GetLevelInfo()));
    std::vector<TD::CTower*> towers;
    sim.GetMap()->GetAllTowers(towers);
    ASSERT_FALSE(towers.empty());
    const TD::CTower* pCannon = towers.front();
    ASSERT_NE(pCannon->GetSkin(), nullptr);
    const Engine::CJoint* pBarrel =
        pCannon->GetSkin()->GetSkeleton()->GetRoot()->FindDescendantByRelativeName(Base::CString("Barrel"));
    ASSERT_NE(pBarrel, nullptr);
    const auto barrelAt = [pBarrel]
    {
        const Maths::CFloat3 vAt = pBarrel->GetWorldTransformation().GetTranslation();
        return Maths::CFloat2(vAt.x, vAt.y);
    };

    // The first shot: the charge starts again.
    Maths::CFloat2 vRest = barrelAt();
    float fCharge = pCannon->GetChargeTime();
    bool bShot = false;
    ASSERT_TRUE(sim.RunUntil(
        [&]
        {
            bShot = pCannon->GetChargeTime() < fCharge;
            fCharge = pCannon->GetChargeTime();
            if (!bShot)
                vRest = barrelAt();
            return bShot;
        },
        20.0f))
        << "no shot";

    // The barrel's distance from its rest over the half second after it.
    std::vector<float> offsets;
    for (int i = 0; i < Sim::StepsPerSecond / 2; ++i)
    {
        const Maths::CFloat2 vAt = barrelAt();
        offsets.push_back(std::hypot(vAt.x - vRest.x, vAt.y - vRest.y));
        sim.Step();
    }
    std::string strOffsets;
    for (float fOffset : offsets)
        strOffsets += std::to_string(fOffset).substr(0, 4) + " ";
    // A kick, not a drift: Kick pixels back by the first frame at 30 a
    // second after the shot, and back as far for three such frames or more;
    // home again within the half second.
    constexpr float Kick = 8.0f;
    const auto firstKicked = std::find_if(offsets.begin(), offsets.end(), [](float _f) { return _f >= Kick; });
    ASSERT_NE(firstKicked, offsets.end()) << "no kick of " << Kick << " px: " << strOffsets;
    EXPECT_LE(float(firstKicked - offsets.begin()) * Sim::StepTime, 1.0f / 30.0f) << strOffsets;
    const auto homeward = std::find_if(firstKicked, offsets.end(), [](float _f) { return _f < Kick; });
    EXPECT_GE(float(homeward - firstKicked) * Sim::StepTime, 3.0f / 30.0f) << strOffsets;
    EXPECT_LT(offsets.back(), 1.0f) << "the barrel home again: " << strOffsets;
}

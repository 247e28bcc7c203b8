// The crossroads (L04 of the built content), played headless through the
// game's own start-up, each run a row of a table:
//
// - a greedy player (the towers with the most damage per gear where they
//   cover the most road, every gear picked up, open portals zapped), as the
//   level is and with its machinists taken out of its waves: the level ends,
//   and no cow stays carried longer than its carrier takes to walk the whole
//   road out (a carrier that went through the pasture gate's portal once
//   came out on a road in, walked back into the gate, and once the portals
//   shut stood at the crop circle with its cow until a machinist's ring sent
//   it off; without machinists the level never ended);
// - a thin build (three twin cannons and a tesla on drilled rocks by the
//   gate, nothing more), at the slowest and the fastest frame rate, 5 s late
//   at the second: the same, and no three cows go within 3 s (machinists at
//   the crop circle sent every carrier beside them off in one frame).

#include "tests/sim/FullStartUpTest.h"
#include "tests/sim/LevelSim.h"
#include "tests/sim/ScriptedPlayer.h"

#include "tests/support/CheckFailure.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/CreepWaveInfo.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"

#include "foundation/CRCString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <vector>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr const char* LevelFile = "Data/Levels/L04/L04.tvklevel";
// What the portals' animations may add to a carrier's walk out (seconds).
constexpr double Slack = 3.0;

// The level's waves without the kind.
void TakeOut(TD::CLevelData& _Data, const std::string& _strKind)
{
    for (uint32_t i = 0; i < _Data.GetWaveCount(); ++i)
    {
        TD::CCreepWaveInfo wave = _Data.GetWave(i);
        for (uint32_t j = wave.GetEntryCount(); j-- > 0;)
        {
            // By its file: the templates may not be loaded yet.
            const auto& creep = wave.GetEntry(j).m_CreepTemplate;
            const std::string strFile = creep.IsValid() ? creep->GetFileName().GetFullFileName().c_str() : "";
            if (strFile.substr(strFile.find_last_of("\\/") + 1) == _strKind + ".tvkalientemplate")
                wave.RemoveEntry(j);
        }
        _Data.SetWave(i, wave);
    }
}

// Three twin cannons and a tesla on drilled rocks by the pasture gate.
Sim::SPlayPlan ThinBuild()
{
    Sim::SPlayPlan plan;
    plan.m_bGears = true;
    for (const auto& [strElement, iColumn, iRow] :
         {std::tuple("CannonTowerPlus", 7, 2), std::tuple("CannonTowerPlus", 8, 4),
          std::tuple("CannonTowerPlus", 7, 4), std::tuple("Tesla", 8, 2)})
        for (const char* pElement : {"Drill", strElement})
        {
            Sim::SPlayAction build;
            build.m_strKind = "Build";
            build.m_strElement = pElement;
            build.m_iColumn = iColumn;
            build.m_iRow = iRow;
            plan.m_Actions.push_back(build);
        }
    return plan;
}

Sim::SPlayPlan Greedy()
{
    Sim::SPlayPlan plan;
    plan.m_bGears = true;
    plan.m_strAuto = "greedy";
    plan.m_ZapClasses = {"Portal"};
    return plan;
}

struct SCase
{
    const char* m_pName;
    Sim::SPlayPlan (*m_pPlan)();
    bool m_bMachinists;
    int m_iFramesPerSecond;
    float m_fDelay;
    // No three cows go within 3 s.
    bool m_bNoWipe;
};

class CCrossroadsCarriersTest : public Sim::TFullStartUpTest<::testing::TestWithParam<SCase>>
{
};

TEST_P(CCrossroadsCarriersTest, EveryCarrierLeavesTheFieldAndTheLevelEnds)
{
    const SCase& run = GetParam();
    m_UserFolder = TestSupport::MakeTempDir("CrossroadsUser");
    m_pSim = std::make_unique<Sim::CLevelSim>(Sim::CLevelSim::SFullStartUp{
        QM_CONTENT_DIR, m_UserFolder.string(), Sim::DefaultSeed, 1.0f / float(run.m_iFramesPerSecond)});
    ASSERT_TRUE(m_pSim->IsReady());
    m_pSim->SetDrawing(false);
    m_pPlayer = std::make_unique<Sim::CScriptedPlayer>(*m_pSim);
    m_pPlayer->SetPlan(LevelFile, run.m_pPlan());

    // The name box, then the level made the current one, as a player who
    // reached it finds it.
    const auto screen = [this](const std::string& _strForm)
    {
        for (const std::string& strLine : m_pSim->GetLog().Lines("Screen"))
            if (strLine.find(_strForm) != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(m_pSim->RunUntil([&] { return screen("VunInputBox"); }, 60.0f)) << m_pSim->Dump();
    m_pPlayer->Type("Ann");
    m_pPlayer->Click("System", "InputBox", "Ok");
    ASSERT_TRUE(m_pSim->RunUntil([&] { return screen("MainMenuForm"); }, 60.0f)) << m_pSim->Dump();
    TD::CLevelProgression* pStory = m_pSim->Game().GetStoryLine();
    ASSERT_NE(pStory, nullptr);
    TD::CTDLevelInfo* pInfo = nullptr;
    for (uint32_t i = 0; i < pStory->GetCount() && !pInfo; ++i)
    {
        TD::CTDLevelInfo* pStep = pStory->GetLevelInfo(i);
        // The step's file, in the system's backslashes.
        const std::string strFile = pStep ? pStep->GetLevelName().GetFullFileName().c_str() : "";
        if (strFile.substr(strFile.find_last_of("\\/") + 1) == "L04.tvklevel")
            pInfo = pStep;
    }
    ASSERT_NE(pInfo, nullptr) << "no L04 in the story line";
    pInfo->Unlock();
    GUI::CGuiModule* pMenu = GUI::GetGuiManager()->GetModule(Base::CCRCString("MainMenu"));
    if (GUI::CForm* pForm = pMenu ? pMenu->GetForm(Base::CCRCString("MainMenuForm")) : nullptr)
        pForm->Hide();
    m_pSim->Game().SetCurrentLevel(pInfo);
    const auto loaded = [this]
    {
        const TD::CLevel* pLevel = m_pSim->GetLevel();
        return pLevel && pLevel->GetLevelData().IsValid() && pLevel->GetLevelData()->GetWaveCount() > 0;
    };
    ASSERT_TRUE(m_pSim->RunUntil(loaded, 60.0f)) << m_pSim->Dump();
    ASSERT_EQ(m_pSim->GetLog().Count("LevelStarted"), 0) << "the waves are read before the level starts";
    TD::CLevelData& data = *m_pSim->GetLevel()->GetLevelData();
    if (!run.m_bMachinists)
        TakeOut(data, "Machinist");
    m_pPlayer->SetReactionDelay(run.m_fDelay);

    // Each cow's carrier and since when it carries it; the longest carry
    // beside what its carrier's walk out takes; when each cow went.
    std::map<std::string, std::pair<std::string, double>> carried;
    double dWorst = 0.0;
    std::string strWorst;
    std::set<std::string> herd;
    std::vector<double> gone;
    const auto watch = [&]
    {
        TD::CMap* pMap = m_pSim->GetMap();
        if (!pMap)
            return;
        std::vector<TD::CCow*> cows;
        pMap->GetAllCows(cows);
        std::set<std::string> present;
        for (TD::CCow* pCow : cows)
            present.insert(m_pSim->NameOf(pCow));
        for (const std::string& strCow : herd)
            if (!present.count(strCow))
                gone.push_back(m_pSim->GetTime());
        herd = std::move(present);
        const double dWalkOut = pMap->GetToMainEntranceSpline().GetLength();
        std::map<std::string, std::pair<std::string, double>> now;
        for (TD::CCow* pCow : cows)
        {
            TD::CCreep* pCarrier = pCow ? pCow->GetCarrier() : nullptr;
            if (!pCarrier)
                continue;
            const std::string strCow = m_pSim->NameOf(pCow), strCarrier = m_pSim->NameOf(pCarrier);
            const auto before = carried.find(strCow);
            const double dSince = before != carried.end() && before->second.first == strCarrier
                                      ? before->second.second
                                      : m_pSim->GetTime();
            now[strCow] = {strCarrier, dSince};
            const double dOver =
                m_pSim->GetTime() - dSince - (dWalkOut / double(pCarrier->GetParams().m_fSpeed) + Slack);
            if (dOver > dWorst)
            {
                dWorst = dOver;
                strWorst = strCarrier + " has carried " + strCow + " since " + std::to_string(dSince) + " s";
            }
        }
        carried = std::move(now);
    };
    const size_t uEndings = m_pSim->GetEndings().size();
    const bool bEnded = m_pSim->RunUntil(
        [&]
        {
            // The herd taken off the field as the level ends is not looked at.
            if (m_pSim->GetEndings().size() > uEndings)
                return true;
            watch();
            return false;
        },
        360.0f);
    EXPECT_TRUE(bEnded) << "the level never ended\n" << m_pSim->Dump();
    if (!run.m_bMachinists)
    {
        EXPECT_EQ(m_pSim->GetLog().Text().find(" AlienCreated Machinist#"), std::string::npos);
    }
    EXPECT_EQ(dWorst, 0.0) << strWorst << ", " << dWorst << " s longer than its walk out\n" << m_pSim->Dump();
    for (size_t i = 2; run.m_bNoWipe && i < gone.size(); ++i)
        EXPECT_GT(gone[i] - gone[i - 2], 3.0) << "three cows went by " << gone[i] << " s\n" << m_pSim->Dump();
}

INSTANTIATE_TEST_SUITE_P(Crossroads, CCrossroadsCarriersTest,
                         ::testing::Values(SCase{"Greedy", Greedy, true, 64, 0.0f, false},
                                           SCase{"GreedyWithoutMachinists", Greedy, false, 64, 0.0f, false},
                                           SCase{"ThinBuildAt30", ThinBuild, true, 30, 0.0f, true},
                                           SCase{"ThinBuildAt144FiveSecondsLate", ThinBuild, true, 144, 5.0f, true}),
                         [](const ::testing::TestParamInfo<SCase>& _Info) { return _Info.param.m_pName; });
} // namespace

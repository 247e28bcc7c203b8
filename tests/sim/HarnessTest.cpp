// The harness itself, on the farm played by simple test kinds: a cow that
// stays, a tower that stands, and a creep that leaves the field after living
// its HitPoints in seconds (never with 0). The log, its determinism, the
// watchdog's dump, and a level ended in mid-assault and set up again. And on
// the built content: a level script's error fails the test, not the process.

#include "tests/sim/LevelSim.h"
#include "tests/sim/ScriptedPlayer.h"

#include "tools/core/ContentSteps.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/kinds/farm/AlienObject.h"
#include "towerdefense/kinds/objects/Bomb.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
int& LiveActors()
{
    static int s_iLive = 0;
    return s_iLive;
}

class CSimCow : public TD::CCow
{
    ZK_DECLARE_TYPE(CSimCow, TD::CCow)

    explicit CSimCow(const TemplateHandle& _Template) : TD::CCow(_Template) { ++LiveActors(); }
    ~CSimCow() override
    {
        if (GetMap())
            GetMap()->UnregisterCow(this);
        --LiveActors();
    }
    void ChangeToDefaultState() override {}
    void OnAddedToMap() override { GetMap()->RegisterCow(this, GetPosition()); }
};

class CSimTower : public TD::CTower
{
    ZK_DECLARE_TYPE(CSimTower, TD::CTower)

    explicit CSimTower(const TemplateHandle& _Template) : TD::CTower(_Template) { ++LiveActors(); }
    ~CSimTower() override
    {
        if (GetMap())
            GetMap()->UnregisterTower(this);
        --LiveActors();
    }
    void ChangeToDefaultState() override {}
    void OnAddedToMap() override { GetMap()->RegisterTower(this, GetPosition()); }
};

class CSimCreep : public TD::CCreep
{
    ZK_DECLARE_TYPE(CSimCreep, TD::CCreep)

    explicit CSimCreep(const TemplateHandle& _Template) : TD::CCreep(_Template) { ++LiveActors(); }
    ~CSimCreep() override
    {
        if (GetMap() && !m_bLeft)
            GetMap()->UnregisterCreep(this);
        --LiveActors();
    }
    void ChangeToDefaultState() override {}
    void OnAddedToMap() override { GetMap()->RegisterCreep(this, GetPosition()); }
    bool Update(float _fDt) override
    {
        if (!TD::CCreep::Update(_fDt))
            return false;
        m_fAge += _fDt;
        const float fLife = Engine::CTypedResourceHandle<TD::CCreepTemplate>(GetTemplate())->GetParams().m_fHitPoints;
        if (fLife > 0.0f && m_fAge >= fLife && !m_bLeft && GetMap())
        {
            m_bLeft = true;
            GetMap()->UnregisterCreep(this);
        }
        return true;
    }

private:
    float m_fAge = 0.0f;
    bool m_bLeft = false;
};

// The farm of the test kinds; creeps live the given seconds.
Sim::SFarmOptions TestFarm(float _fCreepLife)
{
    Sim::SFarmOptions options;
    options.m_bTowers = true;
    options.m_fCreepHitPoints = _fCreepLife;
    options.m_strCowClass = "SimCow";
    options.m_strCreepClass = "SimCreep";
    options.m_strTowerClass = "SimTower";
    return options;
}

class HarnessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LiveActors() = 0;
        MakeSim();
    }
    void TearDown() override
    {
        m_pSim.reset();
        EXPECT_EQ(LiveActors(), 0);
    }

    void MakeSim()
    {
        m_pSim.reset();
        m_pSim = std::make_unique<Sim::CLevelSim>();
        ASSERT_TRUE(m_pSim->IsReady());
        TD::CTDActorManager& actors = *m_pSim->Game().GetActorManager();
        actors.AddFactory(new TD::CTDActorFactoryOf<CSimCow, TD::CTDActorTemplate, TD::CCowTemplate>(
            Base::CCRCString("SimCow")));
        actors.AddFactory(new TD::CTDActorFactoryOf<CSimCreep, TD::CTDActorTemplate, TD::CCreepTemplate>(
            Base::CCRCString("SimCreep")));
        actors.AddFactory(new TD::CTDActorFactoryOf<CSimTower, TD::CTDActorTemplate, TD::CTowerTemplate>(
            Base::CCRCString("SimTower")));
    }

    // A fresh game plays the farm to its end; its log.
    std::string PlayFresh(float _fCreepLife)
    {
        MakeSim();
        Sim::CFarm& farm = m_pSim->BuildFarm(TestFarm(_fCreepLife));
        EXPECT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
        EXPECT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
        return m_pSim->GetLog().Text();
    }

    std::unique_ptr<Sim::CLevelSim> m_pSim;
};
} // namespace

TEST_F(HarnessTest, ALevelWhoseCreepsLeaveIsWonAndItsEventsAreLogged)
{
    Sim::CFarm& farm = m_pSim->BuildFarm(TestFarm(2.0f));
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    ASSERT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
    const Sim::CEventLog& log = m_pSim->GetLog();

    EXPECT_EQ(log.Lines("Seed"), std::vector<std::string>{"0 0.000000 Seed 270582"});
    EXPECT_EQ(log.Count("LevelStarted"), 1);
    EXPECT_EQ(log.Lines("CogCountChanged").front().substr(log.Lines("CogCountChanged").front().find("Cog")),
              "CogCountChanged 0 -> 10");
    EXPECT_EQ(log.Count("CowCreated"), 1);
    EXPECT_EQ(log.Lines("TowerCreated").size(), 2u);
    // The set-up comes before the start; names by class and serial.
    const std::vector<std::string> towers = log.Lines("TowerCreated");
    EXPECT_NE(towers[0].find("SimTower#1"), std::string::npos) << towers[0];
    EXPECT_NE(towers[1].find("SimTower#2"), std::string::npos) << towers[1];
    const std::vector<Sim::CEventLog::SEntry>& entries = log.GetEntries();
    ASSERT_GE(entries.size(), 6u);
    EXPECT_EQ(entries[5].m_strEvent, "LevelStarted") << log.Text();

    // Two creeps, 1.5 s (96 steps, one less as the wave counts its first step)
    // apart, each leaving 2 s after it came.
    const std::vector<int> created = log.Steps("AlienCreated");
    const std::vector<int> destroyed = log.Steps("AlienDestroyed");
    ASSERT_EQ(created.size(), 2u);
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_NEAR(created[1] - created[0], 96, 1);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(destroyed[i] - created[i], 128, 1) << "creep " << i;
    EXPECT_NE(log.Lines("AlienCreated")[0].find("AlienCreated SimCreep#1 ("), std::string::npos)
        << log.Lines("AlienCreated")[0];

    // Won 1.2 s (76.8 steps) after the assault is over.
    ASSERT_EQ(m_pSim->GetEndings(), std::vector<TD::LevelEnding::Type>{TD::LevelEnding::Win});
    ASSERT_EQ(log.Count("LevelEnded"), 1);
    EXPECT_NEAR(log.Steps("LevelEnded")[0] - destroyed[1], 77, 3);
    EXPECT_NE(log.Lines("LevelEnded")[0].find("LevelEnded Win"), std::string::npos);
    EXPECT_EQ(log.Count("CowDestroyed"), 0);
    EXPECT_EQ(m_pSim->GetMap()->GetCowCount(), 1u);
    EXPECT_EQ(farm.GetLevelInfo().m_PlayCount, 1u);
    EXPECT_EQ(farm.GetLevelInfo().m_WonCount, 1u);
}

TEST_F(HarnessTest, TheSetUpIsLoggedAlsoWithoutStartingCogs)
{
    Sim::SFarmOptions options = TestFarm(2.0f);
    options.m_iStartingCogs = 0;
    Sim::CFarm& farm = m_pSim->BuildFarm(options);
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    const Sim::CEventLog& log = m_pSim->GetLog();
    EXPECT_EQ(log.Count("CowCreated"), 1) << log.Text();
    EXPECT_EQ(log.Count("TowerCreated"), 2) << log.Text();
    EXPECT_EQ(m_pSim->Game().GetPlayer()->GetCogCount(), 0u);
}

TEST_F(HarnessTest, TheSameRunGivesTheSameLogByteForByte)
{
    const std::string strFirst = PlayFresh(2.0f);
    const std::string strSecond = PlayFresh(2.0f);
    EXPECT_GT(strFirst.size(), 0u);
    EXPECT_EQ(strFirst, strSecond);
    EXPECT_EQ(strFirst.find("0x"), std::string::npos) << "no address in the log";
}

TEST_F(HarnessTest, ALevelThatCannotEndTimesOutWithTheDump)
{
    Sim::CFarm& farm = m_pSim->BuildFarm(TestFarm(0.0f));
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    EXPECT_FALSE(m_pSim->RunUntilEnded(5.0f));
    EXPECT_EQ(m_pSim->GetStep(), 5 * Sim::StepsPerSecond + 1) << "stopped at the limit";
    const std::string& strDump = m_pSim->Dump();
    for (const char* pPart : {"did not end within 5.00 s", "Level state: ", "(started)", "waves left 0",
                              "creeps alive 2", "alien objects 0", "creep SimCreep#1 (",
                              "creep SimCreep#2 ", "Cows: 1", "Last lines of the log:", "AlienCreated SimCreep#2"})
        EXPECT_NE(strDump.find(pPart), std::string::npos) << pPart << "\n" << strDump;
    EXPECT_EQ(strDump.find("(over)"), std::string::npos) << strDump;
}

TEST_F(HarnessTest, ALevelEndedInMidAssaultGoesCleanlyAndPlaysAgainAsFresh)
{
    Sim::CFarm& farm = m_pSim->BuildFarm(TestFarm(2.0f));
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    ASSERT_TRUE(m_pSim->RunUntil([&] { return m_pSim->GetLog().Count("AlienCreated") == 2; }, 5.0f));
    ASSERT_EQ(m_pSim->GetLog().Count("AlienDestroyed"), 0);

    ASSERT_TRUE(m_pSim->EndLevel());
    EXPECT_EQ(TD::GetAlienObjectCount(), 0u);
    EXPECT_FALSE(m_pSim->Game().GetPlayer()->GetDeck()->HasGenerator());
    EXPECT_EQ(LiveActors(), 0) << "the cow, the towers and the creeps are gone";
    for (Base::CActor* pChild = m_pSim->Game().GetMainActor()->GetFirstChild(); pChild;
         pChild = pChild->GetNextSibling())
    {
        EXPECT_EQ(dynamic_cast<TD::CLevel*>(pChild), nullptr);
        EXPECT_EQ(dynamic_cast<TD::CMap*>(pChild), nullptr);
        EXPECT_EQ(dynamic_cast<TD::CTDActor*>(pChild), nullptr) << "Barney and every actor left";
    }

    // The same level again plays as a fresh game does.
    const size_t uFirstRun = m_pSim->GetLog().GetEntries().size();
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    ASSERT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
    std::string strAgain;
    for (size_t i = uFirstRun; i < m_pSim->GetLog().GetEntries().size(); ++i)
        strAgain += m_pSim->GetLog().GetEntries()[i].m_strLine + "\n";
    EXPECT_EQ(farm.GetLevelInfo().m_PlayCount, 2u);
    EXPECT_EQ(strAgain, PlayFresh(2.0f));
}

TEST_F(HarnessTest, TheRunFromFilesGivesTheLogOfTheRunFromMemory)
{
    const std::string strRoot = TestSupport::MakeTempDir("SimFarmFiles");
    m_pSim->Game().SetDataRoot(strRoot);
    Sim::CFarm& farm = m_pSim->BuildFarm(TestFarm(2.0f));
    std::string strError;
    ASSERT_TRUE(farm.WriteFiles(strError)) << strError;
    for (const char* pFile : {"Farm.tvklevel", "Farm.tvkmap", "Grunt.tvkalientemplate", "Cannon.tvktowertemplate",
                              "Body.tvkskin", "Body.tvk2dcollision", "White.tvkmaterial", "White.png"})
        EXPECT_TRUE(std::filesystem::exists(strRoot + "/Data/Sim/" + pFile)) << pFile;
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    ASSERT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
    const std::string strFromMemory = m_pSim->GetLog().Text();

    MakeSim();
    m_pSim->Game().SetDataRoot(strRoot);
    TD::CTDLevelInfo* pInfo = m_pSim->LoadLevelFiles(Sim::CFarm::LevelFileName);
    ASSERT_NE(pInfo, nullptr) << m_pSim->Dump();
    ASSERT_TRUE(m_pSim->StartLevel(*pInfo));
    ASSERT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
    EXPECT_EQ(m_pSim->GetLog().Text(), strFromMemory);
    EXPECT_EQ(m_pSim->GetLevel()->GetMap()->GetCowCount(), 1u);
}

// An hour of waves, a creep every 20 s living 2 s: the harness holds a
// subscription for each actor on the field (the two towers and the creep of
// the moment), not one for every creep the hour brought.
TEST_F(HarnessTest, AnHourOfWavesKeepsTheHarnesssSubscriptionsBounded)
{
    Sim::SFarmOptions options = TestFarm(2.0f);
    options.m_Wave.clear();
    for (int i = 0; i < 180; ++i)
        options.m_Wave.push_back({20.0f * float(i), -1});
    Sim::CFarm& farm = m_pSim->BuildFarm(options);
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    size_t uMost = 0;
    ASSERT_TRUE(m_pSim->RunUntil(
        [&]
        {
            uMost = std::max(uMost, m_pSim->GetActorSubscriptionCount());
            return !m_pSim->GetEndings().empty();
        },
        3610.0f))
        << m_pSim->Dump();
    EXPECT_EQ(m_pSim->GetLog().Count("AlienCreated"), 180);
    EXPECT_EQ(m_pSim->GetLog().Count("AlienDestroyed"), 180);
    EXPECT_EQ(uMost, 3u);
    EXPECT_EQ(m_pSim->GetActorSubscriptionCount(), 2u);
}

// A bomb set at the entrance, where the creeps stand, kills both: the log
// follows the bomb from DeckObjectCreated and records its kill count.
TEST_F(HarnessTest, ABombsExplosionIsLoggedWithItsKills)
{
    Sim::CFarm& farm = m_pSim->BuildFarm(TestFarm(4.0f));
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    ASSERT_TRUE(m_pSim->RunUntil([&] { return m_pSim->GetLog().Count("AlienCreated") == 1; }, 5.0f));
    std::vector<TD::CCreep*> creeps;
    m_pSim->GetMap()->GetAllCreeps(creeps);
    ASSERT_EQ(creeps.size(), 1u);

    Engine::CResourceManager& manager = *m_pSim->Game().GetResourceManager();
    auto bombTemplate = manager.GetResource<TD::CDeckObjectTemplate>(Base::CString("Data\\Sim\\Bomb.tvkobject"));
    bombTemplate->SetClassName(Base::CString("Bomb"));
    manager.SetLoaded(bombTemplate);
    auto* pBomb = Base::DynamicCast<TD::CBomb>(m_pSim->Game().GetActorManager()->CreateActor(bombTemplate), true);
    pBomb->Activate();
    m_pSim->GetMap()->AddChild(pBomb);
    pBomb->SetPosition(creeps[0]->GetPosition());
    pBomb->SetMap(m_pSim->GetMap());
    pBomb->ChangeToDefaultState();

    ASSERT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
    const Sim::CEventLog& log = m_pSim->GetLog();
    const std::vector<std::string> exploded = log.Lines("Exploded");
    ASSERT_EQ(exploded.size(), 1u) << log.Text();
    // Both creeps stand at the entrance when the fuse runs out.
    EXPECT_NE(exploded[0].find("Exploded Bomb#1 (0.00, 0.00) 2"), std::string::npos) << exploded[0];
    EXPECT_EQ(log.Count("Died"), 2);
    EXPECT_EQ(log.Count("DeckObjectDestroyed"), 1);
}

// A level script that stops with an error (the first story level's third
// hint, which comes when one of the first two goes, pointing at a deck slot
// the level has not, planted in a copy of the built content) fails the play
// with the script's report, which reaches the test; the game's failed check left no part of it stuck mid-update (an
// event being raised, an actor updating its children), so the harness and
// the game go in order and the test fails as a test, not as a crash.
TEST(HarnessScriptTest, ALevelScriptsErrorReachesTheTestAndTheGameGoesInOrder)
{
    namespace fs = std::filesystem;
    const std::string strRoot = TestSupport::MakeTempDir("ScriptErrorContent");
    fs::copy(std::string(QM_CONTENT_DIR) + "/Data", strRoot + "/Data", fs::copy_options::recursive);
    const std::string strScript = strRoot + "/Data/Levels/L01/L01.zkass";
    std::string strText;
    {
        std::ifstream file(strScript, std::ios::binary);
        strText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::string Hint = "ShowSlotHint(\"HINT_L01_MORTAR\", 1,";
    const size_t uHint = strText.find(Hint);
    ASSERT_NE(uHint, std::string::npos);
    strText.replace(uHint, Hint.size(), "ShowSlotHint(\"HINT_L01_MORTAR\", 7,");
    std::ofstream(strScript, std::ios::binary | std::ios::trunc) << strText;
    {
        TestSupport::CHeadlessGame* pGame = TestSupport::CHeadlessGame::Create();
        pGame->SetDataRoot(strRoot);
        pGame->m_bWithGuiManager = true;
        ASSERT_TRUE(pGame->InitDefault());
        pGame->RunStartUp();
        const bool bWritten =
            Tools::WriteMasterFile(Tools::SContentBuild{strRoot, pGame->GetResourceManager()});
        TestSupport::DestroyHeadlessGame();
        ASSERT_TRUE(bWritten);
    }

    Sim::CLevelSim sim(Sim::CLevelSim::SFullStartUp{strRoot, TestSupport::MakeTempDir("ScriptErrorUser")});
    ASSERT_TRUE(sim.IsReady());
    Sim::CScriptedPlayer player(sim);
    const auto screen = [&sim](const char* _pScreen)
    {
        return sim.RunUntil(
            [&sim, _pScreen]
            {
                for (const std::string& strLine : sim.GetLog().Lines("Screen"))
                    if (strLine.find(_pScreen) != std::string::npos)
                        return true;
                return false;
            },
            60.0f);
    };
    ASSERT_TRUE(screen("VunInputBox")) << sim.GetLog().Tail(20);
    player.Type("Ann");
    player.Click("System", "InputBox", "Ok");
    ASSERT_TRUE(screen("MainMenuForm")) << sim.GetLog().Tail(20);
    player.Click("MainMenu", "MainMenuForm", "Play");
    const TestSupport::CLogLines lines;
    EXPECT_CHECK_FAILS(sim.RunUntil([] { return false; }, 90.0f), "The player has no slot of that index");
    EXPECT_GT(lines.Count("The player has no slot of that index"), 0);
}

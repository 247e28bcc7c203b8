// The farm played to its end by the game's own kinds: lost when the first
// grunt carries the cow off, won when the two cannons kill both grunts near
// the entrance; each run is deterministic, a level ended in mid-assault goes
// cleanly, and a level that cannot end is caught by the watchdog.

#include "tests/sim/LevelSim.h"

#include "tests/support/CheckFailure.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/farm/AlienObject.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/player/VUNPlayer.h"

#include <gtest/gtest.h>

namespace
{
class ScenarioTest : public testing::Test
{
protected:
    // A failed ASSERT or a skip in SetUp keeps the test's body from running, so the bodies use
    // m_pSim without a check of their own and rely on the four kinds being there.
    void SetUp() override
    {
        m_pSim = std::make_unique<Sim::CLevelSim>();
        ASSERT_TRUE(m_pSim->IsReady());
        for (const char* pKind : {"Grunt", "Cow", "CannonTower", "Gear"})
            if (!m_pSim->HasActorKind(pKind))
                GTEST_SKIP() << "waits for the actor kind \"" << pKind << "\" (no factory row yet)";
    }
    void TearDown() override { m_pSim.reset(); }

    // Plays the farm from a fresh game; the log.
    std::string PlayFresh(const Sim::SFarmOptions& _Options)
    {
        // The reset goes first: make_unique would build the new simulator before the assignment
        // destroys the old one, and two games would be alive at once. References into the old
        // simulator, such as a test's farm or log, are dead from here on.
        m_pSim.reset();
        m_pSim = std::make_unique<Sim::CLevelSim>();
        Sim::CFarm& farm = m_pSim->BuildFarm(_Options);
        // EXPECT and not ASSERT, since the fatal macros return without a value and this method
        // must return a string. A run that fails here still gives its log.
        EXPECT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
        EXPECT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
        return m_pSim->GetLog().Text();
    }

    static Sim::SFarmOptions Won()
    {
        Sim::SFarmOptions options;
        options.m_bTowers = true;
        return options;
    }

    std::unique_ptr<Sim::CLevelSim> m_pSim;
};

// The creep named in a log line ("<step> <time> <event> <name> ...").
std::string NameIn(const std::string& _strLine)
{
    // Each turn jumps past one space, so three turns pass the step, the time and the event: in "64
    // 1.0 Died Grunt_1 x" uStart goes 3, 7, 12 and the name is "Grunt_1". A name at the line's end
    // works too, as substr stops there. The line needs its three spaces: npos + 1 is 0 and the
    // search would start over.
    size_t uStart = 0;
    for (int i = 0; i < 3; ++i)
        uStart = _strLine.find(' ', uStart) + 1;
    return _strLine.substr(uStart, _strLine.find(' ', uStart) - uStart);
}
} // namespace

TEST_F(ScenarioTest, TheFirstGruntCarriesTheCowOffAndTheLevelIsLost)
{
    Sim::CFarm& farm = m_pSim->BuildFarm(Sim::SFarmOptions());
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    ASSERT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
    const Sim::CEventLog& log = m_pSim->GetLog();

    EXPECT_EQ(log.Count("AlienCreated"), 2);
    EXPECT_EQ(log.Count("Died"), 0);
    // The counts are asserted before the [0] below, which would read past an empty list if the
    // event had not come.
    ASSERT_EQ(log.Count("CowDestroyed"), 1);
    ASSERT_EQ(log.Count("LevelEnded"), 1);
    EXPECT_NE(log.Lines("LevelEnded")[0].find("LevelEnded Lose"), std::string::npos);
    // Lost, then the ending 1.2 s (76.8 steps) later.
    EXPECT_NEAR(log.Steps("LevelEnded")[0] - log.Steps("CowDestroyed")[0], 77, 2) << log.Text();
    EXPECT_EQ(m_pSim->GetMap()->GetCowCount(), 0u);
    EXPECT_EQ(m_pSim->Game().GetPlayer()->GetCogCount(), 10u);
    EXPECT_EQ(farm.GetLevelInfo().m_LostCount, 1u);
    EXPECT_EQ(farm.GetLevelInfo().m_PlayCount, 1u);
}

TEST_F(ScenarioTest, TheCannonsKillBothGruntsAndTheLevelIsWon)
{
    Sim::CFarm& farm = m_pSim->BuildFarm(Won());
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    ASSERT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
    const Sim::CEventLog& log = m_pSim->GetLog();

    EXPECT_EQ(log.Count("TowerCreated"), 2);
    EXPECT_EQ(log.Count("CowDestroyed"), 0);
    // Each death is followed by that creep's AlienDestroyed.
    const std::vector<std::string> died = log.Lines("Died");
    ASSERT_EQ(died.size(), 2u) << log.Text();
    const std::vector<Sim::CEventLog::SEntry>& entries = log.GetEntries();
    for (const std::string& strDied : died)
    {
        bool bDestroyed = false;
        bool bAfter = false;
        // bAfter is updated before bDestroyed and stays set from the death's own line on, so an
        // AlienDestroyed logged earlier does not count, nor does one that names the other grunt.
        for (const Sim::CEventLog::SEntry& entry : entries)
        {
            bAfter = bAfter || entry.m_strLine == strDied;
            bDestroyed = bDestroyed ||
                         (bAfter && entry.m_strEvent == "AlienDestroyed" && NameIn(entry.m_strLine) == NameIn(strDied));
        }
        EXPECT_TRUE(bDestroyed) << strDied;
    }
    ASSERT_EQ(log.Count("LevelEnded"), 1);
    EXPECT_NE(log.Lines("LevelEnded")[0].find("LevelEnded Win"), std::string::npos);
    // Timed from the last creep's removal, with 74 to 80 steps allowed.
    EXPECT_NEAR(log.Steps("LevelEnded")[0] - log.Steps("AlienDestroyed").back(), 77, 3) << log.Text();
    EXPECT_EQ(m_pSim->GetMap()->GetCowCount(), 1u);
    EXPECT_EQ(m_pSim->Game().GetPlayer()->GetCogCount(), 10u);
    EXPECT_EQ(farm.GetLevelInfo().m_WonCount, 1u);
    EXPECT_EQ(farm.GetLevelInfo().m_BestScore, 1u);
}

TEST_F(ScenarioTest, EachScenarioGivesTheSameLogTwice)
{
    for (const Sim::SFarmOptions& options : {Sim::SFarmOptions(), Won()})
    {
        // Kept as a string of its own, because the second PlayFresh destroys the simulator that
        // wrote this log.
        const std::string strFirst = PlayFresh(options);
        EXPECT_EQ(strFirst, PlayFresh(options)) << (options.m_bTowers ? "won" : "lost");
    }
}

TEST_F(ScenarioTest, TheRunFromFilesGivesTheLogOfTheRunFromMemory)
{
    for (const Sim::SFarmOptions& options : {Sim::SFarmOptions(), Won()})
    {
        const std::string strRoot = TestSupport::MakeTempDir(options.m_bTowers ? "SimWonFiles" : "SimLostFiles");
        const std::string strFromMemory = PlayFresh(options);
        std::string strError;
        // After PlayFresh m_pSim is the simulator that just played, so the farm written next is
        // the one whose log is held. It must be written before the reset below.
        m_pSim->Game().SetDataRoot(strRoot);
        ASSERT_TRUE(m_pSim->GetFarm()->WriteFiles(strError)) << strError;

        m_pSim.reset();
        // No BuildFarm for this simulator: the level reaches it through the files alone, so a
        // value lost in writing or reading can show as a different log.
        m_pSim = std::make_unique<Sim::CLevelSim>();
        m_pSim->Game().SetDataRoot(strRoot);
        TD::CTDLevelInfo* pInfo = m_pSim->LoadLevelFiles(Sim::CFarm::LevelFileName);
        ASSERT_NE(pInfo, nullptr) << m_pSim->Dump();
        ASSERT_TRUE(m_pSim->StartLevel(*pInfo));
        ASSERT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
        EXPECT_EQ(m_pSim->GetLog().Text(), strFromMemory) << (options.m_bTowers ? "won" : "lost");
    }
}

TEST_F(ScenarioTest, EndingInMidAssaultIsCleanAndTheLevelPlaysAgainAsFresh)
{
    Sim::CFarm& farm = m_pSim->BuildFarm(Sim::SFarmOptions());
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    // The first grunt has the cow and walks back with it.
    const TD::CTDActor* pCow = nullptr;
    // The run stops once the front cow is left of x = 308, or fails after 20 s. The list of cows
    // may still be empty on the first calls. pCow is read inside the condition alone, so nothing
    // touches it after EndLevel.
    ASSERT_TRUE(m_pSim->RunUntil(
        [&]
        {
            if (m_pSim->GetLevel()->GetCows().empty())
                return false;
            pCow = m_pSim->GetLevel()->GetCows().front();
            return pCow->GetPosition().x < 4.0f * 77.0f;
        },
        20.0f))
        << m_pSim->Dump();
    // Had the level ended by itself, EndLevel below would no longer break off a running assault.
    ASSERT_EQ(m_pSim->GetLog().Count("LevelEnded"), 0);

    ASSERT_TRUE(m_pSim->EndLevel());
    EXPECT_EQ(TD::GetAlienObjectCount(), 0u);
    EXPECT_FALSE(m_pSim->Game().GetPlayer()->GetDeck()->HasGenerator());
    for (Base::CActor* pChild = m_pSim->Game().GetMainActor()->GetFirstChild(); pChild;
         pChild = pChild->GetNextSibling())
    {
        EXPECT_EQ(dynamic_cast<TD::CLevel*>(pChild), nullptr);
        EXPECT_EQ(dynamic_cast<TD::CMap*>(pChild), nullptr);
        EXPECT_EQ(dynamic_cast<TD::CTDActor*>(pChild), nullptr);
    }

    // Both runs write to the same log, so the second one begins at this index.
    const size_t uFirstRun = m_pSim->GetLog().GetEntries().size();
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    ASSERT_TRUE(m_pSim->RunUntilEnded(30.0f)) << m_pSim->Dump();
    std::string strAgain;
    // Joined with a line break each, to match Text(). The lines begin with step and time, so equal
    // texts need both to count from the level's start again. This must be done before PlayFresh
    // destroys the log.
    for (size_t i = uFirstRun; i < m_pSim->GetLog().GetEntries().size(); ++i)
        strAgain += m_pSim->GetLog().GetEntries()[i].m_strLine + "\n";
    EXPECT_NE(strAgain.find("LevelEnded Lose"), std::string::npos);
    EXPECT_EQ(strAgain, PlayFresh(Sim::SFarmOptions()));
}

TEST_F(ScenarioTest, AGruntThatCannotMoveIsCaughtByTheWatchdog)
{
    Sim::SFarmOptions options;
    // With speed 0 no grunt gets to the cow, and without towers none dies, so neither ending can
    // come and RunUntilEnded must give up after its 10 s.
    options.m_fCreepSpeed = 0.0f;
    Sim::CFarm& farm = m_pSim->BuildFarm(options);
    ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    EXPECT_FALSE(m_pSim->RunUntilEnded(10.0f));
    EXPECT_NE(m_pSim->Dump().find("creeps alive 2"), std::string::npos) << m_pSim->Dump();
    EXPECT_NE(m_pSim->Dump().find("Cows: 1"), std::string::npos) << m_pSim->Dump();
}

// A level from files to its end, on the full start-up (the built content set,
// a fake script compiler running the level script as C++), and the level's
// set-up, tear-down and endings on in-memory data.

#include "tests/towerdefense/level/LevelTestSupport.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/LevelStates.h"

#include <filesystem>
#include <fstream>

namespace LevelTest
{
namespace
{
using TD::CTileFlag;

// Binary mode writes the "\r\n" of the texts unchanged.
void WriteText(const std::string& _strPath, const std::string& _strText)
{
    std::ofstream file(_strPath, std::ios::binary);
    file << _strText;
}

// Counts the raises of LevelEnded by ending.
class CEndings : public TD::CLevel::LevelEndedSubscriber
{
public:
    // Keeps the endings in order, so that comparing the whole list also catches a second raise.
    void operator()(TD::LevelEnding::Type _eEnding) override { m_Endings.push_back(_eEnding); }
    std::vector<TD::LevelEnding::Type> m_Endings;
};

class CCounter : public TD::CLevel::LevelEventSubscriber
{
public:
    void operator()() override { ++m_iCount; }
    int m_iCount = 0;
};

// The full start-up over the built content set.
class CLevelFromFilesTest : public CLevelFlowTest
{
protected:
    // The two members are set first because the base set-up starts the game with them.
    void SetUp() override
    {
        m_bFullStartUp = true;
        m_strDataRoot = QM_CONTENT_DIR;
        CLevelFlowTest::SetUp();
    }

    // Gives the fake program its behaviour by name. Programs with another name, such as the game's
    // own, are left as they are.
    void OnProgram(TestSupport::CFakeScriptProgram& _Program) override
    {
        if (_Program.GetName() != "Level1")
            return;
        // The level script: it names Barney's state and starts the level at once.
        _Program.AddClass("CBarneyIdle", {"Init", "Enter", "Update", "Exit", "Release"});
        // Runs later, when the program's main is called, and by then the game has a level.
        // Barney's state has to be named before Start lets the level run.
        _Program.m_Main = [this]
        {
            ++m_iLevelProgramRuns;
            Game().GetLevel()->GetBarney()->SetDefaultStateName(Base::CString("CBarneyIdle"));
            Game().GetLevel()->Start();
        };
    }

    int m_iLevelProgramRuns = 0;
};
} // namespace

// Takes one level the whole way: saved to files, loaded through its level info, started by its
// script, emptied of creeps, and won after the wait, with the score and the story line checked at
// the end.
TEST_F(CLevelFromFilesTest, ALevelFromFilesIsWonOnceItsCreepsAreGone)
{
    const std::string strDir = TestSupport::MakeTempDir("LevelFromFiles");
    // The source can stay empty, since the fake program does its work in OnProgram; the name
    // Level1 in the project is what connects the two.
    WriteText(strDir + "/Level1.zkass", "void main() {}\r\n");
    WriteText(strDir + "/Level1.pvkproj",
              "ROOT\r\n{\r\n\tName Level1\r\n\tFiles\r\n\t{\r\n\t\tFile " + strDir + "/Level1.zkass\r\n\t}\r\n}\r\n");

    // Map and level written by their savers, then read back through the level info.
    const CTileFlag& cowSpawn = TD::GetTileFlagCowSpawn();
    const CTileFlag& pasture = TD::GetTileFlagPasture();
    // Three columns and two rows, with tiles given as row, then column: cows at both ends of row
    // 0, and an obstacle on each tile of row 1.
    auto map = Map(3, 2,
                   {{{0, 0}, {&cowSpawn, &pasture}},
                    {{0, 2}, {&cowSpawn, &pasture}},
                    {{1, 0}, {&TD::GetTileFlagHaystack(), &TD::GetTileFlagRock()}},
                    {{1, 1}, {&TD::GetTileFlagGrownMushrooms()}},
                    {{1, 2}, {&TD::GetTileFlagRock()}}});
    const Base::CFileName mapFile(Base::CString(strDir + "/Farm.tvkmap"));
    // A null checksum from SaveResource means that the file was not saved.
    ASSERT_NE(Manager().SaveResource(map, mapFile), Base::CCRC32::Null());
    // The main entrance (-1) is listed first on purpose, since the creeps are expected in the
    // other order below.
    auto level = LevelData(map, {Wave({{0.0f, -1}, {0.0f, 0}})}, "Data\\Memory.tvklevel");
    level->SetHaystackTemplate(Template<TD::CObstacleTemplate>("Data\\Haystack.tvkobstacletemplate", "TestObstacle"));
    level->SetRockTemplate(Template<TD::CObstacleTemplate>("Data\\Rock.tvkobstacletemplate", "TestObstacle"));
    level->SetMushroomsTemplate(Template<TD::CObstacleTemplate>("Data\\Mushrooms.tvkobstacletemplate", "TestObstacle"));
    level->SetScriptProjectFileName(Base::CFileName(Base::CString(strDir + "/Level1.pvkproj")));
    const std::string strLevelFile = strDir + "/Level1.tvklevel";
    ASSERT_NE(Manager().SaveResource(level, Base::CFileName(Base::CString(strLevelFile))), Base::CCRC32::Null());
    // Level2 is not written to disk; its entry is there so that the story line has somewhere to
    // move on to after the win.
    StoryLine({strLevelFile, strDir + "/Level2.tvklevel"});

    CEndings endings;
    CCounter started;
    // With no level running there is nothing to end first, so the level exists as soon as the call
    // returns.
    Game().SetCurrentLevel(Info());
    TD::CLevel* pLevel = Game().GetLevel();
    ASSERT_NE(pLevel, nullptr);
    // Registering after the level was made is early enough, because it starts in one of the frames
    // run below.
    pLevel->RegisterToEventLevelEnded(&endings);
    pLevel->RegisterToEventLevelStarted(&started);
    ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->IsActive(); }, 20));
    // A different object from the one in memory shows that the files were really read.
    ASSERT_NE(pLevel->GetLevelData().Get(), level.Get()) << "the level is read from its file";

    // The set-up.
    TD::CMap* pMap = pLevel->GetMap();
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->GetCowCount(), 2u);
    EXPECT_EQ(pLevel->GetCows().size(), 2u);
    // The second cow belongs to the second cow tile, in column 2.
    EXPECT_EQ(pMap->GetPastureAt(0, 2)->GetOccupant(), static_cast<TD::ICreepObjective*>(pLevel->GetCows()[1]));
    for (uint8_t uColumn = 0; uColumn < 3; ++uColumn)
        EXPECT_EQ(pMap->GetObjectsOnTile(1, uColumn).size(), 1u) << "one tile actor on column " << int(uColumn);
    auto* pHaystack = static_cast<TD::CObstacle*>(pMap->GetObjectsOnTile(1, 0).front());
    EXPECT_EQ(pHaystack->GetTemplate()->GetName(), "Data\\Haystack.tvkobstacletemplate");
    // The map was given the grown mushrooms flag alone; the set-up adds the plain one.
    EXPECT_TRUE(pMap->GetTile(1, 1)->HasFlag(TD::GetTileFlagMushrooms()));
    EXPECT_TRUE(pMap->GetTile(1, 1)->HasFlag(TD::GetTileFlagGrownMushrooms()));
    ASSERT_NE(pLevel->GetBarney(), nullptr);
    // The position comes from game parameters 18 and 19.
    EXPECT_EQ(pLevel->GetBarney()->GetPosition(), Maths::CFloat2(975.0f, 118.0f));
    EXPECT_EQ(pLevel->GetBarney()->GetParent(), Game().GetRootActor());
    EXPECT_EQ(pMap->GetParent(), pLevel->GetParent()) << "the map is the level's sibling";
    EXPECT_EQ(Info()->m_PlayCount, 1u);
    EXPECT_EQ(started.m_iCount, 1);

    // The program runs once and starts the level; the first wave spawns on the
    // running state's first update, main-entrance entries last.
    ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->GetCurrentAssault() != nullptr; }, 20));
    TD::CCreepAssault* pAssault = pLevel->GetCurrentAssault();
    ASSERT_TRUE(m_pGame->RunUntil([&] { return pAssault->GetLivingCreeps().size() == 2; }, 10));
    EXPECT_EQ(m_iLevelProgramRuns, 1);
    EXPECT_NE(pLevel->GetBarney()->GetCurrentState(), nullptr) << "Barney in the state his script named";
    // A copy, because the creeps that leave further down drop out of the assault's own list.
    std::vector<TD::CCreep*> creeps(pAssault->GetLivingCreeps().begin(), pAssault->GetLivingCreeps().end());
    // Entrance 0 spawns before the main entrance although the wave lists it second.
    EXPECT_EQ(creeps[0]->GetEntrance(), 0);
    EXPECT_EQ(creeps[1]->GetEntrance(), -1);
    EXPECT_TRUE(static_cast<CTestCreep*>(creeps[0])->m_bInDefaultState);
    EXPECT_EQ(creeps[0]->GetParent(), pLevel);

    // The creeps go; the win comes 1.2 s after the assault is over.
    m_pGame->RunFrames(30);
    EXPECT_TRUE(endings.m_Endings.empty());
    for (TD::CCreep* pCreep : creeps)
        static_cast<CTestCreep*>(pCreep)->Leave();
    // The state is tested for null first, as a level may have none at that moment.
    ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->GetCurrentState() &&
                                               pLevel->GetCurrentState()->IsKindOf(TD::CLevelWonState::StaticTypeId()); },
                                  10));
    int iFrames = 0;
    while (endings.m_Endings.empty() && iFrames < 200)
    {
        m_pGame->RunFrame();
        ++iFrames;
    }
    // 1.2 s in steps of 1/60 s: the 72nd or 73rd frame of the state (float sums).
    EXPECT_GE(iFrames, 72);
    // 1.2 s times 60 is 72 frames; the upper limit leaves room for rounding and for the frame in
    // which the state was entered.
    EXPECT_LE(iFrames, 74);
    // Runs on well past the win to show that it is raised once.
    m_pGame->RunFrames(100);
    EXPECT_EQ(endings.m_Endings, std::vector<TD::LevelEnding::Type>{TD::LevelEnding::Win});
    EXPECT_EQ(Info()->m_WonCount, 1u);
    EXPECT_EQ(Info()->m_BestScore, 2u) << "both cows kept";
    // The best score before this win, which was the first.
    EXPECT_EQ(Info()->m_LastBestScore, 0u);
    EXPECT_EQ(Game().GetStoryLine()->GetCurrentIndex(), 1u);
    EXPECT_EQ(m_iLevelProgramRuns, 1);
    // The level outlives the two local subscribers, so they have to be taken off before they go.
    pLevel->UnregisterFromEventLevelEnded(&endings);
    pLevel->UnregisterFromEventLevelStarted(&started);
}
} // namespace LevelTest

// The game application: its start-up (order, lines, failures, check level),
// its shutdown, the web service, and the requests it serves at one point of
// the frame.

#include "tests/towerdefense/level/LevelTestSupport.h"

#include "towerdefense/formats/ResourceRows.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/LevelStates.h"

#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Text.h"

#include "game/GameParamsManager.h"
#include "game/ServiceManager.h"

#include "engine/animation/AnimationPlayer.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/app/InitAction.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceSaverManager.h"

#include "foundation/CommandInterpreter.h"
#include "foundation/Exception.h"

#include "tests/support/LoopbackServer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace LevelTest
{
namespace
{
// The content set's start-up.
class CStartUpTest : public ::testing::Test
{
protected:
    // Stops short of any init call, so that a test can still choose the data root, the resource
    // check or fake scripts before InitFull or InitDefault.
    void SetUp() override
    {
        m_pGame = TestSupport::CHeadlessGame::Create();
        m_pGame->SetDataRoot(QM_CONTENT_DIR);
    }
    // Destroys whatever headless game exists by then. A test that destroys the game itself
    // therefore has to create another and store it in m_pGame.
    void TearDown() override { TestSupport::DestroyHeadlessGame(); }

    // Copies the ids in queue order, so that the order of the start-up can be compared as plain
    // numbers before RunStartUp.
    std::vector<int32_t> QueuedIds() const
    {
        std::vector<int32_t> ids;
        for (const Engine::CInitAction* pAction : m_pGame->GetInitActions())
            ids.push_back(pAction->GetId());
        return ids;
    }

    TestSupport::CHeadlessGame* m_pGame = nullptr;
};

// Records, when it stops, which of the game's rows are still registered.
class CRowWatchingManager : public Engine::CResourceManager
{
public:
    // Begins with the engine's rows alone; the game's rows come from the start-up, which is what
    // makes them worth looking for in Stop.
    CRowWatchingManager() : CResourceManager(Engine::GetEngineResourceRows()) {}
    // The rows are looked up before the base class stops, while the loader and saver managers can
    // still be asked.
    void Stop() override
    {
        for (const Game::SLoaderRow& row : TD::GetLoaderRows())
            if (GetLoaderManager()->GetResourceInfo(row.m_pExtension))
                m_LeftOver.push_back(std::string("loader ") + row.m_pExtension);
        for (const Game::SSaverRow& row : TD::GetSaverRows())
            if (GetSaverManager()->GetResourceInfo(row.m_pExtension))
                m_LeftOver.push_back(std::string("saver ") + row.m_pExtension);
        // The result goes to a static because the test reads it after the game that held this
        // manager was destroyed.
        s_LeftOver = m_LeftOver;
        Engine::CResourceManager::Stop();
    }
    std::vector<std::string> m_LeftOver;
    // Optional, so that "Stop did not run" (no value) differs from "Stop ran and found nothing"
    // (an empty list).
    static inline std::optional<std::vector<std::string>> s_LeftOver;
};

// Binary mode keeps the "\r\n" line ends that the log search relies on. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

GUI::CGuiManager& Gui()
{
    return *GUI::GetGuiManager();
}

// The texts of every text window under the window.
std::vector<std::string> Captions(const GUI::CWindow& _Window)
{
    // Walks depth first: a text's own caption comes before those of its children. The window
    // passed in is not itself looked at.
    std::vector<std::string> captions;
    for (const GUI::CWindow* pChild = _Window.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (const auto* pText = dynamic_cast<const GUI::CText*>(pChild))
            captions.push_back(pText->GetText());
        for (const std::string& strCaption : Captions(*pChild))
            captions.push_back(strCaption);
    }
    return captions;
}
} // namespace

// Follows one complete start-up: the queue that InitFull builds, the log that RunStartUp writes,
// the menus that appear some frames later, and finally the objects the actions left behind.
TEST_F(CStartUpTest, TheContentSetStartsInOrderAtCheckLevelTwo)
{
    // Made before InitFull, so that the counts of errors and warnings further down cover the
    // start-up from its beginning.
    TestSupport::CLogLines lines;
    m_pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
    ASSERT_TRUE(m_pGame->InitFull());
    EXPECT_EQ(m_pGame->GetResourceManager()->GetCheckLevel(), Engine::ResourceCheck::UseMasterFile);
    EXPECT_EQ(m_pGame->GetResourceManager()->GetMasterFileName(), Base::CFileName("Data/MasterFile.pvkmasterfile"));
    // The queue is not in numeric order: 9 comes first and 14 last, 27 actions in all, with no id
    // 17. A new or moved action has to be entered here at its place.
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{9, 5, 6, 3, 7, 10, 15, 19, 16, 0, 12, 13, 4, 8, 26, 22, 27, 1, 23, 2,
                                                 20, 18, 21, 24, 25, 11, 14}));
    m_pGame->RunStartUp();
    // The root actor as main actor is the sign that the start-up went through; the test with the
    // corrupted file checks the opposite.
    ASSERT_EQ(m_pGame->GetMainActor(), m_pGame->GetRootActor());

    // The game's lines, in the order of their actions, then the last one.
    const std::vector<std::string> expected = {
        "Adding VUN Resource Loader Factories", "Adding Special components", "Starting Angel Script Compiler",
        "Adding Misc stuff", "Loading Game Scripts", "Compiling Game Scripts", "Calling init Game Scripts",
        "Adding VUN Resource Saver Factories", "Adding VUN Commands", "Starting DebugModule", "Load Game Params",
        "Load Game Resource Paths", "Starting Network Manager", "Application Started OK"};
    // QUILLMOOR_USER_DIR has to be set for the test run, because a string cannot be built from the
    // null that getenv returns otherwise.
    const std::string strLog = ReadFile(std::string(std::getenv("QUILLMOOR_USER_DIR")) + "/event.log");
    // Search position in the log. Each search begins at the previous match, so a line written too
    // early is not found. Beginning at the match and not behind it is enough, as the expected
    // lines all differ.
    size_t uAt = 0;
    for (const std::string& strLine : expected)
    {
        const size_t uFound = strLog.find("[Information] " + strLine + "\r\n", uAt);
        ASSERT_NE(uFound, std::string::npos) << strLine << " (in order) in\n" << strLog;
        uAt = uFound;
    }

    // The main program: its start, then its menus at the first LoadEnded.
    EXPECT_EQ(lines.Count("InitScripts", "Information"), 1);
    // The menus are made during the frames after the start-up, so the loop waits for the module,
    // with a limit that turns a missing LoadEnded into a failure and not an endless loop.
    int iFrames = 0;
    while (!Gui().GetModule(Base::CCRCString("MainMenu")) && iFrames < 600)
    {
        m_pGame->RunFrame();
        ++iFrames;
    }
    ASSERT_NE(Gui().GetModule(Base::CCRCString("MainMenu")), nullptr) << "no LoadEnded within 600 frames";
    for (const char* pForm : {"MainMenuForm", "LevelSelectForm", "ProfilesForm", "OptionsForm", "CreditsForm",
                              "LoadingForm", "PauseForm", "ResultsForm"})
    {
        const GUI::CForm* pMenu = Gui().GetModule(Base::CCRCString("MainMenu"))->GetForm(Base::CCRCString(pForm));
        ASSERT_NE(pMenu, nullptr) << pForm;
        // Goes through the whole form, nested windows included, so one caption without its
        // translation is reported together with the form's name.
        for (const std::string& strCaption : Captions(*pMenu))
            EXPECT_NE(strCaption, "Untranslated text") << "a caption of " << pForm;
    }
    // Counted after the menus exist, so that trouble while building them is caught as well as
    // trouble in the start-up.
    EXPECT_EQ(lines.Count("", "Error"), 0);
    EXPECT_EQ(lines.Count("", "Warning"), 0);

    // What the actions made.
    EXPECT_NE(m_pGame->GetGameProgram(), nullptr);
    EXPECT_TRUE(m_pGame->GetGameProgram()->IsCompiled());
    EXPECT_NE(m_pGame->GetDebugModule(), nullptr);
    EXPECT_NE(m_pGame->GetNetworkManager(), nullptr);
    // Bound to the content set: adding or removing a parameter there changes this number.
    EXPECT_EQ(m_pGame->GetGameParamsManager()->GetCount(), 65u);
    // Parameters 18 and 19 are Barney's position; LevelFlowTest expects him at (975, 118) in a
    // level.
    EXPECT_FLOAT_EQ(GetGameParam(18), 975.0f);
    EXPECT_FLOAT_EQ(GetGameParam(19), 118.0f);
    EXPECT_EQ(m_pGame->GetGameResourcePathManager()->GetPath(18), Base::CFileName("Data/Vfx/TeslaBolt2.tvkvfx"));
    // An index without a path gives an empty file name.
    EXPECT_EQ(m_pGame->GetGameResourcePathManager()->GetPath(0), Base::CFileName());
    EXPECT_NE(m_pGame->GetAnimationPlayer()->GetMessageHandlerCount(), 0u);
    EXPECT_NE(Base::CCommandInterpreter::GetCommandFactory(Base::CCRCString("DeckSlot")), nullptr);
    EXPECT_NE(m_pGame->GetServiceManager(), nullptr);
}

// The changed value is still a well-formed number, so it is the check against the master file that
// has to stop the run, with a message naming the file.
TEST_F(CStartUpTest, ACorruptedParameterFileEndsTheRunWithItsMessage)
{
    // The content set with one byte of the parameters' data changed.
    const std::string strDir = TestSupport::MakeTempDir("Corrupted");
    // Works on a copy, as the other tests read the built content set itself.
    std::filesystem::copy(std::string(QM_CONTENT_DIR) + "/Data", strDir + "/Data",
                          std::filesystem::copy_options::recursive);
    std::string strParams = ReadFile(strDir + "/Data/Params.tvkgameparams");
    const size_t uValue = strParams.find("BarneyX 975");
    // Without a match, npos + 8 would wrap round to 7 and the next line would change some other
    // byte.
    ASSERT_NE(uValue, std::string::npos);
    // "BarneyX " is 8 characters long, so this is the first digit: 975 becomes 875 and the file
    // keeps its length.
    strParams[uValue + 8] = '8';
    // The temporary stream closes at the end of the statement, so the changed file is complete
    // before the game reads it.
    std::ofstream(strDir + "/Data/Params.tvkgameparams", std::ios::binary) << strParams;

    // Replaces the root given in SetUp; this has to come before the init and the start-up that
    // read from it.
    m_pGame->SetDataRoot(strDir);
    m_pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
    ASSERT_TRUE(m_pGame->InitFull());
    try
    {
        m_pGame->RunStartUp();
        // FAIL leaves the test at once, so the main actor is not checked after a start-up that
        // wrongly went on.
        FAIL() << "the start-up went on";
    }
    catch (const Base::CException& exception)
    {
        EXPECT_NE(exception.GetMessage().find("Params.tvkgameparams"), std::string::npos) << exception.GetMessage();
    }
    // The exception came before the root actor was made the main actor, so the game does not count
    // as started.
    EXPECT_NE(m_pGame->GetMainActor(), m_pGame->GetRootActor());
}

// The fake compiler refuses to initialise. The failure must show in three ways: as the exception's
// message, as one critical line in the log, and as no compiler left in the game.
TEST_F(CStartUpTest, ACompilerThatDoesNotStartEndsTheRun)
{
    TestSupport::CLogLines lines;
    // Set before the start-up, as it is one of the queued actions that starts the compiler.
    m_pGame->UseFakeScripts().m_bInitFails = true;
    ASSERT_TRUE(m_pGame->InitFull());
    try
    {
        m_pGame->RunStartUp();
        FAIL() << "the start-up went on";
    }
    catch (const Base::CException& exception)
    {
        EXPECT_EQ(exception.GetMessage(), "Cannot start Angel Script Compiler");
    }
    EXPECT_EQ(lines.Count("Cannot start Angel Script Compiler", "Critical Error"), 1);
    EXPECT_EQ(m_pGame->GetScriptCompiler(), nullptr);
}

// Uses the real compiler, so no fake scripts are installed here, unlike in the compiler test
// above.
TEST_F(CStartUpTest, AGameProgramThatDoesNotCompileFailsItsCheck)
{
    // The AngelScript compiler on a project whose source does not compile.
    const std::string strDir = TestSupport::MakeTempDir("Broken");
    std::filesystem::copy(std::string(QM_CONTENT_DIR) + "/Data", strDir + "/Data",
                          std::filesystem::copy_options::recursive);
    std::ofstream(strDir + "/Data/Scripts/Main.zkass", std::ios::binary) << "void InitScripts( {}\r\n";
    m_pGame->SetDataRoot(strDir);
    ASSERT_TRUE(m_pGame->InitFull());
    // The report carries the compiler's first error, which names the file and the place.
    EXPECT_CHECK_FAILS(m_pGame->RunStartUp(),
                       "Unable to compile script program, check for compile errors\nMain.zkass (1, ");
}

TEST_F(CStartUpTest, AMissingScriptProjectEndsTheRunNamingTheFile)
{
    const std::string strDir = TestSupport::MakeTempDir("NoProject");
    std::filesystem::copy(std::string(QM_CONTENT_DIR) + "/Data", strDir + "/Data",
                          std::filesystem::copy_options::recursive);
    // The script sources stay in place, so the failure can come from the project file alone.
    std::filesystem::remove(strDir + "/Data/Scripts/VUN.pvkproj");
    m_pGame->SetDataRoot(strDir);
    ASSERT_TRUE(m_pGame->InitFull());
    // The report names the file by its path below the data root and not by the temporary
    // directory.
    EXPECT_CHECK_FAILS(m_pGame->RunStartUp(), "Can't open file Data/Scripts/VUN.pvkproj");
}

// Start-up and shutdown have to mirror each other: a row added by an action but not removed would
// be found by the watching manager when it stops.
TEST_F(CStartUpTest, ShutdownLeavesNoneOfTheGamesRows)
{
    ASSERT_TRUE(m_pGame->InitFull());
    // Swapped in after InitFull but before RunStartUp, so that the rows added by the start-up
    // actions land in this manager.
    m_pGame->ReplaceResourceManager(new CRowWatchingManager());
    m_pGame->RunStartUp();
    ASSERT_EQ(m_pGame->GetMainActor(), m_pGame->GetRootActor());
    // Shows that the rows were there at all; otherwise finding none left at the end would prove
    // nothing.
    EXPECT_NE(m_pGame->GetResourceManager()->GetLoaderManager()->GetResourceInfo("tvklevelinfo"), nullptr);
    // Clears what an earlier run may have left in the static, so that a value below can come from
    // this shutdown alone.
    CRowWatchingManager::s_LeftOver.reset();
    TestSupport::DestroyHeadlessGame();
    // Gives TearDown a game to destroy and keeps m_pGame from pointing at the old one.
    m_pGame = TestSupport::CHeadlessGame::Create();
    ASSERT_TRUE(CRowWatchingManager::s_LeftOver.has_value());
    EXPECT_EQ(*CRowWatchingManager::s_LeftOver, std::vector<std::string>());
    // The manager loops over these same tables, so an emptied table would pass unnoticed without
    // the two sizes.
    EXPECT_EQ(TD::GetLoaderRows().size(), 18u);
    EXPECT_EQ(TD::GetSaverRows().size(), 17u);
}

// InitDefault leaves the check level at None, and no master file name is set in that case.
TEST_F(CStartUpTest, WithoutMasterFileCheckNoMasterFileIsNamed)
{
    ASSERT_TRUE(m_pGame->InitDefault());
    EXPECT_EQ(m_pGame->GetResourceManager()->GetCheckLevel(), Engine::ResourceCheck::None);
    EXPECT_FALSE(m_pGame->GetResourceManager()->GetMasterFileName().IsValid());
}

// Runs two complete start-ups, since the host comes from the environment: first without a host,
// then with a local server that answers for the service.
TEST_F(CStartUpTest, TheWebServiceIsAskedOnlyWhenItsHostIsSet)
{
    // Unset: a service manager without host; nothing is asked.
    unsetenv("QUILLMOOR_SERVICE_HOST");
    m_pGame->UseFakeScripts();
    ASSERT_TRUE(m_pGame->InitFull());
    m_pGame->RunStartUp();
    ASSERT_NE(m_pGame->GetServiceManager(), nullptr);
    EXPECT_TRUE(m_pGame->GetServiceManager()->GetHostName().IsEmpty());
    EXPECT_EQ(m_pGame->GetServiceManager()->GetTimeOut(), 800u);
    // Without a host the game counts as up to date although the service is not available, so a
    // missing service does not look like an outdated game.
    EXPECT_TRUE(m_pGame->IsUpToDate());
    EXPECT_FALSE(m_pGame->IsServiceAvailable());
    // The first game already has its service manager without a host, so a new game has to be
    // started for the new setting.
    TestSupport::DestroyHeadlessGame();

    // Set: the service's "FALSE" is the answer.
    TestSupport::CLoopbackServer server(
        [](TestSupport::CLoopbackServer&, int _iConnection, const std::string&)
        {
            // The content length of 5 matches the five letters of "FALSE".
            TestSupport::CLoopbackServer::SendAll(
                _iConnection, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nFALSE");
        });
    // Has to be set before the second start-up, which makes the service manager with this host.
    setenv("QUILLMOOR_SERVICE_HOST", server.GetHost().c_str(), 1);
    m_pGame = TestSupport::CHeadlessGame::Create();
    m_pGame->SetDataRoot(QM_CONTENT_DIR);
    m_pGame->UseFakeScripts();
    ASSERT_TRUE(m_pGame->InitFull());
    m_pGame->RunStartUp();
    // Cleared right after the start-up, before the next assertion can leave the test, so that
    // later tests do not ask this server. The service manager keeps the host it was given.
    unsetenv("QUILLMOOR_SERVICE_HOST");
    // However long a loaded machine takes for the loopback's answer.
    ASSERT_NE(m_pGame->GetServiceManager(), nullptr);
    m_pGame->GetServiceManager()->SetTimeOut(60000);
    EXPECT_FALSE(m_pGame->IsUpToDate());
    const std::string strRequest = server.TakeRequest();
    // The parts of the request are looked for one by one, so their order within it is left open.
    EXPECT_NE(strRequest.find("Function=IsGameUpToDate"), std::string::npos) << strRequest;
    EXPECT_NE(strRequest.find("Version=1.0.1"), std::string::npos) << strRequest;
    EXPECT_NE(strRequest.find("games/vun/services/vunservice.php"), std::string::npos) << strRequest;
}

namespace
{
// Records LevelChanged, GamePaused/Resumed and the credits events.
class CGameEvents : public TD::CTD::LevelChangedSubscriber
{
public:
    // Registers one subscriber for each of the five events. The destructor takes them off again,
    // so this object has to go before the game does; as a local of a test it is gone before
    // TearDown.
    explicit CGameEvents(TD::CTD& _Game) : m_Game(_Game)
    {
        _Game.RegisterToEventLevelChanged(this);
        _Game.RegisterToEventGamePaused(&m_Paused);
        _Game.RegisterToEventGameResumed(&m_Resumed);
        _Game.RegisterToEventCreditsAsked(&m_CreditsAsked);
        _Game.RegisterToEventCreditsEnded(&m_CreditsEnded);
    }
    ~CGameEvents() override
    {
        m_Game.UnregisterFromEventLevelChanged(this);
        m_Game.UnregisterFromEventGamePaused(&m_Paused);
        m_Game.UnregisterFromEventGameResumed(&m_Resumed);
        m_Game.UnregisterFromEventCreditsAsked(&m_CreditsAsked);
        m_Game.UnregisterFromEventCreditsEnded(&m_CreditsEnded);
    }
    // Keeps the pair of old and new level. A switch therefore shows as two entries: (old, null)
    // and then (null, new).
    void operator()(TD::CLevel* _pOld, TD::CLevel* _pNew) override { m_Changes.emplace_back(_pOld, _pNew); }

    // One type serves the four events without arguments; which event was raised is told by the
    // instance that counted it.
    struct CCount : TD::CTD::GameEventSubscriber
    {
        void operator()() override { ++m_iCount; }
        int m_iCount = 0;
    };

    TD::CTD& m_Game;
    std::vector<std::pair<TD::CLevel*, TD::CLevel*>> m_Changes;
    CCount m_Paused, m_Resumed, m_CreditsAsked, m_CreditsEnded;
};

class CEndingLog : public TD::CLevel::LevelEndedSubscriber
{
public:
    // The ending is recorded before the callback runs, so it is kept whatever the callback asks of
    // the game. The callback may be left empty.
    void operator()(TD::LevelEnding::Type _eEnding) override
    {
        m_Endings.push_back(_eEnding);
        if (m_OnEnded)
            m_OnEnded(_eEnding);
    }
    std::vector<TD::LevelEnding::Type> m_Endings;
    std::function<void(TD::LevelEnding::Type)> m_OnEnded;
};

class CRequestTest : public CLevelFlowTest
{
protected:
    // The base set-up comes first because it makes the game that the map, the levels and the story
    // line are built in. Both levels share one map with a cow and have no wave, so a started level
    // is won without any creep.
    void SetUp() override
    {
        CLevelFlowTest::SetUp();
        const TD::CTileFlag& cowSpawn = TD::GetTileFlagCowSpawn();
        const TD::CTileFlag& pasture = TD::GetTileFlagPasture();
        auto map = Map(2, 1, {{{0, 0}, {&cowSpawn, &pasture}}});
        LevelData(map, {}, "Data\\One.tvklevel");
        LevelData(map, {}, "Data\\Two.tvklevel");
        StoryLine({"Data\\One.tvklevel", "Data\\Two.tvklevel"});
    }

    // Asks the game anew at each call, as a restart or a switch puts another level in place of the
    // one a test holds.
    TD::CLevel* Level() const { return Game().GetLevel(); }
};
} // namespace

// Setting the info of the running level does not switch but requests a restart, which is served in
// the next frame: the old level ends with Restart, then a new one is made from the same info.
TEST_F(CRequestTest, TheSameLevelInfoRestartsTheLevelOnTheNextUpdate)
{
    CGameEvents events(Game());
    TD::CLevel* pFirst = m_pGame->StartLevel(Info(0));
    ASSERT_NE(pFirst, nullptr);
    CEndingLog endings;
    pFirst->RegisterToEventLevelEnded(&endings);
    // Drops the change made by StartLevel, so that the two entries below belong to the restart.
    events.m_Changes.clear();

    Game().SetCurrentLevel(Info(0));
    EXPECT_EQ(Level(), pFirst);
    EXPECT_TRUE(Game().IsRestartRequested());
    m_pGame->RunFrame();
    EXPECT_EQ(endings.m_Endings, std::vector<TD::LevelEnding::Type>{TD::LevelEnding::Restart});
    ASSERT_EQ(events.m_Changes.size(), 2u);
    // From here on pFirst is compared as an address and not used, since its level has ended.
    EXPECT_EQ(events.m_Changes[0], std::make_pair(pFirst, static_cast<TD::CLevel*>(nullptr)));
    EXPECT_EQ(events.m_Changes[1].first, nullptr);
    EXPECT_EQ(events.m_Changes[1].second, Level());
    EXPECT_EQ(Level()->GetLevelInfo(), Info(0));
    EXPECT_FALSE(Game().IsRestartRequested());
    m_pGame->RunFrames(2);
    EXPECT_TRUE(Level()->IsActive()) << "the new level starts";
    // One play for the first start and one for the restart.
    EXPECT_EQ(Info(0)->m_PlayCount, 2u);
}

// A different info is kept as a request: the old level stays current and no change is raised until
// the next frame serves it.
TEST_F(CRequestTest, AnotherLevelInfoSwitchesOnTheNextUpdate)
{
    CGameEvents events(Game());
    TD::CLevel* pFirst = m_pGame->StartLevel(Info(0));
    events.m_Changes.clear();

    Game().SetCurrentLevel(Info(1));
    Game().Pause();
    EXPECT_FALSE(Game().IsPauseToggleRequested()) << "no pause while a switch waits";
    EXPECT_EQ(Level(), pFirst);
    EXPECT_TRUE(events.m_Changes.empty());
    m_pGame->RunFrame();
    ASSERT_EQ(events.m_Changes.size(), 2u);
    EXPECT_EQ(events.m_Changes[0], std::make_pair(pFirst, static_cast<TD::CLevel*>(nullptr)));
    EXPECT_EQ(events.m_Changes[1].first, nullptr);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->GetLevelInfo(), Info(1));
    // The new level exists at once but becomes active some frames later, hence the short wait.
    EXPECT_TRUE(m_pGame->RunUntil([this] { return Level()->IsActive(); }, 5));

    // Null is refused.
    Game().SetCurrentLevel(nullptr);
    m_pGame->RunFrame();
    EXPECT_EQ(Level()->GetLevelInfo(), Info(1));
}

// When both requests wait in the same frame, the end wins and the restart is dropped with it.
TEST_F(CRequestTest, EndAndRestartInOneFrameLeaveNoLevel)
{
    CGameEvents events(Game());
    m_pGame->StartLevel(Info(0));
    Game().EndCurrentLevel();
    Game().EndCurrentLevelForRestart();
    m_pGame->RunFrame();
    EXPECT_EQ(Level(), nullptr);
    EXPECT_FALSE(Game().IsRestartRequested());
    EXPECT_FALSE(Game().IsEndRequested());
    // Further frames show that the restart was discarded and not merely put off.
    m_pGame->RunFrames(3);
    EXPECT_EQ(Level(), nullptr);

    // Without a level, the requests are ignored.
    Game().EndCurrentLevel();
    Game().EndCurrentLevelForRestart();
    Game().Pause();
    EXPECT_FALSE(Game().IsEndRequested() || Game().IsRestartRequested() || Game().IsPauseToggleRequested());
}

TEST_F(CRequestTest, PausesAndResumes)
{
    CGameEvents events(Game());
    TD::CLevel* pLevel = m_pGame->StartLevel(Info(0));
    pLevel->Start();

    // Pause then Resume in one frame: one toggle, served as a pause.
    Game().Pause();
    Game().Resume();
    m_pGame->RunFrame();
    EXPECT_TRUE(Game().IsPaused());
    EXPECT_EQ(events.m_Paused.m_iCount, 1);
    EXPECT_EQ(events.m_Resumed.m_iCount, 0);
    EXPECT_FALSE(pLevel->IsActive());
    EXPECT_FALSE(pLevel->GetMap()->IsActive());
    EXPECT_FALSE(pLevel->GetBarney()->IsActive());
    EXPECT_FALSE(Game().GetAnimationPlayer()->IsActive());
    EXPECT_FALSE(Game().GetPlayer()->GetPlayerHand()->IsSubscribed());
    // Pausing works through a toggle, so a second request during a pause would end it; Pause
    // therefore asks for nothing here.
    Game().Pause();
    EXPECT_FALSE(Game().IsPauseToggleRequested()) << "a pause is in effect";

    Game().Resume();
    m_pGame->RunFrame();
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_EQ(events.m_Resumed.m_iCount, 1);
    EXPECT_TRUE(pLevel->IsActive());
    EXPECT_TRUE(pLevel->GetMap()->IsActive());
    EXPECT_TRUE(Game().GetAnimationPlayer()->IsActive());
    EXPECT_TRUE(Game().GetPlayer()->GetPlayerHand()->IsSubscribed());
    Game().Resume();
    EXPECT_FALSE(Game().IsPauseToggleRequested()) << "no pause is in effect";

    // Losing the focus pauses on the next update; regaining it resumes nothing.
    Game().OnFocusLost();
    // Losing the focus is a request like Pause and takes effect in the next frame.
    EXPECT_FALSE(Game().IsPaused());
    m_pGame->RunFrame();
    EXPECT_TRUE(Game().IsPaused());
    Game().OnFocusGained();
    m_pGame->RunFrames(2);
    EXPECT_TRUE(Game().IsPaused());
    // One pause from the call to Pause and one from the lost focus.
    EXPECT_EQ(events.m_Paused.m_iCount, 2);
}

// ShowCredits raises its event within the call, while HideCredits leaves a request that the next
// update raises exactly once.
TEST_F(CRequestTest, CreditsEndOneUpdateLate)
{
    CGameEvents events(Game());
    Game().ShowCredits();
    EXPECT_EQ(events.m_CreditsAsked.m_iCount, 1);
    Game().HideCredits();
    EXPECT_EQ(events.m_CreditsEnded.m_iCount, 0);
    m_pGame->RunFrame();
    EXPECT_EQ(events.m_CreditsEnded.m_iCount, 1);
    m_pGame->RunFrame();
    EXPECT_EQ(events.m_CreditsEnded.m_iCount, 1);
}

TEST_F(CRequestTest, ASwitchAskedByTheWinHandlerIsServedAfterTheLevelUpdate)
{
    TD::CLevel* pLevel = m_pGame->StartLevel(Info(0));
    CEndingLog endings;
    // Called while the level is still in its own update, which is why the switch has to wait until
    // that update is over.
    endings.m_OnEnded = [this](TD::LevelEnding::Type) { Game().SetCurrentLevel(Info(1)); };
    pLevel->RegisterToEventLevelEnded(&endings);
    pLevel->Start();
    // No wave: the assault is over at once, the win comes 1.2 s later.
    ASSERT_TRUE(m_pGame->RunUntil([&] { return !endings.m_Endings.empty(); }, 200));
    EXPECT_EQ(endings.m_Endings, std::vector<TD::LevelEnding::Type>{TD::LevelEnding::Win});
    // Served at the end of the frame whose level update raised the win.
    EXPECT_EQ(Game().GetPendingLevelInfo(), nullptr);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->GetLevelInfo(), Info(1));
    EXPECT_EQ(Info(0)->m_WonCount, 1u);
}

// The win is credited when the won state's wait is over and not when the state is entered, so an
// end asked in between leaves the won count and the story line as they were.
TEST_F(CRequestTest, AnEndDuringTheWonWaitCreditsNoWin)
{
    TD::CLevel* pLevel = m_pGame->StartLevel(Info(0));
    CEndingLog endings;
    pLevel->RegisterToEventLevelEnded(&endings);
    pLevel->Start();
    ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->GetCurrentState() &&
                                               pLevel->GetCurrentState()->IsKindOf(TD::CLevelWonState::StaticTypeId()); },
                                  20));
    // Ten frames of 1/60 s are about 0.17 s, well within the 1.2 s wait.
    m_pGame->RunFrames(10);
    Game().EndCurrentLevel();
    m_pGame->RunFrame();
    EXPECT_EQ(endings.m_Endings, std::vector<TD::LevelEnding::Type>{TD::LevelEnding::End});
    EXPECT_EQ(Level(), nullptr);
    EXPECT_EQ(Info(0)->m_WonCount, 0u);
    EXPECT_EQ(Game().GetStoryLine()->GetCurrentIndex(), 0u);
}
} // namespace LevelTest

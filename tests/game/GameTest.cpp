// The game application on TestGame: the start-up with the game layer's and
// the game's registration actions, the records they leave and take away, the
// GUI manager's start and its failure, LoadEnded, the full-screen keys, the
// sound mix load and the script compiler.

#include "game/Game.h"
#include "game/GameParamsManager.h"
#include "game/ResourceRows.h"

#include "towerdefense/formats/ResourceRows.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/app/InitAction.h"
#include "engine/platform/Keyboard.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceSaverManager.h"
#include "engine/resources/ScriptCompiler.h"

#include "foundation/Exception.h"

#include "scripting/AngelScriptCompiler.h"

#include "tests/support/CheckFailure.h"
#include "tests/support/TestGame.h"

#include "ui/GuiManager.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

using TestSupport::CTestGame;
using Lines = std::vector<std::string>;

namespace
{
// The event.log lines that carry the text. Every test starts with a fresh
// logger, which makes the file anew at its first record: the log holds this
// test's lines only.
Lines LogLines(const std::string& _strFilter)
{
    // Without the variable the path becomes "/event.log". A file that does not open gives an empty
    // result and no failure of its own, so callers compare the result with the exact lines or
    // count they expect.
    const char* pDir = std::getenv("QUILLMOOR_USER_DIR");
    std::ifstream file(std::string(pDir ? pDir : "") + "/event.log", std::ios::binary);
    Lines lines;
    std::string strLine;
    while (std::getline(file, strLine))
    {
        // The file is read in binary mode, so a line ended by CR LF still carries its CR here. It
        // has to go, because the start-up test compares whole lines.
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // The filter matches anywhere in the line, so a caller can pass a category such as
        // "[System]" or a piece of the message.
        if (strLine.find(_strFilter) != std::string::npos)
            lines.push_back(strLine);
    }
    return lines;
}

// Notes the extensions registered when the application stops it.
class CSnapshotResourceManager : public Engine::CResourceManager
{
public:
    CSnapshotResourceManager() : CResourceManager(Engine::GetEngineResourceRows()) {}
    void Stop() override
    {
        // Both registries are read before the base class stops, so the sets show what the
        // application had left registered at that moment. The keys are the CRC values of the
        // extensions, which is why the test hashes an extension before it looks it up.
        for (const auto& [key, pInfo] : GetLoaderManager()->GetInfos())
            s_Loaders.insert(key.GetValue());
        for (const auto& [key, pInfo] : GetSaverManager()->GetInfos())
            s_Savers.insert(key.GetValue());
        CResourceManager::Stop();
    }
    // Static, so the test can read them after the shutdown without touching the instance it handed
    // to the application. They are shared by all instances and have to be cleared before the stop
    // that is to be observed.
    static inline std::set<uint32_t> s_Loaders;
    static inline std::set<uint32_t> s_Savers;
};

// Counts how often the event is raised. The tests keep it on the stack while the game lives on
// until TearDown, so each of them unregisters it before it goes out of scope.
class CCounter : public Game::CGame::GameEventSubscriber
{
public:
    void operator()() override { ++m_iCount; }
    int m_iCount = 0;
};

// SetUp creates the game but does not initialise it. A test can therefore set flags on it or
// subscribe to its events before the start-up, or call Start() when it needs a running game and
// nothing special before that.
class GameTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pGame = CTestGame::Create(); }
    void TearDown() override
    {
        // The game is destroyed before the count is read, so a GUI manager that outlived its game
        // shows up here in whichever test leaked it.
        TestSupport::DestroyTestGame();
        EXPECT_EQ(TestSupport::CFailingGuiManager::LiveCount(), 0);
    }
    void Start()
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the test body
        // goes on after a failed start.
        ASSERT_TRUE(m_pGame->InitDefault());
        m_pGame->RunStartUp();
        // The main actor becoming the root actor is the sign that the start-up is over. The test
        // that runs the start-up frame by frame uses the same condition to end its loop.
        ASSERT_EQ(m_pGame->GetMainActor(), m_pGame->GetRootActor());
    }

    // Not owned by the fixture: DestroyTestGame ends its life. It stays valid after Shutdown(),
    // which one test calls itself.
    CTestGame* m_pGame = nullptr;
};
} // namespace

TEST_F(GameTest, StartUpRunsTheGameLayerActionsInTheirPlaces)
{
    ASSERT_TRUE(m_pGame->InitDefault());
    std::vector<int32_t> ids;
    for (const Engine::CInitAction* pAction : m_pGame->GetInitActions())
        ids.push_back(pAction->GetId());
    // The engine's order with the game layer's 15 and 16 and the game's 19
    // and 20 placed by their dependencies and priorities.
    EXPECT_EQ(ids, (std::vector<int32_t>{9, 5, 6, 3, 7, 10, 15, 19, 16, 0, 12, 13, 4, 8, 1, 2, 20, 14}));

    m_pGame->RunStartUp();
    EXPECT_EQ(m_pGame->GetMainActor(), m_pGame->GetRootActor());
    // Whole lines, in the order the actions must run: the loaders before the GUI manager starts,
    // and the last savers after it.
    const Lines expected = {
        "[System][Information] Adding GUI LoadersFactory",
        "[System][Information] Adding Game LoadersFactory",
        "[System][Information] Adding Game SaverFactory",
        "[System][Information] Adding VUN Resource Loader Factories",
        "[System][Information] Starting GuiManager",
        "[System][Information] Adding VUN Resource Saver Factories",
    };
    // Other system lines are dropped, so the engine may log what it likes between these. A
    // missing, repeated or misplaced expected line still makes the vectors differ.
    Lines lines;
    for (const std::string& strLine : LogLines("[System]"))
        if (std::find(expected.begin(), expected.end(), strLine) != expected.end())
            lines.push_back(strLine);
    EXPECT_EQ(lines, expected);

    // The GUI manager was sized, started and moved under the main actor.
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    ASSERT_NE(pGui, nullptr);
    EXPECT_EQ(pGui->GetReferenceSize().width, 1024.0f);
    EXPECT_EQ(pGui->GetReferenceSize().height, 768.0f);
    EXPECT_NE(pGui->GetSystemModule(), nullptr);
    EXPECT_EQ(pGui->GetParent(), m_pGame->GetRootActor());
    EXPECT_TRUE(pGui->IsActive());
}

TEST_F(GameTest, StartUpRegistersEveryRowAndShutdownRemovesThem)
{
    Start();
    Engine::CResourceManager* pResources = m_pGame->GetResourceManager();
    Engine::CResourceLoaderManager* pLoaders = pResources->GetLoaderManager();
    Engine::CResourceSaverManager* pSavers = pResources->GetSaverManager();
    // The rows of both layers are joined, so one loop checks them all. The same vectors later fill
    // the replacement manager and say what must be gone after the shutdown.
    std::vector<Game::SLoaderRow> loaderRows(TD::GetLoaderRows().begin(), TD::GetLoaderRows().end());
    loaderRows.insert(loaderRows.end(), Game::GetGameLayerLoaderRows().begin(),
                      Game::GetGameLayerLoaderRows().end());
    std::vector<Game::SSaverRow> saverRows(TD::GetSaverRows().begin(), TD::GetSaverRows().end());
    saverRows.insert(saverRows.end(), Game::GetGameLayerSaverRows().begin(),
                     Game::GetGameLayerSaverRows().end());
    // The exact counts keep the loops below from passing on empty or shortened tables. Adding or
    // removing a row means changing the number here.
    ASSERT_EQ(loaderRows.size(), 25u);
    ASSERT_EQ(saverRows.size(), 18u);
    for (const Game::SLoaderRow& row : loaderRows)
    {
        const Engine::CResourceInfo* pInfo = pLoaders->GetResourceInfo(row.m_pExtension);
        // Fatal, because the lines after it read through the pointer.
        ASSERT_NE(pInfo, nullptr) << row.m_pExtension;
        EXPECT_EQ(pInfo->m_strFormat, row.m_pFormat) << row.m_pExtension;
        EXPECT_EQ(pInfo->m_strTypeName, row.m_pTypeName) << row.m_pExtension;
        EXPECT_EQ(pInfo->m_iVersion, 1);
        EXPECT_EQ(pInfo->m_pSaver, nullptr);
        // A row without a factory is registered all the same, with its format and type name but no
        // loader. The comparison covers both kinds of row.
        EXPECT_EQ(pInfo->m_pLoader != nullptr, row.m_pMakeFactory != nullptr) << row.m_pExtension;
    }
    for (const Game::SSaverRow& row : saverRows)
    {
        const Engine::CResourceInfo* pInfo = pSavers->GetResourceInfo(row.m_pExtension);
        ASSERT_NE(pInfo, nullptr) << row.m_pExtension;
        // The two registries do not mix: an entry of the saver manager has no loader, just as the
        // loader entries above have no saver.
        EXPECT_EQ(pInfo->m_pLoader, nullptr);
    }
    // The values that differ between rows.
    EXPECT_FALSE(pLoaders->GetResourceInfo("zkass")->HasHeader());
    EXPECT_EQ(pLoaders->GetResourceInfo("zkaso")->m_strFormat, "");
    EXPECT_TRUE(pLoaders->GetResourceInfo("pvkvunsave")->IsBinary());
    EXPECT_EQ(pLoaders->GetResourceInfo("pvkvunsave")->m_strFormat, "pvk");
    EXPECT_TRUE(pLoaders->GetResourceInfo("tvkmodifier")->HasHeader());
    EXPECT_FALSE(pLoaders->GetResourceInfo("tvkmodifier")->IsBinary());
    // Neither extension may have a saver entry. The load tests below still find a row for
    // tvkgameparams, so that format is read but not saved.
    EXPECT_EQ(pSavers->GetResourceInfo("tvklevelinfo"), nullptr);
    EXPECT_EQ(pSavers->GetResourceInfo("tvkgameparams"), nullptr);
    EXPECT_NE(pSavers->GetResourceInfo("tvkmodifier")->m_pSaver, nullptr);

    // Watch the registries as the application stops the resource manager.
    auto* pSnapshot = new CSnapshotResourceManager();
    // The replacement is brought to the state of the manager it stands in for, started and with
    // all rows registered. Otherwise the shutdown would have nothing to remove and the checks
    // below would prove nothing.
    ASSERT_TRUE(pSnapshot->Start());
    Game::RegisterLoaderRows(*pSnapshot, loaderRows);
    Game::RegisterSaverRows(*pSnapshot, saverRows);
    // The GUI's resources live in the resource manager replaced: it stops
    // first, and a frame drawn without it leaves the renderer none of them.
    GUI::GetGuiManager()->Stop();
    m_pGame->RunFrame();
    m_pGame->ReplaceResourceManager(pSnapshot);
    // Cleared last, so that the sets hold just what the stop inside Shutdown() finds.
    CSnapshotResourceManager::s_Loaders.clear();
    CSnapshotResourceManager::s_Savers.clear();
    // Called here and not left to TearDown, because the checks need the sets it fills and a game
    // object that can still be asked.
    m_pGame->Shutdown();
    for (const Game::SLoaderRow& row : loaderRows)
        EXPECT_EQ(CSnapshotResourceManager::s_Loaders.count(Base::CCRCString(row.m_pExtension).GetValue()),
                  0u)
            << row.m_pExtension;
    for (const Game::SSaverRow& row : saverRows)
        EXPECT_EQ(CSnapshotResourceManager::s_Savers.count(Base::CCRCString(row.m_pExtension).GetValue()), 0u)
            << row.m_pExtension;
    // Guards the zero counts above, which would also hold if Stop() had never been reached. It
    // also shows that the game took away its own rows and left the others.
    EXPECT_FALSE(CSnapshotResourceManager::s_Loaders.empty()) << "the engine's rows were still there";
    EXPECT_EQ(m_pGame->GetGuiManager(), nullptr);
    EXPECT_FALSE(GUI::GetDefaultStyle().IsValid()) << "the GUI was stopped";
    // One line in all, although the test stopped the GUI itself before the shutdown.
    EXPECT_EQ(LogLines("Stopping Gui Manager").size(), 1u);
}

TEST_F(GameTest, AGuiManagerThatCannotStartEndsTheRun)
{
    // Has to be set before the start-up runs, so this test goes through the steps itself and does
    // not use Start().
    m_pGame->m_bGuiStartFails = true;
    ASSERT_TRUE(m_pGame->InitDefault());
    std::string strMessage;
    // If nothing is thrown the message stays empty and the comparison below fails. An exception of
    // another type passes this handler and is reported by the test framework.
    try
    {
        m_pGame->RunStartUp();
    }
    catch (const Base::CException& exception)
    {
        strMessage = exception.GetMessage();
    }
    EXPECT_EQ(strMessage, "Cannot start gui manager");
    EXPECT_EQ(LogLines("[System][Critical Error] Cannot start gui manager").size(), 1u);
    // Checked before TearDown, so it is the failed start itself, not the destruction of the game,
    // that must have removed the manager.
    EXPECT_EQ(m_pGame->GetGuiManager(), nullptr);
    EXPECT_EQ(TestSupport::CFailingGuiManager::LiveCount(), 0);
}

TEST_F(GameTest, LoadEndedComesOnceOnTheFirstFocusedFrameAfterTheQueueDrains)
{
    CCounter counter;
    // Subscribed before the initialisation, so an event raised too early would be counted as well.
    m_pGame->RegisterToEventLoadEnded(&counter);
    ASSERT_TRUE(m_pGame->InitDefault());
    // Nothing is queued after the start-up: the first initialised frame raises
    // it all the same, once.
    m_pGame->RunStartUp();
    m_pGame->RunFrame();
    m_pGame->RunFrame();
    // The count so far is the baseline for the second half, where one more event is expected.
    const int iAfterStartUp = counter.m_iCount;
    EXPECT_EQ(iAfterStartUp, 1);

    Engine::CResourceManager* pResources = m_pGame->GetResourceManager();
    const std::string strDir = TestSupport::MakeTempDir("LoadEnded");
    // The row supplies the header that WriteTextResource puts before the data, so the loader
    // accepts the file.
    const Game::SLoaderRow* pRow = TD::FindResourceRow("tvkgameparams");
    std::vector<Engine::CResourceHandle> handles;
    for (const char* pName : {"a", "b", "c"})
    {
        const Base::CFileName file(strDir + "/" + pName + ".tvkgameparams");
        ASSERT_TRUE(Game::WriteTextResource(Base::CString("ROOT \r\n{\r\n\tX 1\r\n}\r\n"), *pRow, file));
        handles.push_back(pResources->LoadResource(file));
    }
    // Three loads and one served per frame: the focused frame leaves two, the unfocused frames
    // serve those, and the third of them runs with an empty queue. That last one is where an event
    // wrongly raised without focus would show.
    ASSERT_EQ(pResources->GetQueuedLoadCount(), 3u);
    m_pGame->RunFrame(); // focused: one served, loads still pending
    EXPECT_TRUE(m_pGame->IsLoadingPending());
    m_pGame->SetFocus(false);
    m_pGame->RunFrame();
    m_pGame->RunFrame();
    m_pGame->RunFrame();
    EXPECT_EQ(pResources->GetQueuedLoadCount(), 0u);
    EXPECT_EQ(counter.m_iCount, iAfterStartUp) << "never on an unfocused frame";
    m_pGame->SetFocus(true);
    // The queue has been empty for a while by now, so the event was held back until the focus
    // returned and was not lost.
    m_pGame->RunFrame();
    EXPECT_EQ(counter.m_iCount, iAfterStartUp + 1);
    m_pGame->RunFrame();
    m_pGame->RunFrame();
    EXPECT_EQ(counter.m_iCount, iAfterStartUp + 1) << "once per drained batch";
    EXPECT_FALSE(m_pGame->IsLoadingPending());
    m_pGame->UnregisterFromEventLoadEnded(&counter);
}

TEST_F(GameTest, LoadsQueuedDuringTheStartUpEndWithOneLoadEnded)
{
    CCounter counter;
    m_pGame->RegisterToEventLoadEnded(&counter);
    ASSERT_TRUE(m_pGame->InitDefault());
    const std::string strDir = TestSupport::MakeTempDir("LoadEndedAtStart");
    const Game::SLoaderRow* pRow = TD::FindResourceRow("tvkgameparams");
    std::vector<Engine::CResourceHandle> handles;
    // Queued as soon as the game's loaders are in, more than the start-up's frames serve.
    m_pGame->QueueInitActions();
    // The start-up is driven frame by frame so that loads can be queued in the middle of it. The
    // limit of 100 frames turns a start-up that never ends into a failure instead of a hang.
    for (int i = 0; i < 100 && m_pGame->GetMainActor() != m_pGame->GetRootActor(); ++i)
    {
        Engine::CResourceManager* pResources = m_pGame->GetResourceManager();
        // In the first frames there may be no resource manager, no loader manager or no loader for
        // the extension, and they are tested in that order. The empty handle list makes the block
        // run once.
        if (handles.empty() && pResources && pResources->GetLoaderManager() &&
            pResources->GetLoaderManager()->GetResourceInfo(Base::CFileName("a.tvkgameparams")))
        {
            // Each file has its own name, so the loads are separate. The check after the loop
            // confirms that sixty were enough to outlast the start-up.
            for (int iFile = 0; iFile < 60; ++iFile)
            {
                const Base::CFileName file(strDir + "/" + std::to_string(iFile) + ".tvkgameparams");
                ASSERT_TRUE(Game::WriteTextResource(Base::CString("ROOT \r\n{\r\n\tX 1\r\n}\r\n"), *pRow, file));
                handles.push_back(pResources->LoadResource(file));
            }
        }
        m_pGame->RunFrame();
    }
    ASSERT_FALSE(handles.empty());
    // Without loads still queued, the zero count on the next line would say nothing about the
    // event being held back.
    ASSERT_GT(m_pGame->GetResourceManager()->GetQueuedLoadCount(), 0u) << "still loading after the start-up";
    EXPECT_EQ(counter.m_iCount, 0) << "not while loads are queued";
    for (int i = 0; i < 100 && m_pGame->GetResourceManager()->GetQueuedLoadCount() > 0; ++i)
        m_pGame->RunFrame();
    // The extra frames leave room for the event after the last load, and would also bring out a
    // second one.
    m_pGame->RunFrame();
    m_pGame->RunFrame();
    EXPECT_EQ(counter.m_iCount, 1);
    handles.clear();
    m_pGame->UnregisterFromEventLoadEnded(&counter);
}

TEST_F(GameTest, LeftAltWithReturnTogglesFullScreen)
{
    Start();
    // One key-down: the keys already pressed, whether they were pressed in an earlier frame, the
    // key that arrives and whether the mode must change.
    struct SCase
    {
        std::vector<uint32_t> m_Down;
        bool m_bHeld;
        Engine::KeyScanCode::Value m_eKey;
        bool m_bToggles;
    };
    using namespace Engine::KeyScanCode;
    // Left Alt counts both when just pressed and when held. Return alone, Return with right Alt,
    // and another key with left Alt do nothing.
    const SCase cases[] = {
        {{LeftAlt}, false, Return, true},   {{LeftAlt}, true, Return, true}, {{}, false, Return, false},
        {{RightAlt}, false, Return, false}, {{LeftAlt}, false, A, false},
    };
    for (const SCase& test : cases)
    {
        Engine::CKeyboard keyboard;
        for (uint32_t uKey : test.m_Down)
            keyboard.Press(uKey);
        // Starting a new frame after the presses makes them keys held from before instead of keys
        // that went down in this frame.
        if (test.m_bHeld)
            keyboard.BeginFrame();
        const bool bBefore = m_pGame->IsFullScreen();
        // Through the application's key-down event, as the keyboard dispatches it.
        static_cast<Engine::CApplication*>(m_pGame)->OnKeyDown(keyboard, test.m_eKey);
        EXPECT_EQ(m_pGame->IsFullScreen() != bBefore, test.m_bToggles) << int(test.m_eKey);
        // The qualified name calls the handler of CGame itself, past any override. Its result must
        // say whether the key was used, so it follows the toggle.
        EXPECT_EQ(m_pGame->Game::CGame::OnKeyDown(keyboard, test.m_eKey, false), test.m_bToggles);
        EXPECT_FALSE(m_pGame->Game::CGame::OnKeyUp(keyboard, test.m_eKey, false));
        // Sets the mode by value instead of toggling back, because two key-down calls have been
        // made by now. The next case then starts from the same mode.
        if (test.m_bToggles)
            m_pGame->SetFullScreen(bBefore);
    }
}

TEST_F(GameTest, LoadSoundMixLoadsAtOnceAndKeepsDeferral)
{
    // Set before the start-up, so that the game comes up with the sound player whose mixer is read
    // below.
    m_pGame->m_bWithSoundPlayer = true;
    Start();
    Engine::CResourceManager* pResources = m_pGame->GetResourceManager();
    const std::string strDir = TestSupport::MakeTempDir("SoundMix");
    // This row serves to write the file's header and is not registered, so it needs no factory.
    // The load itself goes by the rows the start-up registered.
    const Game::SLoaderRow mixRow{"tvksoundmixdata", "tvk", "soundmixdata", 0, true, nullptr};
    const Base::CFileName mixFile(strDir + "/Mix.tvksoundmixdata");
    ASSERT_TRUE(
        Game::WriteTextResource(Base::CString("ROOT \r\n{\r\n\tSound a.wav\r\n}\r\n"), mixRow, mixFile));
    const Game::SLoaderRow* pRow = TD::FindResourceRow("tvkgameparams");
    const Base::CFileName queued(strDir + "/Queued.tvkgameparams");
    ASSERT_TRUE(Game::WriteTextResource(Base::CString("ROOT \r\n"), *pRow, queued));
    // Queued before the mix, so a mix load that simply emptied the queue would be noticed: this
    // entry must still be waiting afterwards.
    Engine::CResourceHandle queuedHandle = pResources->LoadResource(queued);
    ASSERT_TRUE(pResources->IsDeferredLoading());

    m_pGame->LoadSoundMix(mixFile);
    // Loading at once means leaving deferred mode for a moment, and the mode must be back on when
    // the call returns.
    EXPECT_TRUE(pResources->IsDeferredLoading());
    EXPECT_EQ(pResources->GetQueuedLoadCount(), 1u) << "the queued load is not waited for";
    const Engine::CSoundMixer* pMixer = m_pGame->GetSoundPlayer()->GetSoundMixer();
    EXPECT_EQ(pMixer->GetMixTable().count("a.wav"), 1u) << "the mix was read at once and given to the mixer";
    queuedHandle.Release();
}

namespace
{
// A started script compiler (the game registers its script API on it).
class CCountingCompiler : public Scripting::CAngelScriptCompiler
{
public:
    // Keeps a reference to the list, which therefore has to outlive the compiler. It is
    // initialised here, so the game receives a compiler it can register its script API on straight
    // away.
    explicit CCountingCompiler(std::vector<std::string>& _Calls, std::string _strName)
        : m_Calls(_Calls), m_strName(std::move(_strName))
    {
        Init();
    }
    // By the time the base destructor runs this class is gone, so a Shutdown() called from there
    // would not reach the override below. A "shutdown" entry thus comes from a call made before
    // the deletion.
    ~CCountingCompiler() override { m_Calls.push_back(m_strName + " deleted"); }
    void Shutdown() override
    {
        m_Calls.push_back(m_strName + " shutdown");
        CAngelScriptCompiler::Shutdown();
    }

private:
    std::vector<std::string>& m_Calls;
    std::string m_strName;
};
} // namespace

TEST_F(GameTest, SetScriptCompilerShutsDownAndDeletesThePreviousOne)
{
    Start();
    std::vector<std::string> calls;
    m_pGame->SetScriptCompiler(new CCountingCompiler(calls, "first"));
    auto* pSecond = new CCountingCompiler(calls, "second");
    m_pGame->SetScriptCompiler(pSecond);
    // The first compiler is shut down and then deleted as the second takes its place. The second
    // has recorded nothing yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"first shutdown", "first deleted"}));
    EXPECT_EQ(m_pGame->GetScriptCompiler(), pSecond);
    // Null takes the current compiler away as well. It has to happen before the list goes out of
    // scope, since the second compiler still writes its two entries into it: 2 + 2 = 4.
    m_pGame->SetScriptCompiler(nullptr);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(m_pGame->GetScriptCompiler(), nullptr);
}

TEST_F(GameTest, GameParametersAndPathsNeedAManagerAndAnId)
{
    Start();
    EXPECT_CHECK_FAILS(GetGameParam(3), "No game parameter manager to read the parameter 3");
    EXPECT_CHECK_FAILS(GetGameResourcePath(7), "No game resource path manager to read the path 7");

    Engine::CResourceManager* pResources = m_pGame->GetResourceManager();
    // The resource is obtained by name and filled by hand, so no file is read and it does not
    // count as loaded until NotifyLoaded().
    Engine::CTypedResourceHandle<Game::CGameParamsData> params =
        pResources->GetResource<Game::CGameParamsData>("InMemory.tvkgameparams");
    params->Add("A", 2.5f);
    m_pGame->SetGameParamsManager(new Game::CGameParamsManager(params));
    // Id 0 exists already, yet it is refused: the loaded state is required as well as a valid id.
    EXPECT_CHECK_FAILS(GetGameParam(0), "the data is not loaded");
    params->NotifyLoaded();
    EXPECT_EQ(GetGameParam(0), 2.5f);
    // With one entry the valid ids end at 0, so 1 is the first one past the end.
    EXPECT_CHECK_FAILS(GetGameParam(1), "No game parameter of id 1 (1 entries)");
    params.Release();
    // The test deletes the manager it made, and the setter then clears the game's pointer, which
    // would otherwise dangle until TearDown.
    delete m_pGame->GetGameParamsManager();
    m_pGame->SetGameParamsManager(nullptr);
}

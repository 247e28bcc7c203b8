#pragma once

// TestSupport::CTestGame: a Game::CGame for tests and benchmarks. It runs on
// the null system with the recording test renderer (AppTestSupport.h), no
// sound player (unless asked for), a clock the test moves, and the window focused unless a test
// says otherwise. Its start-up is the real one: the engine's actions, the GUI
// manager (GUI::CGuiManager; a test can make its start fail), the game
// layer's loaders and, unless switched off, the game's registration actions
// 19 and 20 as TD::CTD queues them.
//
// The user folder is QUILLMOOR_USER_DIR (the test main points it at the run's
// temporary folder; a process without it gets one under the system's
// temporary folder).
//
//     TestSupport::CTestGame* pGame = TestSupport::CTestGame::Create();
//     pGame->InitDefault();
//     pGame->RunStartUp();
//     ...
//     TestSupport::DestroyTestGame();

// CMainActor must be complete for the test application helpers.
#include "engine/app/InitAction.h"
#include "tests/support/AppTestSupport.h"

#include "game/Game.h"

#include "ui/GuiManager.h"

#include <string>
#include <vector>

namespace TestSupport
{
// A GUI manager whose start fails after doing its work (what it made stays
// for Stop); it counts the live instances.
class CFailingGuiManager : public GUI::CGuiManager
{
public:
    CFailingGuiManager() { ++LiveCount(); }
    ~CFailingGuiManager() override { --LiveCount(); }
    bool Start() override
    {
        GUI::CGuiManager::Start();
        return false;
    }
    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }
};

class CTestGame : public Game::CGame
{
public:
    // Makes the game the application instance (the quit flag cleared).
    static CTestGame* Create();
    // Restores the log file name of before.
    ~CTestGame() override;

    // The null system, or the game's own (SDL: a real window) when
    // m_bSdlSystem is set.
    Engine::CSystem* CreateSystem() override
    {
        return m_bSdlSystem ? Game::CGame::CreateSystem() : new AppTest::CTestSystem();
    }
    // A CFailingGuiManager when m_bGuiStartFails is set.
    GUI::CGuiManager* CreateGuiManager() override
    {
        return m_bGuiStartFails ? new CFailingGuiManager() : Game::CGame::CreateGuiManager();
    }
    // A sound player without a device when m_bWithSoundPlayer is set.
    Engine::CSoundPlayer* CreateSoundPlayer() override
    {
        return m_bWithSoundPlayer ? new AppTest::CTestSoundPlayer() : nullptr;
    }
    // Init as the game does ("Quillmoor v1.0.1", "Quillmoor", 0, 0, 1024 x 768),
    // then, when m_bQueueGameFormats is set, queues actions 19 and 20.
    bool InitDefault();
    // Runs the queued start-up actions, one per frame, until the main actor
    // runs (at most 100 frames); returns the number of frames.
    int RunStartUp();
    // One frame (the clock moves by _uMicroseconds first).
    void RunFrame(uint64_t _uMicroseconds = 16667);
    // Unregisters the game's rows when 19 and 20 were queued, then CGame's.
    void Shutdown() override;

    void SetFocus(bool _bFocus) { m_bHasFocus = _bFocus; }
    // Puts another (not started) resource manager in place of the one Init made.
    void ReplaceResourceManager(Engine::CResourceManager* _pManager)
    {
        delete m_pResourceManager;
        m_pResourceManager = _pManager;
    }
    AppTest::CTestRenderer* GetTestRenderer() const
    {
        return static_cast<AppTest::CTestRenderer*>(GetRenderer());
    }

    // The clock (microseconds) the application reads.
    static uint64_t Now() { return s_uNow; }
    static inline uint64_t s_uNow = 1000000;

    // Queue the game's loader and saver registration actions (19, 20).
    bool m_bQueueGameFormats = true;
    bool m_bWithSoundPlayer = false;
    bool m_bGuiStartFails = false;
    bool m_bSdlSystem = false;

private:
    CTestGame() = default;

    Base::CFileName m_PreviousLogFile;
    bool m_bQueuedGameFormats = false;
};

// Shuts the game down (whatever exists of it) and deletes it.
void DestroyTestGame();

// Shared by the test games (this one and CHeadlessGame).
//
// Before a game is made: QUILLMOOR_USER_DIR is set (when the process has none,
// to <temporary folder>/<prefix><process id>), the quit flag is cleared and
// the test renderer's records are emptied.
void PrepareTestGame(const char* _pUserFolderPrefix);
// Runs the queued start-up actions, one frame (TGame::RunFrame) each, until
// the main actor runs (at most 100 frames) or the game quits; the number of
// frames.
template <class TGame> int RunTestGameStartUp(TGame& _Game)
{
    _Game.QueueInitActions();
    int iFrames = 0;
    while (_Game.GetMainActor() != _Game.GetRootActor() && iFrames < 100 && !_Game.IsQuitting())
    {
        _Game.RunFrame();
        ++iFrames;
    }
    return iFrames;
}
} // namespace TestSupport

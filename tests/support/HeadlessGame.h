#pragma once

// TestSupport::CHeadlessGame: a TD::CTD for tests and benchmarks, with the
// seams of TestGame.h: the null system with the recording test renderer, a
// clock the test moves, the test GUI manager, the window focused, and a sound
// player without device (Engine::CNullSoundPlayer) whose tracks are real.
// Its start-up is the real one (the engine's actions, the GUI manager, the
// game layer's loaders and the game's registration actions 19 and 20); then
// the game's actor manager (with the factory rows) and player exist, and the
// animation player knows the "PlayVunVfx" handler.
//
//     TestSupport::CHeadlessGame* pGame = TestSupport::CHeadlessGame::Create();
//     pGame->InitDefault();
//     pGame->RunStartUp();
//     ... pGame->GetActorManager()->CreateActor(...) ...
//     TestSupport::DestroyHeadlessGame();
//
// Every resource handle a test holds must be released before the game goes
// (the resource manager checks that none is left).

#include "tests/support/TestGame.h"

#include "towerdefense/level/TD.h"

#include <cstdint>

namespace TestSupport
{
class CHeadlessGame : public TD::CTD
{
public:
    // Makes the game the application instance (the quit flag cleared) and
    // installs its GUI manager factory. There must be no application.
    static CHeadlessGame* Create();
    // Restores the GUI manager factory and the log file name of before.
    ~CHeadlessGame() override;

    Engine::CSystem* CreateSystem() override { return new AppTest::CTestSystem(); }
    Engine::CSoundPlayer* CreateSoundPlayer() override;
    // Init as the game does, queues actions 19 and 20, makes the actor
    // manager (its factories registered) and the player.
    bool InitDefault();
    // Runs the queued start-up actions, one per frame, until the main actor
    // runs (at most 100 frames); then adds the "PlayVunVfx" handler to the
    // animation player. Returns the number of frames.
    int RunStartUp();
    // One frame (the clock moves by _uMicroseconds first).
    void RunFrame(uint64_t _uMicroseconds = 16667);
    // Deletes the player, the actor manager and the parameter and resource
    // path managers (they hold resources), unregisters the game's rows, then
    // CGame's Shutdown.
    void Shutdown() override;

    AppTest::CTestRenderer* GetTestRenderer() const
    {
        return static_cast<AppTest::CTestRenderer*>(GetRenderer());
    }
    CTestGuiManagerFactory& GetGuiFactory() { return m_GuiFactory; }

    // The clock (microseconds) the application reads.
    static uint64_t Now() { return s_uNow; }
    static inline uint64_t s_uNow = 1000000;

private:
    CHeadlessGame() = default;

    CTestGuiManagerFactory m_GuiFactory;
    Game::IGuiManagerFactory* m_pPreviousGuiFactory = nullptr;
    Base::CFileName m_PreviousLogFile;
    bool m_bQueuedGameFormats = false;
};

// Shuts the game down (whatever exists of it) and deletes it.
void DestroyHeadlessGame();
} // namespace TestSupport

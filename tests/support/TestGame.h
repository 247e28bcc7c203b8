#pragma once

// TestSupport::CTestGame: a Game::CGame for tests and benchmarks. It runs on
// the null system with the recording test renderer (AppTestSupport.h), no
// sound player (unless asked for), a clock the test moves, and the window focused unless a test
// says otherwise. Its start-up is the real one: the engine's actions, the GUI
// manager (CTestGuiManager through CTestGuiManagerFactory, which a test can
// make fail), the game layer's loaders and, unless switched off, the game's
// registration actions 19 and 20 as TD::CTD queues them.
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
#include "game/GuiManagerFactory.h"

#include "engine/app/GuiManager.h"

#include "foundation/Actor.h"

#include <string>
#include <vector>

namespace TestSupport
{
// A GUI manager that draws and handles nothing.
class CTestGuiManager : public Base::CActor, public Engine::IGuiManager
{
public:
    ZK_TYPE_ID_FUNCTION()
    ::Base::TypeId GetTypeId() const override { return StaticTypeId(); }
    bool IsKindOf(::Base::TypeId _Id) const override
    {
        return _Id == StaticTypeId() || Base::CActor::IsKindOf(_Id) || Engine::IGuiManager::IsKindOf(_Id);
    }

    CTestGuiManager() { ++LiveCount(); }
    ~CTestGuiManager() override { --LiveCount(); }

    void Render(Engine::CRenderer& /*_Renderer*/) override {}
    bool OnMouseButtonDown(Engine::CMouse&, Engine::MouseButton::Type) override { return false; }
    bool OnMouseButtonUp(Engine::CMouse&, Engine::MouseButton::Type) override { return false; }
    bool OnMouseMove(Engine::CMouse&, Maths::C2DVector<float>&) override { return false; }
    bool OnMouseWheel(Engine::CMouse&, float) override { return false; }
    bool OnKeyDown(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return false; }
    bool OnKeyUp(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return false; }
    bool OnKeyHeld(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return false; }
    bool OnChar(Engine::CKeyboard&, uint8_t) override { return false; }

    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }

    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    bool m_bStarted = false;
};

// Makes CTestGuiManager objects and records the calls ("create", "size
// 1024x768", "start", "stop").
class CTestGuiManagerFactory : public Game::IGuiManagerFactory
{
public:
    Engine::IGuiManager* Create() override;
    void SetSize(Engine::IGuiManager& _Manager, float _fWidth, float _fHeight) override;
    bool Start(Engine::IGuiManager& _Manager) override;
    void Stop(Engine::IGuiManager& _Manager) override;

    // What Start answers.
    bool m_bStartSucceeds = true;
    std::vector<std::string> m_Calls;
};

class CTestGame : public Game::CGame
{
public:
    // Makes the game the application instance (the quit flag cleared) and
    // installs its GUI manager factory.
    static CTestGame* Create();
    // Restores the GUI manager factory and the log file name of before.
    ~CTestGame() override;

    Engine::CSystem* CreateSystem() override { return new AppTest::CTestSystem(); }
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
    AppTest::CTestRenderer* GetTestRenderer() const { return static_cast<AppTest::CTestRenderer*>(GetRenderer()); }
    CTestGuiManagerFactory& GetGuiFactory() { return m_GuiFactory; }

    // The clock (microseconds) the application reads.
    static uint64_t Now() { return s_uNow; }
    static inline uint64_t s_uNow = 1000000;

    // Queue the game's loader and saver registration actions (19, 20).
    bool m_bQueueGameFormats = true;
    bool m_bWithSoundPlayer = false;

private:
    CTestGame() = default;

    CTestGuiManagerFactory m_GuiFactory;
    Game::IGuiManagerFactory* m_pPreviousGuiFactory = nullptr;
    Base::CFileName m_PreviousLogFile;
    bool m_bQueuedGameFormats = false;
};

// Shuts the game down (whatever exists of it) and deletes it.
void DestroyTestGame();
} // namespace TestSupport

#pragma once

// Game::CGame: the generic game layer of the application, between the engine's
// application base and the game's own application. It owns the game-wide
// managers (game parameters and resource paths, profiles, achievements, the
// script compiler), queues the GUI start-up actions (GuiInitActions.h), gives
// left Alt + Return its full-screen meaning, and raises LoadEnded when the
// deferred loads drain.
//
// LoadEnded: on a frame with the window focused, after the application's
// update, it is raised when the application is initialised, the
// loading-pending flag is set (or LoadEnded was never raised yet) and the
// resource manager has no load queued; then the flag becomes whether loads
// are queued (no resource manager counts as loading). Unfocused frames change
// nothing, so the event comes on the first focused frame after the queue
// drains, once per drained batch, and once on the first initialised frame
// whose queue is empty even when every load ended during the start-up.
//
// The global GetGameParam and GetGameResourcePath read the running game's
// managers by id; an id that names no entry (or no manager, or data not
// loaded) fails a check naming the id.

#include "engine/app/Application.h"
#include "engine/platform/KeyScanCode.h"

#include "foundation/Event.h"
#include "foundation/FileName.h"

#include <cstdint>

namespace Engine
{
class CScriptCompiler;
}

namespace GUI
{
class CGuiManager;
}

namespace Game
{
class CAchievementManager;
class CGameParamsManager;
class CGameResourcePathManager;
class CProfileManager;

class CGame : public Engine::CApplication
{
public:
    ZK_DECLARE_TYPE(CGame, Engine::CApplication)

    using KeySignature = bool(const Engine::CKeyboard&, Engine::KeyScanCode::Value, bool);
    using GameEvent = Base::CEvent<void()>;
    using GameEventSubscriber = Base::CEventSubscriber<void()>;

    CGame();
    // Deletes what Shutdown did not (managers and script compiler).
    ~CGame() override;

    // The running application as a CGame, or null.
    static CGame* GetInstance();

    // The application base's Init, then the key subscribers, the GUI start-up
    // actions (16, then 15), the profile manager (CreateProfileManager) and an
    // empty achievement manager. False when the base's Init fails.
    bool Init(const Base::CString& _strTitle, const Base::CString& _strWindowClassName, int32_t _iX,
              int32_t _iY, int32_t _iWidth, int32_t _iHeight) override;
    // Deletes the achievement and profile managers, unsubscribes the keys,
    // unregisters the game layer's loader and saver rows, logs "Stopping Gui
    // Manager", stops and deletes the GUI manager, then the base's Shutdown.
    void Shutdown() override;
    // Moves the GUI manager from the initializer to the main actor.
    void OnInitialized() override;
    // The application's update, the script compiler's garbage step, then the
    // LoadEnded rule (see above).
    void Update(float _fDt) override;

    using Engine::CApplication::OnKeyDown;
    using Engine::CApplication::OnKeyUp;
    // False.
    virtual bool OnKeyUp(const Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey,
                         bool _bHandled);
    // Return (28) while left Alt (56) is pressed or held switches between
    // windowed and full screen, raises FullScreenToggled (a screen that shows
    // the mode follows it) and answers true; any other key answers false.
    virtual bool OnKeyDown(const Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey,
                           bool _bHandled);
    // Whether the game is paused (what runs in game time waits); never in
    // this layer.
    virtual bool IsPaused() const { return false; }
    // The profile manager of the game; none in this layer.
    virtual CProfileManager* CreateProfileManager() { return nullptr; }
    // The GUI manager that start-up action 16 sizes and starts: a new
    // GUI::CGuiManager.
    virtual GUI::CGuiManager* CreateGuiManager();

    // Shuts down and deletes the compiler held, keeps the new one and, when it
    // is not null, registers the engine's and game layer's script API on it.
    void SetScriptCompiler(Engine::CScriptCompiler* _pCompiler);
    Engine::CScriptCompiler* GetScriptCompiler() const { return m_pScriptCompiler; }

    CGameParamsManager* GetGameParamsManager() const { return m_pGameParamsManager; }
    void SetGameParamsManager(CGameParamsManager* _pManager) { m_pGameParamsManager = _pManager; }
    CGameResourcePathManager* GetGameResourcePathManager() const { return m_pGameResourcePathManager; }
    void SetGameResourcePathManager(CGameResourcePathManager* _pManager)
    {
        m_pGameResourcePathManager = _pManager;
    }
    CProfileManager* GetProfileManager() const { return m_pProfileManager; }
    CAchievementManager* GetAchievementManager() const { return m_pAchievementManager; }

    // No resource manager, or deferred loads are queued.
    bool IsLoading() const;
    bool IsLoadingPending() const { return m_bLoadingPending; }
    // Set when a batch of loads starts (a level being created).
    void SetLoadingPending(bool _bPending) { m_bLoadingPending = _bPending; }
    // OnInitialized has run.
    bool IsInitialized() const { return m_bInitialized; }

    // Loads the sound mix at once (deferred loading off, then restored) and
    // gives it to the sound player's mixer.
    void LoadSoundMix(const Base::CFileName& _FileName);

    ZK_EVENT_ACCESSORS(LoadEnded, GameEventSubscriber)
    ZK_EVENT_ACCESSORS(FullScreenToggled, GameEventSubscriber)
    // Two events that the debug module listens to; the game layer never raises them.
    ZK_EVENT_ACCESSORS(DebugModeEntered, GameEventSubscriber)
    ZK_EVENT_ACCESSORS(DebugModeLeft, GameEventSubscriber)

protected:
    CGameParamsManager* m_pGameParamsManager = nullptr;
    CGameResourcePathManager* m_pGameResourcePathManager = nullptr;
    bool m_bLoadingPending = false;
    bool m_bLoadEndedRaised = false;
    Engine::CScriptCompiler* m_pScriptCompiler = nullptr;
    CProfileManager* m_pProfileManager = nullptr;
    CAchievementManager* m_pAchievementManager = nullptr;

private:
    bool HandleKeyUp(const Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey, bool _bHandled)
    {
        return OnKeyUp(_Keyboard, _eKey, _bHandled);
    }
    bool HandleKeyDown(const Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey, bool _bHandled)
    {
        return OnKeyDown(_Keyboard, _eKey, _bHandled);
    }

    Base::CEventMemberSubscriber<CGame, KeySignature> m_KeyUpSubscriber;
    Base::CEventMemberSubscriber<CGame, KeySignature> m_KeyDownSubscriber;
    GameEvent m_EventDebugModeEntered;
    GameEvent m_EventDebugModeLeft;
    GameEvent m_EventLoadEnded;
    GameEvent m_EventFullScreenToggled;
    bool m_bInitialized = false;
};
} // namespace Game

// The running game's parameter of the id.
float GetGameParam(uint32_t _uId);
// The running game's resource path of the id.
const Base::CFileName& GetGameResourcePath(uint32_t _uId);

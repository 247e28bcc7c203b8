#pragma once

// TD::CTD: the game application, on the generic game layer. It owns what the
// whole game shares: the player, the actor manager, the story line and the
// challenge categories, the statistics, the debug module, the game's script
// program and the web-service client; it queues the game's start-up actions
// (TDInitActions.h) and holds the current level.
//
// Requests (start a level, end or restart it, switch to another level, pause
// or resume, credits ended) only record what is to be done; Update serves them
// at one point of the frame, after the application's update, the statistics
// and, on the first frame of a batch of loads, a full collection of the
// scripts' garbage, so a level is never torn down from inside its own update or a
// script call it made:
//   5. the start of a new level (only once OnInitialized has run);
//   6. CreditsEnded;
//   7. exactly one of: the end, the restart, the switch to another level, the
//      pause toggle (a resume while paused, a pause otherwise). A request not
//      served stays for the next update; a restart request left with no level
//      (an end served in the same frame) is cleared. A pause waits while the
//      level's view changes (CLevel::IsChangingView): a pause then would
//      freeze the view between the barn or the ship and the field, without
//      the deck; it comes once the view has come to rest.
//
// SetCurrentLevel: null is refused with a warning; the info of the current
// level asks for a restart; with no level, the level is created at once (its
// start asked for); another info while a level exists is recorded (a later
// call replaces it) and served at step 7: LevelChanged(old, null), then
// LevelChanged(null, new), and the start is asked for.
//
// Losing the window focus pauses the level at the next update (step 7 asks
// for the pause before it serves the requests), when the window is still
// without it once that frame's events are in: a loss and its return among
// the same events (a window manager taking the keyboard a moment, the window
// mapped again) pause nothing. Regaining the focus resumes nothing.
//
// The web service: OnInitialized creates the service manager with the host
// named by QUILLMOOR_SERVICE_HOST (empty or unset: no service is asked). Without
// it, IsServiceAvailable answers false and IsUpToDate true.

#include "game/Game.h"

#include "engine/resources/ResourceCheck.h"

#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/String.h"

namespace Engine
{
class CProgram;
class CScriptCompiler;
} // namespace Engine

namespace GUI
{
class CGuiManager;
}

namespace Game
{
class CServiceManager;
}

namespace TD
{
class CChallengeCategories;
class CDebugModule;
class CLevel;
class CLevelProgression;
class CStatManager;
class CTDActorManager;
class CTDLevelInfo;
class CVUNPlayer;

class CTD : public Game::CGame
{
public:
    ZK_DECLARE_TYPE(CTD, Game::CGame)

    using GameEventSubscriber = Base::CEventSubscriber<void()>;
    using LevelChangedSignature = void(CLevel*, CLevel*);
    using LevelChangedSubscriber = Base::CEventSubscriber<LevelChangedSignature>;

    // The version the web service is asked about.
    static constexpr const char* Version = "1.0.1";
    // The service's path on its host.
    static constexpr const char* ServicePath = "games/vun/services/vunservice.php";
    // The reply time-out of the service, in milliseconds.
    static constexpr uint32_t ServiceTimeOut = 800;

    CTD() = default;
    // Deletes what Shutdown did not.
    ~CTD() override;

    // The application slot: CreateInstance makes a CTD when the slot is empty
    // (and answers the instance either way).
    static CTD* CreateInstance();
    static CTD* GetInstance();
    static void DestroyInstance();

    // CGame's Init; the resource check level (and, at level 2, the master
    // file "Data/MasterFile.pvkmasterfile"); the scene camera, the player, the
    // actor manager with every factory; the story line and challenge
    // categories; the game's start-up actions; the statistics. False when the
    // game layer or the factory registration fails.
    bool Init(const Base::CString& _strTitle, const Base::CString& _strWindowClassName, int32_t _iX, int32_t _iY,
              int32_t _iWidth, int32_t _iHeight) override;
    // Drops the level, deletes the managers, runs "ReleaseScripts", releases
    // the game program, deletes what the game made, unregisters the game's
    // loader and saver rows, then CGame's Shutdown.
    void Shutdown() override;
    // The OpenAL sound player (silent without a device).
    Engine::CSoundPlayer* CreateSoundPlayer() override;
    // CGame's, then the web-service client.
    void OnInitialized() override;
    // See the file comment.
    void Update(float _fDt) override;
    // Noted for the next update (see the file comment), then the application's.
    void OnFocusLost() override;
    // The compiler start-up action 22 starts: the AngelScript compiler.
    virtual Engine::CScriptCompiler* CreateScriptCompiler();
    // The game's profile manager: a TD::CSaveManager.
    Game::CProfileManager* CreateProfileManager() override;

    // The resource check level Init hands to the resource manager.
    void SetResourceCheck(Engine::ResourceCheck::Type _eCheck) { m_ResourceCheck = _eCheck; }
    Engine::ResourceCheck::Type GetResourceCheck() const { return m_ResourceCheck; }

    CVUNPlayer* GetPlayer() const { return m_pPlayer; }
    CTDActorManager* GetActorManager() const { return m_pActorManager; }
    CLevelProgression* GetStoryLine() const { return m_pStoryLine; }
    CChallengeCategories* GetChallengeCategories() const { return m_pChallengeCategories; }
    CStatManager* GetStatManager() const { return m_pStatManager; }
    CDebugModule* GetDebugModule() const { return m_pDebugModule; }
    Engine::CProgram* GetGameProgram() const { return m_pGameProgram; }
    Game::CServiceManager* GetServiceManager() const { return m_pServiceManager; }
    CLevel* GetLevel() const { return m_pLevel; }
    bool IsPaused() const override { return m_bPaused; }
    // The application's GUI manager, or null.
    GUI::CGuiManager* GetGuiManager() const;
    Base::CString GetVersion() const { return Version; }

    // Requests (see the file comment).
    void SetCurrentLevel(CTDLevelInfo* _pLevelInfo);
    void EndCurrentLevel();
    void EndCurrentLevelForRestart();
    void Pause();
    void Resume();
    void ShowCredits();
    void HideCredits();
    bool IsStartRequested() const { return m_bStartRequested; }
    bool IsEndRequested() const { return m_bEndRequested; }
    bool IsRestartRequested() const { return m_bRestartRequested; }
    bool IsPauseToggleRequested() const { return m_bPauseToggleRequested; }
    // The level info of a switch waiting for the next update, or null.
    CTDLevelInfo* GetPendingLevelInfo() const { return m_pPendingLevelInfo; }

    // Both refuse (an Error line, the progression kept) while a level is
    // loaded or a switch to one is pending: the level reads its level info.
    void SetStoryLineFromFile(const Base::CFileName& _FileName);
    void SetChallengeCategoriesFromFile(const Base::CFileName& _FileName);

    // See the file comment.
    bool IsServiceAvailable() const;
    bool IsUpToDate() const;

    ZK_EVENT_ACCESSORS(GamePaused, GameEventSubscriber)
    ZK_EVENT_ACCESSORS(GameResumed, GameEventSubscriber)
    ZK_EVENT_ACCESSORS(CreditsAsked, GameEventSubscriber)
    ZK_EVENT_ACCESSORS(CreditsEnded, GameEventSubscriber)
    ZK_EVENT_ACCESSORS(LevelChanged, LevelChangedSubscriber)

protected:
    // The host of the web service: QUILLMOOR_SERVICE_HOST, or empty.
    virtual Base::CString GetServiceHost() const;
    // Queues the game's start-up actions (Init's step 5): 19, 20, 18, 26, 22,
    // 23, 21, 24, 25, 27, 11.
    virtual void QueueGameInitActions();

    // Creates the level for the info at once (nothing while a level exists).
    void CreateLevel(CTDLevelInfo* _pLevelInfo);
    void DropCurrentLevel();
    void SetLevelPointer(CLevel* _pLevel);
    // The pause asked for a focus lost and not back (see the file comment),
    // said in the log.
    void PauseForLostFocus();
    void ApplyPause();
    void ApplyResume();
    void ServeEnd();
    void ServeRestart();
    void ServeSwitch();
    // True (logged) when the progression must not be replaced now.
    bool RefuseProgressionChange(const char* _pWhat, const Base::CFileName& _FileName) const;

    Base::CEvent<void()> m_EventGamePaused;
    Base::CEvent<void()> m_EventGameResumed;
    Base::CEvent<void()> m_EventCreditsAsked;
    Base::CEvent<void()> m_EventCreditsEnded;
    Base::CEvent<LevelChangedSignature> m_EventLevelChanged;
    CLevel* m_pLevel = nullptr;
    CTDActorManager* m_pActorManager = nullptr;
    Engine::CProgram* m_pGameProgram = nullptr;
    CVUNPlayer* m_pPlayer = nullptr;
    CDebugModule* m_pDebugModule = nullptr;
    CLevelProgression* m_pStoryLine = nullptr;
    CChallengeCategories* m_pChallengeCategories = nullptr;
    CStatManager* m_pStatManager = nullptr;
    Game::CServiceManager* m_pServiceManager = nullptr;
    Engine::ResourceCheck::Type m_ResourceCheck = Engine::ResourceCheck::None;
    CTDLevelInfo* m_pPendingLevelInfo = nullptr;
    // Loads were queued at the last update (their full collection is done).
    bool m_bCollectedForLoads = false;
    bool m_bPaused = false;
    bool m_bPauseToggleRequested = false;
    // The focus was lost since the last update.
    bool m_bFocusLost = false;
    bool m_bRestartRequested = false;
    bool m_bEndRequested = false;
    bool m_bStartRequested = false;
    bool m_bCreditsEndedRequested = false;
};
} // namespace TD

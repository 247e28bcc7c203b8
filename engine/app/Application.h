#pragma once

// Engine::CApplication: the base of every application built on the engine, a
// single instance. It owns the engine's services (system, window, renderer,
// input, resources, sound, animation, cinematics, visual effects, localizer,
// command interpreter, debug display, network manager), creates them through
// prioritised start-up actions (InitAction.h) that run inside its own frame
// loop, runs the frame loop with a clamped variable time step, forwards mouse
// and keyboard input first to the GUI manager and then to seven input events,
// and tears the services down in a fixed order.
//
// Frame (Tick): dt is the previous frame's measured duration, at most 0.0667 s
// (no lower bound: the first frame runs with 16 microseconds); Update (dt),
// then Render. Update runs the input manager (which pumps the window's
// messages and dispatches input), then the resource manager (deferred loads),
// then, only while the window has the focus, the running actor, then the
// frame-rate lines of the debug display.
//
// Input: each handler offers the input to the GUI manager first, then raises
// the application's event with the GUI's result as the handled flag; every
// subscriber is called whatever it returns. Characters reach the GUI manager
// only. Mouse positions are converted once per new position from window
// pixels to render coordinates: render size / back-buffer size, through the
// renderer's letterboxed viewport when the picture does not fill the back
// buffer.
//
// Busy frames: while start-up actions run or resource loads are queued, a
// frame is drawn only when the renderer says one is due (a refresh period
// since the last frame shown, CRenderer::IsFrameDue); the others skip Render
// whole, so that the loop serves its work at the machine's speed instead of
// the display's pace. Input and updates still run every frame.
//
// Stop: Quit(code) ends the run at the end of the frame. Run shuts the
// services down only when the code is 0; closing the window quits with -1.
// After any other code Run still deletes the sound player (the sound device
// is closed), and it logs how the run ended.

#include "engine/animation/AnimationServices.h"
#include "engine/platform/HandlesFocusEvents.h"
#include "engine/platform/HandlesKeyboardEvents.h"
#include "engine/platform/HandlesMouseEvents.h"
#include "engine/platform/QuitRequest.h"
#include "foundation/2DVector.h"
#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <list>

namespace Base
{
class CActor;
class CCommandInterpreter;
class CNetworkManager;
} // namespace Base

namespace Engine
{
class CAnimationPlayer;
class CAppInitializer;
class CCamera;
class CCamera2D;
class CDebugDisplay;
class CDisplayTree;
class CInitAction;
class CInputManager;
class CKeyboard;
class CLocalizer;
class CMainActor;
class CMouse;
class CRenderer;
class CResourceManager;
class CRtcPlayer;
class CSoundPlayer;
class CSystem;
class CViewport;
class CVfxManager;
class IGuiManager;

class CApplication : public Base::IUncopyable,
                     public IHandlesMouseEvents,
                     public IHandlesKeyboardEvents,
                     public IHandlesFocusEvents,
                     public IAnimationServices
{
public:
    ZK_DECLARE_TYPE4(CApplication, Base::IUncopyable, IHandlesMouseEvents, IHandlesKeyboardEvents,
                     IHandlesFocusEvents)

    using KeyEvent = Base::CEvent<bool(const CKeyboard&, KeyScanCode::Value, bool)>;
    using KeySubscriber = Base::CEventSubscriber<bool(const CKeyboard&, KeyScanCode::Value, bool)>;
    using MouseButtonEvent = Base::CEvent<bool(const CMouse&, MouseButton::Type, bool)>;
    using MouseButtonSubscriber = Base::CEventSubscriber<bool(const CMouse&, MouseButton::Type, bool)>;
    using MouseMoveEvent = Base::CEvent<bool(const CMouse&, const Maths::C2DVector<float>&, bool)>;
    using MouseMoveSubscriber =
        Base::CEventSubscriber<bool(const CMouse&, const Maths::C2DVector<float>&, bool)>;
    using MouseWheelEvent = Base::CEvent<bool(const CMouse&, float, bool)>;
    using MouseWheelSubscriber = Base::CEventSubscriber<bool(const CMouse&, float, bool)>;
    // The clock of the frame loop, in microseconds (Base::GetTimeMicroseconds).
    using TimeSource = uint64_t (*)();

    // The longest time step a frame is given, in seconds.
    static constexpr float MaxTimeStep = 0.0667f;
    // The user folder is <app data>\<StudioFolderName>\<window class name>\.
    static constexpr const char* StudioFolderName = "Corvale Studio";

    // Every service null; the log channel of "System" registered.
    CApplication();
    // Destroys the action list (not the queued actions), the events and texts.
    ~CApplication() override;

    // Singleton: CreateInstance makes an Engine::CApplication (derived
    // applications have their own, which fill the same slot). The instance is
    // also the current IAnimationServices.
    static CApplication* CreateInstance();
    static CApplication* GetInstance() { return s_pInstance; }
    // Deletes the instance and clears the slot.
    static void DestroyInstance();

    // Sets the quit flag (never cleared) and the exit code (CQuitRequest, which
    // closing the window raises too).
    static void Quit(int32_t _iExitCode);
    static bool IsQuitting() { return CQuitRequest::IsRaised(); }
    static int32_t GetExitCode() { return CQuitRequest::GetExitCode(); }
    // For tests that run several applications in one process: clears the quit
    // flag and the exit code. The program itself never calls it.
    static void ResetQuit() { CQuitRequest::Reset(); }

    // QueueInitActions, then Tick until the quit flag is set; Shutdown when the
    // exit code is 0, else only the sound player is deleted; logs
    // "Application ended with exit code <code> after Shutdown" (or "without
    // Shutdown") and returns the exit code. An exception that ends the run
    // leaves it after the sound player is deleted and "Application ended by an
    // error (exit code <code>) without Shutdown" is logged, with the engine
    // exception's exit code (1 for any other exception).
    virtual int32_t Run();
    // Stores the values, creates the initializer, the main actor, the display
    // tree, both viewports, the 2D camera and the resource manager, reads the
    // clock and queues the engine's fourteen start-up actions. True.
    virtual bool Init(const Base::CString& _strTitle, const Base::CString& _strWindowClassName, int32_t _iX,
                      int32_t _iY, int32_t _iWidth, int32_t _iHeight);
    // Tears the services down in their fixed order (only after a quit with 0).
    virtual void Shutdown();
    // The sound player; none in the base.
    virtual CSoundPlayer* CreateSoundPlayer() { return nullptr; }
    // Pushes the listed actions onto the initializer (the first on top) and
    // activates it; the initializer owns them from then on.
    virtual void QueueInitActions();
    // Called once after the last start-up action; empty here.
    virtual void OnInitialized() {}
    virtual void Update(float _fDt);
    // The platform system the system action creates: an SDL system here.
    virtual CSystem* CreateSystem();

    // One frame: Update, Render (skipped on a busy frame that is not due),
    // then the clock.
    void Tick();
    void Render();
    // Start-up actions run, or resource loads are queued.
    bool IsBusy() const;

    // Start-up actions.
    // Inserts the action in the list: behind every action it depends on, one
    // more action further, then behind every action of its priority or more.
    void AddInitAction(CInitAction* _pAction);
    // Takes the first action of the id out of the list, then, recursively, the
    // actions depending on it; nothing is deleted.
    void RemoveInitAction(int32_t _iId);
    const std::list<CInitAction*>& GetInitActions() const { return m_InitActions; }
    // The main actor becomes the running actor; then OnInitialized.
    void StartMainActor();

    // The running actor: the initializer during start-up, the main actor after.
    Base::CActor* GetMainActor() const { return m_pRunningActor; }
    CMainActor* GetRootActor() const { return m_pMainActor; }
    CAppInitializer* GetInitializer() const { return m_pInitializer; }
    CLocalizer* GetLocalizer() const { return m_pLocalizer; }
    CSoundPlayer* GetSoundPlayer() const override { return m_pSoundPlayer; }
    CDebugDisplay* GetDebugDisplay() const { return m_pDebugDisplay; }
    CAnimationPlayer* GetAnimationPlayer() const override { return m_pAnimationPlayer; }
    CRtcPlayer* GetRtcPlayer() const override { return m_pRtcPlayer; }
    CVfxManager* GetVfxManager() const override { return m_pVfxManager; }
    CResourceManager* GetResourceManager() const { return m_pResourceManager; }
    IGuiManager* GetGuiManager() const { return m_pGuiManager; }
    CRenderer* GetRenderer() const { return m_pRenderer; }
    CViewport* GetFirstViewport() const override { return m_pFirstViewport; }
    CViewport* GetSecondViewport() const { return m_pSecondViewport; }
    Base::CCommandInterpreter* GetCommandInterpreter() const { return m_pCommandInterpreter; }
    CDisplayTree* GetDisplayTree() const override { return m_pDisplayTree; }
    CSystem* GetSystem() const { return m_pSystem; }
    CInputManager* GetInputManager() const { return m_pInputManager; }
    // The position (and the movement) from window pixels to render coordinates,
    // once per new position.
    void ConvertMousePosition(CMouse& _Mouse, Maths::C2DVector<float>* _pMovement) const;
    // Hands the mouse's position to the GUI manager as a move of nothing, so
    // that a GUI started after the pointer last moved shows its cursor where
    // the pointer is; nothing without a GUI or an input manager.
    void OfferPointerToGui();
    Base::CNetworkManager* GetNetworkManager() const { return m_pNetworkManager; }
    CCamera* GetSceneCamera() const { return m_pSceneCamera; }
    void SetSceneCamera(CCamera* _pCamera) { m_pSceneCamera = _pCamera; }
    CCamera2D* GetCamera2D() const { return m_pCamera2D; }
    const Base::CString& GetTitle() const { return m_strTitle; }
    const Base::CString& GetWindowClassName() const { return m_strWindowClassName; }
    const Base::CString& GetUserFolder() const { return m_strUserFolder; }
    void SetUserFolder(const Base::CString& _strFolder) { m_strUserFolder = _strFolder; }
    int32_t GetWindowX() const { return m_iX; }
    int32_t GetWindowY() const { return m_iY; }
    int32_t GetWindowWidth() const { return m_iWidth; }
    int32_t GetWindowHeight() const { return m_iHeight; }
    bool HasFocus() const { return m_bHasFocus; }
    uint32_t GetLogChannel() const { return m_uLogChannel; }

    uint64_t GetRunTime() const { return m_uRunTime; }
    // Sets the run time when the value is larger.
    void RaiseRunTime(uint64_t _uRunTime);
    uint64_t GetFrameCount() const { return m_uFrameCount; }
    float GetFramesPerSecond() const { return m_fFramesPerSecond; }
    int64_t GetLastFrameDuration() const { return m_iLastFrameDuration; }
    // The debug display's frame and rate lines (-1 until first written).
    int32_t GetFrameLine() const { return m_iFrameLine; }
    int32_t GetFPSLine() const { return m_iFPSLine; }
    void SetTimeSource(TimeSource _pTimeSource) { m_pTimeSource = _pTimeSource; }

    // False without a renderer, else the renderer's full-screen flag.
    bool IsFullScreen() const;
    // The renderer's switch; nothing without a renderer.
    void SetFullScreen(bool _bFullScreen);
    // The renderer's: a window was asked for this run (QUILLMOOR_WINDOWED) and
    // the player has not gone full screen since; false without a renderer.
    bool IsWindowedForRun() const;

    // Loads the table through the resource manager, hands it to the localizer
    // and sets the system's default language; nothing unless both the resource
    // manager and the localizer exist.
    void LoadLocalizedTexts(const Base::CFileName& _FileName);

    ZK_EVENT_ACCESSORS(KeyDown, KeySubscriber)
    ZK_EVENT_ACCESSORS(KeyUp, KeySubscriber)
    ZK_EVENT_ACCESSORS(KeyHeld, KeySubscriber)
    ZK_EVENT_ACCESSORS(MouseButtonDown, MouseButtonSubscriber)
    ZK_EVENT_ACCESSORS(MouseButtonUp, MouseButtonSubscriber)
    ZK_EVENT_ACCESSORS(MouseMove, MouseMoveSubscriber)
    ZK_EVENT_ACCESSORS(MouseWheel, MouseWheelSubscriber)

    // Input handlers (the devices' listener interfaces).
    bool OnMouseButtonDown(CMouse& _Mouse, MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(CMouse& _Mouse, MouseButton::Type _eButton) override;
    bool OnMouseMove(CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override;
    bool OnMouseWheel(CMouse& _Mouse, float _fDelta) override;
    bool OnKeyDown(CKeyboard& _Keyboard, KeyScanCode::Value _eKey) override;
    bool OnKeyUp(CKeyboard& _Keyboard, KeyScanCode::Value _eKey) override;
    bool OnKeyHeld(CKeyboard& _Keyboard, KeyScanCode::Value _eKey) override;
    bool OnChar(CKeyboard& _Keyboard, uint8_t _uCharacter) override;
    // Clears the has-focus flag: the running actor stands still.
    void OnFocusLost() override;
    void OnFocusGained() override;

protected:
    // Fills the singleton slot (derived applications' CreateInstance).
    static void SetInstance(CApplication* _pInstance)
    {
        s_pInstance = _pInstance;
        SetCurrent(_pInstance);
    }
    // Takes the sound player off the main actor and deletes it (closing its
    // device); nothing without one.
    void CloseSoundPlayer();

    Base::CActor* m_pRunningActor = nullptr;
    CCamera* m_pSceneCamera = nullptr;
    CCamera2D* m_pCamera2D = nullptr;
    CLocalizer* m_pLocalizer = nullptr;
    CDebugDisplay* m_pDebugDisplay = nullptr;
    CResourceManager* m_pResourceManager = nullptr;
    CAnimationPlayer* m_pAnimationPlayer = nullptr;
    CRtcPlayer* m_pRtcPlayer = nullptr;
    CVfxManager* m_pVfxManager = nullptr;
    uint32_t m_uLogChannel = 0;
    CSystem* m_pSystem = nullptr;
    CViewport* m_pFirstViewport = nullptr;
    CViewport* m_pSecondViewport = nullptr;
    Base::CCommandInterpreter* m_pCommandInterpreter = nullptr;
    CRenderer* m_pRenderer = nullptr;
    CInputManager* m_pInputManager = nullptr;
    CSoundPlayer* m_pSoundPlayer = nullptr;
    IGuiManager* m_pGuiManager = nullptr;
    CDisplayTree* m_pDisplayTree = nullptr;
    CAppInitializer* m_pInitializer = nullptr;
    CMainActor* m_pMainActor = nullptr;
    Base::CNetworkManager* m_pNetworkManager = nullptr;
    uint64_t m_uLastClock = 0;
    int64_t m_iLastFrameDuration = 16;
    uint64_t m_uRunTime = 0;
    uint64_t m_uFrameCount = 0;
    float m_fFramesPerSecond = 0.0f;
    float m_fFPSRefreshClock = 0.0f;
    int32_t m_iFrameLine = -1;
    int32_t m_iFPSLine = -1;
    Base::CString m_strTitle;
    Base::CString m_strWindowClassName;
    Base::CString m_strUserFolder;
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    bool m_bHasFocus = true;
    KeyEvent m_EventKeyDown;
    KeyEvent m_EventKeyUp;
    KeyEvent m_EventKeyHeld;
    MouseButtonEvent m_EventMouseButtonDown;
    MouseButtonEvent m_EventMouseButtonUp;
    MouseMoveEvent m_EventMouseMove;
    MouseWheelEvent m_EventMouseWheel;
    std::list<CInitAction*> m_InitActions;
    TimeSource m_pTimeSource;

private:
    void WriteDebugLine(int32_t& _iLine, const Base::CString& _strText);

    static inline CApplication* s_pInstance = nullptr;
};
} // namespace Engine

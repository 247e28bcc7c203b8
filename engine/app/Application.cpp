/*
 * Init builds the objects that need no start-up action and lists the actions for the rest; Run
 * stacks those on the initializer and ticks until a quit is raised. The running actor decides what
 * a frame advances: first the initializer, then, once StartMainActor is called, the main actor.
 * Services are reached through member pointers that stay null until they are created, so the frame
 * code tests them before use. Input handlers are called from outside the frame methods and share
 * the mouse conversion, the GUI manager and the events. Shutdown relies on the order of its steps,
 * because later services are still used while earlier ones are deleted.
 */
#include "engine/app/Application.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/RtcPlayer.h"
#include "engine/animation/VfxManager.h"
#include "engine/app/EngineResourceRows.h"
#include "engine/app/IGuiManager.h"
#include "engine/app/InitActions.h"
#include "engine/platform/InputManager.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SdlSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDisplay.h"
#include "engine/render/DisplayTree.h"
#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundPlayer.h"
#include "foundation/Clock.h"
#include "foundation/CommandInterpreter.h"
#include "foundation/Conversions.h"
#include "foundation/Exception.h"
#include "foundation/Logger.h"
#include "foundation/NetworkManager.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Queues a new action of T with its parameters.
template <class TAction, class TParams> void Queue(CApplication& _Application, TParams* _pParams)
{
    TAction* pAction = new TAction();
    pAction->Init(_pParams);
    _Application.AddInitAction(pAction);
}
} // namespace

// Init takes its first reading through this pointer, so another clock has to be set before Init;
// otherwise the first measured duration would be the difference between two unrelated clocks.
CApplication::CApplication() : m_pTimeSource(&Base::GetTimeMicroseconds)
{
    m_uLogChannel = Base::CLogger::GetInstance().RegisterCategory("System");
}

CApplication::~CApplication()
{
    // Actions still listed were never pushed onto the initializer: nobody else owns them.
    for (CInitAction* pAction : m_InitActions)
        delete pAction;
    m_InitActions.clear();
}

CApplication* CApplication::CreateInstance()
{
    // An instance already in the slot, also one of a derived class, is returned as it is.
    if (!s_pInstance)
        SetInstance(new CApplication());
    return s_pInstance;
}

void CApplication::DestroyInstance()
{
    // The slot is emptied before the delete, so code that runs during destruction gets null from
    // GetInstance and not a half-destroyed application.
    CApplication* pInstance = s_pInstance;
    SetInstance(nullptr);
    delete pInstance;
}

void CApplication::Quit(int32_t _iExitCode)
{
    CQuitRequest::Raise(_iExitCode);
}

CSystem* CApplication::CreateSystem()
{
    return new CSdlSystem();
}

bool CApplication::Init(const Base::CString& _strTitle, const Base::CString& _strWindowClassName, int32_t _iX,
                        int32_t _iY, int32_t _iWidth, int32_t _iHeight)
{
    m_strTitle = _strTitle;
    m_strWindowClassName = _strWindowClassName;
    m_iX = _iX;
    m_iY = _iY;
    m_iWidth = _iWidth;
    m_iHeight = _iHeight;

    m_pInitializer = new CAppInitializer();
    m_pMainActor = new CMainActor();
    m_pMainActor->Activate();
    // The main actor is active from here on but gets no updates until StartMainActor makes it the
    // running actor.
    m_pRunningActor = m_pInitializer;

    m_pDisplayTree = new CDisplayTree();
    m_pFirstViewport = new CViewport(0, 0, _iWidth, _iHeight);
    m_pSecondViewport = new CViewport(0, 0, _iWidth, _iHeight);
    m_pCamera2D = new CCamera2D();

    // The first Tick measures from this reading, so its duration includes the time between Init
    // and Run. That reaches the second frame as its time step, cut to MaxTimeStep.
    m_uLastClock = m_pTimeSource();

    const uint32_t uChannel = m_uLogChannel;
    // The services do not exist yet, so the typed parameters carry the address of the member and
    // not its value. The order of these calls is not by itself the order of execution:
    // AddInitAction places each action by its dependencies and priority.
    Queue<CCreateSystemState>(*this, new CTypedInitActionParams<CSystem*>(uChannel, &m_pSystem));
    Queue<CCreateMainWindowState>(*this, new CInitActionParams(uChannel));
    Queue<CCreateRendererState>(*this, new CTypedInitActionParams<CRenderer*>(uChannel, &m_pRenderer));
    // The resource manager is constructed at once, unlike the services whose member address goes
    // to an action; its own action gets the log channel only.
    m_pResourceManager = new CResourceManager(GetEngineResourceRows());
    Queue<CCreateResourceManagerState>(*this, new CInitActionParams(uChannel));
    Queue<CCreateDefaultShadersState>(*this, new CInitActionParams(uChannel));
    Queue<CCreateInputManagerState>(*this,
                                    new CTypedInitActionParams<CInputManager*>(uChannel, &m_pInputManager));
    Queue<CCreateCommandInterpreterState>(
        *this, new CTypedInitActionParams<Base::CCommandInterpreter*>(uChannel, &m_pCommandInterpreter));
    Queue<CCreateDebugDisplayState>(*this,
                                    new CTypedInitActionParams<CDebugDisplay*>(uChannel, &m_pDebugDisplay));
    Queue<CCreateAnimationPlayerState>(
        *this, new CTypedInitActionParams<CAnimationPlayer*>(uChannel, &m_pAnimationPlayer));
    Queue<CCreateRtcPlayerState>(*this, new CTypedInitActionParams<CRtcPlayer*>(uChannel, &m_pRtcPlayer));
    Queue<CCreateVfxManagerState>(*this, new CTypedInitActionParams<CVfxManager*>(uChannel, &m_pVfxManager));
    Queue<CCreateLocalizerState>(*this, new CTypedInitActionParams<CLocalizer*>(uChannel, &m_pLocalizer));
    Queue<CCreateSoundPlayerState>(*this,
                                   new CTypedInitActionParams<CSoundPlayer*>(uChannel, &m_pSoundPlayer));
    Queue<CLastInitAction>(*this, new CInitActionParams(uChannel));
    return true;
}

int32_t CApplication::Run()
{
    QueueInitActions();
    try
    {
        while (!IsQuitting())
            Tick();
    }
    catch (...)
    {
        // An error that ends the run (the program entry shows it and exits
        // with the exception's code): the sound device is closed all the same.
        int iExitCode = Base::CException::FailureExitCode;
        // Throwing again inside the handler sorts the unknown exception by type: an engine
        // exception supplies its own exit code, any other keeps the default set above.
        try
        {
            throw;
        }
        catch (const Base::CException& exception)
        {
            iExitCode = exception.GetExitCode();
        }
        catch (...)
        {
        }
        CloseSoundPlayer();
        Base::CLogger::GetInstance().LogLastLine("Application ended by an error (exit code " +
                                                     Base::ConvertToString(iExitCode) + ") without Shutdown",
                                                 Base::LogLevel::Error, m_uLogChannel);
        // The inner handlers have ended by now, so this passes on the original exception, not a
        // copy made here.
        throw;
    }
    // The code is read once, so the choice of Shutdown, the log line and the returned value agree
    // even if Shutdown raises another quit.
    const int32_t iExitCode = GetExitCode();
    if (iExitCode == 0)
    {
        Shutdown();
    }
    else
    {
        // Without Shutdown the services stay as they are, but the sound device
        // is closed: left open, its driver complains at exit and a device that
        // records to a file leaves it unfinished.
        CloseSoundPlayer();
    }
    Base::CLogger::GetInstance().LogLastLine("Application ended with exit code " +
                                                 Base::ConvertToString(iExitCode) +
                                                 (iExitCode == 0 ? " after Shutdown" : " without Shutdown"),
                                             Base::LogLevel::Information, m_uLogChannel);
    return iExitCode;
}

void CApplication::CloseSoundPlayer()
{
    if (!m_pSoundPlayer)
        return;
    // A main actor that kept the deleted player as a child would reach it again at its next update
    // or when it destroys its children. The parent is compared first because the player may not be
    // attached.
    if (m_pMainActor && m_pSoundPlayer->GetParent() == m_pMainActor)
        m_pMainActor->RemoveChild(m_pSoundPlayer);
    delete m_pSoundPlayer;
    // Clearing the pointer makes a second call do nothing.
    m_pSoundPlayer = nullptr;
}

void CApplication::Tick()
{
    // A quit asked for by a signal (SIGTERM, SIGINT) is taken here, as a close.
    if (CQuitSignals::TakeRequest())
        Quit(-1);
    // Microseconds become seconds: the initial 16 gives 0.000016, while a stall of 250000 gives
    // 0.25 and is cut to 0.0667, so one slow frame cannot make the actors jump.
    float fDt = float(m_iLastFrameDuration) / 1000000.0f;
    if (fDt > MaxTimeStep)
        fDt = MaxTimeStep;

    Update(fDt);
    // IsBusy is asked after Update, so the frame in which the last queued work completes is
    // already drawn without asking whether it is due.
    if (!IsBusy() || !m_pRenderer || m_pRenderer->IsFrameDue())
        Render();

    // The reading is taken after Render, so the duration covers the whole frame. The run time adds
    // this full duration, not the clamped step, and can therefore run ahead of the sum of the
    // steps given to the actors.
    const uint64_t uClock = m_pTimeSource();
    m_iLastFrameDuration = int64_t(uClock - m_uLastClock);
    m_uRunTime += uint64_t(m_iLastFrameDuration);
    ++m_uFrameCount;
    m_uLastClock = uClock;
}

bool CApplication::IsBusy() const
{
    // The initializer stays allocated until Shutdown, so its existence alone says nothing; it
    // counts only while it is the running actor.
    return (m_pInitializer && m_pRunningActor == m_pInitializer) ||
           (m_pResourceManager && m_pResourceManager->HasPendingLoads());
}

// The reference is to the member that remembers the line, so the number survives between calls.
// The caller must have checked that the debug display exists.
void CApplication::WriteDebugLine(int32_t& _iLine, const Base::CString& _strText)
{
    // The line keeps the number its first append gave it.
    if (_iLine < 0)
        _iLine = int32_t(m_pDebugDisplay->AddLine(_strText));
    else
        m_pDebugDisplay->SetLine(_strText, uint32_t(_iLine));
}

void CApplication::Update(float _fDt)
{
    // Input goes first, so a focus change dispatched here already decides whether the running
    // actor moves in this same frame. Resource loads come before the focus test and go on in the
    // background.
    if (m_pInputManager)
        m_pInputManager->Update(_fDt);
    if (m_pResourceManager)
        m_pResourceManager->Update(_fDt);
    if (!m_bHasFocus)
        return;
    if (m_pRunningActor)
        m_pRunningActor->Update(_fDt);

    // This clock also counts while the debug display is hidden, so the lines are written at the
    // first update after it is shown if 0.1 s have gone by.
    m_fFPSRefreshClock += _fDt;
    // A step of zero has no rate; the division below needs this return.
    if (_fDt == 0.0f)
        return;
    if (!m_pDebugDisplay || !m_pDebugDisplay->IsVisible())
        return;
    // The shown rate follows the measured one with a time constant of 0.75 s. From 60 with a step
    // of 0.02 the measured rate is 50, and the value moves by (50 - 60) / 0.75 * 0.02, about
    // -0.27, to 59.73. With steps up to MaxTimeStep the share taken stays below a tenth, so it
    // cannot overshoot.
    const float fRate = 1.0f / _fDt;
    if (m_fFramesPerSecond == fRate)
        m_fFramesPerSecond = fRate;
    else
        m_fFramesPerSecond += ((fRate - m_fFramesPerSecond) / 0.75f) * _fDt;
    if (m_fFPSRefreshClock >= 0.1f)
    {
        m_fFPSRefreshClock = 0.0f;
        WriteDebugLine(m_iFrameLine, "Frame # " + Base::ConvertToString(m_uFrameCount));
        WriteDebugLine(m_iFPSLine, "FPS: " + Base::ConvertToString(int32_t(m_fFramesPerSecond)));
    }
}

void CApplication::Render()
{
    // Frames run before the start-up action has created the renderer; they draw nothing.
    if (!m_pRenderer)
        return;
    // The order of the calls sets the layers: the display tree through the scene camera, then the
    // GUI through the 2D camera on the second viewport, and the debug display last.
    m_pRenderer->SetDefaultRenderStates();
    m_pRenderer->Clear(*m_pFirstViewport);
    m_pRenderer->BeginScene(*m_pFirstViewport);
    if (m_pSceneCamera)
        m_pSceneCamera->Apply(*m_pFirstViewport, m_pRenderer);
    if (m_pDisplayTree)
        m_pDisplayTree->Render(*m_pRenderer);
    if (m_pCamera2D)
        m_pCamera2D->Apply(*m_pSecondViewport, m_pRenderer);
    if (m_pGuiManager)
        m_pGuiManager->Render(*m_pRenderer);
    if (m_pDebugDisplay)
        m_pDebugDisplay->Render(*m_pRenderer);
    m_pRenderer->EndScene();
    m_pRenderer->Present();
}

void CApplication::Shutdown()
{
    Base::CLogger& logger = Base::CLogger::GetInstance();
    const auto log = [&logger, this](const char* _pText)
    { logger.Log(_pText, Base::LogLevel::Information, m_uLogChannel); };
    // Every service actor leaves the main actor before it is deleted, and the
    // main actor is empty when it goes.
    const auto detach = [this](Base::CActor* _pActor)
    {
        if (_pActor && m_pMainActor && _pActor->GetParent() == m_pMainActor)
            m_pMainActor->RemoveChild(_pActor);
    };

    // 1. The sound player.
    CloseSoundPlayer();
    // 2-3.
    log("Stopping Application (Release)");
    delete m_pCamera2D;
    m_pCamera2D = nullptr;
    // 4.
    log("Stopping Localizer");
    delete m_pLocalizer;
    m_pLocalizer = nullptr;
    // 5. Rtc player, effects manager, animation player.
    detach(m_pAnimationPlayer);
    detach(m_pRtcPlayer);
    detach(m_pVfxManager);
    delete m_pRtcPlayer;
    m_pRtcPlayer = nullptr;
    // The manager's destructor deletes the effects that are left, so it runs while the animation
    // player, the renderer and the resource manager still exist. The member is cleared afterwards,
    // so GetVfxManager still returns the manager while those effects unregister.
    delete m_pVfxManager;
    m_pVfxManager = nullptr;
    delete m_pAnimationPlayer;
    m_pAnimationPlayer = nullptr;
    // 6. The network manager, then the main actor with the actors it still
    // owns (the command interpreter is deleted on its own, below).
    delete m_pNetworkManager;
    m_pNetworkManager = nullptr;
    if (m_pMainActor)
    {
        // Left attached, the interpreter would be destroyed with the children and then deleted a
        // second time in step 10.
        detach(m_pCommandInterpreter);
        m_pMainActor->DestroyAllChildren();
        // The running actor is only a second pointer to the main actor here; cleared, it cannot
        // dangle, and Update skips it.
        if (m_pRunningActor == m_pMainActor)
            m_pRunningActor = nullptr;
        delete m_pMainActor;
        m_pMainActor = nullptr;
    }
    // 7.
    log("Stopping DebugDisplay");
    if (m_pDebugDisplay)
    {
        m_pDebugDisplay->Stop();
        delete m_pDebugDisplay;
        m_pDebugDisplay = nullptr;
    }
    // 8.
    if (m_pRenderer)
        m_pRenderer->Shutdown();
    // 9.
    log("Stopping Resource Manager");
    if (m_pResourceManager)
    {
        m_pResourceManager->Stop();
        delete m_pResourceManager;
        m_pResourceManager = nullptr;
    }
    // 10.
    if (m_pCommandInterpreter)
    {
        m_pCommandInterpreter->Stop();
        delete m_pCommandInterpreter;
        m_pCommandInterpreter = nullptr;
    }
    // 11.
    delete m_pSecondViewport;
    m_pSecondViewport = nullptr;
    delete m_pFirstViewport;
    m_pFirstViewport = nullptr;
    // 12.
    if (m_pInputManager)
    {
        // The application is itself a listener of the devices and of the focus, so it signs off
        // while the input manager still exists.
        m_pInputManager->GetMouse()->RemoveListener(this);
        m_pInputManager->GetKeyboard()->RemoveListener(this);
        m_pInputManager->RemoveFocusListener(this);
        delete m_pInputManager;
        m_pInputManager = nullptr;
    }
    // 13.
    delete m_pDisplayTree;
    m_pDisplayTree = nullptr;
    // 14.
    if (m_pSystem)
    {
        // The renderer was only shut down in step 8; the object was kept so that the system can
        // destroy it here, before the system itself goes.
        m_pSystem->DestroyRenderer(m_pRenderer);
        delete m_pSystem;
        m_pSystem = nullptr;
    }
    else
    {
        // Without a system there is nothing to hand the renderer to, so it is deleted directly.
        delete m_pRenderer;
        m_pRenderer = nullptr;
    }
    // 15.
    if (m_pInitializer)
    {
        // A quit during start-up can leave actions on the stack; they are popped before their
        // owner is deleted.
        m_pInitializer->PopAllStates();
        if (m_pRunningActor == m_pInitializer)
            m_pRunningActor = nullptr;
        delete m_pInitializer;
        m_pInitializer = nullptr;
    }
    // 16.
    log("Stopping Application (Release) OK");
}

void CApplication::AddInitAction(CInitAction* _pAction)
{
    // Take the list A (priority 10), B (5), C (1) and a new action of priority 5 that depends on
    // A. Step 1 stops at B, step 2 passes B, step 3 stops at C since 1 is less than 5, and the
    // result is A, B, new, C. Without dependencies and with priority 20, the new action passes A
    // by step 2 alone and lands second: it takes the front only of an empty list.
    const int32_t iPriority = _pAction->GetPriority();
    const std::vector<int32_t>& dependencies = _pAction->GetDependencies();

    // 1. Behind the action that completes the dependencies (the front when there are none).
    std::vector<bool> found(dependencies.size(), false);
    const auto allFound = [&found]()
    { return std::all_of(found.begin(), found.end(), [](bool b) { return b; }); };
    // A dependency that is not listed never sets its flag, so the walk runs to the end and the
    // action is appended there.
    auto it = m_InitActions.begin();
    while (!allFound() && it != m_InitActions.end())
    {
        const int32_t iId = (*it)->GetId();
        for (size_t i = 0; i < dependencies.size(); ++i)
            if (dependencies[i] == iId)
                found[i] = true;
        ++it;
    }
    // 2. One more, whatever its priority.
    if (it != m_InitActions.end())
        ++it;
    // 3. Past every action of this priority or more.
    while (it != m_InitActions.end() && (*it)->GetPriority() >= iPriority)
        ++it;
    // 4.
    m_InitActions.insert(it, _pAction);
}

void CApplication::RemoveInitAction(int32_t _iId)
{
    auto it = std::find_if(m_InitActions.begin(), m_InitActions.end(),
                           [_iId](const CInitAction* _pAction) { return _pAction->GetId() == _iId; });
    if (it == m_InitActions.end())
        return;
    // The list only forgets the action; from here on its destructor loop no longer frees it, so
    // whoever holds the pointer is responsible for it.
    m_InitActions.erase(it);
    // The dependants: each removal may in turn remove its own dependants.
    for (;;)
    {
        // The search starts from the front each time, because the recursive call may have erased
        // any number of nodes. If 2 depends on 1 and 3 on 2, removing 1 removes 2, whose own call
        // removes 3. Each call that finds its id erases one action, so even a circular dependency
        // ends.
        auto dependant = std::find_if(
            m_InitActions.begin(), m_InitActions.end(),
            [_iId](const CInitAction* _pAction)
            {
                const std::vector<int32_t>& dependencies = _pAction->GetDependencies();
                return std::find(dependencies.begin(), dependencies.end(), _iId) != dependencies.end();
            });
        if (dependant == m_InitActions.end())
            break;
        RemoveInitAction((*dependant)->GetId());
    }
}

void CApplication::QueueInitActions()
{
    // Before Init there is no initializer; the actions then stay listed and the destructor deletes
    // them.
    if (!m_pInitializer)
        return;
    // The initializer works as a stack, so the list is pushed backwards: A, B, C goes on as C, B,
    // A and leaves A on top.
    for (auto it = m_InitActions.rbegin(); it != m_InitActions.rend(); ++it)
        m_pInitializer->PushState(*it);
    // The initializer owns them now.
    m_InitActions.clear();
    m_pInitializer->Activate();
}

void CApplication::StartMainActor()
{
    // The switch comes before the hook, so inside OnInitialized GetMainActor already returns the
    // main actor and the initializer no longer makes the application busy.
    m_pRunningActor = m_pMainActor;
    OnInitialized();
}

void CApplication::RaiseRunTime(uint64_t _uRunTime)
{
    // The run time never goes backwards here: at 5000000, a value of 3000000 is ignored, while
    // 8000000 is taken and Tick goes on adding to it.
    if (_uRunTime > m_uRunTime)
        m_uRunTime = _uRunTime;
}

bool CApplication::IsFullScreen() const
{
    return m_pRenderer && m_pRenderer->IsFullscreen();
}

void CApplication::SetFullScreen(bool _bFullScreen)
{
    if (m_pRenderer)
        m_pRenderer->SetFullscreen(_bFullScreen);
}

bool CApplication::IsWindowedForRun() const
{
    return m_pRenderer && m_pRenderer->IsWindowedForRun();
}

void CApplication::LoadLocalizedTexts(const Base::CFileName& _FileName)
{
    if (!m_pResourceManager || !m_pLocalizer)
        return;
    CTypedResourceHandle<CLocalizedTexts> texts(m_pResourceManager->LoadResource(_FileName));
    m_pLocalizer->SetLocalizedTexts(texts);
    // Without a system the localizer gets the texts but no language from here.
    if (m_pSystem)
        m_pLocalizer->SetLanguage(m_pSystem->GetDefaultLanguage());
}

void CApplication::ConvertMousePosition(CMouse& _Mouse, Maths::C2DVector<float>* _pMovement) const
{
    // The returns before the conversion leave the converted flag unset, so a later call can still
    // convert the same position once the renderer and its sizes are available.
    if (_Mouse.IsConverted() || !m_pRenderer)
        return;
    const uint32_t uBackWidth = m_pRenderer->GetBackBufferWidth();
    const uint32_t uBackHeight = m_pRenderer->GetBackBufferHeight();
    const uint32_t uRenderWidth = m_pRenderer->GetReferenceWidth();
    const uint32_t uRenderHeight = m_pRenderer->GetReferenceHeight();
    // A window without size (minimised, or between two display modes): no scale.
    if (uBackWidth == 0 || uBackHeight == 0 || uRenderWidth == 0 || uRenderHeight == 0)
        return;
    // The picture fills the renderer's viewport of the back buffer: all of it,
    // or a centred part of the render size's aspect (full screen on a desktop
    // of another shape). Positions are mapped through that part.
    float fLeft = 0.0f;
    float fTop = 0.0f;
    float fWidth = float(uBackWidth);
    float fHeight = float(uBackHeight);
    const CViewport& viewport = m_pRenderer->GetViewport();
    // A viewport without size keeps the whole back buffer as the picture, which also keeps the
    // divisions below away from zero.
    if (viewport.GetWidth() > 0 && viewport.GetHeight() > 0)
    {
        fLeft = float(viewport.GetX());
        fTop = float(viewport.GetY());
        fWidth = float(viewport.GetWidth());
        fHeight = float(viewport.GetHeight());
    }
    // With a render size of 1024 x 768 and a viewport of 1440 x 1080 at (240, 0) in a 1920 x 1080
    // back buffer, both scales are 0.711. The pointer at (960, 540) becomes (512, 384), the
    // centre. Nothing is clamped: x = 0, in the left bar, becomes about -170.7.
    const float fScaleX = float(uRenderWidth) / fWidth;
    const float fScaleY = float(uRenderHeight) / fHeight;
    const Maths::C2DVector<float>& position = _Mouse.GetPosition();
    _Mouse.SetConvertedPosition(
        Maths::C2DVector<float>((position.x - fLeft) * fScaleX, (position.y - fTop) * fScaleY));
    _Mouse.SetConverted(true);
    // A movement is a difference of two positions, so it is scaled but not shifted by the
    // viewport's corner.
    if (_pMovement)
        *_pMovement = Maths::C2DVector<float>(_pMovement->x * fScaleX, _pMovement->y * fScaleY);
}

void CApplication::OfferPointerToGui()
{
    if (!m_pGuiManager || !m_pInputManager || !m_pInputManager->GetMouse())
        return;
    CMouse& mouse = *m_pInputManager->GetMouse();
    // The GUI manager is called directly and not through OnMouseMove, so subscribers of the move
    // event hear nothing of this made-up move.
    Maths::C2DVector<float> movement(0.0f, 0.0f);
    ConvertMousePosition(mouse, &movement);
    m_pGuiManager->OnMouseMove(mouse, movement);
}

bool CApplication::OnMouseButtonDown(CMouse& _Mouse, MouseButton::Type _eButton)
{
    // Converting first lets the GUI manager and the subscribers read the same render coordinates.
    // A button carries no movement, hence the null.
    ConvertMousePosition(_Mouse, nullptr);
    // Without a GUI manager the flag is false and the event is still raised.
    const bool bHandled = m_pGuiManager && m_pGuiManager->OnMouseButtonDown(_Mouse, _eButton);
    m_EventMouseButtonDown.Raise(_Mouse, _eButton, bHandled);
    return bHandled;
}

bool CApplication::OnMouseButtonUp(CMouse& _Mouse, MouseButton::Type _eButton)
{
    ConvertMousePosition(_Mouse, nullptr);
    const bool bHandled = m_pGuiManager && m_pGuiManager->OnMouseButtonUp(_Mouse, _eButton);
    m_EventMouseButtonUp.Raise(_Mouse, _eButton, bHandled);
    return bHandled;
}

bool CApplication::OnMouseMove(CMouse& _Mouse, Maths::C2DVector<float>& _Movement)
{
    // The movement is changed in place, so the GUI manager, the subscribers and the caller's own
    // variable all see the scaled value.
    ConvertMousePosition(_Mouse, &_Movement);
    const bool bHandled = m_pGuiManager && m_pGuiManager->OnMouseMove(_Mouse, _Movement);
    m_EventMouseMove.Raise(_Mouse, _Movement, bHandled);
    return bHandled;
}

bool CApplication::OnMouseWheel(CMouse& _Mouse, float _fDelta)
{
    ConvertMousePosition(_Mouse, nullptr);
    const bool bHandled = m_pGuiManager && m_pGuiManager->OnMouseWheel(_Mouse, _fDelta);
    m_EventMouseWheel.Raise(_Mouse, _fDelta, bHandled);
    return bHandled;
}

bool CApplication::OnKeyDown(CKeyboard& _Keyboard, KeyScanCode::Value _eKey)
{
    // Subscribers are called also for keys the GUI has handled; they have to look at the flag if
    // they must not react twice.
    const bool bHandled = m_pGuiManager && m_pGuiManager->OnKeyDown(_Keyboard, _eKey);
    m_EventKeyDown.Raise(_Keyboard, _eKey, bHandled);
    return bHandled;
}

bool CApplication::OnKeyUp(CKeyboard& _Keyboard, KeyScanCode::Value _eKey)
{
    const bool bHandled = m_pGuiManager && m_pGuiManager->OnKeyUp(_Keyboard, _eKey);
    m_EventKeyUp.Raise(_Keyboard, _eKey, bHandled);
    return bHandled;
}

bool CApplication::OnKeyHeld(CKeyboard& _Keyboard, KeyScanCode::Value _eKey)
{
    const bool bHandled = m_pGuiManager && m_pGuiManager->OnKeyHeld(_Keyboard, _eKey);
    m_EventKeyHeld.Raise(_Keyboard, _eKey, bHandled);
    return bHandled;
}

bool CApplication::OnChar(CKeyboard& _Keyboard, uint8_t _uCharacter)
{
    return m_pGuiManager && m_pGuiManager->OnChar(_Keyboard, _uCharacter);
}

void CApplication::OnFocusLost()
{
    // The frame loop itself goes on: frames are still drawn, and Tick still adds their durations
    // to the run time while the actors stand still.
    m_bHasFocus = false;
}

void CApplication::OnFocusGained()
{
    // The actors resume with an ordinary step, because Tick measured each frame in between and the
    // pause was never summed up into one.
    m_bHasFocus = true;
}
} // namespace Engine

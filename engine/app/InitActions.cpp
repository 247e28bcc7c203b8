/*
 * Brings the engine up one service per action. Each Update lets the base state go first and stops
 * if that returns false, then does its work and pops itself so that the next action can run. What
 * an action makes goes through its typed parameters into a pointer owned elsewhere, and later
 * actions reach it through the application, so the system must exist before the window, renderer
 * and input manager. Failures differ: the renderer throws, the resource manager stays queued and
 * tries again, and the window and debug display log an error and let start-up go on.
 */
#include "engine/app/InitActions.h"

#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/RtcPlayer.h"
#include "engine/animation/VfxManager.h"
#include "engine/app/Application.h"
#include "engine/platform/InputManager.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/System.h"
#include "engine/render/DebugDisplay.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/NullSoundPlayer.h"
#include "engine/sound/SoundPlayer.h"
#include "foundation/CommandInterpreter.h"
#include "foundation/Exception.h"
#include "foundation/FileSystem.h"
#include "foundation/Logger.h"
#include "foundation/NativePath.h"
#include "foundation/NetworkManager.h"

#include <filesystem>
#include <system_error>

namespace Engine
{
namespace
{
// Gives the actions the single application object; the check stops an action that runs when there
// is none.
CApplication& App()
{
    CApplication* pApplication = CApplication::GetInstance();
    ZK_CHECK(pApplication, "No application");
    return *pApplication;
}
} // namespace

bool CCreateSystemState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting System");
    // The type argument is itself a pointer, so the parameters must be
    // CTypedInitActionParams<CSystem*> and the result is the address of the pointer to fill in.
    CSystem** ppSystem = GetTarget<CSystem*>();
    CApplication& application = App();
    *ppSystem = application.CreateSystem();
    CSystem* pSystem = *ppSystem;
    pSystem->CreateConsole();

    // The override wins and is used as it stands, with no studio or window class folder appended.
    // Only when it is empty is the path built from the application data folder, and if that is
    // empty too, userFolder stays empty and the branches below do without a file.
    Base::CDirName userFolder = CSystem::GetUserFolderOverride();
    if (userFolder.IsEmpty())
    {
        const Base::CDirName& appData = pSystem->GetAppDataFolder();
        if (!appData.IsEmpty())
            userFolder = appData + CApplication::StudioFolderName + application.GetWindowClassName();
    }
    // Stored even when empty. CCreateResourceManagerState reads it back from the application, so
    // it has to be set before that action runs.
    application.SetUserFolder(userFolder.GetString());
    Base::CLogger& logger = Base::CLogger::GetInstance();
    if (userFolder.IsEmpty())
    {
        Log("No folder for the game's data: the log is not written to a file", Base::LogLevel::Warning);
    }
    else
    {
        Base::CFileSystem& fileSystem = Base::GetFileSystem();
        // The tree is created only when the folder is missing, and the warning needs both tests to
        // fail: an existing folder goes straight to setting the log file.
        if (!fileSystem.DoesFolderExist(userFolder) && !fileSystem.CreateDirectoryTree(userFolder))
            Log("Cannot create the folder " + Base::ToNativePath(userFolder.GetString()) +
                    ": the log is not written to a file",
                Base::LogLevel::Warning);
        else
            logger.SetFileName(userFolder + Base::CFileName("event.log"));
    }
    // From here on a log without a file goes to stderr rather than nowhere.
    logger.SetStandardErrorWithoutFile(true);
    Log("User folder: " + (userFolder.IsEmpty() ? Base::CString("none") : Base::ToNativePath(userFolder.GetString())));
    // With an error code, current_path reports a failure here instead of throwing, so an
    // unreadable working folder costs only the word "unknown" in the log.
    std::error_code error;
    const std::filesystem::path workingFolder = std::filesystem::current_path(error);
    Log("Working folder: " + Base::CString(error ? "unknown" : workingFolder.string()));
    // The path is relative, so this looks in the working folder just logged. A missing folder does
    // not stop start-up.
    if (!Base::GetFileSystem().DoesFolderExist(Base::CDirName("Data\\")))
        Log("No Data folder in the working folder: the game's files will not be found", Base::LogLevel::Warning);
    PopSelf();
    Log("System Started");
    return true;
}

bool CCreateMainWindowState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Creating Main Window");
    CApplication& application = App();
    CSystem* pSystem = application.GetSystem();
    // Without a system the call is skipped, and the test after the pop reports it with the same
    // error as a window that was not created.
    if (pSystem)
        pSystem->CreateMainWindow(application.GetTitle(), application.GetWindowX(), application.GetWindowY(),
                                  application.GetWindowWidth(), application.GetWindowHeight());
    // Popped whether or not there is a window: this action makes one attempt and is not run again.
    PopSelf();
    if (pSystem && pSystem->HasMainWindow())
        Log("Main Window Created");
    else
        Log("The main window could not be created", Base::LogLevel::Error);
    return true;
}

bool CCreateRendererState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Renderer");
    CRenderer** ppRenderer = GetTarget<CRenderer*>();
    CApplication& application = App();
    CSystem* pSystem = application.GetSystem();
    ZK_CHECK(pSystem, "No system to create the renderer");
    *ppRenderer = pSystem->CreateRenderer();
    // Init is reached only when a renderer was returned. The throw comes before PopSelf, so on
    // failure the action does not pop itself and the cursor is not hidden.
    if (!*ppRenderer ||
        !(*ppRenderer)->Init(uint32_t(application.GetWindowWidth()), uint32_t(application.GetWindowHeight())))
        throw Base::CException("false", "Cannot start Renderer");
    pSystem->HideCursor();
    PopSelf();
    Log("Renderer Started");
    return true;
}

bool CCreateResourceManagerState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting ResourceManager");
    CResourceManager* pManager = App().GetResourceManager();
    // The folder must be handed over before Start, and it is handed over again on each retry.
    if (pManager)
        pManager->SetUserFolder(Base::CDirName(App().GetUserFolder()));
    if (!pManager || !pManager->Start())
    {
        Log("Cannot start resource manager", Base::LogLevel::CriticalError);
        // Leaving without PopSelf keeps this action on top, so the actions waiting below it do not
        // run. If Start fails on two frames and succeeds on the third, the starting line is logged
        // three times, the error twice and the end line once.
        return false;
    }
    PopSelf();
    Log("ResourceManager Started");
    return true;
}

bool CCreateDefaultShadersState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    PopSelf();
    return true;
}

bool CCreateInputManagerState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Input Manager");
    CInputManager** ppInputManager = GetTarget<CInputManager*>();
    CApplication& application = App();
    CSystem* pSystem = application.GetSystem();
    ZK_CHECK(pSystem, "No system to create the input manager");
    CInputManager* pInputManager = pSystem->CreateInputManager();
    *ppInputManager = pInputManager;
    // The application is registered for mouse, keyboard and focus before Activate, so it is
    // already listening when the input manager becomes active.
    pInputManager->GetMouse()->AddListener(&application);
    pInputManager->GetKeyboard()->AddListener(&application);
    pInputManager->AddFocusListener(&application);
    pInputManager->Activate();
    PopSelf();
    Log("Input Manager Started");
    return true;
}

bool CCreateCommandInterpreterState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Command Interpreter");
    Base::CCommandInterpreter** ppInterpreter = GetTarget<Base::CCommandInterpreter*>();
    // The pointer is stored in the target before Start is called, so code that runs during Start
    // can already find the interpreter there.
    Base::CCommandInterpreter* pInterpreter = new Base::CCommandInterpreter();
    *ppInterpreter = pInterpreter;
    pInterpreter->Start();
    App().GetRootActor()->AddChild(pInterpreter);
    PopSelf();
    Log("Command Interpreter Started");
    return true;
}

bool CCreateDebugDisplayState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Debug Display");
    CDebugDisplay** ppDisplay = GetTarget<CDebugDisplay*>();
    *ppDisplay = new CDebugDisplay();
    // A failed start keeps the object: the target still points at the display, and the action pops
    // as usual.
    if (!(*ppDisplay)->Start())
        Log("Cannot start debug Display", Base::LogLevel::CriticalError);
    PopSelf();
    Log("Debug Display Started");
    return true;
}

bool CCreateAnimationPlayerState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Animation Player");
    CAnimationPlayer** ppPlayer = GetTarget<CAnimationPlayer*>();
    CAnimationPlayer* pPlayer = new CAnimationPlayer();
    *ppPlayer = pPlayer;
    pPlayer->Activate();
    App().GetRootActor()->AddChild(pPlayer);
    // The handlers are created here and passed straight to the player; this action keeps no
    // pointer to them.
    pPlayer->AddMessageHandler(new CPlaySoundHandler());
    pPlayer->AddMessageHandler(new CImportHandler());
    pPlayer->AddMessageHandler(new CSetAnimationHandler());
    pPlayer->AddMessageHandler(new CDoEventHandler());
    pPlayer->AddMessageHandler(new CDestroyHandler());
    Log("Animation Player Started");
    PopSelf();
    return true;
}

bool CCreateRtcPlayerState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Rtc Player");
    CRtcPlayer** ppPlayer = GetTarget<CRtcPlayer*>();
    CRtcPlayer* pPlayer = new CRtcPlayer();
    *ppPlayer = pPlayer;
    pPlayer->Activate();
    App().GetRootActor()->AddChild(pPlayer);
    PopSelf();
    return true;
}

bool CCreateVfxManagerState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    // Follows the same steps as the Rtc player's action, but writes no log lines of its own.
    CVfxManager** ppManager = GetTarget<CVfxManager*>();
    CVfxManager* pManager = new CVfxManager();
    *ppManager = pManager;
    pManager->Activate();
    App().GetRootActor()->AddChild(pManager);
    PopSelf();
    return true;
}

bool CCreateLocalizerState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Localizer");
    // Unlike the players, the localizer is not attached to the root actor; the target is the only
    // place where its pointer is stored.
    CLocalizer** ppLocalizer = GetTarget<CLocalizer*>();
    *ppLocalizer = new CLocalizer();
    PopSelf();
    Log("Localizer Started");
    return true;
}

bool CCreateSoundPlayerState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Sound player");
    CSoundPlayer** ppPlayer = GetTarget<CSoundPlayer*>();
    CApplication& application = App();
    // A null result is replaced below before the target is written, so the target receives a
    // player in either case.
    CSoundPlayer* pPlayer = application.CreateSoundPlayer();
    if (!pPlayer)
    {
        // No device: the game runs silent on a player whose tracks are heard
        // nowhere, so that whatever asks for the player and its mixer (the
        // options' volumes, the sounds of the screens) finds one.
        Log("Cannot start sound player", Base::LogLevel::Warning);
        pPlayer = new CNullSoundPlayer();
    }
    *ppPlayer = pPlayer;
    // Attached first and activated afterwards, the reverse of the animation, Rtc and effects
    // actions.
    application.GetRootActor()->AddChild(pPlayer);
    pPlayer->Activate();
    PopSelf();
    return true;
}

// Declares no dependencies, so its place after the other actions comes from the order of the queue
// and not from a list of ids.
bool CLastInitAction::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Application Started OK");
    // The main actor is started while this action is still on the stack; the pop follows.
    App().StartMainActor();
    PopSelf();
    return true;
}

bool CCreateNetworkManagerState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Network Manager");
    Base::CNetworkManager** ppManager = GetTarget<Base::CNetworkManager*>();
    CSystem* pSystem = App().GetSystem();
    // The network manager comes from the system, so CCreateSystemState must have run; its id, 9,
    // is among this action's dependencies.
    ZK_CHECK(pSystem, "No system to create the network manager");
    *ppManager = pSystem->CreateNetworkManager();
    (*ppManager)->Start();
    PopSelf();
    Log("Network Manager Started");
    return true;
}
} // namespace Engine

/*
 * Runs the game as a whole: it builds the game's managers, advances them each frame, changes
 * levels and takes everything down again. Requests to end, restart, switch or pause mostly just
 * set a flag or a pending level info, and Update serves them at the end of a frame, at most one of
 * these per frame. Creating and dropping a level both pass through SetLevelPointer, which hands
 * the level to the player and raises LevelChanged, the event the statistics follow. Init must
 * succeed before the rest is used, and Shutdown relies on a strict order of release.
 */
#include "towerdefense/level/TD.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/AddResourceLoaderFactories.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/formats/ResourceRows.h"
#include "towerdefense/kinds/ActorFactoryRows.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/DebugModule.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/StatManager.h"
#include "towerdefense/level/TDInitActions.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "game/GameParamsManager.h"
#include "game/ProgressionData.h"
#include "game/ServiceManager.h"

#include "scripting/AngelScriptCompiler.h"
#include "scripting/BaseScriptProgram.h"

#include "ui/GuiManager.h"
#include "ui/GuiModule.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/RtcPlayer.h"
#include "engine/app/InitAction.h"
#include "engine/app/InitActions.h"
#include "engine/platform/InputManager.h"
#include "engine/platform/Mouse.h"
#include "engine/render/Camera.h"
#include "engine/render/DisplayTree.h"
#include "engine/resources/Program.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptCompiler.h"
#include "engine/sound/OpenALSoundPlayer.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <cstdlib>

namespace TD
{
// After Shutdown most of these pointers are null and their deletes do nothing; they matter for a
// game destroyed without it. The statistics go before the player, because their destructor may
// still unsubscribe from the player's tools.
CTD::~CTD()
{
    delete m_pServiceManager;
    delete m_pStatManager;
    delete m_pStoryLine;
    delete m_pChallengeCategories;
    delete m_pPlayer;
    m_pPlayer = nullptr;
    delete m_pActorManager;
    m_pActorManager = nullptr;
    // When both pointers name the same camera, it is not deleted here.
    if (m_pSceneCamera && m_pSceneCamera != m_pCamera2D)
        delete m_pSceneCamera;
    m_pSceneCamera = nullptr;
}

CTD* CTD::CreateInstance()
{
    // An application that already exists is kept, whatever its kind, so the result is null if that
    // application is not a CTD.
    if (!Engine::CApplication::GetInstance())
        SetInstance(new CTD());
    return GetInstance();
}

CTD* CTD::GetInstance()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    return pApplication && pApplication->IsKindOf(StaticTypeId()) ? static_cast<CTD*>(pApplication) : nullptr;
}

void CTD::DestroyInstance()
{
    Engine::CApplication::DestroyInstance();
}

Game::CProfileManager* CTD::CreateProfileManager()
{
    return new CSaveManager();
}

bool CTD::Init(const Base::CString& _strTitle, const Base::CString& _strWindowClassName, int32_t _iX, int32_t _iY,
               int32_t _iWidth, int32_t _iHeight)
{
    // The resource manager used just below comes from the base class, so nothing here may run
    // before the base Init has succeeded.
    if (!Game::CGame::Init(_strTitle, _strWindowClassName, _iX, _iY, _iWidth, _iHeight))
        return false;

    m_pResourceManager->SetCheckLevel(m_ResourceCheck);
    if (m_ResourceCheck == Engine::ResourceCheck::UseMasterFile)
        m_pResourceManager->SetMasterFileName(Base::CFileName("Data/MasterFile.pvkmasterfile"));

    m_pSceneCamera = new Engine::CCamera2D();
    m_pPlayer = new CVUNPlayer();
    m_pActorManager = new CTDActorManager();
    // A failure here returns with the camera, player and actor manager already made. They stay in
    // their members, where Shutdown or the destructor finds them.
    if (!m_pActorManager->RegisterFactories(GetActorFactoryRows()))
        return false;

    m_pStoryLine = new CLevelProgression();
    m_pChallengeCategories = new CChallengeCategories();

    QueueGameInitActions();

    // The constructor registers with this game's events at once. No level exists yet, so the
    // statistics hear of the first one through LevelChanged.
    m_pStatManager = new CStatManager(*this);
    return true;
}

namespace
{
template <class TAction> void Queue(Engine::CApplication& _Application, Engine::CInitActionParams* _pParams)
{
    // The parameters are handed over before the action is queued, so the application never holds
    // an action without them.
    auto* pAction = new TAction();
    pAction->Init(_pParams);
    _Application.AddInitAction(pAction);
}

template <class TAction, class T> void QueueTyped(Engine::CApplication& _Application, T* _pTarget)
{
    Queue<TAction>(_Application,
                   new Engine::CTypedInitActionParams<T>(_Application.GetLogChannel(), _pTarget));
}
} // namespace

void CTD::QueueGameInitActions()
{
    const uint32_t uChannel = m_uLogChannel;
    Queue<CAddResourceLoaderFactories>(*this, new Engine::CInitActionParams(uChannel));
    Queue<CAddResourceSaverFactories>(*this, new Engine::CInitActionParams(uChannel));
    Queue<CAddCommands>(*this, new Engine::CInitActionParams(uChannel));
    Queue<CAddComponentCreationCommands>(*this, new Engine::CInitActionParams(uChannel));
    Queue<CCreateScriptCompiler>(*this, new Engine::CInitActionParams(uChannel));
    // The typed actions receive the address of the member pointer and not its present value, so
    // they work on the member itself when they run. Until then code must expect these members to
    // be null, as Update and Shutdown do.
    QueueTyped<CExecScriptInit>(*this, &m_pGameProgram);
    QueueTyped<CCreateDebugModule>(*this, &m_pDebugModule);
    QueueTyped<CLoadGameParams>(*this, &m_pGameParamsManager);
    QueueTyped<CLoadGameResourcePaths>(*this, &m_pGameResourcePathManager);
    Queue<CAddMisc>(*this, new Engine::CInitActionParams(uChannel));
    QueueTyped<Engine::CCreateNetworkManagerState>(*this, &m_pNetworkManager);
}

Engine::CScriptCompiler* CTD::CreateScriptCompiler()
{
    return new Scripting::CAngelScriptCompiler();
}

Engine::CSoundPlayer* CTD::CreateSoundPlayer()
{
    return Engine::COpenALSoundPlayer::Create();
}

void CTD::OnInitialized()
{
    Game::CGame::OnInitialized();
    // Made here and not in Init because it takes the network manager, whose member one of the
    // queued start-up actions is given to work on.
    m_pServiceManager = new Game::CServiceManager(m_pNetworkManager, GetServiceHost(), ServicePath);
    m_pServiceManager->SetTimeOut(ServiceTimeOut);
}

Base::CString CTD::GetServiceHost() const
{
    const char* pHost = std::getenv("QUILLMOOR_SERVICE_HOST");
    // getenv returns null for an unset variable, which must not reach the string's constructor.
    return pHost ? Base::CString(pHost) : Base::CString();
}

void CTD::Update(float _fDt)
{
    // 1-2.
    Game::CGame::Update(_fDt);
    // The statistics are advanced before any request is served, so the time of this frame goes to
    // the level that was current during it and not to one created further down.
    if (m_pStatManager)
        m_pStatManager->Update(_fDt);

    // 3. A full collection of the scripts' garbage as a batch of loads
    // begins (a level's); the frames' steps do the rest.
    const bool bLoading = IsLoading();
    // Acts on the change from not loading to loading. If loading reads no, yes, yes, no, yes over
    // five frames, the collection runs in the second and the fifth. If the program does not exist
    // yet as a batch begins, that batch passes without one.
    if (bLoading && !m_bCollectedForLoads && m_pGameProgram)
        Base::DynamicCast<Scripting::CBaseScriptProgram>(m_pGameProgram, true)->GarbageCollect();
    m_bCollectedForLoads = bLoading;

    // 4. A fresh profile opens its first level.
    if (m_pStoryLine)
    {
        Game::CProgressionStep* pStep = m_pStoryLine->GetCurrentStep();
        // Checked every frame, but it acts only while the current step is locked.
        if (pStep && pStep->IsLocked())
        {
            pStep->Unlock();
            m_pStoryLine->SelectLastUnlocked();
        }
    }

    // 5.
    if (m_bStartRequested && IsInitialized())
    {
        // The request waits, still set, until start-up is complete. A level created by a restart
        // or switch below is started here in a later frame, never in the frame that made it.
        m_bStartRequested = false;
        if (m_pLevel)
            m_pLevel->StartWhenLoaded();
    }

    // 6.
    if (m_bCreditsEndedRequested)
    {
        // Cleared before the event is raised, so that a subscriber calling HideCredits again gets
        // another event in the next frame instead of losing the request.
        m_bCreditsEndedRequested = false;
        m_EventCreditsEnded.Raise();
    }

    // 7.
    if (m_bFocusLost)
        PauseForLostFocus();
    // One branch runs per frame, in this order: end, restart, switch, pause. A switch asked for
    // together with an end therefore stays pending and is served a frame later, when the old level
    // is gone.
    if (m_bEndRequested)
        ServeEnd();
    else if (m_bRestartRequested)
        ServeRestart();
    else if (m_pPendingLevelInfo)
        ServeSwitch();
    else if (m_bPauseToggleRequested)
    {
        // One flag serves both directions; m_bPaused tells which is meant. While the view is
        // changing, a pause is not dropped: the flag stays set and is tried again next frame.
        if (m_bPaused)
            ApplyResume();
        else if (!m_pLevel || !m_pLevel->IsChangingView())
            ApplyPause();
    }
}

void CTD::OnFocusLost()
{
    // Only noted here. Update decides before it serves the requests, so the pause can take effect
    // in that same frame.
    m_bFocusLost = true;
    Game::CGame::OnFocusLost();
}

void CTD::PauseForLostFocus()
{
    m_bFocusLost = false;
    // The focus may have come back since it was lost, and then the level goes on without a pause.
    if (HasFocus())
        return;
    // Pause may refuse, and a toggle may already be waiting. Comparing the flag before and after
    // makes the message appear only when this call caused the pause.
    const bool bRequested = m_bPauseToggleRequested;
    Pause();
    // Said in the log, so that a pause the player did not ask for is explained.
    if (!bRequested && m_bPauseToggleRequested)
        Base::CLogger::GetInstance().Log("The window lost the focus: the level pauses", Base::LogLevel::Information,
                                         m_uLogChannel);
}

GUI::CGuiManager* CTD::GetGuiManager() const
{
    return m_pGuiManager ? Base::DynamicCast<GUI::CGuiManager>(m_pGuiManager, false) : nullptr;
}

void CTD::SetCurrentLevel(CTDLevelInfo* _pLevelInfo)
{
    if (!_pLevelInfo)
    {
        Base::CLogger::GetInstance().Log("SetCurrentLevel without a level info: nothing changes",
                                         Base::LogLevel::Warning, m_uLogChannel);
        return;
    }
    SetLoadingPending(true);
    // Asking for the level that is already current means a restart, and it cancels a switch still
    // pending. Another level info is stored until Update serves it, a later call replacing an
    // earlier one. Only when no level exists is the new one created at once.
    if (m_pLevel && m_pLevel->GetLevelInfo() == _pLevelInfo)
    {
        m_pPendingLevelInfo = nullptr;
        m_bRestartRequested = true;
        return;
    }
    if (m_pLevel)
    {
        m_pPendingLevelInfo = _pLevelInfo;
        return;
    }
    CreateLevel(_pLevelInfo);
}

void CTD::CreateLevel(CTDLevelInfo* _pLevelInfo)
{
    // A level must be dropped before the next is created; otherwise this returns and the present
    // level stays.
    if (m_pLevel || !_pLevelInfo)
        return;
    Engine::CTypedResourceHandle<CLevelData> levelData;
    if (m_pResourceManager)
        levelData = m_pResourceManager->LoadResource(_pLevelInfo->GetLevelName());
    auto* pLevel = new CLevel(levelData, _pLevelInfo, m_pMainActor);
    SetLevelPointer(pLevel);
    if (m_pDisplayTree)
        m_pDisplayTree->GetRoot()->SetValue(pLevel);
    m_bStartRequested = true;
}

void CTD::DropCurrentLevel()
{
    if (!m_pLevel)
        return;
    CLevel* pLevel = m_pLevel;
    // The level is activated even if it was paused, so TearDown always meets an active level.
    pLevel->Activate();
    pLevel->TearDown();
    // A level with a parent is destroyed by that parent, one without is deleted here. Doing both
    // would free it twice.
    if (Base::CActor* pParent = pLevel->GetParent())
        pParent->DestroyChild(pLevel);
    else
        delete pLevel;
    if (m_pDisplayTree)
        m_pDisplayTree->GetRoot()->SetValue(nullptr);
    // Comes after the level is destroyed, so m_pLevel still names it during the teardown. The old
    // pointer passed on by LevelChanged is then dead: subscribers must not dereference it.
    SetLevelPointer(nullptr);
    if (m_pRtcPlayer)
        m_pRtcPlayer->DestroyAll();
}

void CTD::SetLevelPointer(CLevel* _pLevel)
{
    // Setting the same level again raises no event. Otherwise the statistics would register twice
    // for the level's start and end.
    if (_pLevel == m_pLevel)
        return;
    CLevel* pOld = m_pLevel;
    m_pLevel = _pLevel;
    // The player gets the new level before subscribers hear of it, so they find both already in
    // step.
    if (m_pPlayer)
        m_pPlayer->SetLevelServices(_pLevel);
    m_EventLevelChanged.Raise(pOld, _pLevel);
}

void CTD::EndCurrentLevel()
{
    // The level lives on until Update serves the flag, so code running inside the level may call
    // this without the level being destroyed beneath it.
    if (m_pLevel)
        m_bEndRequested = true;
}

void CTD::EndCurrentLevelForRestart()
{
    if (m_pLevel)
        m_bRestartRequested = true;
}

void CTD::Pause()
{
    // Any request already waiting wins over a new pause, since the level is about to end, be
    // replaced or change its pause state anyway.
    if (m_bRestartRequested || m_bEndRequested || m_bPauseToggleRequested || m_pPendingLevelInfo)
        return;
    if (!m_pLevel || !m_pLevel->IsActive() || m_pLevel->IsEnded() || m_bPaused)
        return;
    m_bPauseToggleRequested = true;
}

void CTD::Resume()
{
    // Sets the same flag as Pause. Pause needs a level that is not paused and Resume one that is,
    // so the two cannot both be accepted in the same state.
    if (m_pLevel && m_bPaused)
        m_bPauseToggleRequested = true;
}

void CTD::ShowCredits()
{
    m_EventCreditsAsked.Raise();
}

void CTD::HideCredits()
{
    // Unlike ShowCredits, which raises its event at once, this one waits for the next Update.
    m_bCreditsEndedRequested = true;
}

void CTD::ApplyPause()
{
    m_bPauseToggleRequested = false;
    if (!m_pLevel || m_bPaused)
        return;
    // The hand puts down what it holds and takes it back at the resume.
    if (m_pPlayer && m_pPlayer->GetPlayerHand())
    {
        // The hand is emptied while the level and map are still active, and only then stops
        // listening to events.
        m_pPlayer->GetPlayerHand()->PutDownForPause();
        m_pPlayer->GetPlayerHand()->UnregisterFromEvents();
    }
    m_pLevel->Deactivate();
    if (CBarney* pBarney = m_pLevel->GetBarney())
        pBarney->Deactivate();
    if (CMap* pMap = m_pLevel->GetMap())
        pMap->Deactivate();
    if (m_pAnimationPlayer)
        m_pAnimationPlayer->Deactivate();
    // Raised while m_bPaused is still false, so a subscriber that reads the state sees the one
    // before the change. ApplyResume does the same the other way round.
    m_EventGamePaused.Raise();
    m_bPaused = true;
}

void CTD::ApplyResume()
{
    m_bPauseToggleRequested = false;
    if (!m_pLevel || !m_bPaused)
        return;
    if (m_pPlayer && m_pPlayer->GetPlayerHand())
        m_pPlayer->GetPlayerHand()->RegisterToEvents();
    m_pLevel->Activate();
    if (CBarney* pBarney = m_pLevel->GetBarney())
        pBarney->Activate();
    // The map wakes only if the level has started; before that it must stay inactive, resume or
    // not.
    if (CMap* pMap = m_pLevel->GetMap(); pMap && m_pLevel->IsStarted())
        pMap->Activate();
    if (m_pAnimationPlayer)
        m_pAnimationPlayer->Activate();
    if (m_pPlayer && m_pPlayer->GetPlayerHand())
    {
        // The element or tool back under the pointer where it rests now.
        Engine::CMouse* pMouse = GetInputManager() ? GetInputManager()->GetMouse() : nullptr;
        // Converts the pointer's position before the hand picks up, since the mouse may have moved
        // during the pause. Without a mouse the hand is still told, with null.
        if (pMouse)
            ConvertMousePosition(*pMouse, nullptr);
        m_pPlayer->GetPlayerHand()->PickUpAfterPause(pMouse);
    }
    m_EventGameResumed.Raise();
    m_bPaused = false;
}

void CTD::ServeEnd()
{
    if (m_pLevel)
    {
        // The level ends while it is still the current one, so whatever reacts to the ending can
        // reach it. The pause is lifted afterwards, so that none carries over to the next level.
        m_pLevel->End();
        m_bPauseToggleRequested = false;
        if (m_pAnimationPlayer)
            m_pAnimationPlayer->Activate();
        m_bPaused = false;
        m_pLevel->Activate();
        DropCurrentLevel();
    }
    m_bEndRequested = false;
    // A restart asked for in the same frame has no level left to restart.
    if (!m_pLevel)
        m_bRestartRequested = false;
}

void CTD::ServeRestart()
{
    m_bRestartRequested = false;
    if (!m_pLevel)
        return;
    m_pLevel->Restart();
    m_bPauseToggleRequested = false;
    if (m_pAnimationPlayer)
        m_pAnimationPlayer->Activate();
    m_bPaused = false;
    m_pLevel->Activate();
    if (CBarney* pBarney = m_pLevel->GetBarney())
        pBarney->Activate();
    // The level info must be fetched before the drop, which destroys the level it is read from.
    CTDLevelInfo* pLevelInfo = m_pLevel->GetLevelInfo();
    DropCurrentLevel();
    // With no level left, this creates the new one at once instead of asking for another restart.
    SetCurrentLevel(pLevelInfo);
    // Cleared a second time because a restart asked for while the old level was closing would
    // otherwise restart the new one in the next frame.
    m_bRestartRequested = false;
}

void CTD::ServeSwitch()
{
    CTDLevelInfo* pLevelInfo = m_pPendingLevelInfo;
    // Taken out before the drop, so a different level asked for during the teardown is kept as a
    // new pending switch and not wiped out.
    m_pPendingLevelInfo = nullptr;
    m_bPauseToggleRequested = false;
    if (m_bPaused)
    {
        if (m_pAnimationPlayer)
            m_pAnimationPlayer->Activate();
        m_bPaused = false;
    }
    DropCurrentLevel();
    CreateLevel(pLevelInfo);
}

bool CTD::RefuseProgressionChange(const char* _pWhat, const Base::CFileName& _FileName) const
{
    // The current level, the statistics and a pending switch read level infos
    // that a new progression would delete.
    if (!m_pLevel && !m_pPendingLevelInfo)
        return false;
    Base::CLogger::GetInstance().Log(Base::CString("The ") + _pWhat + " cannot be replaced by " +
                                         _FileName.GetFullFileName() + " while a level is loaded: it is kept",
                                     Base::LogLevel::Error);
    return true;
}

void CTD::SetStoryLineFromFile(const Base::CFileName& _FileName)
{
    if (RefuseProgressionChange("story line", _FileName))
        return;
    if (m_pResourceManager && m_pStoryLine)
        m_pStoryLine->SetData(Engine::CTypedResourceHandle<Game::CProgressionData>(
            m_pResourceManager->LoadResource(_FileName)));
}

void CTD::SetChallengeCategoriesFromFile(const Base::CFileName& _FileName)
{
    if (RefuseProgressionChange("challenge categories", _FileName))
        return;
    if (m_pResourceManager && m_pChallengeCategories)
        m_pChallengeCategories->SetData(Engine::CTypedResourceHandle<Game::CProgressionData>(
            m_pResourceManager->LoadResource(_FileName)));
}

bool CTD::IsServiceAvailable() const
{
    if (!m_pNetworkManager || !m_pServiceManager)
        return false;
    // A ping that takes exactly the time-out already counts as unavailable.
    return m_pServiceManager->Ping() < m_pServiceManager->GetTimeOut();
}

bool CTD::IsUpToDate() const
{
    // Without a network or service manager the game counts as up to date, so a missing service is
    // not mistaken for an old version.
    if (!m_pNetworkManager || !m_pServiceManager)
        return true;
    return m_pServiceManager->IsGameUpToDate(Version);
}

void CTD::Shutdown()
{
    // Start-up actions still on the stack (a start-up that failed or was cut
    // short) go first: they may hold resources of the managers below.
    if (Engine::CAppInitializer* pInitializer = GetInitializer())
        pInitializer->PopAllStates();

    // 1.
    DropCurrentLevel();
    // Forgotten because the infos it points into go with the progressions further down.
    m_pPendingLevelInfo = nullptr;

    // 2.
    delete m_pServiceManager;
    m_pServiceManager = nullptr;
    // Goes after the level, whose drop makes the statistics let go of the player's tools, and
    // before the player, whom the destructor may still ask for.
    delete m_pStatManager;
    m_pStatManager = nullptr;
    delete m_pGameParamsManager;
    m_pGameParamsManager = nullptr;
    delete m_pGameResourcePathManager;
    m_pGameResourcePathManager = nullptr;

    // 3.
    if (m_pGameProgram)
    {
        // The scripts' own release function has to run while the program still exists and before
        // the GUI module is cleared.
        m_pGameProgram->SetEntryPoint("ReleaseScripts");
        m_pGameProgram->Call(nullptr, 0, 0);
    }

    // 4.
    GUI::CGuiManager* pGui = GetGuiManager();
    if (pGui && pGui->GetSystemModule())
        pGui->GetSystemModule()->Clear(true);
    if (m_pGameProgram)
    {
        // The program is given back to the compiler that made it and not deleted here, so this
        // must come before the script compiler is removed in step 6.
        if (m_pScriptCompiler)
            m_pScriptCompiler->ReleaseProgram(m_pGameProgram);
        m_pGameProgram = nullptr;
    }
    // The GUI must let go of the debug module before it is deleted, or it would keep a dangling
    // pointer.
    if (pGui && m_pDebugModule)
        pGui->DetachModule(m_pDebugModule);

    // 5.
    delete m_pDebugModule;
    m_pDebugModule = nullptr;
    // The level, the pending switch and the statistics all refer to level infos of these
    // progressions, so they had to go first.
    delete m_pStoryLine;
    m_pStoryLine = nullptr;
    delete m_pChallengeCategories;
    m_pChallengeCategories = nullptr;
    delete m_pPlayer;
    m_pPlayer = nullptr;

    // 6.
    SetScriptCompiler(nullptr);

    // 7.
    if (m_pActorManager)
    {
        // The actors are cleared while their manager is still whole, and after the level and
        // player are gone.
        m_pActorManager->Clear();
        delete m_pActorManager;
        m_pActorManager = nullptr;
    }
    delete m_pSceneCamera;
    m_pSceneCamera = nullptr;

    // 8.
    if (m_pResourceManager && m_pResourceManager->GetLoaderManager() && m_pResourceManager->GetSaverManager())
    {
        // Needs the resource manager and both of its sub-managers, which a start-up cut short may
        // not have made. It must also precede the base Shutdown, as the steps above still use what
        // the base class set up.
        Game::UnregisterLoaderRows(*m_pResourceManager, GetLoaderRows());
        Game::UnregisterSaverRows(*m_pResourceManager, GetSaverRows());
    }

    // 9.
    Game::CGame::Shutdown();
}
} // namespace TD

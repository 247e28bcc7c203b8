/*
 * Extends the engine's application with the game's own services: GUI, profiles, achievements,
 * parameters and the script compiler. Init queues the creation of the GUI manager, OnInitialized
 * hangs it under the main actor, and Update then runs every frame and announces when loading has
 * ended. Shutdown releases what depends on the engine before the engine itself shuts down; the
 * destructor frees the rest. The two global functions at the end read parameters and paths through
 * the current game.
 */
#include "game/Game.h"

#include "game/Achievement.h"
#include "game/EngineScriptAPI.h"
#include "game/GameParamsManager.h"
#include "game/GuiInitActions.h"
#include "game/ImmediateLoads.h"
#include "game/ProfileManager.h"
#include "game/ResourceRows.h"

#include "ui/GuiManager.h"

#include "engine/app/InitAction.h"
#include "engine/platform/Keyboard.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptCompiler.h"
#include "engine/sound/SoundMixData.h"
#include "engine/sound/SoundPlayer.h"

#include "foundation/Actor.h"
#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace Game
{
namespace
{
// Queues a new action of T with its parameters.
template <class TAction, class TParams> void Queue(Engine::CApplication& _Application, TParams* _pParams)
{
    // Nothing here deletes the action or its parameters; the application receives them.
    auto* pAction = new TAction();
    pAction->Init(_pParams);
    _Application.AddInitAction(pAction);
}
} // namespace

// The subscribers are bound to this object here but connected to the key events only in Init.
CGame::CGame()
    : m_KeyUpSubscriber(this, &CGame::HandleKeyUp), m_KeyDownSubscriber(this, &CGame::HandleKeyDown)
{
}

CGame::~CGame()
{
    // Shutdown sets the first two pointers to null, so deleting them again does nothing; if it
    // never ran, they are freed here.
    delete m_pAchievementManager;
    delete m_pProfileManager;
    delete m_pGameParamsManager;
    delete m_pGameResourcePathManager;
    if (m_pScriptCompiler)
    {
        m_pScriptCompiler->Shutdown();
        delete m_pScriptCompiler;
    }
}

CGame* CGame::GetInstance()
{
    // The kind test makes the static_cast valid: an application of another kind gives null, as
    // does having none.
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    return pApplication && pApplication->IsKindOf(StaticTypeId()) ? static_cast<CGame*>(pApplication)
                                                                  : nullptr;
}

bool CGame::Init(const Base::CString& _strTitle, const Base::CString& _strWindowClassName, int32_t _iX,
                 int32_t _iY, int32_t _iWidth, int32_t _iHeight)
{
    // On failure nothing of the game has been registered or queued yet.
    if (!Engine::CApplication::Init(_strTitle, _strWindowClassName, _iX, _iY, _iWidth, _iHeight))
        return false;
    RegisterToEventKeyUp(&m_KeyUpSubscriber);
    RegisterToEventKeyDown(&m_KeyDownSubscriber);
    // The action receives the address of m_pGuiManager, to be filled when it runs; until then the
    // other methods must allow for null.
    Queue<CCreateGuiManagerState>(
        *this, new Engine::CTypedInitActionParams<Engine::IGuiManager*>(m_uLogChannel, &m_pGuiManager));
    Queue<CAddGuiResourceLoadersState>(*this, new Engine::CInitActionParams(m_uLogChannel));
    m_pProfileManager = CreateProfileManager();
    m_pAchievementManager = new CAchievementManager();
    return true;
}

void CGame::Shutdown()
{
    delete m_pAchievementManager;
    m_pAchievementManager = nullptr;
    delete m_pProfileManager;
    m_pProfileManager = nullptr;

    UnregisterFromEventKeyDown(&m_KeyDownSubscriber);
    UnregisterFromEventKeyUp(&m_KeyUpSubscriber);

    if (m_pResourceManager)
    {
        UnregisterLoaderRows(*m_pResourceManager, GetGameLayerLoaderRows());
        UnregisterSaverRows(*m_pResourceManager, GetGameLayerSaverRows());
    }

    Base::CLogger::GetInstance().Log("Stopping Gui Manager", Base::LogLevel::Information, m_uLogChannel);
    if (m_pGuiManager)
    {
        // Stopped while it is still the application's: what it releases may ask for it.
        if (GUI::CGuiManager* pGui = Base::DynamicCast<GUI::CGuiManager>(m_pGuiManager, false))
            pGui->Stop();
        // Deleted even if the cast gave null and Stop was skipped.
        delete m_pGuiManager;
        m_pGuiManager = nullptr;
    }
    Engine::CApplication::Shutdown();
}

void CGame::OnInitialized()
{
    // Set before the early return, so Update can announce the end of loading without a GUI too.
    m_bInitialized = true;
    if (!m_pGuiManager)
        return;
    GUI::CGuiManager* pActor = Base::DynamicCast<GUI::CGuiManager>(m_pGuiManager, true);
    // Detached from its old parent first, so it never hangs under two actors.
    if (Base::CActor* pParent = pActor->GetParent())
        pParent->RemoveChild(pActor);
    m_pMainActor->AddChild(pActor);
}

GUI::CGuiManager* CGame::CreateGuiManager()
{
    return new GUI::CGuiManager();
}

void CGame::Update(float _fDt)
{
    Engine::CApplication::Update(_fDt);
    // Placed before the focus test, so script garbage is still collected while the window is in
    // the background.
    if (m_pScriptCompiler)
        m_pScriptCompiler->CollectGarbageStep();
    // m_bLoadingPending keeps its value meanwhile, so loads that end without focus are announced
    // once focus returns.
    if (!HasFocus())
        return;
    const bool bInitialized = m_bInitialized && GetMainActor() == GetRootActor();
    // The first initialised frame with an empty queue raises it even when no
    // busy frame came before (every load ended during the start-up).
    if ((m_bLoadingPending || !m_bLoadEndedRaised) && bInitialized && m_pResourceManager &&
        !m_pResourceManager->HasPendingLoads())
    {
        m_bLoadEndedRaised = true;
        m_EventLoadEnded.Raise();
    }
    // Read after the event, so loads started by its subscribers count as pending and lead to
    // another announcement.
    m_bLoadingPending = IsLoading();
}

bool CGame::OnKeyUp(const Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/,
                    bool /*_bHandled*/)
{
    return false;
}

bool CGame::OnKeyDown(const Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey,
                      bool /*_bHandled*/)
{
    // Left Alt with Return toggles full screen, even if the key was already handled; other keys
    // are reported as not handled.
    if (_eKey != Engine::KeyScanCode::Return || !_Keyboard.IsKeyDown(Engine::KeyScanCode::LeftAlt))
        return false;
    SetFullScreen(!IsFullScreen());
    m_EventFullScreenToggled.Raise();
    return true;
}

void CGame::SetScriptCompiler(Engine::CScriptCompiler* _pCompiler)
{
    // Takes ownership of the new compiler. The old one is deleted first, so never pass the current
    // one again; null just removes it.
    if (m_pScriptCompiler)
    {
        m_pScriptCompiler->Shutdown();
        delete m_pScriptCompiler;
    }
    m_pScriptCompiler = _pCompiler;
    if (m_pScriptCompiler)
        RegisterEngineScriptAPI(*m_pScriptCompiler);
}

bool CGame::IsLoading() const
{
    // Having no resource manager counts as loading.
    return !m_pResourceManager || m_pResourceManager->HasPendingLoads();
}

void CGame::LoadSoundMix(const Base::CFileName& _FileName)
{
    if (!m_pResourceManager)
        return;
    Engine::CTypedResourceHandle<Engine::CSoundMixData> mix;
    {
        // The braces limit immediate loading to this one resource.
        CImmediateLoads immediate(m_pResourceManager);
        mix = m_pResourceManager->LoadResource(_FileName);
    }
    if (m_pSoundPlayer && m_pSoundPlayer->GetSoundMixer())
        m_pSoundPlayer->GetSoundMixer()->LoadSoundMix(mix);
}
} // namespace Game

float GetGameParam(uint32_t _uId)
{
    Game::CGame* pGame = Game::CGame::GetInstance();
    Game::CGameParamsManager* pManager = pGame ? pGame->GetGameParamsManager() : nullptr;
    // One check covers both a missing game and a missing manager.
    ZK_CHECK_AS(pManager, "GetGameParamsManager()",
                "No game parameter manager to read the parameter " + Base::ConvertToString(_uId));
    return pManager->GetParam(_uId);
}

const Base::CFileName& GetGameResourcePath(uint32_t _uId)
{
    Game::CGame* pGame = Game::CGame::GetInstance();
    Game::CGameResourcePathManager* pManager = pGame ? pGame->GetGameResourcePathManager() : nullptr;
    // As in GetGameParam, the message carries the id that was asked for.
    ZK_CHECK_AS(pManager, "GetGameResourcePathManager()",
                "No game resource path manager to read the path " + Base::ConvertToString(_uId));
    return pManager->GetPath(_uId);
}

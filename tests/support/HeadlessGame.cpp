/*
 * Builds a game whose clock moves only when a frame is run, so a test decides how much time
 * passes. The options and factories a test sets are read by the overridden Create methods and by
 * QueueGameInitActions, which is why they are set before Init. After Init, RunStartUp carries out
 * the queued actions, and later progress goes through RunFrame, on which RunFrames, RunUntil and
 * StartLevel are built. The destructor puts back the process-wide state that was changed: the log
 * file name and the working folder.
 */
#include "tests/support/HeadlessGame.h"

#include "towerdefense/formats/AddResourceLoaderFactories.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/TDInitActions.h"

#include "engine/app/InitAction.h"
#include "engine/resources/ResourceManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/sound/NullSoundPlayer.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <filesystem>

namespace TestSupport
{
namespace
{
// The test system with a renderer that keeps nothing.
class CNullRendererSystem : public AppTest::CTestSystem
{
public:
    Engine::CRenderer* CreateRenderer() override { return new Engine::CNullRenderer(); }
};

template <class TAction> void Queue(Engine::CApplication& _Application)
{
    auto* pAction = new TAction();
    pAction->Init(new Engine::CInitActionParams(_Application.GetLogChannel()));
    _Application.AddInitAction(pAction);
}
} // namespace

Engine::CProgram* CFakeScriptCompiler::CreateProgram(const Base::CString& _strName,
                                                     const Base::CString& /*_strEntryPoint*/)
{
    auto* pProgram = new CFakeScriptProgram(_strName);
    // The callback runs before the program is handed back, so the caller receives one that already
    // has its C++ callbacks.
    if (m_OnProgram)
        m_OnProgram(*pProgram);
    return pProgram;
}

CHeadlessGame* CHeadlessGame::Create()
{
    ZK_CHECK(Engine::CApplication::GetInstance() == nullptr, "A headless game is made while an application runs");
    PrepareTestGame("quillmoor-headless-");
    auto* pGame = new CHeadlessGame();
    SetInstance(pGame);
    pGame->SetTimeSource(&Now);
    pGame->m_PreviousLogFile = Base::CLogger::GetInstance().GetFileName();
    return pGame;
}

CHeadlessGame::~CHeadlessGame()
{
    // Still set only when CreateScriptCompiler never handed the fake compiler over; otherwise it
    // is null and the delete does nothing.
    delete m_pFakeCompiler;
    Base::CLogger::GetInstance().SetFileName(m_PreviousLogFile);
    if (!m_strPreviousFolder.empty())
    {
        // The error code overload keeps a destructor from throwing when the former folder no
        // longer exists.
        std::error_code ignored;
        std::filesystem::current_path(m_strPreviousFolder, ignored);
    }
}

Engine::CSystem* CHeadlessGame::CreateSystem()
{
    if (m_bNullRenderer)
        return new CNullRendererSystem();
    return new AppTest::CTestSystem();
}

Engine::CSoundPlayer* CHeadlessGame::CreateSoundPlayer()
{
    if (m_MakeSoundPlayer)
        return m_MakeSoundPlayer();
    return new Engine::CNullSoundPlayer();
}

Engine::CScriptCompiler* CHeadlessGame::CreateScriptCompiler()
{
    if (!m_pFakeCompiler)
        return TD::CTD::CreateScriptCompiler();
    // From here the game owns it.
    Engine::CScriptCompiler* pCompiler = m_pFakeCompiler;
    // Cleared so that the destructor does not delete what the game now owns. Another call without
    // a new UseFakeScripts would make the game's own compiler.
    m_pFakeCompiler = nullptr;
    return pCompiler;
}

CFakeScriptCompiler& CHeadlessGame::UseFakeScripts()
{
    if (!m_pFakeCompiler)
        m_pFakeCompiler = new CFakeScriptCompiler();
    return *m_pFakeCompiler;
}

void CHeadlessGame::SetDataRoot(const std::string& _strFolder)
{
    // Only the first call records the folder: after SetDataRoot("A") and SetDataRoot("B") the
    // destructor goes back to the one before A. A relative second path is resolved against the
    // first.
    if (m_strPreviousFolder.empty())
        m_strPreviousFolder = std::filesystem::current_path().string();
    std::filesystem::current_path(_strFolder);
}

bool CHeadlessGame::InitDefault()
{
    // Set before Init, because QueueGameInitActions chooses its list by this flag.
    m_bFullStartUp = false;
    if (!Init("Quillmoor v1.0.1", "Quillmoor", 0, 0, 1024, 768))
        return false;
    if (m_bWithGuiManager)
        return true;
    for (Engine::CInitAction* pAction : GetInitActions())
    {
        if (pAction->GetId() != 16)
            continue;
        // Removal only takes the action out of the list, so it is deleted here. The loop then ends
        // at once instead of going on over a list that has changed.
        RemoveInitAction(16);
        delete pAction;
        break;
    }
    return true;
}

bool CHeadlessGame::InitFull()
{
    m_bFullStartUp = true;
    return Init("Quillmoor v1.0.1", "Quillmoor", 0, 0, 1024, 768);
}

void CHeadlessGame::ReplaceResourceManager(Engine::CResourceManager* _pManager)
{
    // The settings are copied while the old manager still exists. The new one must be a different
    // object, since the old one is deleted next; the game holds the new one from then on.
    _pManager->SetCheckLevel(m_pResourceManager->GetCheckLevel());
    _pManager->SetMasterFileName(m_pResourceManager->GetMasterFileName());
    delete m_pResourceManager;
    m_pResourceManager = _pManager;
}

void CHeadlessGame::QueueGameInitActions()
{
    if (m_bFullStartUp)
    {
        TD::CTD::QueueGameInitActions();
        return;
    }
    Queue<TD::CAddResourceLoaderFactories>(*this);
    Queue<TD::CAddResourceSaverFactories>(*this);
    Queue<TD::CAddCommands>(*this);
    Queue<TD::CAddMisc>(*this);
}

int CHeadlessGame::RunStartUp()
{
    return RunTestGameStartUp(*this);
}

void CHeadlessGame::RunFrame(uint64_t _uMicroseconds)
{
    // The clock is static and is not set back between games, so a second game in the same process
    // starts at the time where the first one stopped.
    s_uNow += _uMicroseconds;
    Tick();
}

void CHeadlessGame::RunFrames(int _iCount, uint64_t _uMicroseconds)
{
    for (int i = 0; i < _iCount; ++i)
        RunFrame(_uMicroseconds);
}

bool CHeadlessGame::RunUntil(const std::function<bool()>& _Condition, int _iMaxFrames, uint64_t _uMicroseconds)
{
    // With _iMaxFrames 3 the condition is checked up to four times around three frames; with 0 it
    // is checked once and no frame runs.
    for (int i = 0; i < _iMaxFrames; ++i)
    {
        if (_Condition())
            return true;
        RunFrame(_uMicroseconds);
    }
    return _Condition();
}

TD::CLevel* CHeadlessGame::StartLevel(TD::CTDLevelInfo* _pLevelInfo)
{
    SetCurrentLevel(_pLevelInfo);
    // The level may not exist during the first frames, hence the null check. The result of the
    // wait is dropped, so after 100 frames a level that is not yet active is returned too; a
    // caller that needs it active checks IsActive.
    RunUntil([this] { return GetLevel() && GetLevel()->IsActive(); }, 100);
    return GetLevel();
}

void DestroyHeadlessGame()
{
    AppTest::DestroyApplication();
}
} // namespace TestSupport

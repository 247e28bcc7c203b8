#include "tests/support/HeadlessGame.h"

#include "towerdefense/actors/PlayVunVfxHandler.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/actors/VUNPlayer.h"
#include "towerdefense/formats/AddResourceLoaderFactories.h"
#include "towerdefense/formats/ResourceRows.h"

#include "game/GameParamsManager.h"
#include "game/ResourceRows.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/app/InitAction.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/NullSoundPlayer.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace TestSupport
{
CHeadlessGame* CHeadlessGame::Create()
{
    ZK_CHECK(Engine::CApplication::GetInstance() == nullptr, "A headless game is made while an application runs");
    if (!std::getenv("QUILLMOOR_USER_DIR"))
    {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("quillmoor-headless-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("QUILLMOOR_USER_DIR", dir.c_str(), 1);
    }
    Engine::CApplication::ResetQuit();
    AppTest::RenderCalls().clear();
    AppTest::PresentCount() = 0;
    auto* pGame = new CHeadlessGame();
    SetInstance(pGame);
    pGame->SetTimeSource(&Now);
    pGame->m_pPreviousGuiFactory = Game::SetGuiManagerFactory(&pGame->m_GuiFactory);
    pGame->m_PreviousLogFile = Base::CLogger::GetInstance().GetFileName();
    return pGame;
}

CHeadlessGame::~CHeadlessGame()
{
    if (Game::GetGuiManagerFactory() == &m_GuiFactory)
        Game::SetGuiManagerFactory(m_pPreviousGuiFactory);
    Base::CLogger::GetInstance().SetFileName(m_PreviousLogFile);
}

Engine::CSoundPlayer* CHeadlessGame::CreateSoundPlayer()
{
    return new Engine::CNullSoundPlayer();
}

bool CHeadlessGame::InitDefault()
{
    if (!Init("Quillmoor v1.0.1", "Quillmoor", 0, 0, 1024, 768))
        return false;
    for (Engine::CInitAction* pAction : {static_cast<Engine::CInitAction*>(new TD::CAddResourceLoaderFactories()),
                                         static_cast<Engine::CInitAction*>(new TD::CAddResourceSaverFactories())})
    {
        pAction->Init(new Engine::CInitActionParams(GetLogChannel()));
        AddInitAction(pAction);
    }
    m_bQueuedGameFormats = true;
    m_pPlayer = new TD::CVUNPlayer();
    m_pActorManager = new TD::CTDActorManager();
    m_pActorManager->RegisterFactories();
    return true;
}

int CHeadlessGame::RunStartUp()
{
    QueueInitActions();
    int iFrames = 0;
    while (GetMainActor() != GetRootActor() && iFrames < 100 && !IsQuitting())
    {
        RunFrame();
        ++iFrames;
    }
    if (Engine::CAnimationPlayer* pPlayer = GetAnimationPlayer())
        pPlayer->AddMessageHandler(new TD::CPlayVunVfxHandler());
    return iFrames;
}

void CHeadlessGame::RunFrame(uint64_t _uMicroseconds)
{
    s_uNow += _uMicroseconds;
    Tick();
}

void CHeadlessGame::Shutdown()
{
    delete m_pPlayer;
    m_pPlayer = nullptr;
    delete m_pActorManager;
    m_pActorManager = nullptr;
    delete m_pGameParamsManager;
    m_pGameParamsManager = nullptr;
    delete m_pGameResourcePathManager;
    m_pGameResourcePathManager = nullptr;
    if (m_bQueuedGameFormats && m_pResourceManager)
    {
        Game::UnregisterLoaderRows(*m_pResourceManager, TD::GetLoaderRows());
        Game::UnregisterSaverRows(*m_pResourceManager, TD::GetSaverRows());
    }
    m_bQueuedGameFormats = false;
    TD::CTD::Shutdown();
}

void DestroyHeadlessGame()
{
    if (Engine::CApplication* pApplication = Engine::CApplication::GetInstance())
        pApplication->Shutdown();
    Engine::CApplication::DestroyInstance();
}
} // namespace TestSupport

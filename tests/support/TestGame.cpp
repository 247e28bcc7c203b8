/*
 * Sets up the process for a test game, drives the game by hand and takes it down. Create makes the
 * instance, InitDefault queues the format actions, and RunStartUp and RunFrame then advance it. A
 * flag InitDefault leaves behind tells Shutdown whether there are rows to unregister.
 */
#include "tests/support/TestGame.h"

#include "towerdefense/formats/AddResourceLoaderFactories.h"
#include "towerdefense/formats/ResourceRows.h"

#include "engine/app/InitAction.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Logger.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace TestSupport
{
void PrepareTestGame(const char* _pUserFolderPrefix)
{
    // Once set here, the variable holds for later games of the process too, so their prefix goes
    // unused.
    if (!std::getenv("QUILLMOOR_USER_DIR"))
    {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / (_pUserFolderPrefix + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("QUILLMOOR_USER_DIR", dir.c_str(), 1);
    }
    Engine::CApplication::ResetQuit();
    AppTest::RenderCalls().clear();
    AppTest::PresentCount() = 0;
}

CTestGame* CTestGame::Create()
{
    PrepareTestGame("quillmoor-testgame-");
    auto* pGame = new CTestGame();
    SetInstance(pGame);
    // Create does not set s_uNow back: a second game carries on from the time the first one
    // reached.
    pGame->SetTimeSource(&Now);
    pGame->m_PreviousLogFile = Base::CLogger::GetInstance().GetFileName();
    return pGame;
}

CTestGame::~CTestGame()
{
    Base::CLogger::GetInstance().SetFileName(m_PreviousLogFile);
}

bool CTestGame::InitDefault()
{
    if (!Init("Quillmoor v1.0.1", "Quillmoor", 0, 0, 1024, 768))
        return false;
    if (m_bQueueGameFormats)
    {
        // The casts give both elements one type, without which the braced list has no deducible
        // type.
        for (Engine::CInitAction* pAction :
             {static_cast<Engine::CInitAction*>(new TD::CAddResourceLoaderFactories()),
              static_cast<Engine::CInitAction*>(new TD::CAddResourceSaverFactories())})
        {
            pAction->Init(new Engine::CInitActionParams(GetLogChannel()));
            AddInitAction(pAction);
        }
        m_bQueuedGameFormats = true;
    }
    return true;
}

int CTestGame::RunStartUp()
{
    return RunTestGameStartUp(*this);
}

void CTestGame::RunFrame(uint64_t _uMicroseconds)
{
    // Moved before Tick so the frame sees the new time: from 1000000, a default first frame reads
    // 1016667.
    s_uNow += _uMicroseconds;
    Tick();
}

void CTestGame::Shutdown()
{
    // Tests the private flag, as m_bQueueGameFormats may have changed since InitDefault.
    if (m_bQueuedGameFormats && m_pResourceManager)
    {
        Game::UnregisterLoaderRows(*m_pResourceManager, TD::GetLoaderRows());
        Game::UnregisterSaverRows(*m_pResourceManager, TD::GetSaverRows());
    }
    m_bQueuedGameFormats = false;
    Game::CGame::Shutdown();
}

void DestroyTestGame()
{
    AppTest::DestroyApplication();
}
} // namespace TestSupport

/*
 * Makes a game object the application instance without starting it, gives it an actor manager at
 * once, and builds a localizer and an effects manager only when asked.
 */
#include "tests/support/BareGame.h"

#include "towerdefense/actors/TDActorManager.h"

#include "engine/animation/VfxManager.h"
#include "engine/resources/Localizer.h"

#include "foundation/Assert.h"

namespace TestSupport
{
CBareGame::CBareGame()
{
    ZK_CHECK(Engine::CApplication::GetInstance() == nullptr, "A bare game is made while an application runs");
    SetInstance(this);
    m_pActorManager = new TD::CTDActorManager();
}

CBareGame::~CBareGame()
{
    // Deleting null does nothing, so parts never asked for need no test. The pointers are cleared
    // because the base destructors still run after this body.
    delete m_pLocalizer;
    m_pLocalizer = nullptr;
    delete m_pVfxManager;
    m_pVfxManager = nullptr;
    if (Engine::CApplication::GetInstance() == this)
        SetInstance(nullptr);
}

Engine::CLocalizer& CBareGame::UseLocalizer()
{
    if (!m_pLocalizer)
        m_pLocalizer = new Engine::CLocalizer();
    return *m_pLocalizer;
}

Engine::CVfxManager& CBareGame::UseVfxManager()
{
    if (!m_pVfxManager)
        m_pVfxManager = new Engine::CVfxManager();
    return *m_pVfxManager;
}
} // namespace TestSupport

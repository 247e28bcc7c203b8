/*
 * Registers the game's loader and saver rows with the engine's resource manager, as two start-up
 * actions. Each waits for the base action's Update to return true, registers its table in one go,
 * then pops itself.
 */
#include "towerdefense/formats/AddResourceLoaderFactories.h"

#include "towerdefense/formats/ResourceRows.h"

#include "engine/app/Application.h"
#include "engine/resources/ResourceManager.h"

namespace TD
{
namespace
{
// The application and its resource manager must exist before either action gets this far; the
// check covers both being absent.
Engine::CResourceManager& Resources()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::CResourceManager* pManager = pApplication ? pApplication->GetResourceManager() : nullptr;
    ZK_CHECK(pManager, "No resource manager to register the game's formats with");
    return *pManager;
}
} // namespace

bool CAddResourceLoaderFactories::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Adding VUN Resource Loader Factories");
    Game::RegisterLoaderRows(Resources(), GetLoaderRows());
    PopSelf();
    return true;
}

bool CAddResourceSaverFactories::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Adding VUN Resource Saver Factories");
    Game::RegisterSaverRows(Resources(), GetSaverRows());
    PopSelf();
    return true;
}
} // namespace TD

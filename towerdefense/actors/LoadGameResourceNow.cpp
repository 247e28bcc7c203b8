/*
 * Turns a game resource id into a handle in two ways: one insists on a resource that is loaded on
 * return, the other accepts what the manager's usual loading gives.
 */
#include "towerdefense/actors/LoadGameResourceNow.h"

#include "game/Game.h"
#include "game/GameParamsManager.h"
#include "game/ImmediateLoads.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace TD
{
Engine::CResourceHandle LoadGameResourceNow(uint32_t _uId)
{
    const Base::CFileName& path = GetGameResourcePath(_uId);
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    Engine::CResourceHandle handle;
    if (pManager)
    {
        // Works by its lifetime, so the load must stay inside this block; deferred loading is back
        // before the result is examined.
        Game::CImmediateLoads immediate(pManager);
        handle = pManager->LoadResource(path);
    }
    // Without a manager the handle is still empty and takes this path too. Validity is tested
    // before Get is used.
    if (!handle.IsValid() || !handle.Get()->IsLoaded())
    {
        Base::CLogger::GetInstance().Log("The game resource " + Base::ConvertToString(_uId) + " (" +
                                             path.GetFullFileName() + ") could not be loaded at once",
                                         Base::LogLevel::Error);
        return Engine::CResourceHandle();
    }
    return handle;
}

Engine::CResourceHandle LoadGameResourcePath(uint32_t _uId)
{
    Game::CGame* pGame = Game::CGame::GetInstance();
    const Game::CGameResourcePathManager* pPaths = pGame ? pGame->GetGameResourcePathManager() : nullptr;
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    // The order matters: the pointers are tested before use and the count before the path, so with
    // 10 paths id 10 is refused without calling GetPath.
    if (!pPaths || !pManager || pPaths->GetCount() <= _uId || !pPaths->GetPath(_uId).IsValid())
        return Engine::CResourceHandle();
    return pManager->LoadResource(pPaths->GetPath(_uId));
}
} // namespace TD

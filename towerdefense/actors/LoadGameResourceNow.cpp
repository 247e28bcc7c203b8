#include "towerdefense/actors/LoadGameResourceNow.h"

#include "game/Game.h"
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
        Game::CImmediateLoads immediate(pManager);
        handle = pManager->LoadResource(path);
    }
    if (!handle.IsValid() || !handle.Get()->IsLoaded())
    {
        Base::CLogger::GetInstance().Log("The game resource " + Base::ConvertToString(_uId) + " (" +
                                             path.GetFullFileName() + ") could not be loaded at once",
                                         Base::LogLevel::Error);
        return Engine::CResourceHandle();
    }
    return handle;
}
} // namespace TD

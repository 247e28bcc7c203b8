#include "engine/resources/ResourceLoaderManager.h"

#include "engine/resources/EngineResourceRows.h"
#include "engine/resources/ResourceLog.h"

namespace Engine
{
bool CResourceLoaderManager::Start()
{
    RegisterRows(GetEngineLoaderRows());
    return true;
}

void CResourceLoaderManager::Stop()
{
    UnregisterRows(GetEngineLoaderRows());
}

void CResourceLoaderManager::UnregisterLoader(const Base::CCRCString& _Key)
{
    if (!Unregister(_Key))
        LogResource("Unregistering a loader that is not registered", Base::LogLevel::Warning);
}
} // namespace Engine

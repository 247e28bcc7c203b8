#include "engine/resources/ResourceSaverManager.h"

#include "engine/resources/EngineResourceRows.h"
#include "engine/resources/ResourceLog.h"

namespace Engine
{
bool CResourceSaverManager::Start()
{
    RegisterRows(GetEngineSaverRows());
    return true;
}

void CResourceSaverManager::Stop()
{
    UnregisterRows(GetEngineSaverRows());
}

void CResourceSaverManager::UnregisterSaver(const Base::CCRCString& _Key)
{
    if (!Unregister(_Key))
        LogResource("Unregistering a saver that is not registered", Base::LogLevel::Warning);
}
} // namespace Engine

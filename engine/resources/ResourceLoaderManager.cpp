/*
 * Registers the given rows at start and takes the same rows out at stop; m_Rows is a span that
 * copies nothing, so the rows must outlive the registry's run.
 */
#include "engine/resources/ResourceLoaderManager.h"

#include "engine/resources/ResourceLog.h"

namespace Engine
{
bool CResourceLoaderManager::Start(std::span<const SLoaderRow> _Rows)
{
    m_Rows = _Rows;
    RegisterRows(m_Rows);
    return true;
}

void CResourceLoaderManager::Stop()
{
    UnregisterRows(m_Rows);
    m_Rows = {};
}

void CResourceLoaderManager::UnregisterLoader(const Base::CCRCString& _Key)
{
    if (!Unregister(_Key))
        LogResource("Unregistering a loader that is not registered", Base::LogLevel::Warning);
}
} // namespace Engine

/*
 * Fills the registry from a table of rows and takes the same rows out again; only a view is kept,
 * so the table must outlive Stop.
 */
#include "engine/resources/ResourceSaverManager.h"

#include "engine/resources/ResourceLog.h"

namespace Engine
{
bool CResourceSaverManager::Start(std::span<const SSaverRow> _Rows)
{
    m_Rows = _Rows;
    RegisterRows(m_Rows);
    return true;
}

void CResourceSaverManager::Stop()
{
    UnregisterRows(m_Rows);
    m_Rows = {};
}

void CResourceSaverManager::UnregisterSaver(const Base::CCRCString& _Key)
{
    if (!Unregister(_Key))
        LogResource("Unregistering a saver that is not registered", Base::LogLevel::Warning);
}
} // namespace Engine

#pragma once

// Game::CImmediateLoads: switches the resource manager's deferred loading off
// while it lives and restores the previous setting when it goes (also when the
// load throws), for loads that must finish at once. A null manager does nothing.

#include "engine/resources/ResourceManager.h"

namespace Game
{
class CImmediateLoads
{
public:
    explicit CImmediateLoads(Engine::CResourceManager* _pManager)
        : m_pManager(_pManager), m_bDeferred(_pManager && _pManager->IsDeferredLoading())
    {
        if (m_pManager)
            m_pManager->SetDeferredLoading(false);
    }
    CImmediateLoads(const CImmediateLoads&) = delete;
    CImmediateLoads& operator=(const CImmediateLoads&) = delete;
    ~CImmediateLoads()
    {
        if (m_pManager)
            m_pManager->SetDeferredLoading(m_bDeferred);
    }

private:
    Engine::CResourceManager* m_pManager;
    bool m_bDeferred;
};
} // namespace Game

#include "towerdefense/actors/TDActorManager.h"

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/actors/TDActorTemplate.h"
#include "towerdefense/kinds/Obstacle.h"

#include "foundation/Assert.h"

#include <memory>

namespace TD
{
CTDActorManager::~CTDActorManager()
{
    Clear();
}

void CTDActorManager::AddFactory(CTDActorFactory* _pFactory)
{
    ZK_CHECK(_pFactory != nullptr, "Cannot register a null actor factory");
    CTDActorFactory*& pEntry = m_Factories[_pFactory->GetName()];
    if (pEntry != _pFactory)
        delete pEntry;
    pEntry = _pFactory;
}

void CTDActorManager::Clear()
{
    for (auto& entry : m_Factories)
        delete entry.second;
    m_Factories.clear();
}

CTDActor* CTDActorManager::CreateActor(const Engine::CResourceHandle& _Template)
{
    const CTDActorTemplate* pTemplate = Base::DynamicCast<CTDActorTemplate>(_Template.Get(), true);
    ZK_CHECK(pTemplate != nullptr, "An actor is created from no template");
    const Base::CCRCString key(pTemplate->GetClassName());
    auto it = m_Factories.find(key);
    ZK_CHECK_AS(it != m_Factories.end(), "oIter != m_Factories.End()",
                "No Factory found for actor " + pTemplate->GetClassName());
    return it->second->Create(key, _Template);
}

CObstacle* CTDActorManager::CreateObstacle(const Engine::CResourceHandle& _Template)
{
    // The actor goes again when it is not an obstacle.
    std::unique_ptr<CTDActor> pActor(CreateActor(_Template));
    CObstacle* pObstacle = Base::DynamicCast<CObstacle>(pActor.get(), true);
    pActor.release();
    return pObstacle;
}
} // namespace TD

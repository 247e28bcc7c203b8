#include "towerdefense/level/TD.h"

#include "towerdefense/actors/TDActorManager.h"

namespace TD
{
CTD::~CTD()
{
    delete m_pActorManager;
}

CTD* CTD::GetInstance()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    return pApplication && pApplication->IsKindOf(StaticTypeId()) ? static_cast<CTD*>(pApplication) : nullptr;
}
} // namespace TD

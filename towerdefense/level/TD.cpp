#include "towerdefense/level/TD.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/actors/VUNPlayer.h"

namespace TD
{
CTD::~CTD()
{
    delete m_pPlayer;
    m_pPlayer = nullptr;
    delete m_pActorManager;
    m_pActorManager = nullptr;
}

CTD* CTD::GetInstance()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    return pApplication && pApplication->IsKindOf(StaticTypeId()) ? static_cast<CTD*>(pApplication) : nullptr;
}
} // namespace TD

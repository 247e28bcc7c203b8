#include "towerdefense/level/CreepWave.h"

#include "towerdefense/kinds/Creep.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/CreepWaveInfo.h"

namespace TD
{
CCreepWave::CCreepWave(CCreepAssault* _pAssault, const CCreepWaveInfo* _pWaveInfo)
    : m_pWaveInfo(_pWaveInfo), m_pAssault(_pAssault)
{
}

void CCreepWave::Start()
{
    Activate();
    m_iSpawnedCount = 0;
}

void CCreepWave::Stop()
{
    PopAllStates();
    Deactivate();
}

uint32_t CCreepWave::GetEntryCount() const
{
    return m_pWaveInfo ? m_pWaveInfo->GetEntryCount() : 0u;
}

bool CCreepWave::IsOver() const
{
    return !IsActive() && uint32_t(m_iSpawnedCount) >= GetEntryCount();
}

bool CCreepWave::SpawnDue(float /*_fElapsed*/)
{
    return false;
}

CCreep* CCreepWave::SpawnNext()
{
    return nullptr;
}
} // namespace TD

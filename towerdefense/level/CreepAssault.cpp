#include "towerdefense/level/CreepAssault.h"

#include "towerdefense/kinds/AlienObject.h"
#include "towerdefense/kinds/Creep.h"
#include "towerdefense/level/CreepWave.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/Map.h"

namespace TD
{
CCreepAssault::CCreepAssault(CLevel* _pLevel, const WaveList* _pWaves)
    : m_CreepDestroyedSubscriber(this, &CCreepAssault::OnCreepDestroyed), m_pWaves(_pWaves), m_pLevel(_pLevel)
{
    m_pSubscribedMap = m_pLevel ? m_pLevel->GetMap() : nullptr;
    if (m_pSubscribedMap)
        m_pSubscribedMap->RegisterToEventAlienDestroyed(&m_CreepDestroyedSubscriber);
}

CCreepAssault::~CCreepAssault()
{
    if (m_pSubscribedMap)
        m_pSubscribedMap->UnregisterFromEventAlienDestroyed(&m_CreepDestroyedSubscriber);
    DropCurrentWave();
    PopState();
    Deactivate();
}

bool CCreepAssault::Update(float _fDt)
{
    return Base::CActor::Update(_fDt);
}

void CCreepAssault::Launch()
{
    Activate();
}

void CCreepAssault::Stop()
{
    DropCurrentWave();
    PopState();
    Deactivate();
}

void CCreepAssault::LaunchNextWave()
{
    if (!m_pWaves || m_uiNextWave >= m_pWaves->size())
        return;
    m_pCurrentWave = new CCreepWave(this, &(*m_pWaves)[m_uiNextWave]);
    AddChild(m_pCurrentWave);
    ++m_uiNextWave;
}

void CCreepAssault::NextWave()
{
    DropCurrentWave();
    LaunchNextWave();
}

void CCreepAssault::DropCurrentWave()
{
    if (!m_pCurrentWave)
        return;
    RemoveChild(m_pCurrentWave);
    delete m_pCurrentWave;
    m_pCurrentWave = nullptr;
}

bool CCreepAssault::IsOver() const
{
    return IsLastWave() && (!m_pCurrentWave || m_pCurrentWave->IsOver()) && m_LivingCreeps.empty() &&
           GetAlienObjectCount() == 0;
}

void CCreepAssault::AddCreep(CCreep* _pCreep)
{
    m_LivingCreeps.push_back(_pCreep);
}

void CCreepAssault::OnCreepDestroyed(CCreep* _pCreep)
{
    m_LivingCreeps.remove(_pCreep);
    m_DeadCreeps.push_back(_pCreep);
}

void CCreepAssault::DestroyAllCreeps() {}

void CCreepAssault::DestroyCreep(CCreep* /*_pCreep*/) {}
} // namespace TD

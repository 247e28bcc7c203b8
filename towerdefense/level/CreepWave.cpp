/*
 * Turns the timed entries of one wave into creeps on the field. SpawnDue walks the entries in
 * order with a cursor that only moves forward, SpawnNext builds the creep of the entry under the
 * cursor, and SpawnDue then hands it to the assault and to the assault's parent. The wave is over
 * once it is inactive and all its entries were taken.
 */
#include "towerdefense/level/CreepWave.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/formats/CreepWaveInfo.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/level/AssaultStates.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/Level.h"

#include "foundation/Assert.h"

namespace TD
{
CCreepWave::CCreepWave(CCreepAssault* _pAssault, const CCreepWaveInfo* _pWaveInfo)
    : m_pWaveInfo(_pWaveInfo), m_pAssault(_pAssault)
{
}

void CCreepWave::Start()
{
    Activate();
    ChangeState<CWaveStartState>(CWaveStateParams(this));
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

bool CCreepWave::SpawnDue(float _fElapsed)
{
    const uint32_t uCount = GetEntryCount();
    if (uint32_t(m_iNextEntry) >= uCount)
        return false;
    // The walk ends at the first entry not yet due, so the times must ascend: with 0, 2, 2 and 5
    // and nothing spawned yet, an elapsed 2.1 spawns three.
    while (uint32_t(m_iNextEntry) < uCount && _fElapsed >= m_pWaveInfo->GetEntry(uint32_t(m_iNextEntry)).m_fTime)
    {
        CCreep* pCreep = SpawnNext();
        if (!pCreep)
            continue;
        pCreep->Activate();
        pCreep->ChangeToDefaultState();
        m_pAssault->AddCreep(pCreep);
        if (Base::CActor* pLevel = m_pAssault->GetParent())
            pLevel->AddChild(pCreep);
    }
    return true;
}

CCreep* CCreepWave::SpawnNext()
{
    const CCreepWaveKey& entry = m_pWaveInfo->GetEntry(uint32_t(m_iNextEntry));
    // Both counters move before the creep is created, so an entry whose creation fails is still
    // used up; otherwise SpawnDue would retry it forever.
    ++m_iSpawnedCount;
    ++m_iNextEntry;
    CLevel* pLevel = m_pAssault->GetLevel();
    CTDActorManager* pManager = pLevel ? pLevel->GetActorManager() : nullptr;
    ZK_CHECK(pManager, "A wave spawns its creeps through its level's actor manager");
    CCreep* pCreep = pManager->CreateActorOf<CCreep>(entry.m_CreepTemplate);
    if (!pCreep)
        return nullptr;
    pCreep->SetEntrance(entry.m_iEntrance);
    pCreep->SetMap(pLevel->GetMap());
    pCreep->SetWave(this);
    return pCreep;
}
} // namespace TD

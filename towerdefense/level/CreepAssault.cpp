/*
 * Runs a level's waves one at a time and keeps track of their creeps until they are destroyed.
 * Launch enters the start state; the assault states then call LaunchNextWave and NextWave, and
 * finally Stop. A creep enters the living list through AddCreep, moves to the dead list when the
 * map reports it destroyed, and is destroyed by the next Update that runs.
 */
#include "towerdefense/level/CreepAssault.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/farm/AlienObject.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/level/AssaultStates.h"
#include "towerdefense/level/CreepWave.h"
#include "towerdefense/level/Level.h"

#include "foundation/Assert.h"

#include <algorithm>

namespace TD
{
CCreepAssault::CCreepAssault(CLevel* _pLevel, const WaveList* _pWaves)
    : m_CreepDestroyedSubscriber(this, &CCreepAssault::OnCreepDestroyed), m_pWaves(_pWaves), m_pLevel(_pLevel)
{
    // Remembered so that the destructor unregisters from this same map, whatever the level returns
    // by then.
    m_pSubscribedMap = m_pLevel ? m_pLevel->GetMap() : nullptr;
    if (m_pSubscribedMap)
        m_pSubscribedMap->RegisterToEventAlienDestroyed(&m_CreepDestroyedSubscriber);
}

CCreepAssault::~CCreepAssault()
{
    // Done first, so that destroying the creeps below cannot call back into this object.
    if (m_pSubscribedMap)
        m_pSubscribedMap->UnregisterFromEventAlienDestroyed(&m_CreepDestroyedSubscriber);
    m_pSubscribedMap = nullptr;
    DropCurrentWave();
    PopState();
    Deactivate();
    DestroyAllCreeps();
}

bool CCreepAssault::Update(float _fDt)
{
    if (!Base::CActor::Update(_fDt))
        return false;
    std::vector<CCreep*> dead;
    // The swap empties the member first, so a creep that dies during the loop goes into the fresh
    // list and waits for the next update.
    dead.swap(m_DeadCreeps);
    for (CCreep* pCreep : dead)
        DestroyCreep(pCreep);
    return true;
}

void CCreepAssault::Launch()
{
    Activate();
    ChangeState<CAssaultStartState>(CAssaultStateParams(this));
    // A paused level still gets its start state; the assault is only made inactive.
    if (m_pLevel && m_pLevel->IsAssaultPaused())
        Deactivate();
}

void CCreepAssault::Stop()
{
    DropCurrentWave();
    PopState();
    Deactivate();
    DestroyAllCreeps();
}

void CCreepAssault::LaunchNextWave()
{
    ZK_CHECK_AS(!m_pCurrentWave, "!m_pCurrentWave", "A wave is launched while the current one has not been dropped");
    // m_uiNextWave is the index of the wave to create next. With three waves it is 1 after the
    // first launch; at 3 the call creates nothing and the current wave stays null.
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
    if (m_pCurrentWave->IsActive())
    {
        m_pCurrentWave->PopState();
        m_pCurrentWave->Deactivate();
    }
    // The wave leaves the child list before it is deleted, so the assault keeps no pointer to a
    // deleted child.
    RemoveChild(m_pCurrentWave);
    delete m_pCurrentWave;
    m_pCurrentWave = nullptr;
}

bool CCreepAssault::IsOver() const
{
    return IsLastWave() && (!m_pCurrentWave || m_pCurrentWave->IsOver()) && m_LivingCreeps.empty() &&
           GetAlienObjectCount() == 0;
}

// Differs from IsOver only in the last test, so the two exclude each other: with all else met, two
// alien objects make this true, and none makes IsOver true.
bool CCreepAssault::IsHeldByAlienObjects() const
{
    return IsLastWave() && (!m_pCurrentWave || m_pCurrentWave->IsOver()) && m_LivingCreeps.empty() &&
           GetAlienObjectCount() > 0;
}

void CCreepAssault::AddCreep(CCreep* _pCreep)
{
    m_LivingCreeps.push_back(_pCreep);
}

void CCreepAssault::OnCreepDestroyed(CCreep* _pCreep)
{
    // Only creeps of this assault: one it destroys itself (or that is being
    // deleted) is no longer listed.
    if (std::find(m_LivingCreeps.begin(), m_LivingCreeps.end(), _pCreep) == m_LivingCreeps.end())
        return;
    // The creep is stopped at once but destroyed later, as the code raising the event may still be
    // using it.
    _pCreep->PopAllStates();
    _pCreep->Deactivate();
    m_LivingCreeps.remove(_pCreep);
    m_DeadCreeps.push_back(_pCreep);
}

void CCreepAssault::DestroyAllCreeps()
{
    std::vector<CCreep*> creeps(m_LivingCreeps.begin(), m_LivingCreeps.end());
    creeps.insert(creeps.end(), m_DeadCreeps.begin(), m_DeadCreeps.end());
    // Both lists are cleared before the loop, so an event raised by a destruction finds no listed
    // creep and returns.
    m_LivingCreeps.clear();
    m_DeadCreeps.clear();
    for (CCreep* pCreep : creeps)
        DestroyCreep(pCreep);
}

void CCreepAssault::DestroyCreep(CCreep* _pCreep)
{
    if (_pCreep->IsActive())
        _pCreep->PopAllStates();
    Base::CActor* pParent = GetParent();
    // Only a creep still under the assault's own parent and not yet marked is destroyed, which
    // avoids a second request for the same creep.
    if (pParent && _pCreep->GetParent() == pParent && !_pCreep->IsMarkedForDeletion())
        pParent->DestroyChild(_pCreep);
}
} // namespace TD

#pragma once

// TD::CCreepAssault: one assault of a level, a child actor of the level. Its
// states (AssaultStates.h) launch the level data's waves one after another as
// its children (TD::CCreepWave); it keeps the creeps the waves spawned that are
// still alive and answers whether the assault is over.
//
// A creep of the assault that leaves the map (the map's AlienDestroyed) leaves
// its states and the living list at once and is destroyed by the level (its
// parent) at the assault's next update; whatever the assault still lists when
// it stops or goes is destroyed then. Creeps the assault does not list are
// left alone.
//
// IsOver: every wave launched, no current wave or the current wave over, no
// living creep and no alien-spawning object (grave, ninja log) on the field.

#include "towerdefense/formats/CreepWaveInfo.h"

#include "foundation/Actor.h"
#include "foundation/Event.h"

#include <cstdint>
#include <list>
#include <vector>

namespace TD
{
class CCreep;
class CCreepWave;
class CLevel;
class CMap;

class CCreepAssault : public Base::CActor
{
    ZK_DECLARE_TYPE(CCreepAssault, Base::CActor)

    using WaveList = std::vector<CCreepWaveInfo>;

    // Inactive, subscribed to the level's map's AlienDestroyed. The wave list
    // (the level data's) is not owned and must outlive the assault.
    CCreepAssault(CLevel* _pLevel, const WaveList* _pWaves);
    // Unsubscribes, drops the current wave, pops the top state, deactivates
    // and destroys the creeps still listed.
    ~CCreepAssault() override;

    // The actor's update (false when inactive), then the dead creeps are
    // destroyed by the parent.
    bool Update(float _fDt) override;

    // Activates the assault and enters its start state; deactivates it again
    // while the level's assault is paused.
    void Launch();
    // Drops the current wave, pops the top state, deactivates the assault and
    // destroys its creeps.
    void Stop();
    // Creates the next wave (not started); nothing when every wave was
    // launched. There must be no current wave.
    void LaunchNextWave();
    // Drops the current wave, then LaunchNextWave.
    void NextWave();
    void DropCurrentWave();

    uint32_t GetWaveCount() const { return m_pWaves ? uint32_t(m_pWaves->size()) : 0u; }
    uint32_t GetNextWaveIndex() const { return m_uiNextWave; }
    bool IsLastWave() const { return m_uiNextWave == GetWaveCount(); }
    bool IsNextToLastWave() const { return m_uiNextWave + 1 == GetWaveCount(); }
    bool HasLivingCreeps() const { return !m_LivingCreeps.empty(); }
    bool IsOver() const;
    // Every wave launched and over, no living creep, and yet a grave or a
    // ninja log on the field: only alien objects keep the assault from
    // being over.
    bool IsHeldByAlienObjects() const;

    // The creep joins the living creeps (waves, and creeps that spawn others).
    void AddCreep(CCreep* _pCreep);
    const std::list<CCreep*>& GetLivingCreeps() const { return m_LivingCreeps; }

    CLevel* GetLevel() const { return m_pLevel; }
    CCreepWave* GetCurrentWave() const { return m_pCurrentWave; }

private:
    void OnCreepDestroyed(CCreep* _pCreep);
    void DestroyAllCreeps();
    // All states popped (when active), then destroyed by the parent.
    void DestroyCreep(CCreep* _pCreep);

    Base::CEventMemberSubscriber<CCreepAssault, void(CCreep*)> m_CreepDestroyedSubscriber;
    std::list<CCreep*> m_LivingCreeps;
    std::vector<CCreep*> m_DeadCreeps;
    const WaveList* m_pWaves = nullptr;
    uint32_t m_uiNextWave = 0;
    CCreepWave* m_pCurrentWave = nullptr;
    CLevel* m_pLevel = nullptr;
    CMap* m_pSubscribedMap = nullptr;
};
} // namespace TD

#pragma once

// TD::CCreepWave: one wave of an assault, a child actor of the assault. Its
// states (WaveStates.h) spawn the creeps of its entries when their times come,
// counted from the running state's first update: several entries already due
// spawn in the same update, in entry order. A spawned creep gets its entrance
// and the level's map, is activated, enters its first state, joins the
// assault's living creeps and becomes a child of the level.

#include "foundation/Actor.h"

#include <cstdint>

namespace TD
{
class CCreep;
class CCreepAssault;
class CCreepWaveInfo;

class CCreepWave : public Base::CActor
{
    ZK_DECLARE_TYPE(CCreepWave, Base::CActor)

    // Inactive; the wave info is the level data's and not owned.
    CCreepWave(CCreepAssault* _pAssault, const CCreepWaveInfo* _pWaveInfo);
    ~CCreepWave() override = default;

    // Activates the wave, enters its start state and clears the spawned count.
    void Start();
    // Pops all states, then deactivates.
    void Stop();
    // Inactive with every entry spawned.
    bool IsOver() const;
    bool IsRunning() const { return IsActive(); }
    int32_t GetSpawnedCount() const { return m_iSpawnedCount; }
    int32_t GetNextEntry() const { return m_iNextEntry; }
    uint32_t GetEntryCount() const;
    CCreepAssault* GetAssault() const { return m_pAssault; }
    const CCreepWaveInfo* GetWaveInfo() const { return m_pWaveInfo; }

    // Spawns every entry due at the elapsed time; false when nothing was left
    // to spawn.
    bool SpawnDue(float _fElapsed);
    // Creates the creep of the next entry, gives it its entrance, the map and
    // the wave; counts it.
    CCreep* SpawnNext();

private:
    const CCreepWaveInfo* m_pWaveInfo;
    CCreepAssault* m_pAssault;
    int32_t m_iSpawnedCount = 0;
    int32_t m_iNextEntry = 0;
};
} // namespace TD

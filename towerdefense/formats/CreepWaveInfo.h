#pragma once

// TD::CCreepWaveInfo: one wave of a level, the list of its spawns
// (TD::CCreepWaveKey), kept sorted: by ascending time, then, at equal times, by
// ascending entrance index compared unsigned (so the main entrance, -1, comes
// after every secondary entrance); a spawn equal to others in both goes
// before them.

#include "engine/resources/ResourceHandle.h"

#include "foundation/TypeId.h"

#include <cstdint>
#include <vector>

namespace TD
{
class CCreepTemplate;

// One spawn: a creep of the template enters by the entrance (-1 the main
// entrance, k the k-th secondary entrance in ascending id order) at the time
// (seconds after the wave starts).
class CCreepWaveKey
{
public:
    float m_fTime = 0.0f;
    int32_t m_iEntrance = -1;
    Engine::CTypedResourceHandle<CCreepTemplate> m_CreepTemplate;
};

class CCreepWaveInfo
{
    ZK_DECLARE_ROOT_TYPE(CCreepWaveInfo)

    CCreepWaveInfo() = default;
    CCreepWaveInfo(const CCreepWaveInfo&) = default;
    CCreepWaveInfo& operator=(const CCreepWaveInfo&) = default;
    virtual ~CCreepWaveInfo() = default;

    // Inserts the entry at its place in the order above.
    void AddEntry(const CCreepWaveKey& _Entry);
    uint32_t GetEntryCount() const { return uint32_t(m_Entries.size()); }
    // The entry at the index, which must be below the count.
    const CCreepWaveKey& GetEntry(uint32_t _uIndex) const;
    // Removes the entry at the index (below the count); the later ones move down.
    void RemoveEntry(uint32_t _uIndex);
    void Clear() { m_Entries.clear(); }

private:
    std::vector<CCreepWaveKey> m_Entries;
};
} // namespace TD

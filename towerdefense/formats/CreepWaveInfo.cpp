/*
 * Keeps a wave's spawns in order by placing each one on insertion, so reading and removing by
 * index need no sort.
 */
#include "towerdefense/formats/CreepWaveInfo.h"

#include "towerdefense/formats/CreepTemplate.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"

namespace TD
{
void CCreepWaveInfo::AddEntry(const CCreepWaveKey& _Entry)
{
    // The unsigned cast turns entrance -1 into 4294967295. With entrances 0 and -1 both at 5 s, a
    // new entrance 1 at 5 s passes 0 and stops before -1.
    auto it = m_Entries.begin();
    while (it != m_Entries.end() &&
           (_Entry.m_fTime > it->m_fTime ||
            (_Entry.m_fTime == it->m_fTime && uint32_t(it->m_iEntrance) < uint32_t(_Entry.m_iEntrance))))
        ++it;
    m_Entries.insert(it, _Entry);
}

const CCreepWaveKey& CCreepWaveInfo::GetEntry(uint32_t _uIndex) const
{
    ZK_CHECK_AS(_uIndex < m_Entries.size(), "_uIndex < GetEntryCount()",
                "No entry " + Base::ConvertToString(_uIndex) + " in a wave of " +
                    Base::ConvertToString(GetEntryCount()));
    return m_Entries[_uIndex];
}

void CCreepWaveInfo::RemoveEntry(uint32_t _uIndex)
{
    ZK_CHECK_AS(_uIndex < m_Entries.size(), "_uIndex < GetEntryCount()",
                "No entry " + Base::ConvertToString(_uIndex) + " to remove from a wave of " +
                    Base::ConvertToString(GetEntryCount()));
    m_Entries.erase(m_Entries.begin() + _uIndex);
}
} // namespace TD

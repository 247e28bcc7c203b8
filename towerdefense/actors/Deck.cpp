/*
 * Keeps the slots in the order they were added. Adding does not look for a match first, so two
 * matching slots can sit in the list, and one removal then leaves the second.
 */
#include "towerdefense/actors/Deck.h"

#include "foundation/Assert.h"

#include <algorithm>

namespace TD
{
void CDeck::AddSlot(const CSlot& _Slot)
{
    if (m_Slots.size() < m_uMaxSlotCount)
        m_Slots.push_back(_Slot);
}

void CDeck::RemoveSlot(const CSlot& _Slot)
{
    auto it = std::find_if(m_Slots.begin(), m_Slots.end(),
                           [&_Slot](const CSlot& _Entry) { return _Entry.Matches(_Slot); });
    if (it != m_Slots.end())
        m_Slots.erase(it);
}

bool CDeck::IsSlotInDeck(const CSlot& _Slot) const
{
    return std::any_of(m_Slots.begin(), m_Slots.end(),
                       [&_Slot](const CSlot& _Entry) { return _Entry.Matches(_Slot); });
}

const CSlot& CDeck::GetSlot(uint32_t _uIndex) const
{
    // Static, so the returned reference outlives the call; with 3 slots, index 3 ends here.
    static const CSlot s_Empty;
    if (_uIndex >= m_Slots.size())
    {
        ZK_CHECK_AS(false, "index < GetSlotCount()", "The deck has no slot of that index");
        return s_Empty;
    }
    return m_Slots[_uIndex];
}

void CDeck::Clear()
{
    // AddSlot and RemoveSlot never touch this count, so emptying the list alone would leave
    // HasGenerator true.
    m_iGeneratorCount = 0;
    m_Slots.clear();
}
} // namespace TD

#pragma once

// TD::CDeck: the bounded selection of slots the player takes into a level.
// It holds at most its capacity of slots at the moment they are added (4 at
// construction; lowering the capacity later removes nothing) and counts the
// cog-generating towers among them (the barn keeps the count).

#include "towerdefense/actors/Slot.h"

#include "foundation/TypeId.h"

#include <cstdint>
#include <vector>

namespace TD
{
class CDeck
{
    ZK_DECLARE_ROOT_TYPE(CDeck)

    CDeck() = default;
    CDeck(const CDeck&) = delete;
    CDeck& operator=(const CDeck&) = delete;
    virtual ~CDeck() = default;

    // Appends a copy while there are fewer slots than the capacity; otherwise
    // nothing.
    void AddSlot(const CSlot& _Slot);
    // Removes the first matching slot (CSlot::Matches); the later ones move up.
    void RemoveSlot(const CSlot& _Slot);
    bool IsSlotInDeck(const CSlot& _Slot) const;
    uint32_t GetSlotCount() const { return uint32_t(m_Slots.size()); }
    uint32_t GetMaxSlotCount() const { return m_uMaxSlotCount; }
    void SetMaxSlotCount(uint32_t _uCount) { m_uMaxSlotCount = _uCount; }
    // The slot at the index; an index at or past the count fails the check
    // "index < GetSlotCount()" and answers an empty slot.
    const CSlot& GetSlot(uint32_t _uIndex) const;
    // No slot and no generator.
    void Clear();
    bool HasGenerator() const { return m_iGeneratorCount != 0; }
    bool IsEmpty() const { return m_Slots.empty(); }
    void AddGenerator() { ++m_iGeneratorCount; }
    void RemoveGenerator() { --m_iGeneratorCount; }

private:
    std::vector<CSlot> m_Slots;
    uint32_t m_uMaxSlotCount = 4;
    int32_t m_iGeneratorCount = 0;
};
} // namespace TD

#pragma once

// TD::CVUNPlayer: the one player of the game (not an actor). It holds the
// cogs, the four tools, the deck, the hand and the slots of every deck
// element the current level offers. The level fills it when it sets up,
// updates it every frame and resets it when it is torn down.
//
// Cogs stay below 9999: AddCogs refuses a whole addition that would reach
// 9999 (computed without overflow), RemoveCogs refuses one that would go
// below 0; both raise CogCountChanged(old, new) after the change, and a
// refusal raises nothing. ClearCogs raises (old, 0) before the count is
// cleared (handlers still read the old count), and nothing at 0.
//
// The tools are made in the order tower builder, scrapper, zapper, then the
// deck, the cow bell and last the hand (which listens to the builder and the
// scrapper); the hand goes first.
//
// The game hands the player the level it plays when the level starts and
// takes it back (null) when the level goes; the player passes it on to its
// tools (CPlayerSkill::SetLevelServices).

#include "towerdefense/actors/Slot.h"

#include "foundation/Event.h"
#include "foundation/TypeId.h"

#include <cstdint>
#include <vector>

namespace TD
{
class CBuildTower;
class CCowBell;
class CDeck;
class ILevelServices;
class CPointer;
class CWrench;
class CZapper;

class CVUNPlayer
{
    ZK_DECLARE_ROOT_TYPE(CVUNPlayer)

    using CogCountChangedSignature = void(uint32_t, uint32_t);
    using CogCountChangedSubscriber = Base::CEventSubscriber<CogCountChangedSignature>;

    // The count the cogs stay below.
    static constexpr uint32_t CogLimit = 9999;

    CVUNPlayer();
    CVUNPlayer(const CVUNPlayer&) = delete;
    CVUNPlayer& operator=(const CVUNPlayer&) = delete;
    virtual ~CVUNPlayer();

    uint32_t GetCogCount() const { return m_uCogCount; }
    void AddCogs(uint32_t _uCount);
    void RemoveCogs(uint32_t _uCount);
    void ClearCogs();

    CZapper* GetZapperTool() const { return m_pZapper; }
    CWrench* GetScrapperTool() const { return m_pScrapper; }
    CBuildTower* GetBuildTowerTool() const { return m_pBuildTower; }
    CCowBell* GetCowBellTool() const { return m_pCowBell; }
    CDeck* GetDeck() const { return m_pDeck; }
    CPointer* GetPlayerHand() const { return m_pHand; }

    void SetLevelServices(ILevelServices* _pLevel);
    ILevelServices* GetLevelServices() const { return m_pLevel; }

    // Appends a copy (no limit, no duplicate check).
    void AddSlot(const CSlot& _Slot) { m_Slots.push_back(_Slot); }
    uint32_t GetSlotCount() const { return uint32_t(m_Slots.size()); }
    // The slot at the index; an index at or past the count fails the check
    // "index < GetSlotCount()" and answers an empty slot.
    const CSlot& GetSlot(uint32_t _uIndex) const;
    void ClearSlots() { m_Slots.clear(); }

    // Slots, deck, the hand's tool dropped, cogs, then the tools' Reset
    // (tower builder, scrapper, zapper, cow bell).
    void Reset();
    // The hand's update.
    void Update(float _fDt);

    ZK_EVENT_ACCESSORS(CogCountChanged, CogCountChangedSubscriber)

private:
    std::vector<CSlot> m_Slots;
    uint32_t m_uCogCount = 0;
    Base::CEvent<CogCountChangedSignature> m_EventCogCountChanged;
    CZapper* m_pZapper = nullptr;
    CWrench* m_pScrapper = nullptr;
    CBuildTower* m_pBuildTower = nullptr;
    CCowBell* m_pCowBell = nullptr;
    CDeck* m_pDeck = nullptr;
    CPointer* m_pHand = nullptr;
    ILevelServices* m_pLevel = nullptr;
};
} // namespace TD

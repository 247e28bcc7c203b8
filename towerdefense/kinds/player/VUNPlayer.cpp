/*
 * Creates and frees the player's tools, deck and hand, and keeps the cog count and the slots of
 * the level. A level reaches the tools through SetLevelServices, and per-frame work enters through
 * Update, which drives the hand alone. Cog changes are all or nothing: a request passes its check
 * and raises the event, or leaves the count as it was.
 */
#include "towerdefense/kinds/player/VUNPlayer.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/player/CowBell.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/Wrench.h"
#include "towerdefense/kinds/player/Zapper.h"

#include "foundation/Assert.h"

namespace TD
{
CVUNPlayer::CVUNPlayer()
{
    m_pBuildTower = new CBuildTower();
    m_pScrapper = new CWrench();
    m_pZapper = new CZapper();
    m_pDeck = new CDeck();
    m_pCowBell = new CCowBell();
    m_pHand = new CPointer(this);
}

CVUNPlayer::~CVUNPlayer()
{
    delete m_pHand;
    m_pHand = nullptr;
    delete m_pBuildTower;
    m_pBuildTower = nullptr;
    delete m_pScrapper;
    m_pScrapper = nullptr;
    delete m_pZapper;
    m_pZapper = nullptr;
    delete m_pDeck;
    m_pDeck = nullptr;
    delete m_pCowBell;
    m_pCowBell = nullptr;
    m_EventCogCountChanged.UnsubscribeAll();
    m_Slots.clear();
}

void CVUNPlayer::AddCogs(uint32_t _uCount)
{
    // The sum is made in 64 bits so that a huge count can't wrap round and slip under the limit.
    // With 9990 cogs, adding 8 gives 9998 and is kept, while adding 9 gives 9999 and is refused
    // whole.
    const uint64_t uNew = uint64_t(m_uCogCount) + _uCount;
    if (uNew >= CogLimit)
        return;
    const uint32_t uOld = m_uCogCount;
    m_uCogCount = uint32_t(uNew);
    m_EventCogCountChanged.Raise(uOld, m_uCogCount);
}

void CVUNPlayer::RemoveCogs(uint32_t _uCount)
{
    if (m_uCogCount < _uCount)
        return;
    const uint32_t uOld = m_uCogCount;
    m_uCogCount -= _uCount;
    m_EventCogCountChanged.Raise(uOld, m_uCogCount);
}

void CVUNPlayer::ClearCogs()
{
    if (m_uCogCount == 0)
        return;
    m_EventCogCountChanged.Raise(m_uCogCount, 0);
    m_uCogCount = 0;
}

const CSlot& CVUNPlayer::GetSlot(uint32_t _uIndex) const
{
    // Static, so that the reference returned for a bad index outlives the call.
    static const CSlot s_Empty;
    if (_uIndex >= m_Slots.size())
    {
        ZK_CHECK_AS(false, "index < GetSlotCount()", "The player has no slot of that index");
        return s_Empty;
    }
    return m_Slots[_uIndex];
}

void CVUNPlayer::Reset()
{
    ClearSlots();
    m_pDeck->Clear();
    m_pHand->DropCurrentTool();
    ClearCogs();
    m_pBuildTower->Reset();
    m_pScrapper->Reset();
    m_pZapper->Reset();
    m_pCowBell->Reset();
}

void CVUNPlayer::SetLevelServices(ILevelServices* _pLevel)
{
    m_pLevel = _pLevel;
    m_pBuildTower->SetLevelServices(_pLevel);
    m_pScrapper->SetLevelServices(_pLevel);
    m_pZapper->SetLevelServices(_pLevel);
    m_pCowBell->SetLevelServices(_pLevel);
}

void CVUNPlayer::Update(float _fDt)
{
    m_pHand->Update(_fDt);
}
} // namespace TD

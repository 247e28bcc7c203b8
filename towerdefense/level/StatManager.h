#pragma once

// TD::CStatManager: the game's play statistics. Game-wide counters live here
// (the profile saves them); per-level counters go to the current level's info
// (creeps killed, cogs earned, lost with uncollected gears and spent, time
// played). Everything is learnt from events: the game's LevelChanged and
// GamePaused, the level's start and end, the map's actor events, the player's
// cog count and tools, single towers (Overclocked), bombs (Exploded) and cows
// (their moves).
//
// Distances are in millionths of 77 pixels, times in microseconds (both
// truncated toward zero). Between a level's start and its end the manager
// follows the map, the tools and the cog count; a level dropped without an
// ending leaves the level running, and the next LevelChanged drops the
// subscriptions to the tools and the cog count (which outlive levels) so
// that the next start does not count everything twice.

#include "towerdefense/level/Level.h"

#include "foundation/2DVector.h"
#include "foundation/Event.h"
#include "foundation/TypeId.h"

#include <cstdint>

namespace TD
{
class CBomb;
class CBuildTower;
class CCow;
class CCreep;
class CDeckObject;
class CTD;
class CTDActor;
class CTDActorFromDeck;
class CTDLevelInfo;
class CTDObject;
class CTower;
class CWrench;
class CZapper;

class CStatManager
{
    ZK_DECLARE_ROOT_TYPE(CStatManager)

    // A move of d pixels adds d * 1,000,000 / 77 (in double, truncated).
    static uint64_t DistanceUnits(float _fPixels) { return uint64_t(double(_fPixels) * 1000000.0 / 77.0); }
    // dt seconds in microseconds (in double, truncated).
    static uint64_t Microseconds(float _fDt) { return _fDt > 0.0f ? uint64_t(double(_fDt) * 1000000.0) : 0; }

    // Subscribes to the game's GamePaused and LevelChanged.
    explicit CStatManager(CTD& _Game);
    CStatManager(const CStatManager&) = delete;
    CStatManager& operator=(const CStatManager&) = delete;
    // Unsubscribes from the game (and from the tools while a level runs).
    virtual ~CStatManager();

    // Zapping time while the zapper zaps; the level's time played while a
    // level runs and the game is not paused.
    virtual void Update(float _fDt);

    CTDLevelInfo* GetLevelInfo() const { return m_pLevelInfo; }
    bool IsLevelRunning() const { return m_bLevelRunning; }

    // The game-wide counters (the profile reads and writes them directly).
    uint16_t m_uTowersOverclocked = 0;
    uint32_t m_uElementsBuilt = 0;
    uint32_t m_uElementsScrapped = 0;
    uint32_t m_uCowsKept = 0;
    uint32_t m_uCowsLost = 0;
    uint32_t m_uPauses = 0;
    uint32_t m_uBestBombKills = 0;
    uint16_t m_uZapperBreaks = 0;
    uint64_t m_uCowWalkDistance = 0;
    uint64_t m_uCowRunDistance = 0;
    uint64_t m_uCowFlightDistance = 0;
    uint64_t m_uZappingTime = 0;

private:
    void OnLevelChanged(CLevel* _pOld, CLevel* _pNew);
    void OnLevelStarted();
    void OnLevelEnded(LevelEnding::Type _eEnding);
    void OnGamePaused();
    void OnCowDestroyed(CCow* _pCow);
    void OnTowerCreated(CTower* _pTower);
    void OnTowerDestroyed(CTower* _pTower);
    void OnTowerOverclocked(CTower* _pTower);
    void OnAlienDestroyed(CCreep* _pCreep);
    void OnDeckObjectCreated(CDeckObject* _pObject);
    void OnDeckObjectDestroyed(CDeckObject* _pObject);
    void OnBombExploded(CBomb* _pBomb, uint32_t _uKills);
    void OnObjectDestroyed(CTDObject* _pObject);
    void OnCogCountChanged(uint32_t _uOld, uint32_t _uNew);
    void OnScrapped(CWrench* _pScrapper);
    void OnZapperBroken(CZapper* _pZapper);
    void OnElementBuilt(CBuildTower* _pTool, CTDActorFromDeck* _pElement);
    void OnCowMoved(CTDActor* _pActor, const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew);

    // The player's tools and cog count.
    void SubscribeToPlayer();
    void UnsubscribeFromPlayer();

    CTD& m_Game;
    Base::CEventMemberSubscriber<CStatManager, void(CLevel*, CLevel*)> m_LevelChangedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void()> m_LevelStartedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(LevelEnding::Type)> m_LevelEndedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void()> m_GamePausedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CCow*)> m_CowDestroyedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CTower*)> m_TowerCreatedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CTower*)> m_TowerDestroyedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CTower*)> m_TowerOverclockedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CCreep*)> m_AlienDestroyedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CDeckObject*)> m_DeckObjectCreatedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CDeckObject*)> m_DeckObjectDestroyedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CBomb*, uint32_t)> m_BombExplodedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CTDObject*)> m_ObjectDestroyedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(uint32_t, uint32_t)> m_CogCountChangedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CWrench*)> m_ScrappedSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CZapper*)> m_ZapperBrokenSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CBuildTower*, CTDActorFromDeck*)> m_ElementBuiltSubscriber;
    Base::CEventMemberSubscriber<CStatManager, void(CTDActor*, const Maths::CFloat2&, const Maths::CFloat2&)>
        m_CowMovedSubscriber;
    // The level whose start and end are followed (only ever used while it lives).
    CLevel* m_pLevel = nullptr;
    CTDLevelInfo* m_pLevelInfo = nullptr;
    bool m_bLevelRunning = false;
};
} // namespace TD

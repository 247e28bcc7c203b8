/*
 * Gathers the game's play statistics from events and from the frame time. The constructor listens
 * only to the game itself; a changed level leads to its start and end events, and the start in
 * turn brings in the map, the cows, the player's tools and the cog count. Handlers add either to
 * the game-wide members or to m_pLevelInfo, which is null while no level is current. OnLevelEnded
 * takes off what OnLevelStarted put on, so a subscription added to one needs its counterpart in
 * the other.
 */
#include "towerdefense/level/StatManager.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/objects/Bomb.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Wrench.h"
#include "towerdefense/kinds/player/Zapper.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include <vector>

namespace TD
{
CStatManager::CStatManager(CTD& _Game)
    : m_Game(_Game), m_LevelChangedSubscriber(this, &CStatManager::OnLevelChanged),
      m_LevelStartedSubscriber(this, &CStatManager::OnLevelStarted),
      m_LevelEndedSubscriber(this, &CStatManager::OnLevelEnded),
      m_GamePausedSubscriber(this, &CStatManager::OnGamePaused),
      m_CowDestroyedSubscriber(this, &CStatManager::OnCowDestroyed),
      m_TowerCreatedSubscriber(this, &CStatManager::OnTowerCreated),
      m_TowerDestroyedSubscriber(this, &CStatManager::OnTowerDestroyed),
      m_TowerOverclockedSubscriber(this, &CStatManager::OnTowerOverclocked),
      m_AlienDestroyedSubscriber(this, &CStatManager::OnAlienDestroyed),
      m_DeckObjectCreatedSubscriber(this, &CStatManager::OnDeckObjectCreated),
      m_DeckObjectDestroyedSubscriber(this, &CStatManager::OnDeckObjectDestroyed),
      m_BombExplodedSubscriber(this, &CStatManager::OnBombExploded),
      m_ObjectDestroyedSubscriber(this, &CStatManager::OnObjectDestroyed),
      m_CogCountChangedSubscriber(this, &CStatManager::OnCogCountChanged),
      m_ScrappedSubscriber(this, &CStatManager::OnScrapped),
      m_ZapperBrokenSubscriber(this, &CStatManager::OnZapperBroken),
      m_ElementBuiltSubscriber(this, &CStatManager::OnElementBuilt),
      m_CowMovedSubscriber(this, &CStatManager::OnCowMoved)
{
    // These two registrations last as long as the manager. The others are made later, when a
    // level, map, tower or bomb exists to register with.
    m_Game.RegisterToEventGamePaused(&m_GamePausedSubscriber);
    m_Game.RegisterToEventLevelChanged(&m_LevelChangedSubscriber);
}

CStatManager::~CStatManager()
{
    m_Game.UnregisterFromEventGamePaused(&m_GamePausedSubscriber);
    m_Game.UnregisterFromEventLevelChanged(&m_LevelChangedSubscriber);
    // Unsubscribing reads the player through m_Game, so the player must either still live here or
    // already be null in the game.
    if (m_bLevelRunning)
        UnsubscribeFromPlayer();
    // A level still current (the game drops it before the statistics go).
    if (m_pLevel && m_pLevel == m_Game.GetLevel())
    {
        // Reached only when the remembered pointer equals the game's current level. A pointer that
        // differs may name a deleted level and must not be followed.
        m_pLevel->UnregisterFromEventLevelStarted(&m_LevelStartedSubscriber);
        m_pLevel->UnregisterFromEventLevelEnded(&m_LevelEndedSubscriber);
    }
}

void CStatManager::Update(float _fDt)
{
    // Zapping time depends on the zapper alone, while the level's time below also needs a running
    // level, no pause and a level info. Each frame is truncated by itself: at 1/60 s a frame adds
    // 16,666 microseconds, so 60 frames add 999,960 and not a full million.
    const CVUNPlayer* pPlayer = m_Game.GetPlayer();
    if (pPlayer && pPlayer->GetZapperTool() && pPlayer->GetZapperTool()->IsZapping())
        m_uZappingTime += Microseconds(_fDt);
    if (m_bLevelRunning && !m_Game.IsPaused() && m_pLevelInfo)
        m_pLevelInfo->m_TimePlayed += Microseconds(_fDt);
}

void CStatManager::SubscribeToPlayer()
{
    CVUNPlayer* pPlayer = m_Game.GetPlayer();
    if (!pPlayer)
        return;
    // Each tool is looked up and tested on its own, so a player who lacks one is still followed
    // through the others and the cog count.
    if (CWrench* pScrapper = pPlayer->GetScrapperTool())
        pScrapper->RegisterToEventScrapped(&m_ScrappedSubscriber);
    if (CZapper* pZapper = pPlayer->GetZapperTool())
        pZapper->RegisterToEventBroken(&m_ZapperBrokenSubscriber);
    if (CBuildTower* pBuild = pPlayer->GetBuildTowerTool())
        pBuild->RegisterToEventElementBuilt(&m_ElementBuiltSubscriber);
    pPlayer->RegisterToEventCogCountChanged(&m_CogCountChangedSubscriber);
}

void CStatManager::UnsubscribeFromPlayer()
{
    // Mirrors SubscribeToPlayer subscriber by subscriber. One left out here would stay registered
    // after the level, and the next start would register it again and count its events twice.
    CVUNPlayer* pPlayer = m_Game.GetPlayer();
    if (!pPlayer)
        return;
    if (CWrench* pScrapper = pPlayer->GetScrapperTool())
        pScrapper->UnregisterFromEventScrapped(&m_ScrappedSubscriber);
    if (CZapper* pZapper = pPlayer->GetZapperTool())
        pZapper->UnregisterFromEventBroken(&m_ZapperBrokenSubscriber);
    if (CBuildTower* pBuild = pPlayer->GetBuildTowerTool())
        pBuild->UnregisterFromEventElementBuilt(&m_ElementBuiltSubscriber);
    pPlayer->UnregisterFromEventCogCountChanged(&m_CogCountChangedSubscriber);
}

void CStatManager::OnLevelChanged(CLevel* /*_pOld*/, CLevel* _pNew)
{
    // The old level may be gone already: it is never touched. Its map, cows,
    // towers and bombs took their subscriptions with them; the tools and the
    // cog count outlive it.
    if (m_bLevelRunning)
        UnsubscribeFromPlayer();
    m_pLevel = _pNew;
    // The game reports null when it drops a level. Clearing the info makes Update and the
    // per-level handlers skip their counts until a new level arrives.
    if (!_pNew)
    {
        m_pLevelInfo = nullptr;
        return;
    }
    m_pLevelInfo = _pNew->GetLevelInfo();
    // Only the start and end are followed at this point. The map and the player wait for
    // OnLevelStarted, so changes made while the level is being set up are not counted.
    _pNew->RegisterToEventLevelStarted(&m_LevelStartedSubscriber);
    _pNew->RegisterToEventLevelEnded(&m_LevelEndedSubscriber);
}

void CStatManager::OnLevelStarted()
{
    m_bLevelRunning = true;
    if (!m_pLevel)
        return;
    // The start is heard once per level. Hearing it again would register the map, tool and cow
    // subscribers a second time.
    m_pLevel->UnregisterFromEventLevelStarted(&m_LevelStartedSubscriber);
    if (CMap* pMap = m_pLevel->GetMap())
    {
        pMap->RegisterToEventCowDestroyed(&m_CowDestroyedSubscriber);
        pMap->RegisterToEventTowerCreated(&m_TowerCreatedSubscriber);
        pMap->RegisterToEventTowerDestroyed(&m_TowerDestroyedSubscriber);
        pMap->RegisterToEventAlienDestroyed(&m_AlienDestroyedSubscriber);
        pMap->RegisterToEventDeckObjectCreated(&m_DeckObjectCreatedSubscriber);
        pMap->RegisterToEventDeckObjectDestroyed(&m_DeckObjectDestroyedSubscriber);
        pMap->RegisterToEventObjectDestroyed(&m_ObjectDestroyedSubscriber);
    }
    SubscribeToPlayer();
    if (CMap* pMap = m_pLevel->GetMap())
    {
        // Cows are followed one by one, and only those on the map at the start. OnCowDestroyed
        // lets go of a cow that is lost on the way, OnLevelEnded of those that remain.
        for (uint32_t i = 0; i < pMap->GetCowCount(); ++i)
            pMap->GetCow(i)->RegisterToEventPositionChanged(&m_CowMovedSubscriber);
    }
}

void CStatManager::OnLevelEnded(LevelEnding::Type _eEnding)
{
    // Cleared first, so that the LevelChanged that follows does not unsubscribe from the player
    // again and Update stops adding to the time played.
    m_bLevelRunning = false;
    CMap* pMap = m_pLevel ? m_pLevel->GetMap() : nullptr;
    // Only a win settles the cow counters; other endings leave both as they were. With 5 cows in
    // the level info and 3 still on the map, 3 are added to the kept and 2 to the lost. With 2 in
    // the info and 3 on the map, 3 are kept and none lost.
    if (_eEnding == LevelEnding::Win)
    {
        const uint32_t uCowsOnMap = pMap ? pMap->GetCowCount() : 0;
        const uint32_t uCowCount = m_pLevelInfo ? m_pLevelInfo->GetCowCount() : 0;
        m_uCowsKept += uCowsOnMap;
        // Never the unsigned wrap of a level info that names fewer cows than the map holds.
        m_uCowsLost += uCowCount > uCowsOnMap ? uCowCount - uCowsOnMap : 0;
    }
    if (m_pLevel)
        m_pLevel->UnregisterFromEventLevelEnded(&m_LevelEndedSubscriber);
    UnsubscribeFromPlayer();
    if (!pMap)
        return;
    pMap->UnregisterFromEventCowDestroyed(&m_CowDestroyedSubscriber);
    pMap->UnregisterFromEventTowerCreated(&m_TowerCreatedSubscriber);
    pMap->UnregisterFromEventTowerDestroyed(&m_TowerDestroyedSubscriber);
    pMap->UnregisterFromEventAlienDestroyed(&m_AlienDestroyedSubscriber);
    pMap->UnregisterFromEventDeckObjectCreated(&m_DeckObjectCreatedSubscriber);
    pMap->UnregisterFromEventDeckObjectDestroyed(&m_DeckObjectDestroyedSubscriber);
    pMap->UnregisterFromEventObjectDestroyed(&m_ObjectDestroyedSubscriber);
    // The cows and towers still standing carry their own subscriptions, apart from the map's.
    // Those destroyed earlier were released by OnCowDestroyed and OnTowerDestroyed.
    for (uint32_t i = 0; i < pMap->GetCowCount(); ++i)
        pMap->GetCow(i)->UnregisterFromEventPositionChanged(&m_CowMovedSubscriber);
    std::vector<CTower*> towers;
    pMap->GetAllTowers(towers);
    for (CTower* pTower : towers)
        pTower->UnregisterFromEventOverclocked(&m_TowerOverclockedSubscriber);
}

void CStatManager::OnGamePaused()
{
    // CTD raises this event from ApplyPause, once for each pause that takes effect. A request that
    // is refused or still waiting adds nothing.
    ++m_uPauses;
}

void CStatManager::OnCowDestroyed(CCow* _pCow)
{
    if (_pCow)
        _pCow->UnregisterFromEventPositionChanged(&m_CowMovedSubscriber);
}

void CStatManager::OnTowerCreated(CTower* _pTower)
{
    // The overclock event belongs to the single tower, so each new tower is registered as the map
    // announces it.
    if (_pTower)
        _pTower->RegisterToEventOverclocked(&m_TowerOverclockedSubscriber);
}

void CStatManager::OnTowerDestroyed(CTower* _pTower)
{
    if (_pTower)
        _pTower->UnregisterFromEventOverclocked(&m_TowerOverclockedSubscriber);
}

void CStatManager::OnTowerOverclocked(CTower* /*_pTower*/)
{
    ++m_uTowersOverclocked;
}

void CStatManager::OnAlienDestroyed(CCreep* _pCreep)
{
    // Killed, not escaped.
    if (_pCreep && _pCreep->GetLife() <= 0.0f && m_pLevelInfo)
        ++m_pLevelInfo->m_KilledCount;
}

void CStatManager::OnDeckObjectCreated(CDeckObject* _pObject)
{
    // The map announces deck objects of several kinds; the cast picks out the bombs and gives null
    // for the rest.
    if (CBomb* pBomb = Base::DynamicCast<CBomb>(_pObject, false))
        pBomb->RegisterToEventExploded(&m_BombExplodedSubscriber);
}

void CStatManager::OnDeckObjectDestroyed(CDeckObject* _pObject)
{
    if (CBomb* pBomb = Base::DynamicCast<CBomb>(_pObject, false))
        pBomb->UnregisterFromEventExploded(&m_BombExplodedSubscriber);
}

void CStatManager::OnBombExploded(CBomb* /*_pBomb*/, uint32_t _uKills)
{
    // Keeps the best single explosion, not a sum: after 4, 7 and 5 kills it holds 7.
    if (_uKills > m_uBestBombKills)
        m_uBestBombKills = _uKills;
}

void CStatManager::OnObjectDestroyed(CTDObject* _pObject)
{
    // Only gears that vanish without having been grabbed count as decayed. A grabbed one is left
    // out here, since cogs that reach the player are counted by OnCogCountChanged.
    const CGear* pGear = Base::DynamicCast<CGear>(_pObject, false);
    if (pGear && !pGear->WasGrabbed() && m_pLevelInfo)
        m_pLevelInfo->m_CogDecayed += pGear->GetValue();
}

void CStatManager::OnCogCountChanged(uint32_t _uOld, uint32_t _uNew)
{
    if (!m_pLevelInfo)
        return;
    // The direction of the change picks the counter, and the smaller value is taken from the
    // larger, so the unsigned difference cannot wrap. From 100 to 130 adds 30 to the collected,
    // from 130 to 80 adds 50 to the spent, and an unchanged count adds 0.
    if (_uOld < _uNew)
        m_pLevelInfo->m_CogCollected += _uNew - _uOld;
    else
        m_pLevelInfo->m_CogSpent += _uOld - _uNew;
}

void CStatManager::OnScrapped(CWrench* /*_pScrapper*/)
{
    ++m_uElementsScrapped;
}

void CStatManager::OnZapperBroken(CZapper* /*_pZapper*/)
{
    ++m_uZapperBreaks;
}

void CStatManager::OnElementBuilt(CBuildTower* /*_pTool*/, CTDActorFromDeck* /*_pElement*/)
{
    ++m_uElementsBuilt;
}

void CStatManager::OnCowMoved(CTDActor* _pActor, const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew)
{
    const CCow* pCow = Base::DynamicCast<CCow>(_pActor, true);
    // A carried cow is moved by someone else, so that distance is not its own and is dropped.
    if (!pCow || pCow->IsCarried())
        return;
    // Each move is converted and truncated separately: 77 pixels give 1,000,000 units, half a
    // pixel gives 6,493.
    const uint64_t uDistance = DistanceUnits((_vNew - _vOld).GetNorm());
    // Flight is tested before speed, so a flying cow faster than its base speed still counts as
    // flying. On the ground, a speed above the base speed means running; one equal to it or below
    // means walking.
    if (pCow->IsFlying())
        m_uCowFlightDistance += uDistance;
    else if (pCow->GetBaseSpeed() < pCow->GetSpeed())
        m_uCowRunDistance += uDistance;
    else
        m_uCowWalkDistance += uDistance;
}
} // namespace TD

/*
 * Runs a headless game level in fixed time steps and writes what happens to a text log. StartLevel
 * hands a level info to the game, subscribes to the new level, steps until it is active, then
 * follows its map and starts it. From then on Step drives the game, and the callbacks in
 * CSubscriptions turn the events it raises into log lines. Actors appear in those lines under
 * short names handed out by NameOf, which last until the actor is reported gone or the level is
 * left. RunUntil steps up to a time limit and, when that runs out, leaves a written picture of the
 * level and the last log lines.
 */
#include "tests/sim/LevelSim.h"

#include "tests/support/ActorBuilders.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/farm/AlienObject.h"
#include "towerdefense/kinds/objects/Bomb.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/objects/ExplosiveBarrel.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/CreepWave.h"

#include "game/GameParamsData.h"
#include "game/GameParamsManager.h"

#include "foundation/Random.h"
#include "foundation/StateMachine.h"

#include <charconv>
#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace Sim
{
namespace
{
// A subscriber that calls a function and leaves its event when it goes (or
// knows when the event went first). One with a release hook hands itself to
// the hook once its event has let go of it (the hook may free it).
template <class F> class CCall;
// One call remembers one event, so it can sit in only one at a time. Its pointer is null before it
// subscribes and again once it has left. Copying is ruled out because the event and the release
// hook both know the call by its address.
template <class... Args> class CCall<void(Args...)> : public Base::CEventSubscriber<void(Args...)>
{
public:
    using Event = Base::CEvent<void(Args...)>;

    explicit CCall(std::function<void(Args...)> _Function) : m_Function(std::move(_Function)) {}
    ~CCall() override
    {
        // The hook goes first: it may free this object, which is already being destroyed, and
        // Leave would otherwise run it.
        m_OnReleased = nullptr;
        Leave();
    }
    CCall(const CCall&) = delete;
    CCall& operator=(const CCall&) = delete;

    void operator()(Args... _Args) override { m_Function(_Args...); }
    bool OnSubscribed(Event& _Event) override
    {
        // Kept so that Leave knows which event to unsubscribe from.
        m_pEvent = &_Event;
        return true;
    }
    void OnUnsubscribed(Event& /*_Event*/) override
    {
        // Cleared before the hook runs, since the hook may free this object. The destructor then
        // finds no event and does not unsubscribe a second time.
        m_pEvent = nullptr;
        Released();
    }
    // Leaves the event: at once, or at the end of a raise under way. The
    // release hook runs when the event has let go; nothing of this object is
    // touched after it.
    void Leave()
    {
        // The pointer is taken out before Unsubscribe, because that call can end in OnUnsubscribed
        // and free this object. A call that has no event goes straight to its hook, so one that
        // was added but never subscribed is freed too.
        if (Event* pEvent = std::exchange(m_pEvent, nullptr))
            pEvent->Unsubscribe(this);
        else
            Released();
    }
    // An empty function takes the hook away again, as CActorCalls::Clear does.
    void SetOnReleased(std::function<void()> _OnReleased) { m_OnReleased = std::move(_OnReleased); }

private:
    void Released()
    {
        if (!m_OnReleased)
            return;
        // The hook runs from a local copy. Running it may destroy this object and its members, and
        // a function must not be destroyed while it is executing.
        const std::function<void()> onReleased = std::move(m_OnReleased);
        // A moved-from std::function may still hold something, so it is emptied explicitly to keep
        // the hook from running twice.
        m_OnReleased = nullptr;
        onReleased();
    }

    std::function<void(Args...)> m_Function;
    std::function<void()> m_OnReleased;
    Event* m_pEvent = nullptr;
};

// The subscriptions to one event of many actors: each is freed as soon as its
// event lets go of it (the actor went), or once it has left the event when
// Release asks for the actor's, so a long level keeps only those of the actors
// still there.
template <class F> class CActorCalls
{
public:
    using Call = CCall<F>;

    CActorCalls() = default;
    ~CActorCalls() { Clear(); }
    CActorCalls(const CActorCalls&) = delete;
    CActorCalls& operator=(const CActorCalls&) = delete;

    // A new call for the actor, not yet subscribed (one it still had is released).
    Call& Add(const void* _pActor, std::function<F> _Function)
    {
        // An address can belong to a new actor by now, so an older call under the same key is let
        // go before the new one takes its place.
        Release(_pActor);
        auto pCall = std::make_unique<Call>(std::move(_Function));
        Call* pNew = pCall.get();
        // The hook carries the call as well as the actor, because the actor may have a newer call
        // by the time this one is let go.
        pCall->SetOnReleased([this, _pActor, pNew] { Forget(_pActor, pNew); });
        m_Calls.emplace(pNew, std::move(pCall));
        m_ByActor[_pActor] = pNew;
        return *pNew;
    }
    // The actor's call leaves its event and is freed once the event lets go.
    void Release(const void* _pActor)
    {
        const auto found = m_ByActor.find(_pActor);
        if (found == m_ByActor.end())
            return;
        Call* pCall = found->second;
        // The entry goes before Leave, which may run Forget and free the call at once. Erasing
        // through the iterator afterwards could touch an entry that Forget had already removed.
        m_ByActor.erase(found);
        pCall->Leave();
    }
    // Every call leaves its event and is freed.
    void Clear()
    {
        m_ByActor.clear();
        // With the hooks off, no call can reach Forget and change m_Calls while its entries are
        // being destroyed.
        for (auto& entry : m_Calls)
            entry.second->SetOnReleased({});
        m_Calls.clear();
    }
    // Counts the calls still owned, including one that was released during a raise and is waiting
    // for its event to let go.
    size_t GetCount() const { return m_Calls.size(); }

private:
    void Forget(const void* _pActor, Call* _pCall)
    {
        // The actor's entry is removed only if it still points at this call. Say call 1 is
        // released during a raise and call 2 is added for the same actor: when call 1 is let go
        // later, the entry for call 2 has to stay.
        const auto found = m_ByActor.find(_pActor);
        if (found != m_ByActor.end() && found->second == _pCall)
            m_ByActor.erase(found);
        // This frees the call. CCall::Released is still on the stack, but it touches nothing of
        // the object after its hook.
        m_Calls.erase(_pCall);
    }

    // Owns the calls. The key is the call's own address, so Forget can find it from the raw
    // pointer.
    std::unordered_map<Call*, std::unique_ptr<Call>> m_Calls;
    // The current call of each actor, not owned. A released call is missing here while m_Calls
    // still holds it.
    std::unordered_map<const void*, Call*> m_ByActor;
};

// std::to_chars ignores the locale, so the decimal separator is a point whatever the machine is
// set to. Fixed(2.5, 2) gives "2.50".
std::string Fixed(double _dValue, int _iDecimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), _dValue, std::chars_format::fixed, _iDecimals);
    return std::string(buffer, result.ptr);
}

std::string Position(const Maths::CFloat2& _vPosition)
{
    return "(" + Fixed(_vPosition.x, 2) + ", " + Fixed(_vPosition.y, 2) + ")";
}

// The class of an object as the compiler names it, without namespaces.
template <class T> std::string ClassOf(const T& _Object)
{
    // For a polymorphic type typeid looks at the object itself, so a state passed as a reference
    // to its base class still gives the name of its derived class.
    const char* pMangled = typeid(_Object).name();
    int iStatus = 0;
    char* pName = abi::__cxa_demangle(pMangled, nullptr, nullptr, &iStatus);
    std::string strName = iStatus == 0 && pName ? pName : pMangled;
    // The demangled name comes from malloc and has been copied by now. After a failure the pointer
    // is null, which free accepts.
    std::free(pName);
    // Cuts after the last "::": in "TD::CCow" it is found at index 2, so the text from index 4,
    // "CCow", is returned.
    const size_t uColons = strName.rfind("::");
    return uColons == std::string::npos ? strName : strName.substr(uColons + 2);
}

const char* EndingName(TD::LevelEnding::Type _eEnding)
{
    switch (_eEnding)
    {
    case TD::LevelEnding::Lose:
        return "Lose";
    case TD::LevelEnding::Win:
        return "Win";
    case TD::LevelEnding::Restart:
        return "Restart";
    case TD::LevelEnding::End:
        return "End";
    }
    // Reached only by a value outside the four endings. As the switch has no default label,
    // compilers that check enum switches can point out an ending added without a name.
    return "?";
}
} // namespace

// The harness's subscriptions: the level's two events, the player's cog count,
// the map's thirteen events, each creep's Died, each tower's Overclocked and
// each bomb's and barrel's Exploded.
class CLevelSim::CSubscriptions
{
public:
    // Only builds the calls; nothing is subscribed until FollowLevel and FollowMap. The lambdas
    // keep a reference to the harness, so it must outlive this object.
    explicit CSubscriptions(CLevelSim& _Sim)
        : m_LevelStarted(
              [&_Sim]
              {
                  // Tries to pick up the map before the line is written. This does nothing when
                  // the map is already followed.
                  _Sim.FollowMap();
                  _Sim.Record("LevelStarted", "");
              }),
          m_LevelEnded(
              [&_Sim](TD::LevelEnding::Type _eEnding)
              {
                  _Sim.m_Endings.push_back(_eEnding);
                  _Sim.Record("LevelEnded", EndingName(_eEnding));
              }),
          m_CogCountChanged(
              [&_Sim](uint32_t _uOld, uint32_t _uNew)
              {
                  // A further chance to pick up the map during the steps StartLevel runs before it
                  // calls FollowMap itself, so that map events from here on reach the log.
                  _Sim.FollowMap();
                  _Sim.Record("CogCountChanged", std::to_string(_uOld) + " -> " + std::to_string(_uNew));
              }),
          m_PositionChanged([&_Sim](const Maths::CFloat2& _vPosition)
                            { _Sim.Record("PositionChanged", Position(_vPosition)); }),
          m_CogGenerated([&_Sim] { _Sim.Record("CogGenerated", ""); }),
          m_AlienCreated(
              [this, &_Sim](TD::CCreep* _p)
              {
                  // Written before Died is followed, so the creep gets its name and number with
                  // its creation line and later lines reuse them.
                  _Sim.Record("AlienCreated", _Sim.Label(_p));
                  FollowCreep(_Sim, *_p);
              }),
          m_AlienDestroyed(
              [this, &_Sim](TD::CCreep* _p)
              {
                  _Sim.RecordGone("AlienDestroyed", _p);
                  // Off the map for good: its Died is not followed any more.
                  m_Died.Release(_p);
              }),
          m_CowCreated([&_Sim](TD::CCow* _p) { _Sim.Record("CowCreated", _Sim.Label(_p)); }),
          m_CowDestroyed([&_Sim](TD::CCow* _p) { _Sim.RecordGone("CowDestroyed", _p); }),
          m_TowerCreated(
              [this, &_Sim](TD::CTower* _p)
              {
                  _Sim.Record("TowerCreated", _Sim.Label(_p));
                  FollowTower(_Sim, *_p);
              }),
          m_TowerDestroyed([&_Sim](TD::CTower* _p) { _Sim.RecordGone("TowerDestroyed", _p); }),
          m_ObjectCreated([&_Sim](TD::CTDObject* _p) { _Sim.Record("ObjectCreated", _Sim.Label(_p)); }),
          m_DeckObjectCreated(
              [this, &_Sim](TD::CDeckObject* _p)
              {
                  _Sim.Record("DeckObjectCreated", _Sim.Label(_p));
                  FollowDeckObject(_Sim, *_p);
              }),
          m_DeckObjectDestroyed([&_Sim](TD::CDeckObject* _p) { _Sim.RecordGone("DeckObjectDestroyed", _p); }),
          m_ObjectDestroyed([&_Sim](TD::CTDObject* _p) { _Sim.RecordGone("ObjectDestroyed", _p); }),
          m_PortalClosed([&_Sim](TD::CPortal* _p) { _Sim.Record("PortalClosed", _Sim.Label(_p)); })
    {
    }

    // Each call holds one event, so LeaveAll must run before another level is followed. Without a
    // player the cog count is simply not logged.
    void FollowLevel(TD::CLevel& _Level, TD::CVUNPlayer* _pPlayer)
    {
        _Level.RegisterToEventLevelStarted(&m_LevelStarted);
        _Level.RegisterToEventLevelEnded(&m_LevelEnded);
        if (_pPlayer)
            _pPlayer->RegisterToEventCogCountChanged(&m_CogCountChanged);
    }

    // To be called once per map, since each call remembers a single event. CLevelSim::FollowMap
    // sees to that by comparing the map with the last one followed.
    void FollowMap(TD::CMap& _Map)
    {
        _Map.RegisterToEventPositionChanged(&m_PositionChanged);
        _Map.RegisterToEventCogGenerated(&m_CogGenerated);
        _Map.RegisterToEventAlienCreated(&m_AlienCreated);
        _Map.RegisterToEventAlienDestroyed(&m_AlienDestroyed);
        _Map.RegisterToEventCowCreated(&m_CowCreated);
        _Map.RegisterToEventCowDestroyed(&m_CowDestroyed);
        _Map.RegisterToEventTowerCreated(&m_TowerCreated);
        _Map.RegisterToEventTowerDestroyed(&m_TowerDestroyed);
        _Map.RegisterToEventObjectCreated(&m_ObjectCreated);
        _Map.RegisterToEventDeckObjectCreated(&m_DeckObjectCreated);
        _Map.RegisterToEventDeckObjectDestroyed(&m_DeckObjectDestroyed);
        _Map.RegisterToEventObjectDestroyed(&m_ObjectDestroyed);
        _Map.RegisterToEventPortalClosed(&m_PortalClosed);
    }

    // May run at any time, also twice: a call without an event has nothing to leave. The level and
    // map calls stay alive and can be subscribed again for the next level, while the calls of
    // single actors are freed.
    void LeaveAll()
    {
        // Each leaves the actor's event, unless the actor went first.
        m_Died.Clear();
        m_Overclocked.Clear();
        m_Exploded.Clear();
        m_BarrelExploded.Clear();
        m_LevelStarted.Leave();
        m_LevelEnded.Leave();
        m_CogCountChanged.Leave();
        m_PositionChanged.Leave();
        m_CogGenerated.Leave();
        m_AlienCreated.Leave();
        m_AlienDestroyed.Leave();
        m_CowCreated.Leave();
        m_CowDestroyed.Leave();
        m_TowerCreated.Leave();
        m_TowerDestroyed.Leave();
        m_ObjectCreated.Leave();
        m_DeckObjectCreated.Leave();
        m_DeckObjectDestroyed.Leave();
        m_ObjectDestroyed.Leave();
        m_PortalClosed.Leave();
    }

    // The subscriptions the harness holds to single actors' events.
    size_t GetActorSubscriptionCount() const
    {
        return m_Died.GetCount() + m_Overclocked.GetCount() + m_Exploded.GetCount() + m_BarrelExploded.GetCount();
    }

private:
    // A creep's Died and a tower's Overclocked, followed from the map's
    // AlienCreated and TowerCreated while the actor is there.
    void FollowCreep(CLevelSim& _Sim, TD::CCreep& _Creep)
    {
        // Add returns a call that is in no event yet, so it is registered straight away. Its
        // address stays good because the call lives on the heap, whatever happens to the maps that
        // hold it.
        _Creep.RegisterToEventDied(
            &m_Died.Add(&_Creep, [&_Sim](TD::CCreep* _p) { _Sim.RecordActorEvent("Died", _p); }));
    }
    void FollowTower(CLevelSim& _Sim, TD::CTower& _Tower)
    {
        _Tower.RegisterToEventOverclocked(
            &m_Overclocked.Add(&_Tower, [&_Sim](TD::CTower* _p) { _Sim.RecordActorEvent("Overclocked", _p); }));
    }
    // A bomb's Exploded with its kill count, a barrel's with its chain depth.
    void FollowDeckObject(CLevelSim& _Sim, TD::CDeckObject& _Object)
    {
        // An object that is neither a bomb nor a barrel gets no call of its own; the map's events
        // still log its creation and destruction.
        if (TD::CBomb* pBomb = Base::DynamicCast<TD::CBomb>(&_Object, false))
        {
            // The kill count ends the line after the name and position, so a bomb with 3 kills
            // ends in "3". A barrel at chain depth 2 ends in "depth 2".
            pBomb->RegisterToEventExploded(&m_Exploded.Add(
                pBomb, [&_Sim](TD::CBomb* _p, uint32_t _uKills)
                { _Sim.RecordActorEvent("Exploded", _p, std::to_string(_uKills)); }));
        }
        else if (TD::CExplosiveBarrel* pBarrel = Base::DynamicCast<TD::CExplosiveBarrel>(&_Object, false))
        {
            pBarrel->RegisterToEventExploded(&m_BarrelExploded.Add(
                pBarrel, [&_Sim](TD::CExplosiveBarrel* _p, uint32_t _uDepth)
                { _Sim.RecordActorEvent("Exploded", _p, "depth " + std::to_string(_uDepth)); }));
        }
    }

    CCall<void()> m_LevelStarted;
    CCall<void(TD::LevelEnding::Type)> m_LevelEnded;
    CCall<void(uint32_t, uint32_t)> m_CogCountChanged;
    CCall<void(const Maths::CFloat2&)> m_PositionChanged;
    CCall<void()> m_CogGenerated;
    CCall<void(TD::CCreep*)> m_AlienCreated;
    CCall<void(TD::CCreep*)> m_AlienDestroyed;
    CCall<void(TD::CCow*)> m_CowCreated;
    CCall<void(TD::CCow*)> m_CowDestroyed;
    CCall<void(TD::CTower*)> m_TowerCreated;
    CCall<void(TD::CTower*)> m_TowerDestroyed;
    CCall<void(TD::CTDObject*)> m_ObjectCreated;
    CCall<void(TD::CDeckObject*)> m_DeckObjectCreated;
    CCall<void(TD::CDeckObject*)> m_DeckObjectDestroyed;
    CCall<void(TD::CTDObject*)> m_ObjectDestroyed;
    CCall<void(TD::CPortal*)> m_PortalClosed;
    CActorCalls<void(TD::CCreep*)> m_Died;
    CActorCalls<void(TD::CTower*)> m_Overclocked;
    CActorCalls<void(TD::CBomb*, uint32_t)> m_Exploded;
    CActorCalls<void(TD::CExplosiveBarrel*, uint32_t)> m_BarrelExploded;
};

// CEventLog.

void CEventLog::Add(int _iStep, const std::string& _strEvent, const std::string& _strDetails)
{
    SEntry entry;
    entry.m_iStep = _iStep;
    entry.m_strEvent = _strEvent;
    // The time is worked out from the step number, not summed up, so rounding does not pile up
    // over a long level. With a step time of 0.5, step 3 begins "3 1.500000".
    entry.m_strLine = std::to_string(_iStep) + " " + Fixed(double(_iStep) * double(m_fStepTime), 6) + " " + _strEvent;
    if (!_strDetails.empty())
        entry.m_strLine += " " + _strDetails;
    m_Entries.push_back(std::move(entry));
}

// Compares the whole event name, so details play no part and "Exploded" counts bombs and barrels
// together.
int CEventLog::Count(const std::string& _strEvent) const
{
    int iCount = 0;
    for (const SEntry& entry : m_Entries)
        iCount += entry.m_strEvent == _strEvent ? 1 : 0;
    return iCount;
}

// One entry per logged event in log order, so a step in which the event came twice appears twice.
std::vector<int> CEventLog::Steps(const std::string& _strEvent) const
{
    std::vector<int> steps;
    for (const SEntry& entry : m_Entries)
        if (entry.m_strEvent == _strEvent)
            steps.push_back(entry.m_iStep);
    return steps;
}

std::vector<std::string> CEventLog::Lines(const std::string& _strEvent) const
{
    std::vector<std::string> lines;
    for (const SEntry& entry : m_Entries)
        if (entry.m_strEvent == _strEvent)
            lines.push_back(entry.m_strLine);
    return lines;
}

std::string CEventLog::Text() const
{
    std::string strText;
    for (const SEntry& entry : m_Entries)
        strText += entry.m_strLine + "\n";
    return strText;
}

std::string CEventLog::Tail(size_t _uCount) const
{
    std::string strText;
    // The comparison keeps the unsigned subtraction from wrapping. With 25 entries and a count of
    // 20 it starts at 5; with only 5 entries it starts at 0 and returns them all.
    const size_t uFirst = m_Entries.size() > _uCount ? m_Entries.size() - _uCount : 0;
    for (size_t i = uFirst; i < m_Entries.size(); ++i)
        strText += m_Entries[i].m_strLine + "\n";
    return strText;
}

// CLevelSim.

CLevelSim::CLevelSim() : CLevelSim(std::string(), Engine::ResourceCheck::None) {}

// Brings the game up to where a level can be started. A start-up that stops early returns without
// throwing and leaves m_bReady false, so callers have to look at that flag; it is set only after
// the last step.
CLevelSim::CLevelSim(const std::string& _strDataRoot, Engine::ResourceCheck::Type _eCheck)
{
    m_pSubscriptions = std::make_unique<CSubscriptions>(*this);
    m_pGame = TestSupport::CHeadlessGame::Create();
    try
    {
        m_pGame->m_bNullRenderer = true;
        if (!_strDataRoot.empty())
        {
            m_pGame->SetDataRoot(_strDataRoot);
            m_pGame->SetResourceCheck(_eCheck);
        }
        if (!m_pGame->InitDefault())
            return;
        m_pGame->RunStartUp();
        if (m_pGame->GetMainActor() != m_pGame->GetRootActor() || !m_pGame->GetActorManager() ||
            !m_pGame->GetPlayer())
            return;
        m_pGame->SetFocus(true);
        TestSupport::SetGameParams(*m_pGame, StartUpParams());
        TestSupport::SetGameResourcePaths(*m_pGame, StartUpResourcePaths());
        // Resources load at once from here on. LoadLevelFiles turns deferred loading on for its
        // own load and off again afterwards.
        Manager().SetDeferredLoading(false);
        m_bReady = true;
    }
    catch (...)
    {
        // The game must not outlive a harness that failed to come up.
        TestSupport::DestroyHeadlessGame();
        // A constructor that throws gets no destructor call, so the game had to be taken down here
        // before the error is passed on.
        throw;
    }
}

CLevelSim::CLevelSim(const SFullStartUp& _Options)
{
    // Made before anything can start a level, because FollowLevel and LeaveLevel use it without a
    // check.
    m_pSubscriptions = std::make_unique<CSubscriptions>(*this);
    StartFull(_Options);
}

CLevelSim::~CLevelSim()
{
    // The level goes while the farm's level info lives: tearing it down still
    // reports to the statistics of that info.
    if (m_pGame && !m_pWatch)
        EndLevel();
    StopWatch();
    // The calls leave while the game and its events still exist, so no event is left pointing at a
    // call of this object.
    m_pSubscriptions->LeaveAll();
    // The farm, the level info and the resource handle go before the game, whose resource manager
    // they came from.
    m_pFarm.reset();
    m_pLoadedInfo.reset();
    m_LoadedLevel = Engine::CResourceHandle();
    TestSupport::DestroyHeadlessGame();
}

// Follows both pointers without a check, so it is only for use once the game has been initialised.
Engine::CResourceManager& CLevelSim::Manager() const
{
    return *m_pGame->GetResourceManager();
}

// Replaces the farm built before, so references from an earlier call are no longer valid. The one
// returned lasts until the next call or the end of the harness.
CFarm& CLevelSim::BuildFarm(const SFarmOptions& _Options)
{
    m_pFarm.reset();
    if (!_Options.m_strKindsRoot.empty())
    {
        // The built content's parameters and resource paths, read from its
        // files as the game reads them.
        m_pGame->SetDataRoot(_Options.m_strKindsRoot);
        Engine::CResourceManager& manager = Manager();
        const Engine::CTypedResourceHandle<Game::CGameParamsData> params(
            manager.LoadResource(Base::CFileName("Data/Params.tvkgameparams")));
        const Engine::CTypedResourceHandle<Game::CGameResourcePathsData> paths(
            manager.LoadResource(Base::CFileName("Data/ResourcePaths.tvkgameresourcepaths")));
        // Takes both files or neither: if one fails to load, the parameters and paths already in
        // the game stay.
        if (params.IsValid() && paths.IsValid())
        {
            // Each delete belongs with the set after it. In between, the game still points at the
            // deleted manager, so nothing that reads parameters or paths may come between them.
            delete m_pGame->GetGameParamsManager();
            m_pGame->SetGameParamsManager(new Game::CGameParamsManager(params));
            delete m_pGame->GetGameResourcePathManager();
            m_pGame->SetGameResourcePathManager(new Game::CGameResourcePathManager(paths));
        }
    }
    m_pFarm = std::make_unique<CFarm>(Manager(), _Options);
    return *m_pFarm;
}

// Loads a level file over several game steps and makes its level info. The harness owns the
// result, which lasts until the next successful load or its own end. Null means the time ran out,
// and m_strDump then describes the state.
TD::CTDLevelInfo* CLevelSim::LoadLevelFiles(const std::string& _strLevelFile, float _fLimitSeconds)
{
    Engine::CResourceManager& manager = Manager();
    manager.SetDeferredLoading(true);
    m_LoadedLevel = manager.LoadResource(Base::CFileName(Base::CString(_strLevelFile)));
    // The level being loaded is not enough: the wait also lasts until the manager has no pending
    // loads, so that resources queued along the way are there too.
    const bool bLoaded = RunUntil([&] { return m_LoadedLevel.Get() && m_LoadedLevel.Get()->IsLoaded() && !manager.HasPendingLoads(); },
                                  _fLimitSeconds);
    // Done before the result is looked at, so that a load that ran out of time also returns to
    // immediate loading.
    manager.SetDeferredLoading(false);
    if (!bLoaded)
        return nullptr;
    m_pLoadedInfo = MakeLevelInfo(manager, _strLevelFile);
    return m_pLoadedInfo.get();
}

TD::CLevel* CLevelSim::GetLevel() const
{
    return m_pGame ? m_pGame->GetLevel() : nullptr;
}

// Null when there is no level, and also while a level has no map yet.
TD::CMap* CLevelSim::GetMap() const
{
    TD::CLevel* pLevel = GetLevel();
    return pLevel ? pLevel->GetMap() : nullptr;
}

bool CLevelSim::StartLevel(TD::CTDLevelInfo& _LevelInfo, int _iSeed)
{
    m_strDump.clear();
    m_Endings.clear();
    // Drops the subscriptions and names of the level before. The log itself is not emptied, so
    // older lines stay in front of the new ones, whose step numbers begin at 0 again.
    LeaveLevel();
    // Steps count from here.
    m_iStep = 0;
    Record("Seed", std::to_string(_iSeed));
    Maths::CRandom seeded(_iSeed);
    m_pGame->SetCurrentLevel(&_LevelInfo);
    TD::CLevel* pLevel = GetLevel();
    // Checks that the current level really is the one asked for, and not another that is still in
    // place.
    if (!pLevel || pLevel->GetLevelInfo() != &_LevelInfo)
        return false;
    // Subscribed before the first step, so that events raised while the level becomes active are
    // logged as well.
    FollowLevel(*pLevel);
    // Gives the level up to one second of game time to become active and stops stepping as soon as
    // it is.
    for (int i = 0, iSteps = StepsFor(1.0); i < iSteps && !pLevel->IsActive(); ++i)
        Step();
    if (!pLevel->IsActive() || !pLevel->GetMap())
        return false;
    // Comes before Start so that map events raised by starting reach the log. If a callback has
    // already picked up the map, this does nothing.
    FollowMap();
    pLevel->Start();
    return pLevel->IsStarted();
}

void CLevelSim::Step()
{
    // Counted before the update, so events of the first update carry step 1 and step 0 is left for
    // what is recorded before any step.
    ++m_iStep;
    m_pGame->Update(m_fStepTime);
    if (m_bDraw)
        m_pGame->Render();
    if (m_pWatch)
        WatchAfterStep();
}

void CLevelSim::Steps(int _iCount)
{
    for (int i = 0; i < _iCount; ++i)
        Step();
}

int CLevelSim::StepsFor(double _dSeconds) const
{
    // A hair below a whole number of steps is that number (float step times).
    const double dSteps = _dSeconds / double(m_fStepTime);
    // Rounds up, so the steps cover the whole time: at a step time of 0.25, 1.0 s gives 4 steps
    // and 1.1 s gives 5. Zero or a negative time gives none.
    return dSteps > 0.0 ? int(std::ceil(dSteps - 1e-6)) : 0;
}

// Looks at the condition before each step and once more after the last. A condition that already
// holds costs no step, one met by the final step still counts, and a limit of zero checks it just
// once.
bool CLevelSim::RunUntil(const std::function<bool()>& _Condition, float _fLimitSeconds)
{
    const int iLimit = StepsFor(_fLimitSeconds);
    for (int i = 0; i < iLimit; ++i)
    {
        if (_Condition())
            return true;
        Step();
    }
    if (_Condition())
        return true;
    // Filled only when time runs out. The wording is the same for every condition, including the
    // wait for files in LoadLevelFiles.
    m_strDump = "The level did not end within " + Fixed(_fLimitSeconds, 2) + " s (step " + std::to_string(m_iStep) +
                ")\n" + Describe();
    return false;
}

bool CLevelSim::RunUntilEnded(float _fLimitSeconds)
{
    // Compares with the number of endings so far, so one recorded before this call does not end
    // the wait.
    const size_t uEndings = m_Endings.size();
    if (!RunUntil([this, uEndings] { return m_Endings.size() > uEndings; }, _fLimitSeconds))
        return false;
    // One step more, so that what the game does right after the ending is also run and logged.
    Step();
    return true;
}

// Ending takes game steps, so this asks for it and then steps for up to one second. True means no
// level is left, which includes the case that there was none to begin with.
bool CLevelSim::EndLevel()
{
    if (!GetLevel())
        return true;
    m_pGame->EndCurrentLevel();
    for (int i = 0, iSteps = StepsFor(1.0); i < iSteps && GetLevel(); ++i)
        Step();
    // The subscriptions are dropped only once the level has gone, so events raised while it is
    // torn down are still logged. If it is still there, it stays followed.
    if (!GetLevel())
        LeaveLevel();
    return GetLevel() == nullptr;
}

void CLevelSim::Record(const std::string& _strEvent, const std::string& _strDetails)
{
    m_Log.Add(m_iStep, _strEvent, _strDetails);
}

void CLevelSim::RecordGone(const std::string& _strEvent, const TD::CTDActor* _pActor)
{
    // Must come before Forget: without its name the actor would be numbered as a new one.
    Record(_strEvent, Label(_pActor));
    Forget(_pActor);
}

void CLevelSim::RecordActorEvent(const std::string& _strEvent, const TD::CTDActor* _pActor,
                                 const std::string& _strValues)
{
    Record(_strEvent, _strValues.empty() ? Label(_pActor) : Label(_pActor) + " " + _strValues);
}

bool CLevelSim::HasActorKind(const std::string& _strClassName) const
{
    // Factories are looked up by the CRC of the class name. Without an actor manager the answer is
    // false.
    return m_pGame->GetActorManager() &&
           m_pGame->GetActorManager()->FindFactory(Base::CCRCString(_strClassName.c_str())) != nullptr;
}

size_t CLevelSim::GetActorSubscriptionCount() const
{
    return m_pSubscriptions->GetActorSubscriptionCount();
}

void CLevelSim::FollowMap()
{
    TD::CMap* pMap = m_pFollowedLevel ? m_pFollowedLevel->GetMap() : nullptr;
    // Callbacks call this again and again, so a missing map or one already followed is the normal
    // case and ends here.
    if (!pMap || pMap == m_pFollowedMap)
        return;
    // Set before subscribing, so that a call coming back in here while the events are registered
    // ends at the check above.
    m_pFollowedMap = pMap;
    m_pSubscriptions->FollowMap(*pMap);
}

void CLevelSim::FollowLevel(TD::CLevel& _Level)
{
    // Set before the events are registered, because the callbacks go through FollowMap, which
    // reads it.
    m_pFollowedLevel = &_Level;
    m_pSubscriptions->FollowLevel(_Level, m_pGame->GetPlayer());
}

// Unsubscribes and forgets the names together with their counters, so numbering starts at #1 again
// in the next level. The log and the endings are kept.
void CLevelSim::LeaveLevel()
{
    m_pSubscriptions->LeaveAll();
    m_pFollowedLevel = nullptr;
    m_pFollowedMap = nullptr;
    m_Names.clear();
    m_Serials.clear();
}

std::string CLevelSim::NameOf(const TD::CTDActor* _pActor)
{
    if (!_pActor)
        return "none";
    auto found = m_Names.find(_pActor);
    if (found != m_Names.end())
        return found->second;
    std::string strClass;
    // The class name from the actor's template comes first. The C++ class stands in when there is
    // no template or its name is empty.
    if (_pActor->GetTemplate().IsValid())
        strClass = _pActor->GetTemplate()->GetClassName().c_str();
    if (strClass.empty())
        strClass = ClassOf(*_pActor);
    // A counter starts at zero and is raised before use, so the first of a class is "#1" and the
    // third "#3". Forget leaves the counters alone, so a number is not given out twice within a
    // level.
    const std::string strName = strClass + "#" + std::to_string(++m_Serials[strClass]);
    m_Names.emplace(_pActor, strName);
    return strName;
}

// The position is the one at the moment of the call, as in "CCow#3 (1.50, -2.00)", so the same
// actor can have different positions from line to line.
std::string CLevelSim::Label(const TD::CTDActor* _pActor)
{
    if (!_pActor)
        return "none";
    return NameOf(_pActor) + " " + Position(_pActor->GetPosition());
}

void CLevelSim::Forget(const TD::CTDActor* _pActor)
{
    // An address may come back for a later actor: it then gets a new name.
    m_Names.erase(_pActor);
}

std::string CLevelSim::Describe() const
{
    std::string strText;
    TD::CLevel* pLevel = GetLevel();
    if (!pLevel)
        return "No level\n" + m_Log.Tail(20);
    const Base::CState* pState = pLevel->GetCurrentState();
    strText += "Level state: " + (pState ? ClassOf(*pState) : std::string("none")) +
               (pLevel->IsStarted() ? " (started)" : "") + (pLevel->IsEnded() ? " (ended)" : "") + "\n";
    if (const TD::CCreepAssault* pAssault = pLevel->GetCurrentAssault())
    {
        // Waves left is the total less the index of the next one: 5 waves with next index 2 gives
        // 3.
        strText += "Assault: waves left " + std::to_string(pAssault->GetWaveCount() - pAssault->GetNextWaveIndex()) +
                   ", current wave " +
                   (pAssault->GetCurrentWave() ? (pAssault->GetCurrentWave()->IsOver() ? "over" : "running")
                                               : std::string("none")) +
                   ", creeps alive " + std::to_string(pAssault->GetLivingCreeps().size()) + ", alien objects " +
                   std::to_string(TD::GetAlienObjectCount()) + (pAssault->IsOver() ? " (over)" : "") + "\n";
        // Label may have to give an actor its first name and raise a counter, which a const method
        // cannot do. An actor not named before therefore takes its number here.
        auto& names = const_cast<CLevelSim&>(*this);
        for (const TD::CCreep* pCreep : pAssault->GetLivingCreeps())
        {
            const Base::CState* pCreepState = pCreep->GetCurrentState();
            strText += "  creep " + names.Label(pCreep) + " state " +
                       (pCreepState ? ClassOf(*pCreepState) : std::string("none")) + " speed " +
                       std::to_string(pCreep->GetSpeed()) + " distance " + std::to_string(pCreep->GetPathDistance()) +
                       (pCreep->IsOnEscapePath() ? " escaping" : "") + (pCreep->GetObjective() ? " holding" : "") + "\n";
        }
    }
    else
        strText += "Assault: none, alien objects " + std::to_string(TD::GetAlienObjectCount()) + "\n";
    const TD::CMap* pMap = pLevel->GetMap();
    strText += "Cows: " + (pMap ? std::to_string(pMap->GetCowCount()) : std::string("no map")) + "\n";
    // The map is tested in the loop condition, so without one no cow is asked for.
    for (uint32_t i = 0; pMap && i < pMap->GetCowCount(); ++i)
        if (const TD::CCow* pCow = pMap->GetCow(i))
        {
            const Base::CState* pCowState = pCow->GetCurrentState();
            strText += "  cow " + const_cast<CLevelSim&>(*this).Label(pCow) + " state " +
                       (pCowState ? ClassOf(*pCowState) : std::string("none")) + "\n";
        }
    strText += "Last lines of the log:\n" + m_Log.Tail(20);
    return strText;
}
} // namespace Sim

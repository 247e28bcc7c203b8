#pragma once

// Sim::CLevelSim: plays a level headless, inside a test or a benchmark, with
// no window, display server, audio device or script.
//
// It runs the real game application (TestSupport::CHeadlessGame) on its
// partial start-up (no GUI manager, no script compiler), the null renderer
// and the null sound player, with the parameters and resource paths of the
// start-up content set made in memory, and deferred loading off. A level is started for a level info
// (the data may be in memory or loaded from files), then stepped frame by
// frame: each step is the application's Update(step time, 1/64 s unless the
// full start-up is given another) followed by its Render. Every limit and
// wait of the harness is in seconds of game time, whatever the step.
// Everything ticks through the main actor tree as in the game; the harness
// updates nothing by hand and adds no behaviour.
//
//     Sim::CLevelSim sim;                       // the game, started
//     Sim::CFarm& farm = sim.BuildFarm({});     // the level data in memory
//     sim.StartLevel(farm.GetLevelInfo());      // seeded, set up, started
//     if (!sim.RunUntilEnded(30.0f))
//         FAIL() << sim.Dump();
//     EXPECT_EQ(sim.GetLog().Count("LevelEnded"), 1);
//
// The event log (CEventLog) holds one line per event: the step, the
// simulated time, the event, the actors' names and values. Actors are named
// by class (their template's class name) and a serial per class in the order
// of first appearance, never by address, so that a run is byte-identical to
// the next one. The log records the map's thirteen events, LevelStarted,
// LevelEnded with its ending, the player's CogCountChanged, and each creep's
// Died, each tower's Overclocked, each bomb's Exploded with its kill count and
// each explosive barrel's with "depth" and its chain depth (followed from the
// map's AlienCreated, TowerCreated and DeckObjectCreated, and let go of when
// the actor goes, a creep already when it leaves the map).
// The map's
// events are followed from the first thing the set-up does after making the
// map: it gives the player the starting cogs (CogCountChanged is raised even
// for none), so the set-up's cows and towers are in the log.
//
// Watchdog: RunUntilEnded stops at its limit in simulated seconds and keeps a
// dump (Dump) of the level: its top state, the parts of the assault's
// IsOver, each living creep with its top state, position, speed and place on
// its path (on its way out, holding a cow), each cow with its state, and the
// last lines of the log.
//
// The full start-up (CLevelSim(SFullStartUp), LevelSimFull.cpp) plays the
// built content instead: the game's own start-up (InitFull) over a built Data
// folder at check level 2, with the real script compiler, GUI and game
// scripts, the null renderer and sound player, a user folder of the run's and
// the focus forced on. The harness then starts no level: it follows those the
// game makes (LevelChanged), reseeding the shared generator with the run's
// seed at each new one, and counts steps from the start-up on. The log gains
// LevelChanged, the builder's ElementBuilt (with the element's class),
// AchievementUnlocked, SaveWritten (the save file's name), Screen (the main
// program's "Screen ..." trace lines), LogProblem (each Warning or Error of
// the game's log) and Resources (the resource manager's count when the level
// has started and when it ends) and CowsKept (the cows on the map when the
// level ends). Input comes from a scripted player
// (ScriptedPlayer.h) through the test input manager's pump.

#include "tests/sim/FarmBuilder.h"

#include "tests/support/HeadlessGame.h"

#include "towerdefense/level/Level.h"

#include "foundation/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TD
{
class CCreep;
class CMap;
class CTDActor;
} // namespace TD

namespace Sim
{
// The default step: exact in float, below the application's clamp.
inline constexpr float StepTime = 1.0f / 64.0f;
// Steps a second at the default step (tests that always run at it).
inline constexpr int StepsPerSecond = 64;

class CEventLog
{
public:
    struct SEntry
    {
        int m_iStep = 0;
        std::string m_strEvent;
        // The whole line.
        std::string m_strLine;
    };

    // The line's seconds column is the step x the step time.
    void Add(int _iStep, const std::string& _strEvent, const std::string& _strDetails);
    void SetStepTime(float _fStepTime) { m_fStepTime = _fStepTime; }
    void Clear() { m_Entries.clear(); }

    const std::vector<SEntry>& GetEntries() const { return m_Entries; }
    // The number of lines of the event.
    int Count(const std::string& _strEvent) const;
    // The steps of the event's lines, in order.
    std::vector<int> Steps(const std::string& _strEvent) const;
    // The lines of the event, in order.
    std::vector<std::string> Lines(const std::string& _strEvent) const;
    // Every line, each ended by a line feed.
    std::string Text() const;
    // The last lines (at most the count).
    std::string Tail(size_t _uCount) const;

private:
    std::vector<SEntry> m_Entries;
    float m_fStepTime = StepTime;
};

// The seed of the shared random generator before a level is made.
inline constexpr int DefaultSeed = 270582;

class CLevelSim
{
public:
    // Makes the headless game and runs its start-up; IsReady tells whether it
    // came up. Another application must not exist. With a data root (a folder
    // holding a built Data), the game runs there from the start, at the check
    // level given (the master file read at Init).
    CLevelSim();
    CLevelSim(const std::string& _strDataRoot, Engine::ResourceCheck::Type _eCheck);

    // The full start-up (see the file comment).
    struct SFullStartUp
    {
        // The folder holding the built Data (the working folder meanwhile).
        std::string m_strDataRoot;
        // The run's user folder (QUILLMOOR_USER_DIR meanwhile; made when
        // missing); the value before comes back when the harness goes.
        std::string m_strUserFolder;
        // The seed of the shared generator at each new level.
        int m_iSeed = DefaultSeed;
        // The time of a step (another than StepTime shows what depends on
        // the frame rate; the log's seconds and every limit follow it).
        float m_fStepTime = StepTime;
    };
    explicit CLevelSim(const SFullStartUp& _Options);
    bool IsFullStartUp() const { return m_pWatch != nullptr; }
    // A line of the harness's own (the scripted player's actions).
    void RecordLine(const std::string& _strEvent, const std::string& _strDetails) { Record(_strEvent, _strDetails); }
    // The folder the game writes its saves to (full start-up).
    std::string GetSaveFolder() const;
    // Full start-up: keeps the animations, skins, pictures and sounds of each
    // level played loaded after it goes (off by default), as a game that
    // caches them would, so that the next play of a level finds them loaded
    // and starts once the rest has loaded. They are data the play only reads:
    // a play's result is the same (the steps before its start are fewer). For
    // runs that play one level many times.
    void SetKeepLoaded(bool _bKeep);
    // Leaves every event, drops the farm's handles, shuts the game down.
    ~CLevelSim();
    CLevelSim(const CLevelSim&) = delete;
    CLevelSim& operator=(const CLevelSim&) = delete;

    bool IsReady() const { return m_bReady; }
    TestSupport::CHeadlessGame& Game() const { return *m_pGame; }
    Engine::CResourceManager& Manager() const;

    // The farm in memory (one per harness; a second call replaces the first,
    // which must not be played any more).
    CFarm& BuildFarm(const SFarmOptions& _Options);
    CFarm* GetFarm() const { return m_pFarm.get(); }

    // Loads the level file (what it names with it) through the game's loaders
    // with deferred loading on, stepping until nothing is pending (at most the
    // limit), then turns deferral off again; the level info (made in memory,
    // kept by the harness) whose step is that file, or null when it did not
    // load. The data root (Game().SetDataRoot) says where the files are.
    TD::CTDLevelInfo* LoadLevelFiles(const std::string& _strLevelFile, float _fLimitSeconds = 10.0f);

    // Reseeds the shared generator (written into the log), makes the level of
    // the info the current one, steps until it is set up (at most 64 steps)
    // and starts it (CLevel::Start). False when it is not set up.
    // (At most a second of steps.)
    bool StartLevel(TD::CTDLevelInfo& _LevelInfo, int _iSeed = DefaultSeed);
    // One step: Update(1/64), then Render (unless drawing is off).
    void Step();
    // Drawing on (the default) or off: a run whose checks never look at what
    // is drawn may leave it out, as the game's state does not depend on it.
    void SetDrawing(bool _bDraw) { m_bDraw = _bDraw; }
    void Steps(int _iCount);
    // Steps until LevelEnded was raised, then one more step; false (and the
    // dump kept) when the limit in simulated seconds, counted from the call,
    // comes first.
    bool RunUntilEnded(float _fLimitSeconds);
    // Steps until the condition holds (checked before each step); false (and
    // the dump kept) at the limit.
    bool RunUntil(const std::function<bool()>& _Condition, float _fLimitSeconds);
    // Asks the game to end the level and steps until it is gone (at most a
    // second); false when it stays.
    bool EndLevel();

    TD::CLevel* GetLevel() const;
    TD::CMap* GetMap() const;
    const CEventLog& GetLog() const { return m_Log; }
    // The steps since the level was started (StartLevel counts from 0).
    int GetStep() const { return m_iStep; }
    // The time of a step, in seconds.
    float GetStepTime() const { return m_fStepTime; }
    // The game time of the steps counted (GetStep), in seconds.
    double GetTime() const { return double(m_iStep) * double(m_fStepTime); }
    // The steps that make up the seconds (rounded up; at least 0).
    int StepsFor(double _dSeconds) const;
    // The endings LevelEnded was raised with, in order.
    const std::vector<TD::LevelEnding::Type>& GetEndings() const { return m_Endings; }

    // The level's state as the watchdog shows it (also after a timeout).
    std::string Describe() const;
    // The dump of the last timeout (empty when none).
    const std::string& Dump() const { return m_strDump; }
    // The name the log gives the actor (made on first sight).
    std::string NameOf(const TD::CTDActor* _pActor);
    // A line for an event of one actor (the actor's own events, such as a
    // creep's Died or a tower's Overclocked, logged by their subscribers):
    // its name, its position and the values.
    void RecordActorEvent(const std::string& _strEvent, const TD::CTDActor* _pActor,
                          const std::string& _strValues = "");
    // Whether the actor manager has a factory row for the class name.
    bool HasActorKind(const std::string& _strClassName) const;
    // The harness's subscriptions to single actors' events (a creep's Died
    // and the like): one for each such actor still on the field.
    size_t GetActorSubscriptionCount() const;

private:
    class CSubscriptions;
    class CGameWatch;

    void Record(const std::string& _strEvent, const std::string& _strDetails);
    // The event of an actor that goes: logged, then its name forgotten.
    void RecordGone(const std::string& _strEvent, const TD::CTDActor* _pActor);
    // The actor's name and position.
    std::string Label(const TD::CTDActor* _pActor);
    void FollowMap();
    // The level's and the player's events, as StartLevel follows them.
    void FollowLevel(TD::CLevel& _Level);
    void LeaveLevel();
    // The full start-up's watch (LevelSimFull.cpp).
    void StartFull(const SFullStartUp& _Options);
    void WatchAfterStep();
    void StopWatch();
    void Forget(const TD::CTDActor* _pActor);

    TestSupport::CHeadlessGame* m_pGame = nullptr;
    std::unique_ptr<CFarm> m_pFarm;
    std::unique_ptr<TD::CTDLevelInfo> m_pLoadedInfo;
    Engine::CResourceHandle m_LoadedLevel;
    std::unique_ptr<CSubscriptions> m_pSubscriptions;
    CEventLog m_Log;
    std::map<const TD::CTDActor*, std::string> m_Names;
    std::map<std::string, int> m_Serials;
    std::vector<TD::LevelEnding::Type> m_Endings;
    std::string m_strDump;
    TD::CLevel* m_pFollowedLevel = nullptr;
    TD::CMap* m_pFollowedMap = nullptr;
    int m_iStep = 0;
    float m_fStepTime = StepTime;
    bool m_bDraw = true;
    bool m_bReady = false;
    CGameWatch* m_pWatch = nullptr;
};
} // namespace Sim

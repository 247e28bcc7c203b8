#pragma once

// Sim::CScriptedPlayer: plays the built content through the full start-up of
// CLevelSim as a player would, only through input: mouse moves, presses and
// releases and key presses go in through the test input manager's pump (one
// event a frame), and the application hands them to the GUI first, then to
// the hand. Positions come from the window tree (the HUD's slots, the preview
// and results forms, dialogs) and from the map (tile centres, gears, the
// barn's elements); at the field view a screen position is a map position.
//
// Menus are driven by the test: Click, Type and Key queue steps; Idle tells
// when they have run. Levels are played by their plan (a play file,
// tests/sim/plays/<player>/<level>.play, a text tree):
//
//   Gears true                      press each gear once it lies on the field
//                                   ("late": once it has lain there 5 s)
//   Barn Mortar,Tesla,...           the barn's elements chosen (class names)
//   Zap NinjaLog,Portal             zap any actor of these classes when idle
//                                   for 2 s (a creep is followed), again
//                                   8 s later while it is still there (a
//                                   portal only while it is open)
//   Mend WaterCan                   build this element on any tower that is
//                                   down, once per breakdown
//   Auto cheapest                   build by itself whenever it can pay:
//                                   "cheapest" the cheapest damaging tower of
//                                   the deck on the free plots nearest the
//                                   road; "greedy" the tower with the most
//                                   damage per gear on the free plots that
//                                   cover the most road (both nearest the
//                                   cows first); "thoughtless" the deck's
//                                   towers in the deck's order, one after
//                                   the other and round again, each on the
//                                   free plot nearest the road (waiting for
//                                   the next one's price, skipping one no
//                                   plot takes); in the barn they choose that
//                                   tower and the Mend element, thoughtless
//                                   the barn's first elements, as many as
//                                   the deck holds
//   Spend Tesla,FlameThrower        once every action is done, build these
//                                   in turn whenever it can pay, on the
//                                   plots greedy would choose
//   Actions                         done in order, each once its conditions hold
//   {
//       Build  { Wave 1  Cogs 10  Element CannonTower  Tile 4 2 }
//       Zap    { Wave 2  Tile 5 3  Seconds 2 }
//       Ring   { Wave 3  Tile 10 3 }
//       Scrap  { Wave 4  Tile 3 2 }
//       Build  { Down true  Element WaterCan  Tile 6 3 }
//       Key    { At 60  Code Escape }
//   }
//
// The conditions are the game's state, as a player sees it: "Wave" waits
// until that many waves have come (1: the first), "Cogs" for that many cogs,
// "Down" until the tower on the action's tile is down, and a build for its
// slot to take the press (cogs enough, its wait over). A build the tile does
// not take (a creep stands on it: no cogs were paid) is tried again a second
// later, for 20 s; then it is given up ("given up" in the log). The
// standing orders (Zap, Mend, Auto, then the gears) act when no action of
// the list is due.
// "At" (seconds of play from the level's start) is a lower bound for the
// rare action that is about time. Every wait counts seconds of game time,
// whatever the harness's step.
//
// A person is not instant: with a reaction delay (SetReactionDelay, in
// seconds; 0, the default, acts on the frame), everything the player does
// waits that long from the moment it became possible, as the player sees
// it: an action of the list from the first frame its conditions all hold
// (its turn come, its wave, its "At", its cogs, its slot taking the press,
// its tower down), a policy's build from the frame its turn came with the
// element's slot taking the press, a mend from the frame the tower was down
// with the slot taking the press, a zap from the frame its actor (or a
// tower's ice) was first seen; a condition that stops holding starts the
// wait again. A gear is pressed the delay after it came to lie, but never
// later than 1.5 s before its life ends (a person reaches for what is about
// to go). A second try (a build not taken, a zap repeated) does not wait
// again. No zap (an action or a standing one) starts
// while the zapper is broken: it waits until the gauge lets it zap again.
// Without a plan (the idle player) it
// presses the preview form's Start when it shows, choosing nothing, and gives
// no other input. Each action goes into the harness's log ("Action ...")
// with what it touched.

#include "tests/sim/LevelSim.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace AppTest
{
class CTestInputManager;
}

namespace GUI
{
class CWindow;
}

namespace TD
{
class CLevel;
class CMap;
class CTDActor;
} // namespace TD

namespace Sim
{
struct SPlayAction
{
    std::string m_strKind;
    float m_fAt = 0.0f;
    uint32_t m_uWave = 0;
    bool m_bDown = false;
    uint32_t m_uCogs = 0;
    std::string m_strElement;
    int m_iColumn = -1;
    int m_iRow = -1;
    float m_fSeconds = 0.0f;
    std::string m_strCode;
};

struct SPlayPlan
{
    bool m_bGears = false;
    // Seconds a gear lies still before it is pressed.
    float m_fGearDelay = 0.0f;
    std::vector<std::string> m_Barn;
    std::vector<std::string> m_ZapClasses;
    std::string m_strMend;
    std::string m_strAuto;
    std::vector<std::string> m_Spend;
    std::vector<SPlayAction> m_Actions;

    // The same plan without the tools' standing orders (Zap, Mend): what a
    // player who never reaches for them does.
    SPlayPlan WithoutTools() const;
    // The same plan without the element (its builds and the builds on the
    // tiles it was built on, its place in the Spend order, its standing
    // orders): what it is worth to the play.
    SPlayPlan Without(const std::string& _strElement) const;
};

// Reads a play file; false with the reason.
bool ReadPlayPlan(const std::string& _strFile, SPlayPlan& _Plan, std::string& _strError);

class CScriptedPlayer
{
public:
    // Installs the pump into the harness's game (its input manager).
    explicit CScriptedPlayer(CLevelSim& _Sim);
    ~CScriptedPlayer();
    CScriptedPlayer(const CScriptedPlayer&) = delete;
    CScriptedPlayer& operator=(const CScriptedPlayer&) = delete;

    // The plan for the level of that file name ("Data/Levels/L01/L01.tvklevel");
    // levels without one are played idle.
    void SetPlan(const std::string& _strLevelFile, const SPlayPlan& _Plan);

    // Menu steps, run in order (a click waits for the screen's fade and for
    // the window to be there and enabled).
    void Click(const std::string& _strModule, const std::string& _strForm, const std::string& _strChild);
    // A click on the window the function finds (null: not yet).
    void Click(const std::string& _strWhat, const std::function<GUI::CWindow*()>& _Find);
    void Type(const std::string& _strText);
    void Key(uint32_t _uScanCode);
    // No menu step is left.
    bool IsIdle() const { return m_Steps.empty(); }

    // The actions of the current level's plan not done yet.
    size_t GetPendingActions() const;

    // The reaction delay in seconds (see the file comment).
    void SetReactionDelay(float _fSeconds) { m_fReactionDelay = std::max(0.0f, _fSeconds); }
    float GetReactionDelay() const { return m_fReactionDelay; }

private:
    enum class EResult
    {
        Wait,      // not yet: again next frame
        Done,      // done without input: the next step may run in this frame
        DoneInput  // done; it gave the frame's input
    };
    using Step = std::function<EResult(AppTest::CTestInputManager&)>;

    void Pump(AppTest::CTestInputManager& _Input);
    void FollowLevel();
    // Queues the steps of the plan's next action, or of a standing order.
    bool PlanNext();
    // The ship's and the barn's previews: the barn's choice, then Start.
    bool PlanPreviews(TD::CLevel& _Level);
    // The plan's next action once its conditions hold.
    bool PlanAction();
    // Standing orders: zap the listed classes, mend towers that are down,
    // build by the policy, press the gears.
    bool PlanZaps(TD::CMap& _Map);
    bool PlanMends(TD::CMap& _Map);
    bool PlanAutoBuild(TD::CMap& _Map);
    bool PlanGears(TD::CMap& _Map);
    // The barn's elements the policy chooses.
    std::vector<std::string> AutoBarnChoice(TD::CLevel& _Level) const;
    // The deck's element the policy builds (empty: none).
    std::string AutoElement() const;
    // The free plot the policy builds the element on next; false when none.
    bool AutoPlot(TD::CMap& _Map, const std::string& _strElement, int& _iColumn, int& _iRow) const;

    // Step builders.
    void QueueMove(std::deque<Step>& _Queue, const std::function<bool(float&, float&)>& _Where);
    void QueuePress(std::deque<Step>& _Queue, uint32_t _uButton);
    void QueueRelease(std::deque<Step>& _Queue, uint32_t _uButton);
    void QueueClickAt(std::deque<Step>& _Queue, const std::function<bool(float&, float&)>& _Where);
    void QueueDropTool(std::deque<Step>& _Queue);
    void QueueToolSlot(std::deque<Step>& _Queue, const std::string& _strTool);
    void QueueLog(std::deque<Step>& _Queue, const std::string& _strEvent, const std::string& _strDetails);
    void QueueWaitFrames(std::deque<Step>& _Queue, int _iFrames);
    // A build of the element on the tile: the slot, the tile, the price paid
    // or, when the tile did not take it, the call (with the step) instead.
    void QueueBuild(const std::string& _strElement, int _iColumn, int _iRow,
                    const std::function<void()>& _NotTaken);
    // The zapper held for the seconds on the tile, or on the actor while it
    // is on the map (null: the tile only); the log names what.
    void QueueZap(const std::string& _strWhat, int _iColumn, int _iRow, const TD::CTDActor* _pActor, float _fSeconds);

    bool TileCenter(int _iColumn, int _iRow, float& _fX, float& _fY) const;
    float PlaySeconds() const;
    // The harness's game time has come to the time (a hair's rounding aside).
    bool Reached(double _dTime) const;
    // With a reaction delay: what the player has seen (zap targets, ice,
    // towers down) and what it could do (the list's next action, the
    // policy's next build, a mend), looked at every frame of play.
    void Watch(TD::CMap& _Map);
    // The reaction delay has passed since the thing of the key was first
    // seen, or became possible, without a break (never: false).
    bool Reacted(const std::string& _strKey) const;
    // The action's conditions hold (its wait for a retry and the reaction
    // delay aside).
    bool ActionPossible(const SPlayAction& _Action) const;
    // The deck's slot of the element is shown and takes the press.
    bool SlotReady(const std::string& _strElement) const;
    uint32_t Cogs() const;
    // The waves the level's assault has launched.
    uint32_t WavesCome() const;
    // A tower stands on the tile and is down.
    // The zapper is broken (no beam) until its gauge has cooled.
    bool ZapperBroken() const;
    bool TowerDownAt(int _iColumn, int _iRow) const;

    CLevelSim& m_Sim;
    std::deque<Step> m_Steps;
    std::deque<Step> m_LevelSteps;
    std::map<std::string, SPlayPlan> m_Plans;
    const SPlayPlan* m_pPlan = nullptr;
    const void* m_pLevel = nullptr;
    size_t m_uNextAction = 0;
    // Times are the harness's game time in seconds.
    // No action before this time (a build the tile did not take waits).
    double m_dRetryAt = 0.0;
    // The action tried last and the time of its first try.
    size_t m_uTriedAction = ~size_t(0);
    double m_dFirstTry = -1.0;
    // The level's start (-1: not started).
    double m_dStart = -1.0;
    float m_fReactionDelay = 0.0f;
    // With a reaction delay: when each thing watched was first seen, or
    // became possible (Watch's keys).
    std::map<std::string, double> m_Seen;
    bool m_bPreviewDone = false;
    // Gears pressed already, actors zapped, towers mended since they last
    // went down: by the names the harness gives them (an address may come
    // back for the next actor).
    std::set<std::string> m_PressedGears;
    std::map<std::string, std::pair<float, float>> m_GearPositions;
    // The time each gear was first seen where it lies.
    std::map<std::string, double> m_GearStill;
    // The time each actor was last zapped at (zapped again later when it is
    // still there).
    std::map<std::string, double> m_ZappedActors;
    std::set<std::string> m_MendedTowers;
    // No policy build before this time (a plot did not take one).
    double m_dAutoRetryAt = 0.0;
    // Plots that did not take the policy's build (column, row).
    std::vector<std::pair<int, int>> m_RefusedPlots;
    // The builds of the Spend order (or the thoughtless turns) made.
    size_t m_uSpent = 0;
    // The policy's build tried last (m_uSpent then; a retry does not wait
    // the reaction delay again).
    size_t m_uAutoTried = ~size_t(0);
};
} // namespace Sim

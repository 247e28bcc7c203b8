// The tool base, the deck and its slots, and the player's cogs, slots and
// reset.

#include "tests/towerdefense/actors/ActorTestSupport.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/Slot.h"
#include "towerdefense/actors/TDActorState.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/player/CowBell.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Wrench.h"
#include "towerdefense/kinds/player/Zapper.h"

#include <array>

using namespace ActorTest;

namespace
{
// A tool that records its hooks and events in the journal.
class CTestTool : public TD::CPlayerSkill
{
public:
    // The subscribers are members with default initialisers, so they already exist when the
    // constructor body hands their addresses to the events. Those addresses must stay good for as
    // long as they are registered.
    CTestTool()
    {
        RegisterToEventGrabbed(&m_Grabbed);
        RegisterToEventDropped(&m_Dropped);
        RegisterToEventUsed(&m_Used);
    }
    // Unregisters in the destructor body, which runs before the members and the base are
    // destroyed, so both the subscribers and the events are still there.
    ~CTestTool() override
    {
        UnregisterFromEventGrabbed(&m_Grabbed);
        UnregisterFromEventDropped(&m_Dropped);
        UnregisterFromEventUsed(&m_Used);
    }
    // Logs before passing on to the base, so the entry comes ahead of whatever the base call may
    // log. Unlock reaches this method and Lock reaches Deactivate, which is how the test sees the
    // two changes.
    void Activate() override
    {
        Journal().push_back("activate");
        TD::CPlayerSkill::Activate();
    }
    void Deactivate() override
    {
        Journal().push_back("deactivate");
        TD::CPlayerSkill::Deactivate();
    }
    void OnAction() override { Journal().push_back("action"); }
    // The three event handlers all end here, so each event is also checked to name the tool that
    // raised it.
    void OnEvent(TD::CPlayerSkill* _pTool, const char* _pName)
    {
        EXPECT_EQ(_pTool, this);
        Journal().push_back(_pName);
    }
    void OnGrabbedEvent(TD::CPlayerSkill* _pTool) { OnEvent(_pTool, "Grabbed"); }
    void OnDroppedEvent(TD::CPlayerSkill* _pTool) { OnEvent(_pTool, "Dropped"); }
    void OnUsedEvent(TD::CPlayerSkill* _pTool) { OnEvent(_pTool, "Used"); }

    Base::CEventMemberSubscriber<CTestTool, void(TD::CPlayerSkill*)> m_Grabbed{this, &CTestTool::OnGrabbedEvent};
    Base::CEventMemberSubscriber<CTestTool, void(TD::CPlayerSkill*)> m_Dropped{this, &CTestTool::OnDroppedEvent};
    Base::CEventMemberSubscriber<CTestTool, void(TD::CPlayerSkill*)> m_Used{this, &CTestTool::OnUsedEvent};
};

// Swapping with an empty vector hands over the entries and leaves the journal empty, so each check
// sees only what happened since the last take.
std::vector<std::string> TakeJournal()
{
    std::vector<std::string> calls;
    calls.swap(Journal());
    return calls;
}

using Calls = std::vector<std::string>;

class DeckAndPlayerTest : public CActorTest
{
};
} // namespace

TEST(PlayerSkillTest, LockingGrabbingDroppingAndUsing)
{
    // The journal is not part of the tool and outlasts it, so entries left by another test are
    // dropped before this one counts its own.
    Journal().clear();
    CTestTool tool;
    // A new tool is locked and counts no time.
    EXPECT_TRUE(tool.IsLocked());
    EXPECT_FALSE(tool.Update(1.0f));
    EXPECT_FLOAT_EQ(tool.GetTimeInHand(), 0.0f);
    // A locked tool put in hand drops again at once.
    tool.Grab();
    // Grabbed is raised even though the tool is locked, and Dropped follows, so a subscriber that
    // pairs the two stays balanced.
    EXPECT_EQ(TakeJournal(), (Calls{"Grabbed", "Dropped"}));
    EXPECT_FALSE(tool.IsGrabbed());

    struct SStep
    {
        const char* m_pWhat;
        std::function<void(CTestTool&)> m_Do;
        Calls m_Calls;
    };
    // The order matters, as each step starts from the state the previous one left. Grabbing a tool
    // in hand raises nothing, yet the same call after the two uses raises Grabbed again, so "grab
    // set aside" needs "use twice" before it. The second use still raises Used.
    const SStep Steps[] = {
        {"unlock", [](CTestTool& _Tool) { _Tool.Unlock(); }, {"activate"}},
        {"unlock again", [](CTestTool& _Tool) { _Tool.Unlock(); }, {}},
        {"drop out of hand", [](CTestTool& _Tool) { EXPECT_FALSE(_Tool.Drop()); }, {}},
        {"use out of hand", [](CTestTool& _Tool) { _Tool.Use(); }, {}},
        {"grab", [](CTestTool& _Tool) { _Tool.Grab(); }, {"Grabbed"}},
        {"grab in hand", [](CTestTool& _Tool) { _Tool.Grab(); }, {}},
        {"use twice", [](CTestTool& _Tool) { _Tool.Use(); _Tool.Use(); }, {"Used", "Used"}},
        {"grab set aside", [](CTestTool& _Tool) { _Tool.Grab(); }, {"Grabbed"}},
        {"action", [](CTestTool& _Tool) { _Tool.Action(); }, {"action"}},
        {"drop", [](CTestTool& _Tool) { EXPECT_TRUE(_Tool.Drop()); }, {"Dropped"}},
        {"lock", [](CTestTool& _Tool) { _Tool.Lock(); }, {"deactivate"}},
        {"lock again", [](CTestTool& _Tool) { _Tool.Lock(); }, {}},
        {"action while locked", [](CTestTool& _Tool) { _Tool.Action(); }, {}},
    };
    for (const SStep& Step : Steps)
    {
        Step.m_Do(tool);
        // The journal is emptied after each step, so an entry is charged to the step that caused
        // it. An empty list means that the call must have no visible effect.
        EXPECT_EQ(TakeJournal(), Step.m_Calls) << Step.m_pWhat;
    }

    // The time in hand runs while grabbed and restarts after a drop.
    tool.Unlock();
    tool.Grab();
    tool.Update(0.5f);
    tool.Update(0.25f);
    EXPECT_FLOAT_EQ(tool.GetTimeInHand(), 0.75f);
    tool.Drop();
    tool.Update(0.1f);
    EXPECT_FLOAT_EQ(tool.GetTimeInHand(), 0.0f);
    tool.Grab();
    tool.Update(0.25f);
    // 0.25 and not 1.0: the second grab counts from zero instead of carrying on from the 0.75 of
    // the first.
    EXPECT_FLOAT_EQ(tool.GetTimeInHand(), 0.25f);

    // Reset: no state, locked, out of hand, no event; the machine stays on.
    tool.PushState(static_cast<Base::CState*>(new Base::CState()));
    // Unlocking, grabbing and dropping above left entries. They go now so that the empty journal
    // checked below speaks for Reset alone, which starts with the tool unlocked, in hand and
    // holding a state.
    Journal().clear();
    tool.Reset();
    EXPECT_TRUE(tool.IsLocked());
    EXPECT_FALSE(tool.IsGrabbed());
    EXPECT_EQ(tool.GetStateCount(), 0u);
    EXPECT_TRUE(tool.IsActive());
    EXPECT_TRUE(Journal().empty());

    // The state machine's own Activate skips the tool's (what scripts call).
    tool.Deactivate();
    Journal().clear();
    // The cast makes the call bind to the state machine's function. If that one were virtual, the
    // override above would run and log "activate".
    static_cast<Base::CStateMachine&>(tool).Activate();
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(tool.IsActive());
}

TEST_F(DeckAndPlayerTest, DeckAndSlots)
{
    const auto tower = Template("Data\\Cannon.tvkactortemplate");
    const auto other = Template("Data\\Mine.tvkactortemplate");
    TD::CSlot cannon;
    // The path differs from the template's own in case and in its slash, and still has to find the
    // same template.
    cannon.SetTemplate(Base::CFileName("data/CANNON.tvkactortemplate"));
    EXPECT_EQ(cannon.GetTemplate(), tower);
    // A slot with only its template: the other fields default.
    EXPECT_EQ(cannon.GetCost(), 0u);
    EXPECT_TRUE(cannon.GetName().empty());
    EXPECT_FALSE(cannon.GetPreview().IsValid());
    EXPECT_FLOAT_EQ(cannon.GetReuseTime(), 0.0f);
    EXPECT_FALSE(cannon.IsEmtpy());
    EXPECT_TRUE(TD::CSlot().IsEmtpy());
    TD::CSlot renamed = cannon;
    renamed.SetName("Other name");
    renamed.SetCost(99);
    // Matching looks at the template only: the copy has another name and a cost of 99 and still
    // matches. The original keeps its cost of 0.
    EXPECT_TRUE(renamed.Matches(cannon));
    EXPECT_EQ(cannon.GetCost(), 0u);
    TD::CSlot mine;
    mine.SetTemplateHandle(other);
    EXPECT_FALSE(mine.Matches(cannon));
    EXPECT_TRUE(TD::CSlot().Matches(TD::CSlot()));

    TD::CDeck deck;
    EXPECT_EQ(deck.GetSlotCount(), 0u);
    EXPECT_EQ(deck.GetMaxSlotCount(), 4u);
    EXPECT_TRUE(deck.IsEmpty());
    // Five additions meet a capacity of 4: cannon, mine, cannon, cannon are kept and the fifth is
    // refused without an error.
    for (int i = 0; i < 5; ++i)
        deck.AddSlot(i == 1 ? mine : cannon);
    EXPECT_EQ(deck.GetSlotCount(), 4u);
    // Removal by template, first match only, the later slots moving up.
    deck.RemoveSlot(renamed);
    // The cannon at index 0 goes, which leaves mine, cannon, cannon. So the mine is now first, and
    // a slot matching the removed one is still in the deck.
    EXPECT_EQ(deck.GetSlotCount(), 3u);
    EXPECT_TRUE(deck.GetSlot(0).Matches(mine));
    EXPECT_TRUE(deck.IsSlotInDeck(renamed));
    // A lower capacity removes nothing but refuses additions.
    deck.SetMaxSlotCount(2);
    deck.AddSlot(mine);
    EXPECT_EQ(deck.GetSlotCount(), 3u);
    // Both remaining cannons must go before there is room: 3 slots become 1, below the capacity of
    // 2, and the next addition is taken.
    deck.RemoveSlot(cannon);
    deck.RemoveSlot(cannon);
    EXPECT_FALSE(deck.IsSlotInDeck(cannon));
    deck.AddSlot(cannon);
    EXPECT_EQ(deck.GetSlotCount(), 2u);
    EXPECT_CHECK_FAILS(deck.GetSlot(2), "index < GetSlotCount()");
    // Clear forgets the generators however many were added.
    deck.AddGenerator();
    deck.AddGenerator();
    // Two added and one removed leaves one, so generators are counted and a single removal does
    // not clear them all.
    deck.RemoveGenerator();
    EXPECT_TRUE(deck.HasGenerator());
    deck.Clear();
    EXPECT_FALSE(deck.HasGenerator());
    EXPECT_TRUE(deck.IsEmpty());
}

namespace
{
// Reads the player's count from inside the event, which shows whether the event comes before or
// after the change. It keeps a reference, so the player must outlive it.
struct SCogListener : TD::CVUNPlayer::CogCountChangedSubscriber
{
    explicit SCogListener(const TD::CVUNPlayer& _Player) : m_Player(_Player) {}
    void operator()(uint32_t _uOld, uint32_t _uNew) override
    {
        m_Changes.push_back({_uOld, _uNew, m_Player.GetCogCount()});
    }
    const TD::CVUNPlayer& m_Player;
    // Old, new, and the count the handler read.
    std::vector<std::array<uint32_t, 3>> m_Changes;
};
} // namespace

// Cogs stay below 9999; refusals raise nothing; ClearCogs raises before the
// count changes.
TEST(PlayerTest, CogArithmetic)
{
    struct SCase
    {
        const char* m_pWhat;
        uint32_t m_uStart;
        std::function<void(TD::CVUNPlayer&)> m_Do;
        uint32_t m_uEnd;
        std::vector<std::array<uint32_t, 3>> m_Changes;
    };
    // Refused amounts are not cut down to fit: 9990 + 9 stays 9990, and 5 - 6 stays 5. In 32 bits
    // 100 + 0xFFFFFFFF wraps to 99, which would pass a limit check made on the sum alone. Adding 0
    // still raises the event, while clearing 0 does not. In "clear 12" the handler still reads 12
    // although the new value given is 0.
    const SCase Cases[] = {
        {"add to 9998", 9990, [](TD::CVUNPlayer& _P) { _P.AddCogs(8); }, 9998, {{9990, 9998, 9998}}},
        {"add to 9999", 9990, [](TD::CVUNPlayer& _P) { _P.AddCogs(9); }, 9990, {}},
        {"add a wrapping amount", 100, [](TD::CVUNPlayer& _P) { _P.AddCogs(0xFFFFFFFFu); }, 100, {}},
        {"add 0", 100, [](TD::CVUNPlayer& _P) { _P.AddCogs(0); }, 100, {{100, 100, 100}}},
        {"remove all", 5, [](TD::CVUNPlayer& _P) { _P.RemoveCogs(5); }, 0, {{5, 0, 0}}},
        {"remove too many", 5, [](TD::CVUNPlayer& _P) { _P.RemoveCogs(6); }, 5, {}},
        {"clear 0", 0, [](TD::CVUNPlayer& _P) { _P.ClearCogs(); }, 0, {}},
        {"clear 12", 12, [](TD::CVUNPlayer& _P) { _P.ClearCogs(); }, 0, {{12, 0, 12}}},
    };
    for (const SCase& Case : Cases)
    {
        TD::CVUNPlayer player;
        player.AddCogs(Case.m_uStart);
        // The starting cogs are added before the listener registers, so only the case's own change
        // is recorded. This check catches a start value that AddCogs would refuse.
        EXPECT_EQ(player.GetCogCount(), Case.m_uStart);
        SCogListener listener(player);
        player.RegisterToEventCogCountChanged(&listener);
        Case.m_Do(player);
        EXPECT_EQ(player.GetCogCount(), Case.m_uEnd) << Case.m_pWhat;
        EXPECT_EQ(listener.m_Changes, Case.m_Changes) << Case.m_pWhat;
        player.UnregisterFromEventCogCountChanged(&listener);
    }
}

// Reset drops the tool in hand (its Dropped raised while it is still
// unlocked), clears the slots, deck and cogs, then leaves every tool locked.
TEST_F(DeckAndPlayerTest, PlayerSlotsUpdateAndReset)
{
    TD::CVUNPlayer& player = *m_pGame->GetPlayer();
    TD::CSlot slot;
    slot.SetTemplateHandle(Template("Data\\Cannon.tvkactortemplate"));
    player.AddSlot(slot);
    player.AddSlot(slot);
    EXPECT_EQ(player.GetSlotCount(), 2u);
    EXPECT_TRUE(player.GetSlot(1).Matches(slot));
    EXPECT_CHECK_FAILS(player.GetSlot(2), "index < GetSlotCount()");
    // The deck is a separate list from the player's slots. Both are filled, along with the cogs,
    // so that Reset has something to clear in each.
    player.GetDeck()->AddSlot(slot);
    player.AddCogs(40);

    TD::CPlayerSkill* tools[] = {player.GetBuildTowerTool(), player.GetScrapperTool(), player.GetZapperTool(),
                                 player.GetCowBellTool()};
    for (TD::CPlayerSkill* pTool : tools)
        pTool->Unlock();
    TD::CPointer& hand = *player.GetPlayerHand();
    EXPECT_EQ(hand.GetPlayer(), &player);
    EXPECT_TRUE(hand.ToggleTool(player.GetZapperTool()));
    EXPECT_EQ(hand.GetToolInHand(), player.GetZapperTool());
    // The player's update reaches the tools through the hand.
    player.Update(0.5f);
    EXPECT_FLOAT_EQ(player.GetZapperTool()->GetTimeInHand(), 0.5f);
    // Toggling the tool in hand takes it out; a locked tool is refused.
    EXPECT_TRUE(hand.ToggleTool(player.GetZapperTool()));
    EXPECT_FALSE(hand.IsUsingTool());
    player.GetCowBellTool()->Lock();
    EXPECT_FALSE(hand.ToggleTool(player.GetCowBellTool()));
    player.GetCowBellTool()->Unlock();
    // Leaves the cow bell in hand, so it is the tool that Reset has to drop further down.
    EXPECT_TRUE(hand.ToggleTool(player.GetCowBellTool()));

    std::vector<std::string> order;
    // Both subscribers write to the one vector, so the order of events raised by two different
    // objects can be compared.
    struct SDropped : TD::CPlayerSkill::ToolSubscriber
    {
        std::vector<std::string>* m_pOrder = nullptr;
        void operator()(TD::CPlayerSkill* _pTool) override
        {
            m_pOrder->push_back(_pTool->IsLocked() ? "dropped locked" : "dropped unlocked");
        }
    } dropped;
    dropped.m_pOrder = &order;
    struct SCogs : TD::CVUNPlayer::CogCountChangedSubscriber
    {
        std::vector<std::string>* m_pOrder = nullptr;
        void operator()(uint32_t, uint32_t _uNew) override { m_pOrder->push_back("cogs " + std::to_string(_uNew)); }
    } cogs;
    cogs.m_pOrder = &order;
    player.GetCowBellTool()->RegisterToEventDropped(&dropped);
    player.RegisterToEventCogCountChanged(&cogs);
    // The zapper is out of hand here, so its state count of 0 afterwards shows that Reset also
    // empties tools that are not being held.
    player.GetZapperTool()->PushState<TD::CTDActorState>(TD::CTDActorStateParams());
    player.Reset();
    // The exact list also rules out repeats: one drop, then one cog event for the 40 cogs going to
    // 0.
    EXPECT_EQ(order, (std::vector<std::string>{"dropped unlocked", "cogs 0"}));
    EXPECT_EQ(player.GetSlotCount(), 0u);
    EXPECT_TRUE(player.GetDeck()->IsEmpty());
    EXPECT_EQ(player.GetCogCount(), 0u);
    EXPECT_FALSE(hand.IsUsingTool());
    for (TD::CPlayerSkill* pTool : tools)
    {
        EXPECT_TRUE(pTool->IsLocked());
        EXPECT_FALSE(pTool->IsGrabbed());
        EXPECT_EQ(pTool->GetStateCount(), 0u);
    }
    // The subscribers are locals but the player belongs to the game, which lives on until the
    // fixture is torn down, so they must be taken off before they go out of scope.
    player.GetCowBellTool()->UnregisterFromEventDropped(&dropped);
    player.UnregisterFromEventCogCountChanged(&cogs);
}

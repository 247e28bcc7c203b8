// The script API of the player, its hand and tools and the HUD's slots, on
// the real script library after the engine's, GUI's and game layer's API:
// the pass registers without error, scripts reach the player, its cogs and
// tools, lock and toggle tools through the hand, and handle the zapper's and
// the player's events.

#include "tests/towerdefense/level/LevelTestSupport.h"
#include "tests/support/ScriptModuleFixture.h"
#include "tests/support/HeadlessGame.h"

#include "towerdefense/actors/DeckSlotCreationCommand.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/player/CowBell.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Wrench.h"
#include "towerdefense/kinds/player/Zapper.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDScriptAPI.h"

#include "game/EngineScriptAPI.h"

#include "scripting/AngelScriptCompiler.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The tests compile small AngelScript modules against the registered API, run their global
// functions by name, and compare what the scripts see with the state of the native player, hand
// and tools. SetUp builds the level through the base fixture and unlocks the tools; each test then
// builds its module once and drives it through Call, which carries results and exception texts
// back to C++. Script globals keep their values between calls, so counters and handler handles set
// by one call are read by later ones. The HUD slot test stands apart from the fixture and starts
// its own headless game, GUI and compiler.
class TDPlayerScriptAPITest : public TestSupport::CScriptModuleTest<LevelTest::CLevelFlowTest>
{
protected:
    void SetUp() override
    {
        CScriptModuleTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this check keeps
        // the lines below from using a game or player that was not built.
        if (HasFatalFailure())
            return;
        EXPECT_EQ(m_iRegistrationErrors, 0) << m_strFirstError;

        TD::CVUNPlayer& player = Player();
        // The tools have different classes, so each is cast to CPlayerSkill to fit one list.
        // Unlocking them up front matters because the hand leaves a locked tool alone, and the
        // toggle tests expect a tool to be taken at the first call.
        for (TD::CPlayerSkill* pTool : {static_cast<TD::CPlayerSkill*>(player.GetZapperTool()),
                                        static_cast<TD::CPlayerSkill*>(player.GetScrapperTool()),
                                        static_cast<TD::CPlayerSkill*>(player.GetCowBellTool()),
                                        static_cast<TD::CPlayerSkill*>(player.GetBuildTowerTool())})
            pTool->Unlock();
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so both pointers are checked before
        // Player() dereferences them. The hand is emptied while the player and its tools still
        // exist, since a test may end with a tool in hand.
        if (m_pGame && m_pGame->GetPlayer())
            Player().GetPlayerHand()->DropCurrentTool();
        CScriptModuleTest::TearDown();
    }

    // Needs a built game with a player: neither pointer is checked here.
    TD::CVUNPlayer& Player() const { return *m_pGame->GetPlayer(); }

    bool BuildScript(const std::string& _strScript) { return BuildModule("player", _strScript); }

    // Runs a script function without arguments; its result as 32 bits (a
    // bool as 0 or 1), or the exception's text when it stopped.
    uint32_t Call(const char* _pFunction, std::string* _pException = nullptr)
    {
        // The result starts as a value that none of the tests expects. If the function does not
        // finish, a caller comparing with 0, 1 or a count fails too, instead of passing on a
        // default of 0.
        uint32_t uValue = 0xDEADBEEF;
        RunFunction(
            _pFunction, [](AS::asIScriptContext&) {},
            [&](AS::asIScriptContext& _Context, int _iResult)
            {
                // Passing a string turns the expectation round: the script must then stop with an
                // exception, and finishing normally is reported as a failure. The returned value
                // stays at its starting mark in this branch.
                if (_pException)
                {
                    EXPECT_EQ(_iResult, AS::asEXECUTION_EXCEPTION) << _pFunction;
                    // Building a std::string from a null pointer is undefined, so the text is
                    // copied only when the context has one.
                    if (_Context.GetExceptionString())
                        *_pException = _Context.GetExceptionString();
                }
                else if (ExpectFinished(_Context, _iResult, _pFunction))
                {
                    AS::asIScriptFunction* pFunction = _Context.GetFunction();
                    // A script bool fills one byte of the return value, so it is read as a byte;
                    // reading 32 bits could bring in bytes that do not belong to it. Callers of
                    // void functions ignore the result.
                    uValue = pFunction->GetReturnTypeId() == AS::asTYPEID_BOOL ? uint32_t(_Context.GetReturnByte())
                                                                                : uint32_t(_Context.GetReturnDWord());
                }
            });
        return uValue;
    }
};

TEST_F(TDPlayerScriptAPITest, TypesRegisterWithoutErrorAndConvertToTheirBases)
{
    EXPECT_EQ(m_iRegistrationErrors, 0);
    // Much of the test is the build itself: Unused is never called, but each declaration it names
    // must exist with a fitting signature or the module does not compile. The slot handles are
    // null globals, so Casts checks that the conversions to CButton and CWindow compile and that a
    // null handle stays null, while the tool casts work on the player's real tools.
    ASSERT_TRUE(BuildScript(R"(
        CPlayerHand@ hand; CScrapper@ scrapper; CCowBell@ bell; CDeckSlot@ deckSlot; CToolSlot@ toolSlot;
        bool Casts()
        {
            CPlayer@ player = GetGame().GetPlayer();
            CPlayerTool@ tool = player.GetScrapperTool();
            @tool = player.GetCowBellTool();
            bool ok = cast<CCowBell>(tool) is player.GetCowBellTool() && cast<CZapper>(tool) is null;
            CButton@ button = deckSlot;
            CWindow@ window = toolSlot;
            return ok && button is null && window is null && cast<CDeckSlot>(window) is null;
        }
        // A slot answers the button's declarations; null is ignored by DestroyComponent.
        void Unused(CDeckSlot@ s, CToolSlot@ t)
        {
            s.SetText("x"); s.Lock(); s.SetReuseTime(2.0f); s.Reuse(); s.Flash();
            CGauge@ g = s.GetGauge();
            t.Show(); t.Enable();
        }
        void DestroyNull() { CDeckSlot@ s; DestroyComponent(s); CToolSlot@ t; DestroyComponent(t); }
    )"));
    EXPECT_EQ(Call("Casts"), 1u);
    // There is no value to compare. Call itself reports a failure if destroying a null slot handle
    // stops the script.
    Call("DestroyNull");
}

TEST_F(TDPlayerScriptAPITest, ScriptsCountCogsAndHandleTheirChanges)
{
    // The handler sits in a global so that Unsubscribe passes the same object that Subscribe
    // registered. The starting 1234 is a count no step produces, so a handler that never ran
    // cannot be mistaken for one that reported 0.
    ASSERT_TRUE(BuildScript(R"(
        CGearCountChangedHandler@ g_Changed;
        uint g_Old = 1234; uint g_New = 1234; uint g_Raised = 0;
        void OnChanged(uint o, uint n) { g_Old = o; g_New = n; ++g_Raised; }
        void Subscribe()
        {
            @g_Changed = CGearCountChangedHandler();
            g_Changed.SetCallback(null, @OnChanged);
            GetGame().GetPlayer().RegisterToEventCogCountChanged(g_Changed);
        }
        void Unsubscribe() { GetGame().GetPlayer().UnregisterFromEventCogCountChanged(g_Changed); }
        void Add8() { GetGame().GetPlayer().AddCogs(8); }
        void Add9() { GetGame().GetPlayer().AddCogs(9); }
        void RemoveAll() { GetGame().GetPlayer().RemoveCogs(GetGame().GetPlayer().GetCogCount()); }
        void RemoveOne() { GetGame().GetPlayer().RemoveCogs(1); }
        uint Cogs() { return GetGame().GetPlayer().GetCogCount(); }
        uint Old() { return g_Old; } uint New() { return g_New; } uint Raised() { return g_Raised; }
    )"));
    // The count is brought close to its limit before Subscribe, so this change is not among the
    // raised ones and g_Raised still starts at 0.
    Player().ClearCogs();
    Player().AddCogs(9990);
    Call("Subscribe");

    // One script call and what must hold after it. The raised count is a running total, and the
    // old and new counts are those of the last event, so a refused step repeats the values of the
    // step before.
    struct SStep
    {
        const char* m_pFunction;
        uint32_t m_uCogs;
        uint32_t m_uRaised;
        uint32_t m_uOld;
        uint32_t m_uNew;
    };
    // The rows run in order on one player, each starting from the count the last one left. 9990 +
    // 8 = 9998 is accepted and raises (9990, 9998); 9998 + 9 = 10007 is refused as a whole, not
    // cut down to the limit. Removing 9998 gives 0, and removing 1 more leaves 0 instead of
    // wrapping round.
    const SStep Steps[] = {
        {"Add8", 9998, 1, 9990, 9998},      // stays below 9999
        {"Add9", 9998, 1, 9990, 9998},      // would reach 9999: refused, nothing raised
        {"RemoveAll", 0, 2, 9998, 0},       // exactly the count
        {"RemoveOne", 0, 2, 9998, 0},       // one more than the count: refused
    };
    for (const SStep& Step : Steps)
    {
        Call(Step.m_pFunction);
        EXPECT_EQ(Call("Cogs"), Step.m_uCogs) << Step.m_pFunction;
        EXPECT_EQ(Call("Raised"), Step.m_uRaised) << Step.m_pFunction;
        EXPECT_EQ(Call("Old"), Step.m_uOld) << Step.m_pFunction;
        EXPECT_EQ(Call("New"), Step.m_uNew) << Step.m_pFunction;
    }
    Call("Unsubscribe");
    // From 0, adding 5 is well within the limit, so the count does change; the total staying at 2
    // therefore shows that the handler was unregistered.
    Player().AddCogs(5);
    EXPECT_EQ(Call("Raised"), 2u);

}

// A slot index past the end stops the script instead of reading outside the
// list (the slot declarations need the deck's script types).
TEST_F(TDPlayerScriptAPITest, ASlotIndexPastTheEndStopsTheScript)
{
    if (!ScriptEngine()->GetTypeInfoByName("CSlot"))
        GTEST_SKIP() << "no CSlot script type in this program";
    ASSERT_TRUE(BuildScript(R"(
        uint Count() { return GetGame().GetPlayer().GetSlotCount(); }
        void PastTheEnd() { CPlayer@ p = GetGame().GetPlayer(); p.GetSlot(p.GetSlotCount()); }
    )"));
    // Valid indices run from 0 to the count less one, so the count itself is the first one past
    // the end. PastTheEnd uses it, which holds for any number of slots, even none.
    EXPECT_EQ(Call("Count"), Player().GetSlotCount());
    std::string strException;
    Call("PastTheEnd", &strException);
    EXPECT_EQ(strException, "The player has no slot of that index");
}

TEST_F(TDPlayerScriptAPITest, ScriptsLockAndToggleToolsThroughTheHand)
{
    ASSERT_TRUE(BuildScript(R"(
        CPlayer@ P() { return GetGame().GetPlayer(); }
        CPlayerHand@ H() { return P().GetPlayerHand(); }
        void ToggleZapper() { H().ToggleZapper(); }
        void ToggleBell() { H().ToggleCowBell(); }
        void ToggleScrapper() { H().ToggleScrapper(); }
        void Drop() { H().DropCurrentTool(); }
        bool Using() { return H().IsUsingTool(); }
        void LockBell() { P().GetCowBellTool().Lock(); }
        void UnlockBell() { P().GetCowBellTool().Unlock(); }
        bool BellLocked() { CPlayerTool@ t = P().GetCowBellTool(); return t.IsLocked(); }
    )"));
    // The tests change state through the script and read it back through these native references,
    // so a call that only looked right from the script's side would be caught.
    TD::CPointer& hand = *Player().GetPlayerHand();
    TD::CVUNPlayer& player = Player();

    // Toggling an unlocked zapper twice: in hand, then away.
    Call("ToggleZapper");
    EXPECT_EQ(hand.GetToolInHand(), player.GetZapperTool());
    EXPECT_EQ(Call("Using"), 1u);
    Call("ToggleZapper");
    EXPECT_EQ(hand.GetToolInHand(), nullptr);
    EXPECT_EQ(Call("Using"), 0u);

    // Toggling another tool swaps it in; DropCurrentTool empties the hand.
    Call("ToggleScrapper");
    // The scrapper is still in hand when the bell is toggled, with no drop in between, so the next
    // check covers the swap and not just a grab with an empty hand.
    Call("ToggleBell");
    EXPECT_EQ(hand.GetToolInHand(), player.GetCowBellTool());
    Call("Drop");
    EXPECT_FALSE(hand.IsUsingTool());

    // A locked tool is left alone; a second Lock or Unlock changes nothing.
    Call("LockBell");
    Call("LockBell");
    EXPECT_EQ(Call("BellLocked"), 1u);
    // Locking shows on the native side as the tool being inactive, and unlocking below makes it
    // active again.
    EXPECT_FALSE(player.GetCowBellTool()->IsActive());
    Call("ToggleBell");
    // The hand was emptied by Drop above, so a null tool here means the locked bell was refused.
    EXPECT_EQ(hand.GetToolInHand(), nullptr);
    Call("UnlockBell");
    Call("UnlockBell");
    EXPECT_EQ(Call("BellLocked"), 0u);
    EXPECT_TRUE(player.GetCowBellTool()->IsActive());
    Call("ToggleBell");
    // The same toggle that was refused a moment ago now works, which ties the refusal to the lock.
    EXPECT_EQ(hand.GetToolInHand(), player.GetCowBellTool());
}

TEST_F(TDPlayerScriptAPITest, AZapperHandlerSetFromAScriptFiresOnBreak)
{
    // OnGrabbed receives the zapper as its base CPlayerTool and counts only if the cast back to
    // CZapper succeeds, so it also checks that the real type survives the event. OnBroken compares
    // handles for identity with the player's own zapper.
    ASSERT_TRUE(BuildScript(R"(
        CZapperEventHandler@ g_Broken;
        CPlayerToolEventHandler@ g_Grabbed;
        uint g_Breaks = 0; uint g_Grabs = 0;
        void OnBroken(CZapper@ z) { if (z is GetGame().GetPlayer().GetZapperTool()) ++g_Breaks; }
        void OnGrabbed(CPlayerTool@ t) { if (cast<CZapper>(t) !is null) ++g_Grabs; }
        void Subscribe()
        {
            CZapper@ zapper = GetGame().GetPlayer().GetZapperTool();
            @g_Broken = CZapperEventHandler();
            g_Broken.SetCallback(null, @OnBroken);
            zapper.RegisterToEventBroken(g_Broken);
            @g_Grabbed = CPlayerToolEventHandler();
            g_Grabbed.SetCallback(null, @OnGrabbed);
            zapper.RegisterToEventGrabbed(g_Grabbed);
        }
        void Unsubscribe()
        {
            CZapper@ zapper = GetGame().GetPlayer().GetZapperTool();
            zapper.UnregisterFromEventBroken(g_Broken);
            zapper.UnregisterFromEventGrabbed(g_Grabbed);
        }
        void NullIsIgnored() { GetGame().GetPlayer().GetZapperTool().RegisterToEventBroken(null); }
        uint Breaks() { return g_Breaks; }
        uint Grabs() { return g_Grabs; }
        void Grab() { GetGame().GetPlayer().GetPlayerHand().ToggleZapper(); }
    )"));
    TD::CZapper& zapper = *Player().GetZapperTool();
    Call("Subscribe");
    Call("NullIsIgnored");
    // The break comes from native code, so the event has to cross into the script. A count of
    // exactly 1 also shows that the null registration just before added nothing and did not
    // disturb the real handler.
    zapper.Break();
    EXPECT_EQ(Call("Breaks"), 1u);
    // The zapper is repaired first, so the grab starts from a working tool.
    zapper.Repair();
    Call("Grab");
    EXPECT_EQ(Call("Grabs"), 1u);
    Call("Unsubscribe");
    // A second break after Unsubscribe must leave the count at 1.
    zapper.Break();
    EXPECT_EQ(Call("Breaks"), 1u);
    zapper.Repair();
}

// The slots' creation globals on a started GUI whose factory knows the deck
// slot's instruction set.
TEST(TDHudSlotScriptAPITest, SlotsAreCreatedOfTheirOwnClassOnly)
{
    TestSupport::CHeadlessGame* pGame = TestSupport::CHeadlessGame::Create();
    struct SGameGuard
    {
        // The guard sits right behind Create, so the game is destroyed on each way out, including
        // the early return of a failed ASSERT. Locals go in reverse order, so the compiler
        // declared later is gone before the game.
        ~SGameGuard() { TestSupport::DestroyHeadlessGame(); }
    } gameGuard;
    // The flag is set before InitDefault and RunStartUp, so that the GUI manager needed below
    // exists once the game has started.
    pGame->m_bWithGuiManager = true;
    ASSERT_TRUE(pGame->InitDefault());
    pGame->RunStartUp();
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    ASSERT_NE(pGui, nullptr);
    // A set of a single line, the slot itself. The root node can be a local because the factory
    // keeps its own nodes; the true passed below hands it the command, which is why nothing here
    // deletes it.
    GUI::CGuiInstructionNode root(new TD::CDeckSlotCreationCommand(Base::CCRCString("DeckSlot")));
    pGui->GetComponentFactory()->RegisterInstructionSet(Base::CCRCString("DeckSlot"), &root, true);

    auto pCompiler = std::make_unique<Scripting::CAngelScriptCompiler>();
    ASSERT_TRUE(pCompiler->Init());
    Game::RegisterEngineScriptAPI(*pCompiler);
    TD::RegisterTDScriptAPI(*pCompiler);
    AS::asIScriptModule* pModule = pCompiler->GetEngine()->GetModule("slots", AS::asGM_ALWAYS_CREATE);
    const std::string strScript = R"(
        bool Made()
        {
            CDeckSlot@ s = CreateDeckSlot("DeckSlot", "Slot");
            CButton@ b = s;
            bool ok = s !is null && b !is null && s.GetGauge() is null;
            DestroyComponent(s);
            return ok;
        }
        bool Unknown() { return CreateToolSlot("NoSuchSet", "None") is null; }
        void WrongClass() { CreateToolSlot("DeckSlot", "NotATool"); }
    )";
    pModule->AddScriptSection("slots", strScript.c_str(), strScript.size());
    // Build answers a negative code when the script does not compile.
    ASSERT_GE(pModule->Build(), 0);

    // Runs one function in a context of its own and answers its bool as 0 or 1, or -1 if it did
    // not finish. The string is written only when an exception stopped the script, so it stays
    // empty through the two calls that succeed.
    auto run = [&](const char* _pFunction, std::string& _strException) -> int
    {
        AS::asIScriptContext* pContext = pCompiler->GetEngine()->CreateContext();
        pContext->Prepare(pModule->GetFunctionByName(_pFunction));
        int iValue = -1;
        if (pContext->Execute() == AS::asEXECUTION_FINISHED)
            iValue = int(pContext->GetReturnByte());
        else if (pContext->GetExceptionString())
            _strException = pContext->GetExceptionString();
        // CreateContext gives the caller a reference, so it is released here; the texts and the
        // value were copied out before.
        pContext->Release();
        return iValue;
    };
    std::string strException;
    EXPECT_EQ(run("Made", strException), 1) << strException;
    EXPECT_EQ(run("Unknown", strException), 1) << strException;
    // A set that builds a deck slot is refused as a tool slot (and its window destroyed).
    run("WrongClass", strException);
    EXPECT_EQ(strException, "Bad cast, object type is not this one (in CreateToolSlot)");

    // The module goes before the engine that owns it, and the compiler is gone before the guard
    // destroys the game.
    pModule->Discard();
    pCompiler->Shutdown();
    pCompiler.reset();
}
} // namespace

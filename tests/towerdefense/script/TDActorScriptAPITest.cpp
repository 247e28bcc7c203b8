// The script types of the deck and of the field actors, on the real script
// library after the engine pass (with the GUI and game-layer API): the registration
// is clean, scripts read a deck and its slots, a creep, a cow and a portal,
// cast deck objects, and a bomb's Exploded handler set from a script runs.

#include "tests/towerdefense/level/LevelTestSupport.h"
#include "tests/support/ScriptModuleFixture.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/Slot.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/objects/Bomb.h"
#include "towerdefense/kinds/objects/ExplosiveBarrel.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/level/TDScriptAPI.h"

#include "game/EngineScriptAPI.h"

#include "scripting/AngelScriptCompiler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A bomb whose switch to the default state does nothing, so it can be built on the stack from a
// bare template. The barrel and the portal below do the same.
struct CScriptedBomb : TD::CBomb
{
    using TD::CBomb::CBomb;
    void ChangeToDefaultState() override {}
};
struct CScriptedBarrel : TD::CExplosiveBarrel
{
    using TD::CExplosiveBarrel::CExplosiveBarrel;
    void ChangeToDefaultState() override {}
};
struct CScriptedPortal : TD::CPortal
{
    using TD::CPortal::CPortal;
    void ChangeToDefaultState() override {}
};
// A cow whose carrier the test sets.
struct CScriptedCow : LevelTest::CTestCow
{
    using LevelTest::CTestCow::CTestCow;
    // Sets the pointer directly; the creep is not told that it carries anything. The test resets
    // it to null before the actors go away.
    void SetCarrier(TD::CCreep* _pCreep) { m_pCarrier = _pCreep; }
};

// Leaves the registration to the script module fixture, which also counts the errors checked in
// the first test. The script functions here take one object, passed as a raw address.
class TDActorScriptAPITest : public TestSupport::CScriptModuleTest<LevelTest::CLevelFlowTest>
{
protected:
    bool BuildActorScript(const std::string& _strScript) { return BuildModule("actors", _strScript); }

    // Runs the script function with one handle argument; its return as a
    // 32-bit value (0xDEADBEEF when it did not finish).
    uint32_t RunWithObject(const char* _pFunction, void* _pObject)
    {
        uint32_t uValue = 0xDEADBEEF;
        RunFunction(
            _pFunction,
            [&](AS::asIScriptContext& _Context)
            {
                // The address is passed on without its type, so it must point to the class the
                // script parameter names. For a CDeckObject@ parameter the caller converts to
                // TD::CDeckObject first.
                if (_pObject)
                    _Context.SetArgObject(0, _pObject);
            },
            [&](AS::asIScriptContext& _Context, int _iResult)
            {
                if (ExpectFinished(_Context, _iResult, _pFunction))
                    uValue = uint32_t(_Context.GetReturnDWord());
            });
        return uValue;
    }
};

TEST_F(TDActorScriptAPITest, TheActorTypesRegisterWithoutErrorAfterTheEnginePasses)
{
    EXPECT_EQ(m_iRegistrationErrors, 0) << m_strFirstError;
    for (const char* pType : {"CDeckElementTemplate", "CSlot", "CDeck", "CDeckElement", "CDeckObject", "CBomb",
                              "CExplosiveBarrel", "CEngineTower", "CAlien", "CBarney", "ITargetable", "CCow", "CPortal",
                              "CExplosiveBarrelExplodedEventHandler"})
        EXPECT_NE(ScriptEngine()->GetTypeInfoByName(pType), nullptr) << pType;
    // Value types without the plain-data flag; the script interface.
    for (const char* pType : {"CDeckElementTemplate", "CSlot"})
    {
        // The plain-data flag would let the script library copy these values byte by byte. Without
        // it, copies go through the registered constructors and assignment, as Fill does with its
        // slots.
        const AS::asDWORD uFlags = ScriptEngine()->GetTypeInfoByName(pType)->GetFlags();
        EXPECT_TRUE(uFlags & AS::asOBJ_VALUE) << pType;
        EXPECT_FALSE(uFlags & AS::asOBJ_POD) << pType;
    }
    // AngelScript sets this flag on interfaces and on classes written in a script, not on native
    // classes.
    EXPECT_TRUE(ScriptEngine()->GetTypeInfoByName("ITargetable")->GetFlags() & AS::asOBJ_SCRIPT_OBJECT);

    // The tower answers the deck element's methods; the spellings scripts use.
    const AS::asITypeInfo* pTower = ScriptEngine()->GetTypeInfoByName("CEngineTower");
    for (const char* pDeclaration : {"const CString& GetCooldownText() const", "uint GetCost() const",
                                     "const CFileName& GetPreviewAnimationName() const"})
        EXPECT_NE(pTower->GetMethodByDecl(pDeclaration), nullptr) << pDeclaration;
    // The odd spelling is the registered one, and the scripts below call it; correcting it would
    // break scripts that use it.
    EXPECT_NE(ScriptEngine()->GetTypeInfoByName("CSlot")->GetMethodByDecl("bool IsEmtpy() const"), nullptr);
    EXPECT_NE(ScriptEngine()->GetTypeInfoByName("CAlien")->GetMethodByDecl("bool IsZapped()const"), nullptr);
}

TEST_F(TDActorScriptAPITest, ScriptsFillAndReadADeckOfSlots)
{
    TD::CDeck deck;
    // Room for two slots, one of them taken by the native slot. The generator does not use up a
    // place, as Fill can still add one more.
    deck.SetMaxSlotCount(2);
    TD::CSlot native;
    native.SetName("Native");
    native.SetCost(7);
    native.SetReuseTime(1.5f);
    deck.AddSlot(native);
    deck.AddGenerator();

    ASSERT_TRUE(BuildActorScript(R"(
        bool EmptySlot(CDeck@ deck)
        {
            CSlot s;
            return s.IsEmtpy() && s.GetCost() == 0 && s.GetReuseTime() == 0 && s.GetName() == "";
        }
        uint ReadNative(CDeck@ deck)
        {
            CSlot s = deck.GetSlot(0);
            if (s.GetName() != "Native" || s.GetReuseTime() != 1.5f || !s.IsEmtpy()) return 0;
            return s.GetCost();
        }
        uint Fill(CDeck@ deck)
        {
            CSlot a; a.SetName("A");
            CSlot b; b = a; b.SetName("B");
            CSlot c(b);
            deck.AddSlot(b);
            deck.AddSlot(c);   // full: left out
            return deck.GetSlotCount() * 100 + deck.GetMaxSlotCount() * 10 + (deck.IsSlotInDeck(a) ? 1 : 0);
        }
        uint ReadSecond(CDeck@ deck) { return deck.GetSlot(1).GetName() == "B" ? 1 : 0; }
        uint CatchBadIndex(CDeck@ deck)
        {
            try { deck.GetSlot(99999); } catch { return 1; }
            return 0;
        }
        uint BadIndex(CDeck@ deck)
        {
            return deck.GetSlot(99999).GetCost();
        }
        uint Empty(CDeck@ deck)
        {
            uint before = deck.HasGenerator() ? 1 : 0;
            deck.Clear();
            return before * 10 + (deck.HasGenerator() || !deck.IsEmpty() ? 1 : 0);
        }
    )"));
    EXPECT_EQ(RunWithObject("EmptySlot", &deck), 1u);
    EXPECT_EQ(RunWithObject("ReadNative", &deck), 7u);
    // 2 * 100 + 2 * 10 + 1: the native slot and b fill the deck, so c is dropped. The final 1
    // comes from a, which was never added itself but has the same template state as its copy b.
    EXPECT_EQ(RunWithObject("Fill", &deck), 221u) << "two slots, capacity 2, slots compare by template";
    EXPECT_EQ(deck.GetSlot(1).GetName(), Base::CString("B"));
    EXPECT_EQ(RunWithObject("ReadSecond", &deck), 1u);

    // A bad index from a script is the script's exception, at its line, which
    // it can catch; the engine's check reports nothing of its own.
    TestSupport::CLogLines log;
    EXPECT_EQ(RunWithObject("CatchBadIndex", &deck), 1u);
    // Calls RunFunction directly, because RunWithObject treats a call that does not finish as a
    // failure and here the exception is the expected result.
    RunFunction(
        "BadIndex", [&](AS::asIScriptContext& _Context) { _Context.SetArgObject(0, &deck); },
        [&](AS::asIScriptContext& _Context, int _iResult)
        {
            ASSERT_EQ(_iResult, AS::asEXECUTION_EXCEPTION);
            EXPECT_EQ(std::string(_Context.GetExceptionString()),
                      "The deck has no slot of that index (in CDeck.GetSlot)");
            EXPECT_EQ(_Context.GetExceptionLineNumber(), 30);
            EXPECT_STREQ(_Context.GetExceptionFunction()->GetName(), "BadIndex");
        });
    // The index is refused before the deck's own GetSlot is reached, so nothing is logged from
    // Deck.cpp.
    EXPECT_EQ(log.Count("Deck.cpp"), 0);
    // 1 * 10 + 0: there was a generator before, and Clear removes it along with the slots. This
    // runs last because it empties the deck the other calls read.
    EXPECT_EQ(RunWithObject("Empty", &deck), 10u);
    EXPECT_EQ(deck.GetSlotCount(), 0u);
}

TEST_F(TDActorScriptAPITest, ScriptsReadACreepACowBarneyAndAPortal)
{
    auto creepTemplate = Template<TD::CCreepTemplate>("Data\\Grunt.tvktemplate", "TestCreep");
    auto cowTemplate = Template<TD::CCowTemplate>("Data\\Cow.tvktemplate", "TestCow");
    auto portalTemplate = Template<TD::CObstacleTemplate>("Data\\Portal.tvkobstacle", "Portal");
    LevelTest::CTestCreep creep(creepTemplate);
    CScriptedCow cow(cowTemplate);
    CScriptedPortal portal(portalTemplate);
    TD::CBarney barney(Template<TD::CBarneyTemplate>("Data\\Barney.tvktemplate", "Barney"));
    // Different coordinates, so that the script's sum shows which is which.
    barney.SetPosition(Maths::CFloat2(3.0f, 4.0f));

    ASSERT_TRUE(BuildActorScript(R"(
        CPortal@ g_Portal;
        uint Creep(CAlien@ alien)
        {
            return (alien.IsZapped() ? 1 : 0) + (alien.GetName() == "" ? 10 : 0);
        }
        // Without an animation the length is half a second; no gear template, no cogs.
        uint Barney(CBarney@ barney)
        {
            return (barney.GetAnimationLength() == 0.5f ? 1 : 0) + (barney.DoesGenerateCogs() ? 10 : 0) +
                   uint(barney.GetPosition().x * 100 + barney.GetPosition().y * 1000);
        }
        uint Cow(CCow@ cow) { return cow.IsCarried() ? 1 : 0; }
        uint KeepPortal(CPortal@ portal) { @g_Portal = portal; return g_Portal is portal ? 1 : 0; }
    )"));
    EXPECT_EQ(RunWithObject("Creep", &creep), 10u) << "not zapped; no name in the template";
    // 1 for the length of half a second, 0 for no cogs, and 3 * 100 + 4 * 1000 = 4300 for the
    // position.
    EXPECT_EQ(RunWithObject("Barney", &barney), 4301u);
    EXPECT_EQ(RunWithObject("Cow", &cow), 0u);
    // The carried flag lies in a base that is not at the cow's start.
    cow.SetCarrier(&creep);
    // The same script function gave 0 a moment ago, so the 1 can only come from the carrier just
    // set.
    EXPECT_EQ(RunWithObject("Cow", &cow), 1u);
    cow.SetCarrier(nullptr);
    EXPECT_EQ(RunWithObject("KeepPortal", &portal), 1u);
    EXPECT_EQ(ScriptGlobal<void*>("g_Portal"), static_cast<void*>(&portal));
    // The portal lives on this test's stack, while the module lasts until the fixture is torn
    // down. Clearing the global keeps the script from holding the address of a destroyed object.
    ScriptGlobal<void*>("g_Portal") = nullptr;
}

TEST_F(TDActorScriptAPITest, DeckObjectCastsAndExplodedHandlersSetFromScripts)
{
    auto bombTemplate = Template<TD::CDeckObjectTemplate>("Data\\Bomb.tvkdeckobject", "Bomb");
    auto barrelTemplate = Template<TD::CDeckObjectTemplate>("Data\\Barrel.tvkdeckobject", "ExplosiveBarrel");
    CScriptedBomb bomb(bombTemplate);
    CScriptedBarrel barrel(barrelTemplate);

    ASSERT_TRUE(BuildActorScript(R"(
        CBombExplodedEventHandler@ g_Exploded;
        CBomb@ g_Bomb;
        uint g_uKills = 0;
        int g_iCalls = 0;
        void OnExploded(CBomb@ bomb, uint kills) { @g_Bomb = bomb; g_uKills = kills; ++g_iCalls; }
        uint Subscribe(CBomb@ bomb)
        {
            @g_Exploded = CBombExplodedEventHandler();
            g_Exploded.SetCallback(null, @OnExploded);
            bomb.RegisterToEventExploded(g_Exploded);
            return 1;
        }
        uint Unsubscribe(CBomb@ bomb) { bomb.UnregisterFromEventExploded(g_Exploded); return 1; }
        uint CastToBomb(CDeckObject@ object) { return cast<CBomb>(object) is null ? 0 : 1; }
        uint CastToBarrel(CDeckObject@ object) { return cast<CExplosiveBarrel>(object) is null ? 0 : 1; }
    )"));
    // The script function takes a CDeckObject@, so the address handed over has to be that of the
    // CDeckObject part. The script's cast then goes by the real class of the object.
    EXPECT_EQ(RunWithObject("CastToBomb", static_cast<TD::CDeckObject*>(&bomb)), 1u);
    // The barrel is a deck object but not a bomb, so the cast gives null and the function 0; the
    // next line shows that the same object does cast to its own class.
    EXPECT_EQ(RunWithObject("CastToBomb", static_cast<TD::CDeckObject*>(&barrel)), 0u);
    EXPECT_EQ(RunWithObject("CastToBarrel", static_cast<TD::CDeckObject*>(&barrel)), 1u);

    RunWithObject("Subscribe", &bomb);
    // Raised from C++ without a real explosion; the handler must receive both the bomb and the
    // number of kills.
    bomb.RaiseExploded(3);
    EXPECT_EQ(ScriptGlobal<int>("g_iCalls"), 1);
    EXPECT_EQ(ScriptGlobal<uint32_t>("g_uKills"), 3u);
    EXPECT_EQ(ScriptGlobal<void*>("g_Bomb"), static_cast<void*>(&bomb));
    RunWithObject("Unsubscribe", &bomb);
    // Raised with another number after unsubscribing: the call count stays at 1, so the handler
    // did not run again.
    bomb.RaiseExploded(5);
    EXPECT_EQ(ScriptGlobal<int>("g_iCalls"), 1);
    // As with the portal, the bomb is destroyed before the module, so the script's handle to it is
    // cleared first.
    ScriptGlobal<void*>("g_Bomb") = nullptr;
}
} // namespace

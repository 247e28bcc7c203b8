/*
 * Binds the player's hand, tools, player object and HUD slots to script types, so that scripts
 * reach the C++ objects through declared methods and global functions. AngelScript resolves the
 * type names in a declaration at the moment it is registered, so a type comes first, then the
 * handler type that names it, then the methods that name the handler. Event functions go through
 * CallWithHandler, which receives the C++ member function as a template argument. The parts that
 * depend on the deck or the GUI first look up a type by name, and are left out with an Information
 * entry when it is absent.
 */
#include "towerdefense/script/TDPlayerScriptAPI.h"

#include "towerdefense/actors/DeckSlot.h"
#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/Slot.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/actors/ToolSlot.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/player/CowBell.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Wrench.h"
#include "towerdefense/kinds/player/Zapper.h"

#include "game/GuiScriptAPISets.h"
#include "game/ScriptAPIRegistrar.h"

#include "ui/ComponentFactory.h"
#include "ui/Gauge.h"
#include "ui/GuiManager.h"

#include "foundation/CRCString.h"
#include "foundation/Logger.h"
#include "foundation/StateMachine.h"
#include "foundation/String.h"

#include <cstdint>

namespace TD
{
namespace
{
using Game::CScriptAPIRegistrar;
using Game::GuiScript::CallWithHandler;

// ---------------------------------------------------------------------------
// The player's tools.

// The ten methods every tool type answers, then its casts with CPlayerTool
// (explicit first).
template <class T> void RegisterPlayerToolSet(CScriptAPIRegistrar<T>& _Type)
{
    using Signature = CPlayerSkill::ToolSignature;
    // Registered application types inherit no methods from each other in AngelScript, so the
    // shared methods are declared again on every tool type; a method added here reaches
    // CPlayerTool and its four kinds. CPlayerToolEventHandler must be registered before the first
    // call, because the event declarations name it.
    _Type.Method("void Activate()", &Base::CStateMachine::Activate)
        .Method("void Deactivate()", &Base::CStateMachine::Deactivate)
        .Method("bool IsActive() const", &Base::CStateMachine::IsActive)
        .Method("void Lock()", &CPlayerSkill::Lock)
        .Method("void Unlock()", &CPlayerSkill::Unlock)
        .Method("bool IsLocked() const", &CPlayerSkill::IsLocked)
        .Function("void RegisterToEventGrabbed(CPlayerToolEventHandler@+)",
                  &CallWithHandler<T, Signature, &CPlayerSkill::RegisterToEventGrabbed>)
        .Function("void UnregisterFromEventGrabbed(CPlayerToolEventHandler@+)",
                  &CallWithHandler<T, Signature, &CPlayerSkill::UnregisterFromEventGrabbed>)
        .Function("void RegisterToEventDropped(CPlayerToolEventHandler@+)",
                  &CallWithHandler<T, Signature, &CPlayerSkill::RegisterToEventDropped>)
        .Function("void UnregisterFromEventDropped(CPlayerToolEventHandler@+)",
                  &CallWithHandler<T, Signature, &CPlayerSkill::UnregisterFromEventDropped>);
    // The template keyword is required because _Type depends on T: without it the compiler would
    // read the following < as a comparison. The casts name CPlayerTool, so that type must already
    // exist in the engine.
    _Type.template RegisterExplicitCast<CPlayerSkill>("CPlayerTool")
        .template RegisterImplicitCast<CPlayerSkill>("CPlayerTool");
}

// An index at or beyond the count stops the script with an exception instead
// of reading outside the list.
const CSlot& PlayerGetSlot(const CVUNPlayer* _pPlayer, uint32_t _uIndex)
{
    // Static because the function returns a reference: a local slot would be gone by the time the
    // caller reads it.
    static const CSlot s_Empty;
    // With three slots, indices 0 to 2 pass and 3 is refused; with none, every index is refused.
    // The index is unsigned, so a script's -1 arrives as 4294967295 and fails the same test.
    if (_uIndex < _pPlayer->GetSlotCount())
        return _pPlayer->GetSlot(_uIndex);
    // There is an active context only while a script is running on this thread; a call made from
    // plain C++ gets the empty slot without an exception. Setting the exception does not leave
    // this function, so a valid reference must still be returned below.
    if (AS::asIScriptContext* pContext = AS::asGetActiveContext())
        pContext->SetException("The player has no slot of that index");
    return s_Empty;
}

// Scripts know CPointer under the name CPlayerHand, and RegisterPlayer uses that name for the
// return type of GetPlayerHand. CDeckElementTemplate and CFileName must be registered beforehand,
// as two of the argument types here; unlike the deck methods of CPlayer, ToggleBuildTower is
// declared without looking its type up first.
void RegisterPlayerHand(AS::asIScriptEngine* _pEngine)
{
    CScriptAPIRegistrar<CPointer>(_pEngine, "CPlayerHand")
        .ReferenceType()
        .Method("void ToggleZapper ()", &CPointer::ToggleZapper)
        .Method("void ToggleCowBell ()", &CPointer::ToggleCowBell)
        .Method("void ToggleScrapper ()", &CPointer::ToggleScrapper)
        .Method("bool IsUsingTool() const", &CPointer::IsUsingTool)
        .Method("void ToggleBuildTower (const CDeckElementTemplate&in)", &CPointer::ToggleBuildTower)
        .Method("void DropCurrentTool ()", &CPointer::DropCurrentTool)
        .Method("void SetDefaultCursor(const CFileName&in)", &CPointer::SetDefaultCursor)
        .Method("void SetDefaultCursorAnim(const CFileName&in)", &CPointer::SetDefaultCursorAnim);
}

// Each tool follows the same steps: create the type, register its own handler type if it has one,
// add the shared set, then add its own methods.
void RegisterTools(AS::asIScriptEngine* _pEngine)
{
    // The base type comes before the four kinds because their casts and the shared handler type
    // all name CPlayerTool.
    CScriptAPIRegistrar<CPlayerSkill> tool(_pEngine, "CPlayerTool");
    tool.ReferenceType();
    // This has to stand between the type and its methods: the handler's declaration takes a
    // CPlayerTool@, and the shared set takes a CPlayerToolEventHandler@.
    Game::RegisterScriptHandler<CPlayerSkill::ToolSignature>(_pEngine, "void PlayerToolEvent(CPlayerTool@)",
                                                              "CPlayerToolEventHandler");
    RegisterPlayerToolSet(tool);

    using ZapperSignature = CZapper::ZapperSignature;
    CScriptAPIRegistrar<CZapper> zapper(_pEngine, "CZapper");
    zapper.ReferenceType();
    // The zapper works with two handler types. Grabbed and Dropped, from the shared set, pass the
    // tool as CPlayerTool@, while the zapper's own events pass it as CZapper@, which spares the
    // script a cast.
    Game::RegisterScriptHandler<ZapperSignature>(_pEngine, "void ZapperEvent(CZapper@)", "CZapperEventHandler");
    RegisterPlayerToolSet(zapper);
    // The @+ in an event declaration makes AngelScript manage the reference of the passed handle
    // around the call. Within a pair, the register and unregister functions share one signature,
    // so a wrong member function in a template argument still compiles; keep the name in the
    // declaration and the one in the argument in step.
    zapper.Method("uint GetOverheatLevel() const", &CZapper::GetOverheatLevel)
        .Method("bool IsZapping() const", &CZapper::IsZapping)
        .Function("void RegisterToEventBroken(CZapperEventHandler@+)",
                  &CallWithHandler<CZapper, ZapperSignature, &CZapper::RegisterToEventBroken>)
        .Function("void UnregisterFromEventBroken(CZapperEventHandler@+)",
                  &CallWithHandler<CZapper, ZapperSignature, &CZapper::UnregisterFromEventBroken>)
        .Function("void RegisterToEventRepaired(CZapperEventHandler@+)",
                  &CallWithHandler<CZapper, ZapperSignature, &CZapper::RegisterToEventRepaired>)
        .Function("void UnregisterFromEventRepaired(CZapperEventHandler@+)",
                  &CallWithHandler<CZapper, ZapperSignature, &CZapper::UnregisterFromEventRepaired>)
        .Function("void RegisterToEventOverHeatLevelChanged(CZapperEventHandler@+)",
                  &CallWithHandler<CZapper, ZapperSignature, &CZapper::RegisterToEventOverHeatLevelChanged>)
        .Function("void UnregisterFromEventOverHeatLevelChanged(CZapperEventHandler@+)",
                  &CallWithHandler<CZapper, ZapperSignature, &CZapper::UnregisterFromEventOverHeatLevelChanged>)
        .Method("float GetHeatLevel() const", &CZapper::GetHeatLevel)
        .Function("void RegisterToEventHeatChanged(CZapperEventHandler@+)",
                  &CallWithHandler<CZapper, ZapperSignature, &CZapper::RegisterToEventHeatChanged>)
        .Function("void UnregisterFromEventHeatChanged(CZapperEventHandler@+)",
                  &CallWithHandler<CZapper, ZapperSignature, &CZapper::UnregisterFromEventHeatChanged>);

    // CWrench is CScrapper to scripts, the name that GetScrapperTool returns in RegisterPlayer. It
    // has no event of its own, so it needs no further handler type.
    CScriptAPIRegistrar<CWrench> scrapper(_pEngine, "CScrapper");
    scrapper.ReferenceType();
    RegisterPlayerToolSet(scrapper);

    CScriptAPIRegistrar<CCowBell> cowBell(_pEngine, "CCowBell");
    cowBell.ReferenceType();
    RegisterPlayerToolSet(cowBell);

    using BuiltSignature = CBuildTower::ElementBuiltSignature;
    CScriptAPIRegistrar<CBuildTower> buildTower(_pEngine, "CBuildTower");
    buildTower.ReferenceType();
    // This handler receives two arguments, the tool and the CDeckElement that was built, so
    // CDeckElement must be registered before this runs.
    Game::RegisterScriptHandler<BuiltSignature>(_pEngine, "void TowerBuiltEvent(CBuildTower@, CDeckElement@)",
                                                "CTowerBuiltEventHandler");
    RegisterPlayerToolSet(buildTower);
    buildTower
        .Function("void RegisterToEventElementBuilt(CTowerBuiltEventHandler@+)",
                  &CallWithHandler<CBuildTower, BuiltSignature, &CBuildTower::RegisterToEventElementBuilt>)
        .Function("void UnregisterFromEventElementBuilt(CTowerBuiltEventHandler@+)",
                  &CallWithHandler<CBuildTower, BuiltSignature, &CBuildTower::UnregisterFromEventElementBuilt>);
}

void RegisterPlayer(AS::asIScriptEngine* _pEngine)
{
    using CogSignature = CVUNPlayer::CogCountChangedSignature;
    CScriptAPIRegistrar<CVUNPlayer> player(_pEngine, "CPlayer");
    player.ReferenceType();
    // The script names use both words for one event: the handler type says Gear, while the
    // functions that take it say Cog. Scripts depend on both spellings.
    Game::RegisterScriptHandler<CogSignature>(_pEngine, "void GearCountChanged(uint, uint)",
                                              "CGearCountChangedHandler");

    // The deck's declarations need the deck's own script types; a program
    // whose API has no deck leaves them out (its scripts cannot name a deck).
    const bool bHasDeckTypes = _pEngine->GetTypeInfoByName("CDeck") && _pEngine->GetTypeInfoByName("CSlot");
    // Declaring GetDeck without its type would make the engine refuse it, which is logged as an
    // Error. Both types are required together: with CDeck present but CSlot absent, GetDeck is
    // left out as well.
    if (bHasDeckTypes)
        player.Method("CDeck@ GetDeck() const", &CVUNPlayer::GetDeck);
    else
        Base::CLogger::GetInstance().Log("Game script API: CDeck and CSlot are not registered, CPlayer is left "
                                         "without its deck and slot methods",
                                         Base::LogLevel::Information);
    // These getters need no lookup, since their return types are registered by RegisterPlayerHand
    // and RegisterTools.
    player.Method("CPlayerHand@ GetPlayerHand() const", &CVUNPlayer::GetPlayerHand)
        .Method("CZapper@ GetZapperTool() const", &CVUNPlayer::GetZapperTool)
        .Method("CScrapper@ GetScrapperTool() const", &CVUNPlayer::GetScrapperTool)
        .Method("CCowBell@ GetCowBellTool() const", &CVUNPlayer::GetCowBellTool)
        .Method("CBuildTower@ GetBuildTowerTool() const", &CVUNPlayer::GetBuildTowerTool);
    // GetSlot is bound to PlayerGetSlot rather than to the player's own method, so that an index
    // from a script is checked against the slot count first.
    if (bHasDeckTypes)
        player.Method("void AddSlot(const CSlot&in)", &CVUNPlayer::AddSlot)
            .Method("uint GetSlotCount() const", &CVUNPlayer::GetSlotCount)
            .Function("const CSlot& GetSlot(uint32) const", &PlayerGetSlot);
    player.Method("uint32 GetCogCount()const", &CVUNPlayer::GetCogCount)
        .Method("void AddCogs(uint32)", &CVUNPlayer::AddCogs)
        .Method("void RemoveCogs(uint32)", &CVUNPlayer::RemoveCogs)
        .Function("void RegisterToEventCogCountChanged(CGearCountChangedHandler@+)",
                  &CallWithHandler<CVUNPlayer, CogSignature, &CVUNPlayer::RegisterToEventCogCountChanged>)
        .Function("void UnregisterFromEventCogCountChanged(CGearCountChangedHandler@+)",
                  &CallWithHandler<CVUNPlayer, CogSignature, &CVUNPlayer::UnregisterFromEventCogCountChanged>);
}

// ---------------------------------------------------------------------------
// The HUD's slots.

// A slot built from the component creation instruction set of the first
// name, named with the second; null for an unknown set. A set that builds a
// window of another class fails the check "Bad cast".
template <class T> T* CreateSlot(const Base::CString& _strSetName, const Base::CString& _strComponentName)
{
    // A missing manager and a missing factory both end as a null pFactory, so the one test below
    // covers a GUI that has not been started.
    GUI::CGuiManager* pManager = GUI::GetGuiManager();
    GUI::CComponentFactory* pFactory = pManager ? pManager->GetComponentFactory() : nullptr;
    if (!pFactory)
    {
        Base::CLogger::GetInstance().Log(
            "The GUI is not started: no component is created from the instruction set \"" + _strSetName + "\"",
            Base::LogLevel::Error);
        return nullptr;
    }
    // Both names are hashed to CRC strings here. They have the same type, so swapping them would
    // compile and look up the set under the component's name.
    return pFactory->CreateComponentAs<T>(Base::CCRCString(_strSetName), Base::CCRCString(_strComponentName));
}

// Detaches the slot, destroys its children and deletes it; null is ignored.
template <class T> void DestroySlot(T* _pSlot)
{
    GUI::CComponentFactory::DestroyComponent(_pSlot);
}

// The sets a GUI button answers, in the button's order.
template <class T> void RegisterButtonSets(CScriptAPIRegistrar<T>& _Type)
{
    // As with the tools, the button methods have to be repeated for each slot type. T must offer
    // what these four sets bind.
    Game::GuiScript::RegisterWindowSet(_Type);
    Game::GuiScript::RegisterTextAndImageSet(_Type);
    Game::GuiScript::RegisterEnableAndLockSet(_Type);
    Game::GuiScript::RegisterClickSet(_Type);
}
} // namespace

void RegisterPlayerScriptAPI(AS::asIScriptEngine* _pEngine)
{
    // The player goes last because its getters return handles to CPlayerHand and to the four kinds
    // of tool.
    RegisterPlayerHand(_pEngine);
    RegisterTools(_pEngine);
    RegisterPlayer(_pEngine);
}

void RegisterHudSlotScriptAPI(AS::asIScriptEngine* _pEngine)
{
    // CButton stands for the whole GUI API in this test; CGauge, which GetGauge returns below, is
    // not looked up separately.
    if (!_pEngine->GetTypeInfoByName("CButton"))
    {
        // A program without the GUI's API (no window can be named): no slot.
        Base::CLogger::GetInstance().Log("Game script API: the GUI's script API is not registered, the HUD slots "
                                         "are left out",
                                         Base::LogLevel::Information);
        return;
    }

    CScriptAPIRegistrar<CDeckSlot> deckSlot(_pEngine, "CDeckSlot");
    deckSlot.ReferenceType();
    CScriptAPIRegistrar<CToolSlot> toolSlot(_pEngine, "CToolSlot");
    toolSlot.ReferenceType();
    using ReuseSignature = CDeckSlot::ReuseTimeOverSignature;
    // CDeckSlot must already exist here, since the handler takes one, and the event functions
    // below need the handler type in turn.
    Game::RegisterScriptHandler<ReuseSignature>(_pEngine, "void ReuseTimeOverEvent(CDeckSlot@)",
                                                "CReuseTimeOverEventHandler");

    RegisterButtonSets(deckSlot);
    deckSlot.Method("void SetReuseTime(float)", &CDeckSlot::SetReuseTime)
        .Method("void Reuse()", &CDeckSlot::Reuse)
        .Method("void Flash()", &CDeckSlot::Flash)
        .Method("CGauge@ GetGauge()", &CDeckSlot::GetGauge)
        .Function("void RegisterToEventReuseTimeOver(CReuseTimeOverEventHandler@+)",
                  &CallWithHandler<CDeckSlot, ReuseSignature, &CDeckSlot::RegisterToEventReuseTimeOver>)
        .Function("void UnregisterFromEventReuseTimeOver(CReuseTimeOverEventHandler@+)",
                  &CallWithHandler<CDeckSlot, ReuseSignature, &CDeckSlot::UnregisterFromEventReuseTimeOver>);
    // AngelScript cannot overload functions on the return type alone, and both creators take the
    // same two strings, so each slot type needs a creator with its own name.
    Game::RegisterScriptFunction(_pEngine, "CDeckSlot@ CreateDeckSlot(const CString&in, const CString&in)",
                                 &CreateSlot<CDeckSlot>);
    // Destruction can share one name, because the overloads differ in their parameter type: the
    // script's argument picks the instantiation for CDeckSlot or CToolSlot.
    Game::RegisterScriptFunction(_pEngine, "void DestroyComponent(CDeckSlot@)", &DestroySlot<CDeckSlot>);

    RegisterButtonSets(toolSlot);
    Game::RegisterScriptFunction(_pEngine, "CToolSlot@ CreateToolSlot(const CString&in, const CString&in)",
                                 &CreateSlot<CToolSlot>);
    Game::RegisterScriptFunction(_pEngine, "void DestroyComponent(CToolSlot@)", &DestroySlot<CToolSlot>);
}
} // namespace TD

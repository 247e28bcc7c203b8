/*
 * Describes the native deck, field-object and actor classes to the AngelScript engine, pairing
 * script declarations with C++ member or free functions. AngelScript refuses a declaration that
 * names a type it does not know yet, so order matters throughout: RegisterDeckScriptAPI has to run
 * before RegisterFieldObjectScriptAPI, whose casts name CDeckObject and CDeckElement. Within a
 * class the type comes first, then the handler whose signature names it, then the methods that
 * take that handler. Script names may differ from the C++ ones: CTDActorFromDeck is CDeckElement,
 * CTower is CEngineTower and CCreep is CAlien.
 */
#include "towerdefense/script/TDActorScriptAPI.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/Slot.h"
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/objects/Bomb.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/objects/ExplosiveBarrel.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/towers/Tower.h"

#include "game/ScriptAPIRegistrar.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/StateMachine.h"
#include "foundation/String.h"

#include <cstdint>

namespace TD
{
namespace
{
using DeckElementTemplate = Engine::CTypedResourceHandle<CTDActorTemplate>;
// The first template argument fixes the native class, while the string given to the constructor is
// the name scripts use, so the two can differ.
template <class T> using CRegistrar = Game::CScriptAPIRegistrar<T>;

// Barney's gear stays with the level: scripts only ask for one.
void BarneyGenerateCog(CBarney* _pBarney)
{
    // Being a free function with the object as its first parameter, this goes through Function
    // rather than Method, and the script sees a plain void call.
    _pBarney->GenerateCog();
}

// The methods a deck element shows in menus, on the type they are given (the
// deck element itself, or the tower).
template <class T> void RegisterDeckElementMethods(CRegistrar<T>& _Type)
{
    using Element = CTDActorFromDeck;
    // The getters belong to CTDActorFromDeck even when T is CTower. Registered types in
    // AngelScript do not inherit methods from one another, so the tower needs its own registration
    // of the same set. A getter added here reaches both script types. Each string must keep
    // agreeing with the C++ signature, including const and the returned reference.
    _Type.Method("const CString& GetName() const", &Element::GetName)
        .Method("const CString& GetDescription() const", &Element::GetDescription)
        .Method("const CString& GetDamageText() const", &Element::GetDamageText)
        .Method("const CString& GetRangeText() const", &Element::GetRangeText)
        .Method("const CString& GetRateText() const", &Element::GetRateText)
        .Method("const CString& GetCooldownText() const", &Element::GetCooldownText)
        .Method("const CString& GetCostText() const", &Element::GetCostText)
        .Method("const CFileName& GetSkinName() const", &Element::GetSkinName)
        .Method("const CFileName& GetPreviewAnimationName() const", &Element::GetPreviewAnimationName)
        .Method("uint GetCost() const", &Element::GetCost);
}

// A slot's element text of the identifier that the deck template names, in the
// current language: what the barn's panel shows of the element, for the HUD's
// slots (empty without a deck template).
template <const Base::CString& (CTDActorFromDeckTemplate::*pIdentifier)() const>
const Base::CString& SlotText(const CSlot* _pSlot)
{
    // The function returns a reference, so the empty text has to outlive the call. Each identifier
    // getter makes its own instantiation, and with it its own empty string.
    static const Base::CString s_Empty;
    // A slot may hold no template, or one of another kind than CTDActorFromDeckTemplate; both give
    // a null pointer here and lead to the empty text.
    const auto* pTemplate = Base::DynamicCast<CTDActorFromDeckTemplate>(_pSlot->GetTemplate().Get(), false);
    // The getter is chosen at compile time, which gives every text a distinct function taking only
    // the slot. For example, GetCostText on a slot with a deck template calls GetCostIdentifier,
    // then localizes the result; without such a template, Localize is not called. Both branches
    // need to be lasting strings of the same type, or the returned reference would bind to a
    // temporary.
    return pTemplate ? CTDActorFromDeckTemplate::Localize((pTemplate->*pIdentifier)()) : s_Empty;
}

// The casts between the type and the class B named _pBaseName (nothing when
// they are the same type).
template <class T, class B> void RegisterCasts(CRegistrar<T>& _Type, const char* _pBaseName)
{
    // The base's script name must already be registered when the types differ. The pair lets
    // scripts go from the derived type to the base without writing a cast, and ask for a
    // conversion explicitly.
    _Type.template RegisterImplicitCast<B>(_pBaseName);
    _Type.template RegisterExplicitCast<B>(_pBaseName);
}
} // namespace

// The registrations follow their dependencies: the template handle before CSlot, whose GetTemplate
// returns it, and CSlot before CDeck, whose methods take and return slots.
void RegisterDeckScriptAPI(AS::asIScriptEngine* _pEngine)
{
    // Scripts get the resource handle itself as an opaque value: no methods are added, so they can
    // only carry it around.
    CRegistrar<DeckElementTemplate>(_pEngine, "CDeckElementTemplate").ValueType(false);

    // GetName and SetName work on the slot's own name, whereas GetLocalizedName and the texts
    // after it are looked up through the slot's template by SlotText. The cast on operator=
    // selects the copy assignment, since the address of an overloaded operator is ambiguous
    // without a target type.
    CRegistrar<CSlot>(_pEngine, "CSlot")
        .ValueType(false)
        .Method("void SetTemplate(const CFileName&in)", &CSlot::SetTemplate)
        .Method("CDeckElementTemplate GetTemplate() const", &CSlot::GetTemplate)
        .Method("CMaterial GetPreview() const", &CSlot::GetPreview)
        .Method("uint GetCost() const", &CSlot::GetCost)
        .Method("float GetReuseTime() const", &CSlot::GetReuseTime)
        .Method("bool IsEmtpy() const", &CSlot::IsEmtpy)
        .Method("CSlot& opAssign(const CSlot&in)", static_cast<CSlot& (CSlot::*)(const CSlot&)>(&CSlot::operator=))
        .Method("const CString& GetName() const", &CSlot::GetName)
        .Method("void SetName(const CString&in)", &CSlot::SetName)
        .Function("const CString& GetLocalizedName() const",
                  &SlotText<&CTDActorFromDeckTemplate::GetNameIdentifier>)
        .Function("const CString& GetDescription() const",
                  &SlotText<&CTDActorFromDeckTemplate::GetDescriptionIdentifier>)
        .Function("const CString& GetDamageText() const",
                  &SlotText<&CTDActorFromDeckTemplate::GetDamageIdentifier>)
        .Function("const CString& GetRangeText() const",
                  &SlotText<&CTDActorFromDeckTemplate::GetRangeIdentifier>)
        .Function("const CString& GetRateText() const",
                  &SlotText<&CTDActorFromDeckTemplate::GetRateIdentifier>)
        .Function("const CString& GetCooldownText() const",
                  &SlotText<&CTDActorFromDeckTemplate::GetCooldownIdentifier>)
        .Function("const CString& GetCostText() const",
                  &SlotText<&CTDActorFromDeckTemplate::GetCostIdentifier>);

    // Slots are values but the deck is a reference type, so scripts work on the game's deck
    // through handles. GetSlot lends a const reference into native data; changes go through
    // AddSlot, RemoveSlot and Clear.
    CRegistrar<CDeck>(_pEngine, "CDeck")
        .ReferenceType()
        .Method("void AddSlot(const CSlot&in)", &CDeck::AddSlot)
        .Method("void RemoveSlot(const CSlot&in)", &CDeck::RemoveSlot)
        .Method("bool IsSlotInDeck(const CSlot&in) const", &CDeck::IsSlotInDeck)
        .Method("uint32 GetSlotCount() const", &CDeck::GetSlotCount)
        .Method("uint GetMaxSlotCount() const", &CDeck::GetMaxSlotCount)
        .Method("const CSlot& GetSlot(uint) const", &CDeck::GetSlot)
        .Method("void Clear()", &CDeck::Clear)
        .Method("bool HasGenerator() const", &CDeck::HasGenerator)
        .Method("bool IsEmpty() const", &CDeck::IsEmpty);

    CRegistrar<CTDActorFromDeck> element(_pEngine, "CDeckElement");
    element.ReferenceType();
    RegisterDeckElementMethods(element);
    // Source and target are the same class here, so this adds no cast. The useful one is
    // registered from the tower's side, towards CDeckElement.
    RegisterCasts<CTDActorFromDeck, CTDActorFromDeck>(element, "CDeckElement");

    // Carries no methods of its own: it is the common type to which CBomb and CExplosiveBarrel are
    // cast.
    CRegistrar<CDeckObject> object(_pEngine, "CDeckObject");
    object.ReferenceType();
    RegisterCasts<CDeckObject, CDeckObject>(object, "CDeckObject");
}

// Several methods come from base classes: Barney takes position, animation and state changes from
// CTDActor and PopState from CStateMachine. His ChangeState is cast to pick the overload taking a
// string, and the script's PushState is bound to PushScriptedState, not to a native method of the
// same name.
void RegisterFieldObjectScriptAPI(AS::asIScriptEngine* _pEngine)
{
    CRegistrar<CBomb> bomb(_pEngine, "CBomb");
    bomb.ReferenceType();
    RegisterCasts<CBomb, CDeckObject>(bomb, "CDeckObject");
    // Must stand between the type and the two methods below, because the signature names CBomb and
    // the methods name the handler.
    Game::RegisterScriptHandler<CBomb::ExplodedSignature>(_pEngine, "void BombExplodedEvent(CBomb@, uint)",
                                                          "CBombExplodedEventHandler");
    // The + after the handle makes AngelScript release the argument's reference when the call
    // returns, so native code that keeps the handler needs a reference of its own.
    bomb.Method("void RegisterToEventExploded(CBombExplodedEventHandler@+)", &CBomb::RegisterToEventExploded)
        .Method("void UnregisterFromEventExploded(CBombExplodedEventHandler@+)", &CBomb::UnregisterFromEventExploded);

    CRegistrar<CExplosiveBarrel> barrel(_pEngine, "CExplosiveBarrel");
    barrel.ReferenceType();
    RegisterCasts<CExplosiveBarrel, CDeckObject>(barrel, "CDeckObject");
    // The barrel cannot share the bomb's handler type: the first parameter is a CExplosiveBarrel
    // handle, and a script function must match the signature exactly.
    Game::RegisterScriptHandler<CExplosiveBarrel::ExplodedSignature>(
        _pEngine, "void ExplosiveBarrelExplodedEvent(CExplosiveBarrel@, uint)", "CExplosiveBarrelExplodedEventHandler");
    barrel
        .Method("void RegisterToEventExploded(CExplosiveBarrelExplodedEventHandler@+)",
                &CExplosiveBarrel::RegisterToEventExploded)
        .Method("void UnregisterFromEventExploded(CExplosiveBarrelExplodedEventHandler@+)",
                &CExplosiveBarrel::UnregisterFromEventExploded);

    CRegistrar<CTower> tower(_pEngine, "CEngineTower");
    tower.ReferenceType();
    // The handler's general name is tied to the signature of the overclocked event; another tower
    // event can reuse it only if it passes the same single argument.
    Game::RegisterScriptHandler<CTower::OverclockedSignature>(_pEngine, "void TowerEvent(CEngineTower@)",
                                                              "CTowerEventHandler");
    RegisterDeckElementMethods(tower);
    // Lets a script hand a tower to code that expects a CDeckElement.
    RegisterCasts<CTower, CTDActorFromDeck>(tower, "CDeckElement");
    tower.Method("void RegisterToEventOverclocked(CTowerEventHandler@+)", &CTower::RegisterToEventOverclocked)
        .Method("void UnregisterFromEventOverclocked(CTowerEventHandler@+)", &CTower::UnregisterFromEventOverclocked);

    // Unlike the tower, this type gets no cast to a deck type and its texts come from CCreep's own
    // getters, so RegisterDeckElementMethods does not apply.
    CRegistrar<CCreep> alien(_pEngine, "CAlien");
    alien.ReferenceType();
    Game::RegisterScriptHandler<CCreep::DiedSignature>(_pEngine, "void AlienEvent(CAlien@)", "CAlienEventHandler");
    alien.Method("const CString& GetName() const", &CCreep::GetName)
        .Method("const CString& GetDescription() const", &CCreep::GetDescription)
        .Method("const CString& GetResistanceText() const", &CCreep::GetResistanceText)
        .Method("const CString& GetSpeedText() const", &CCreep::GetSpeedText)
        .Method("const CFileName& GetSkinName() const", &CCreep::GetSkinName)
        .Method("const CFileName& GetPreviewAnimationName() const", &CCreep::GetPreviewAnimationName)
        .Method("bool IsZapped()const", &CCreep::IsZapped)
        .Method("void RegisterToEventDied(CAlienEventHandler@+)", &CCreep::RegisterToEventDied)
        .Method("void UnregisterFromEventDied(CAlienEventHandler@+)", &CCreep::UnregisterFromEventDied);

    // The actor methods first, then Barney's own.
    CRegistrar<CBarney>(_pEngine, "CBarney")
        .ReferenceType()
        .Method("const CFloat2& GetPosition()const", &CTDActor::GetPosition)
        .Method("float SetAnimation(const CString&in)", &CTDActor::SetAnimation)
        .Method("float GetAnimationLength()const", &CTDActor::GetAnimationLength)
        .Method("void ChangeState(const CString&in)",
                static_cast<void (CTDActor::*)(const Base::CString&)>(&CTDActor::ChangeState))
        .Method("void PushState(const CString&in)", &CTDActor::PushScriptedState)
        .Method("void PopState()", &Base::CStateMachine::PopState)
        .Method("float GetGenerationDelay()", &CBarney::GetGenerationDelay)
        .Function("void GenerateCog()", &BarneyGenerateCog)
        .Method("bool DoesGenerateCogs() const", &CBarney::DoesGenerateCogs)
        .Method("uint GetMinGearLimit() const", &CBarney::GetMinGearLimit)
        .Method("void SetDefaultStateName(const CString&in)", &CBarney::SetDefaultStateName);
}

void RegisterFieldActorScriptAPI(AS::asIScriptEngine* _pEngine)
{
    // Script classes may say they are targets; no native class is one.
    Game::CheckScriptRegistration(_pEngine->RegisterInterface("ITargetable"), "ITargetable", "ITargetable");

    // IsCarried comes from a second base, so a CCow pointer has to be adjusted before the call;
    // RegisterBaseMethod receives the method as a template argument for this. It returns false on
    // refusal, which is why the failure is reported by hand.
    CRegistrar<CCow> cow(_pEngine, "CCow");
    cow.ReferenceType();
    Game::RegisterScriptHandler<CCow::TeleportedSignature>(_pEngine, "void CowEvent(CCow@)", "CCowEventHandler");
    // The creep-objective base does not lie at the cow's start.
    if (!cow.RegisterBaseMethod<&ICreepObjective::IsCarried>("bool IsCarried() const"))
        Game::ReportRefusedScriptDeclaration("CCow", "bool IsCarried() const");
    cow.Method("void RegisterToEventTeleported(CCowEventHandler@+)", &CCow::RegisterToEventTeleported)
        .Method("void UnregisterFromEventTeleported(CCowEventHandler@+)", &CCow::UnregisterFromEventTeleported);

    // The signature is spelled out because it belongs to no single actor class. CFloat2 must
    // already be known to the engine, as nothing here registers it.
    Game::RegisterScriptHandler<void(const Maths::CFloat2&)>(_pEngine, "void PositionChangedEvent(const CFloat2&in)",
                                                             "CPositionChangedEventHandler");

    // Has no methods or casts: scripts can hold a portal's handle, compare it and pass it on,
    // nothing more.
    CRegistrar<CPortal>(_pEngine, "CPortal").ReferenceType();
}
} // namespace TD

/*
 * Declares the game's classes, enums, event handlers and global functions to the AngelScript
 * engine, so that the game scripts can use them. RegisterTDScriptAPI looks for the engine types it
 * needs, then runs the steps in order of dependency with one CPass, which counts and logs
 * refusals; CType describes one class to the engine and reports to that pass. A declaration is
 * text while its native side is a pointer or an offset, so a change to one must be made in the
 * other too. A refusal does not stop the run: the total is logged at the end.
 */
#include "towerdefense/level/TDScriptAPI.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/objects/Bomb.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/farm/Obstacle.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Zapper.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/Ship.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"
#include "towerdefense/script/TDActorScriptAPI.h"
#include "towerdefense/script/TDPlayerScriptAPI.h"

#include "game/Achievement.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"
#include "game/Progression.h"

#include "scripting/AngelScriptCompiler.h"
#include "scripting/AngelScriptSubscriber.h"
#include "scripting/ScriptTypeRegistrar.h"

#include "engine/app/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/Assert.h"
#include "foundation/Event.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"
#include "foundation/StateMachine.h"
#include "foundation/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TD
{
namespace
{
using DeckElementTemplate = Engine::CTypedResourceHandle<CTDActorTemplate>;

// Only logs and returns, so the registration goes on and one start can show several refusals.
void LogError(const Base::CString& _strText)
{
    Base::CLogger::GetInstance().Log("Game script API: " + _strText, Base::LogLevel::Error);
}

// One run of the pass: the engine, and the refusals counted and logged. The
// script engine writes a message for each call it refuses (through the
// compiler's compile messages); a refusal that comes without one is logged
// with its declaration.
class CPass : public Base::CEventSubscriber<void(const Base::CString&)>
{
public:
    // Subscribing in the constructor makes the pass hear the engine's messages from the first
    // registration on, and the destructor ends that. The pass must therefore not outlive the
    // compiler it refers to.
    explicit CPass(Scripting::CAngelScriptCompiler& _Compiler) : m_Compiler(_Compiler), m_pEngine(_Compiler.GetEngine())
    {
        m_Compiler.RegisterToEventCompileMessage(this);
    }
    ~CPass() override { m_Compiler.UnregisterFromEventCompileMessage(this); }
    // A copy would not be subscribed itself, yet its destructor would still unregister it, so
    // copying is ruled out.
    CPass(const CPass&) = delete;
    CPass& operator=(const CPass&) = delete;

    // Logs each error message but counts only the one that closes a refused call. A declaration
    // that draws two parser errors and then "Failed in call to function" gives three log lines and
    // raises the count by one, so the total is a number of refused calls and not of messages.
    void operator()(const Base::CString& _strMessage) override
    {
        if (_strMessage.find("ERROR: ") == Base::CString::npos)
            return;
        // A refused call comes with "Failed in call to function ...", after
        // the parser's messages about its declaration.
        if (_strMessage.find("Failed in call") != Base::CString::npos)
            ++m_iErrors;
        LogError(_strMessage);
    }

    AS::asIScriptEngine* GetEngine() const { return m_pEngine; }
    int GetErrorCount() const { return m_iErrors; }

    // Starts watching one call; Check then reports its failure unless the
    // engine already did.
    void Begin() { m_iErrorsBefore = m_iErrors; }
    // A count that has moved since Begin means that the engine's own message has already counted
    // this refusal. With 2 errors at Begin, a refusal with a message makes it 3 and Check returns;
    // one without a message leaves it at 2, and Check makes it 3 and logs the declaration. Each
    // registration must call Begin first, or an older error would hide the failure.
    void Check(bool _bAccepted, const char* _pOwner, const char* _pWhat)
    {
        if (_bAccepted || m_iErrors != m_iErrorsBefore)
            return;
        ++m_iErrors;
        LogError(Base::CString("cannot register \"") + _pWhat + "\" on " + _pOwner);
    }

    // The handler type of an event signature with its funcdef.
    template <class F> void Handler(const char* _pFuncdef, const char* _pHandlerName)
    {
        // One call makes two script names: the funcdef named inside the declaration and the
        // handler type. The handler type is looked up in the engine, so the check fails if either
        // is absent. F must describe the same parameters as the funcdef's text, and the call must
        // come before the methods that take the handler.
        Begin();
        const bool bFuncdef = Scripting::RegisterEventHandler<F>(m_pEngine, _pFuncdef, _pHandlerName);
        Check(bFuncdef && m_pEngine->GetTypeInfoByName(_pHandlerName), _pHandlerName, _pFuncdef);
    }

    template <class F> void Function(const char* _pDeclaration, F _pFunction)
    {
        Begin();
        Check(Scripting::RegisterFunction(m_pEngine, _pDeclaration, _pFunction), "the global scope", _pDeclaration);
    }

    void Enum(const char* _pName)
    {
        Begin();
        // AngelScript answers a registration with a negative code on failure, hence the test for 0
        // or more. The enum's name has to be registered before its values.
        Check(m_pEngine->RegisterEnum(_pName) >= 0, _pName, _pName);
    }
    void EnumValue(const char* _pEnum, const char* _pName, int _iValue)
    {
        Begin();
        Check(m_pEngine->RegisterEnumValue(_pEnum, _pName, _iValue) >= 0, _pEnum, _pName);
    }

private:
    Scripting::CAngelScriptCompiler& m_Compiler;
    AS::asIScriptEngine* m_pEngine;
    int m_iErrors = 0;
    int m_iErrorsBefore = 0;
};

// One script type over the native class T, its registrations checked.
template <class T> class CType
{
public:
    // Only stores the name and the pass. Reference or Value must be the first call after it, since
    // methods and properties need an existing type. The calls return the object itself, so a whole
    // type can be described in one expression on a temporary.
    CType(CPass& _Pass, const char* _pName) : m_Pass(_Pass), m_Registrar(_Pass.GetEngine(), _pName) {}

    // A reference type without counting.
    CType& Reference()
    {
        m_Pass.Begin();
        m_Registrar.RegisterReferenceType();
        CheckTypeExists();
        return *this;
    }
    // A value type (construction, copy, destruction).
    CType& Value()
    {
        m_Pass.Begin();
        m_Registrar.RegisterValueType(false);
        CheckTypeExists();
        return *this;
    }

    template <class M> CType& Method(const char* _pDeclaration, M _pMethod)
    {
        m_Pass.Begin();
        m_Pass.Check(m_Registrar.RegisterMethod(_pDeclaration, _pMethod), GetName(), _pDeclaration);
        return *this;
    }
    // A free function taking the object first.
    template <class F> CType& Function(const char* _pDeclaration, F _pFunction)
    {
        // The script's declaration leaves the object out. "int
        // GetDeckElementIndexForTemplate(const CDeckElementTemplate&in) const" is served by
        // BarnIndexForTemplate(const CBarn*, const DeckElementTemplate&), where the barn is the
        // object the script calls it on.
        m_Pass.Begin();
        m_Pass.Check(m_Registrar.RegisterObjectFunction(_pDeclaration, _pFunction), GetName(), _pDeclaration);
        return *this;
    }
    CType& Property(const char* _pDeclaration, size_t _uOffset)
    {
        // The script reads the field straight from memory at this offset, so the declared type
        // must have the field's width. Were the 16-bit m_PlayCount declared as a 32-bit uint, a
        // play count of 3 followed by a lost count of 2 would read as 3 + 2 * 65536 = 131075 on a
        // little-endian machine.
        m_Pass.Begin();
        m_Pass.Check(m_Registrar.RegisterProperty(_pDeclaration, int(_uOffset)), GetName(), _pDeclaration);
        return *this;
    }
    template <class B> CType& ImplicitCast(const char* _pBaseName)
    {
        m_Pass.Begin();
        m_Registrar.template RegisterImplicitCast<B>(_pBaseName);
        m_Pass.Check(true, GetName(), _pBaseName);
        return *this;
    }
    template <class B> CType& ExplicitCast(const char* _pBaseName)
    {
        m_Pass.Begin();
        m_Registrar.template RegisterExplicitCast<B>(_pBaseName);
        m_Pass.Check(true, GetName(), _pBaseName);
        return *this;
    }

    const char* GetName() const { return m_Registrar.GetName(); }

private:
    void CheckTypeExists()
    {
        // The type registrations above are judged by their effect: the name must now be known to
        // the engine.
        m_Pass.Check(m_Pass.GetEngine()->GetTypeInfoByName(GetName()) != nullptr, GetName(), GetName());
    }

    CPass& m_Pass;
    Scripting::CScriptTypeRegistrar<T> m_Registrar;
};

// ---------------------------------------------------------------------------
// Wrappers where the script's type is a class below the native return or
// argument type.

int BarnIndexForTemplate(const CBarn* _pBarn, const DeckElementTemplate& _Template)
{
    // The barn wants a handle typed for the deck template class, while the script type carries one
    // typed for its base template. The way from one to the other leads through the untyped base
    // handle.
    return _pBarn->GetDeckElementIndexForTemplate(
        Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>(static_cast<const Engine::CResourceHandle&>(_Template)));
}

// The map's counts, which the kinds keep (kinds/Tower.h, kinds/Obstacle.h, actors/Gear.h).
bool MapIsThereAGenerator(const CMap* _pMap)
{
    // The count is a free function that takes the map by reference, so it cannot be bound as a
    // member of CMap; this wrapper gives it the object-first form that CType::Function expects.
    // The two below do the same.
    return IsThereAGenerator(*_pMap);
}

uint32_t MapObstacleCount(const CMap* _pMap)
{
    return GetObstacleCount(*_pMap);
}

uint32_t MapCogCount(const CMap* _pMap)
{
    return GetCogCount(*_pMap);
}

CTDSave* AsSave(Game::IProfile* _pProfile)
{
    // The profile manager works with the general profile interface, while the script's CSave is a
    // CTDSave. The wrappers below send their results through this cast so that the script gets the
    // type its declaration promises; a profile of another class comes out as a null handle.
    return Base::DynamicCast<CTDSave>(_pProfile, false);
}
CTDSave* SaveManagerGetSave(const CSaveManager* _pManager, uint32_t _uIndex)
{
    return AsSave(_pManager->GetSave(_uIndex));
}
CTDSave* SaveManagerGetCurrentSave(const CSaveManager* _pManager)
{
    return AsSave(_pManager->GetCurrentProfile());
}
CTDSave* SaveManagerGetNewestSave(const CSaveManager* _pManager)
{
    return AsSave(_pManager->GetNewestSave());
}
CTDSave* SaveManagerCreateNewSave(CSaveManager* _pManager, const Base::CString& _strName)
{
    // A default argument is not part of a function's address, so the short form needs a wrapper of
    // its own. It leaves the second argument to the native default, while the form below passes
    // the script's choice.
    return AsSave(_pManager->CreateNewSave(_strName));
}
CTDSave* SaveManagerCreateNewSaveKept(CSaveManager* _pManager, const Base::CString& _strName, bool _bKeepUnwritten)
{
    return AsSave(_pManager->CreateNewSave(_strName, _bKeepUnwritten));
}
void SaveManagerSetAsCurrentSave(CSaveManager* _pManager, CTDSave* _pSave)
{
    // The cast names the overload that takes a profile; the other one, which takes a name, is
    // bound directly in RegisterSaves.
    _pManager->SetAsCurrentSave(static_cast<Game::IProfile*>(_pSave));
}

CSaveManager* GameGetSaveManager(const CTD* _pGame)
{
    // CTD makes a CSaveManager as its profile manager, so the narrowing fits this game. With a
    // manager of another class the script would get null.
    return Base::DynamicCast<CSaveManager>(_pGame->GetProfileManager(), false);
}

CTD* GetGame()
{
    return CTD::GetInstance();
}
// The player's Quit: a quit with 0, so that the run ends with the ordered
// Shutdown (the services stopped in order) and the status 0; only a closed
// window or a signal ends it with -1.
void ExitGame()
{
    Engine::CApplication::Quit(0);
}

// ---------------------------------------------------------------------------
// The method sets of the game application, on the type they are given.

template <class T> void RegisterApplicationMethods(CPass& _Pass, CType<T>& _Type)
{
    using App = Engine::CApplication;
    // The members belong to CApplication but are registered on the derived type T, so the script
    // reaches them on its one game object without a cast to a base type.
    _Type.Method("CLocalizer@ GetLocalizer() const", &App::GetLocalizer);
    // The handler types must exist before the methods that name them. One type serves both the
    // button-down and the button-up event. In the declarations below, "@+" is AngelScript's auto
    // handle: the engine releases the passed reference itself after the call, so the native method
    // must not release it.
    _Pass.Handler<bool(const Engine::CMouse&, Engine::MouseButton::Type, bool)>(
        "bool ApplicationMouseButtonEvent(const CMouseInfo@, MouseButton, bool)", "CApplicationMouseButtonEventHandler");
    _Pass.Handler<bool(const Engine::CKeyboard&, Engine::KeyScanCode::Value, bool)>(
        "bool ApplicationKeyEvent(const CKeyboardInfo@, ScanCode, bool)", "CApplicationKeyEventHandler");
    _Pass.Handler<bool(const Engine::CMouse&, const Maths::C2DVector<float>&, bool)>(
        "bool ApplicationMouseMoveEvent(const CMouseInfo@, const CFloat2&in, bool)",
        "CApplicationMouseMoveEventHandler");
    _Type.Method("CRtcPlayer@ GetRtcPlayer() const", &App::GetRtcPlayer)
        .Method("CSoundPlayer@ GetSoundPlayer() const", &App::GetSoundPlayer)
        .Method("void LoadLocalizedTexts(const CFileName&in)", &App::LoadLocalizedTexts)
        .Method("bool IsFullScreen() const", &App::IsFullScreen)
        .Method("void SetFullScreen(bool)", &App::SetFullScreen)
        .Method("void RegisterToEventMouseButtonDown(CApplicationMouseButtonEventHandler@+)",
                &App::RegisterToEventMouseButtonDown)
        .Method("void RegisterToEventMouseButtonUp(CApplicationMouseButtonEventHandler@+)",
                &App::RegisterToEventMouseButtonUp)
        .Method("void RegisterToEventKeyDown(CApplicationKeyEventHandler@+)", &App::RegisterToEventKeyDown)
        .Method("void RegisterToEventMouseMove(CApplicationMouseMoveEventHandler@+)", &App::RegisterToEventMouseMove)
        .Method("void UnregisterFromEventMouseMove(CApplicationMouseMoveEventHandler@+)",
                &App::UnregisterFromEventMouseMove)
        .Method("void UnregisterFromEventMouseButtonDown(CApplicationMouseButtonEventHandler@+)",
                &App::UnregisterFromEventMouseButtonDown)
        .Method("void UnregisterFromEventMouseButtonUp(CApplicationMouseButtonEventHandler@+)",
                &App::UnregisterFromEventMouseButtonUp)
        .Method("void UnregisterFromEventKeyDown(CApplicationKeyEventHandler@+)", &App::UnregisterFromEventKeyDown);
}

template <class T> void RegisterGameLayerMethods(CPass& _Pass, CType<T>& _Type)
{
    // Together with RegisterGame this puts the members of three native classes, CApplication,
    // Game::CGame and CTD, on one script type.
    RegisterApplicationMethods(_Pass, _Type);
    _Pass.Handler<void()>("void LoadEndedEvent()", "CLoadEndedEventHandler");
    _Type.Method("CProfileManager@ GetProfileManager()", &Game::CGame::GetProfileManager)
        .Method("bool IsLoading() const", &Game::CGame::IsLoading)
        .Method("void LoadSoundMix(const CFileName&in)", &Game::CGame::LoadSoundMix)
        .Method("void RegisterToEventLoadEnded(CLoadEndedEventHandler@+)", &Game::CGame::RegisterToEventLoadEnded)
        .Method("void UnregisterFromEventLoadEnded(CLoadEndedEventHandler@+)",
                &Game::CGame::UnregisterFromEventLoadEnded);
}

// ---------------------------------------------------------------------------
// The steps, in registration order: a declaration names only types registered
// before it. The deck and field actors (TDActorScriptAPI) and the player, its
// hand, tools and HUD slots (TDPlayerScriptAPI) are registered at their steps.

// Deck element templates, deck elements and deck objects.
void RegisterDeckTypes(CPass& _Pass)
{
    // This step receives the bare engine and not the pass, so its calls do not go through Begin
    // and Check. Its refusals still enter the count through the engine's messages, because the
    // pass stays subscribed. The same holds for the other steps that hand over only the engine.
    RegisterDeckScriptAPI(_Pass.GetEngine());
}

// Bombs, towers, creeps and Barney.
void RegisterFieldObjectTypes(CPass& _Pass)
{
    RegisterFieldObjectScriptAPI(_Pass.GetEngine());
}

// The player's hand, tools and the player.
void RegisterPlayerTypes(CPass& _Pass)
{
    RegisterPlayerScriptAPI(_Pass.GetEngine());
}

// Cows, the position handler, portals.
void RegisterFieldActorTypes(CPass& _Pass)
{
    RegisterFieldActorScriptAPI(_Pass.GetEngine());
}

void RegisterBarnAndShip(CPass& _Pass)
{
    // CDeckElement, its template type and CPositionChangedEventHandler are named here but
    // registered by earlier steps, the handler by RegisterFieldActorTypes. Moving this step ahead
    // of those would get these declarations refused.
    CType<CBarn>(_Pass, "CBarn")
        .Reference()
        .Method("const CFloat2& GetPosition() const", &CBarn::GetPosition)
        .Method("const CDeckElement@ GetDeckElementForPosition(const CFloat2&in) const",
                &CBarn::GetDeckElementForPosition)
        .Method("int GetDeckElementIndexForPosition(const CFloat2&in) const", &CBarn::GetDeckElementIndexForPosition)
        .Function("int GetDeckElementIndexForTemplate(const CDeckElementTemplate&in) const", &BarnIndexForTemplate)
        .Method("const CDeckElement@ GetDeckElementForIndex(uint) const", &CBarn::GetDeckElementForIndex)
        .Method("uint GetElementCount() const", &CBarn::GetElementCount)
        .Method("void SelectDeckElement(int)", &CBarn::SelectDeckElement)
        .Method("void UnselectDeckElement(int)", &CBarn::UnselectDeckElement)
        .Method("void RegisterToEventPositionChanged(CPositionChangedEventHandler@+)",
                &CBarn::RegisterToEventPositionChanged)
        .Method("void UnregisterFromEventPositionChanged(CPositionChangedEventHandler@+)",
                &CBarn::UnregisterFromEventPositionChanged);

    CType<CShip>(_Pass, "CShip")
        .Reference()
        .Method("const CFloat2& GetPosition() const", &CShip::GetPosition)
        .Method("const CAlien@ GetAlienForPosition(const CFloat2&in)const", &CShip::GetAlienForPosition)
        .Method("void RegisterToEventPositionChanged(CPositionChangedEventHandler@+)",
                &CShip::RegisterToEventPositionChanged)
        .Method("void UnregisterFromEventPositionChanged(CPositionChangedEventHandler@+)",
                &CShip::UnregisterFromEventPositionChanged);
}

void RegisterMap(CPass& _Pass)
{
    // A named object instead of a temporary, so that the handler types can be registered between
    // the type and the methods that take them. The alien, cow and position handlers are not made
    // here: earlier steps must have registered them.
    CType<CMap> map(_Pass, "CMap");
    map.Reference();
    _Pass.Handler<void()>("void CogGeneratedEvent()", "CCogGeneratedEventHandler");
    _Pass.Handler<void(CDeckObject*)>("void DeckObjectEvent(CDeckObject@)", "CDeckObjectEventHandler");
    _Pass.Handler<void(CPortal*)>("void PortalEvent(CPortal@)", "CPortalEventHandler");
    // The game's reference types are registered without counting, so a handle such as CCow@ does
    // not keep its object alive. A script that stores one has to drop it when the object goes, for
    // which the destroyed events are the signal.
    map.Method("uint GetCowCount()", &CMap::GetCowCount)
        .Method("CCow@ GetCow(uint) const", &CMap::GetCow)
        .Function("bool IsThereAGenerator() const", &MapIsThereAGenerator)
        .Method("uint GetTowerCount() const", &CMap::GetTowerCount)
        .Function("uint GetObstacleCount() const", &MapObstacleCount)
        .Function("uint GetCogCount() const", &MapCogCount)
        .Method("const CFloat2& GetPosition() const", &CMap::GetPosition)
        .Method("void RegisterToEventPortalClosed(CPortalEventHandler@+)", &CMap::RegisterToEventPortalClosed)
        .Method("void UnregisterFromEventPortalClosed(CPortalEventHandler@+)", &CMap::UnregisterFromEventPortalClosed)
        .Method("void RegisterToEventAlienDestroyed(CAlienEventHandler@+)", &CMap::RegisterToEventAlienDestroyed)
        .Method("void UnregisterFromEventAlienDestroyed(CAlienEventHandler@+)",
                &CMap::UnregisterFromEventAlienDestroyed)
        .Method("void RegisterToEventAlienCreated(CAlienEventHandler@+)", &CMap::RegisterToEventAlienCreated)
        .Method("void UnregisterFromEventAlienCreated(CAlienEventHandler@+)", &CMap::UnregisterFromEventAlienCreated)
        .Method("void RegisterToEventCowDestroyed(CCowEventHandler@+)", &CMap::RegisterToEventCowDestroyed)
        .Method("void UnregisterFromEventCowDestroyed(CCowEventHandler@+)", &CMap::UnregisterFromEventCowDestroyed)
        .Method("void RegisterToEventCowCreated(CCowEventHandler@+)", &CMap::RegisterToEventCowCreated)
        .Method("void UnregisterFromEventCowCreated(CCowEventHandler@+)", &CMap::UnregisterFromEventCowCreated)
        .Method("void RegisterToEventDeckObjectCreated(CDeckObjectEventHandler@+)",
                &CMap::RegisterToEventDeckObjectCreated)
        .Method("void UnregisterFromEventDeckObjectCreated(CDeckObjectEventHandler@+)",
                &CMap::UnregisterFromEventDeckObjectCreated)
        .Method("void RegisterToEventDeckObjectDestroyed(CDeckObjectEventHandler@+)",
                &CMap::RegisterToEventDeckObjectDestroyed)
        .Method("void UnregisterFromEventDeckObjectDestroyed(CDeckObjectEventHandler@+)",
                &CMap::UnregisterFromEventDeckObjectDestroyed)
        .Method("void RegisterToEventCogGenerated(CCogGeneratedEventHandler@+)", &CMap::RegisterToEventCogGenerated)
        .Method("void UnregisterFromEventCogGenerated(CCogGeneratedEventHandler@+)",
                &CMap::UnregisterFromEventCogGenerated)
        .Method("void RegisterToEventPositionChanged(CPositionChangedEventHandler@+)",
                &CMap::RegisterToEventPositionChanged)
        .Method("void UnregisterFromEventPositionChanged(CPositionChangedEventHandler@+)",
                &CMap::UnregisterFromEventPositionChanged);
}

void RegisterLevelEnding(CPass& _Pass)
{
    // The values are taken from the native enum, so a change of its numbering reaches the scripts
    // without an edit here. This must run before RegisterLevel, whose EndLevelEvent funcdef takes
    // a LevelEnding.
    _Pass.Enum("LevelEnding");
    _Pass.EnumValue("LevelEnding", "Lose", LevelEnding::Lose);
    _Pass.EnumValue("LevelEnding", "Win", LevelEnding::Win);
    _Pass.EnumValue("LevelEnding", "End", LevelEnding::End);
    _Pass.EnumValue("LevelEnding", "Restart", LevelEnding::Restart);
}

// The statistics fields lie in the class in the order of the properties; the
// script reads the low 32 bits of the time played.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
void RegisterLevelInfo(CPass& _Pass)
{
    using Step = Game::CProgressionStep;
    CType<CTDLevelInfo>(_Pass, "CLevelInfo")
        .Reference()
        .Method("uint GetCowCount()const", &CTDLevelInfo::GetCowCount)
        .Method("const CFileName& GetLevelName() const", &Step::GetStepFileName)
        .Method("const CFileName& GetPreviewName() const", &Step::GetPreviewName)
        .Method("const CFileName& GetMenuRtcName() const", &CTDLevelInfo::GetMenuRtcName)
        .Method("const CString& GetWinRtcIdentifier() const", &CTDLevelInfo::GetWinRtcIdentifier)
        .Method("const CString& GetLoseRtcIdentifier() const", &CTDLevelInfo::GetLoseRtcIdentifier)
        .Method("const CString& GetLocalizedName() const", &Step::GetLocalizedName)
        .Method("const CString& GetLocalizedDescription() const", &Step::GetLocalizedDescription)
        .Method("const CString& GetCategory() const", &CTDLevelInfo::GetCategory)
        .Method("bool IsLocked() const", &Step::IsLocked)
        .Method("uint GetBarnChoice() const", &CTDLevelInfo::GetBarnChoice)
        .Property("const uint16 m_PlayCount", offsetof(CTDLevelInfo, m_PlayCount))
        .Property("const uint16 m_LostCount", offsetof(CTDLevelInfo, m_LostCount))
        .Property("const uint16 m_WonCount", offsetof(CTDLevelInfo, m_WonCount))
        .Property("const uint m_KilledCount", offsetof(CTDLevelInfo, m_KilledCount))
        .Property("const uint m_CogCollected", offsetof(CTDLevelInfo, m_CogCollected))
        .Property("const uint m_CogDecayed", offsetof(CTDLevelInfo, m_CogDecayed))
        .Property("const uint m_CogSpent", offsetof(CTDLevelInfo, m_CogSpent))
        .Property("const uint m_TimePlayed", offsetof(CTDLevelInfo, m_TimePlayed))
        .Property("const uint8 m_BestScore", offsetof(CTDLevelInfo, m_BestScore))
        .Property("const uint8 m_LastBestScore", offsetof(CTDLevelInfo, m_LastBestScore));
}
#pragma GCC diagnostic pop

void RegisterLevel(CPass& _Pass)
{
    // Kept as a named object for the same reason as the map. The funcdef for the level's end names
    // the LevelEnding enum, and CPlayerToolEventHandler has to come from an earlier step.
    CType<CLevel> level(_Pass, "CLevel");
    level.Reference();
    _Pass.Handler<void(LevelEnding::Type)>("void EndLevelEvent(LevelEnding)", "CEndLevelEventHandler");
    _Pass.Handler<void()>("void StartLevelEvent()", "CStartLevelEventHandler");
    _Pass.Handler<void()>("void PreviewEvent()", "CPreviewEventHandler");
    _Pass.Handler<void()>("void HoldingObjectsEvent()", "CHoldingObjectsEventHandler");
    // The state machine of the level's actor base.
    level.Method("void Activate()", &Base::CStateMachine::Activate)
        .Method("void Deactivate()", &Base::CStateMachine::Deactivate)
        .Method("bool IsActive() const", &Base::CStateMachine::IsActive)
        .Method("void PopState()", &Base::CStateMachine::PopState);
    // GetLevelInfo gives a const handle, which AngelScript does not accept where a plain
    // CLevelInfo@ is asked for, as in the game's SetCurrentLevel. A script that wants to start a
    // level takes the info from the story line or a challenge category, whose handles are not
    // const.
    level.Method("CMap@ GetMap()", &CLevel::GetMap)
        .Method("CBarney@ GetBarney()const", &CLevel::GetBarney)
        .Method("CBarn@ GetBarn()", &CLevel::GetBarn)
        .Method("CShip@ GetShip()", &CLevel::GetShip)
        .Method("const CLevelInfo@ GetLevelInfo() const", &CLevel::GetLevelInfo)
        .Method("void KeepBarnChoice(uint)", &CLevel::KeepBarnChoice)
        .Method("void Start()", &CLevel::Start)
        .Method("void StartPreviews()", &CLevel::StartPreviews)
        .Method("void StopPreviews()", &CLevel::StopPreviews)
        .Method("void ResumeAssault()", &CLevel::ResumeAssault)
        .Method("void PauseAssault()", &CLevel::PauseAssault)
        .Method("bool IsAssaultPaused() const", &CLevel::IsAssaultPaused)
        .Method("bool IsThereLivingAlien() const", &CLevel::IsThereLivingAlien)
        .Method("uint GetHoldingObjectCount() const", &CLevel::GetHoldingObjectCount)
        .Method("CString GetHoldingObjectKind(uint) const", &CLevel::GetHoldingObjectKind)
        .Method("CFloat2 GetHoldingObjectTop(uint) const", &CLevel::GetHoldingObjectTop)
        .Method("bool IsLastWave() const", &CLevel::IsLastWave)
        .Method("bool IsNextToLastWave() const", &CLevel::IsNextToLastWave)
        .Method("void GoToBarn()", &CLevel::GoToBarn)
        .Method("void GoToField()", &CLevel::GoToField)
        .Method("void GoToShip()", &CLevel::GoToShip)
        .Method("void UnlockZapper()", &CLevel::UnlockZapper)
        .Method("void UnlockBoomer()", &CLevel::UnlockBoomer)
        .Method("void UnlockCowBell()", &CLevel::UnlockCowBell)
        .Method("void LaunchScript()", &CLevel::LaunchScript)
        .Method("bool IsBarnAvailable() const", &CLevel::IsBarnAvailable)
        .Method("bool IsShipAvailable() const", &CLevel::IsShipAvailable)
        .Method("void ChangeMusic(const CFileName&in)", &CLevel::ChangeMusic)
        .Method("const CFileName& GetLevelMusicFileName() const", &CLevel::GetLevelMusicFileName)
        .Method("float GetLevelLength() const", &CLevel::GetLevelLength)
        .Method("void RegisterToEventLevelEnded(CEndLevelEventHandler@+)", &CLevel::RegisterToEventLevelEnded)
        .Method("void RegisterToEventLevelStarted(CStartLevelEventHandler@+)", &CLevel::RegisterToEventLevelStarted)
        .Method("void RegisterToEventPreviewsStarted(CPreviewEventHandler@+)", &CLevel::RegisterToEventPreviewsStarted)
        .Method("void RegisterToEventPreviewsStopped(CPreviewEventHandler@+)", &CLevel::RegisterToEventPreviewsStopped)
        .Method("void RegisterToEventToolUnlocked(CPlayerToolEventHandler@+)", &CLevel::RegisterToEventToolUnlocked)
        .Method("void RegisterToEventHoldingObjectsChanged(CHoldingObjectsEventHandler@+)",
                &CLevel::RegisterToEventHoldingObjectsChanged)
        .Method("void UnregisterFromEventHoldingObjectsChanged(CHoldingObjectsEventHandler@+)",
                &CLevel::UnregisterFromEventHoldingObjectsChanged)
        .Method("void UnregisterFromEventLevelEnded(CEndLevelEventHandler@+)", &CLevel::UnregisterFromEventLevelEnded)
        .Method("void UnregisterFromEventLevelStarted(CStartLevelEventHandler@+)",
                &CLevel::UnregisterFromEventLevelStarted)
        .Method("void UnregisterFromEventPreviewsStarted(CPreviewEventHandler@+)",
                &CLevel::UnregisterFromEventPreviewsStarted)
        .Method("void UnregisterFromEventToolUnlocked(CPlayerToolEventHandler@+)",
                &CLevel::UnregisterFromEventToolUnlocked)
        .Method("void UnregisterFromEventPreviewsStopped(CPreviewEventHandler@+)",
                &CLevel::UnregisterFromEventPreviewsStopped);
}

void RegisterProgressions(CPass& _Pass)
{
    using Progression = Game::CProgression;
    using Step = Game::CProgressionStep;
    // The getters that return a level come from CLevelProgression, since their result must be the
    // CTDLevelInfo that the script knows as CLevelInfo; counting and moving on are bound from the
    // base class. The script's names differ from the native ones in places: GetLevelIndex is
    // GetIndexOf.
    CType<CLevelProgression>(_Pass, "CStoryLine")
        .Reference()
        .Method("CLevelInfo@ GetCurrentLevelInfo() const", &CLevelProgression::GetCurrentLevelInfo)
        .Method("int GetLevelIndex(const CFileName&in)", &Progression::GetIndexOf)
        .Method("CLevelInfo@ GetLevelInfo(uint) const", &CLevelProgression::GetLevelInfo)
        .Method("uint32 GetLevelInfoCount() const", &Progression::GetCount)
        .Method("void Progress()", &Progression::Progress)
        .Method("bool IsOver()const", &Progression::IsOver);

    // This registers the base step class itself. CLevelInfo stands for a class derived from it,
    // but no cast between the two is declared here, which is why the shared getters appear in both
    // types.
    CType<Step>(_Pass, "CChallengeCategoryInfo")
        .Reference()
        .Method("const CString& GetLocalizedDescription() const", &Step::GetLocalizedDescription)
        .Method("const CString& GetLocalizedName() const", &Step::GetLocalizedName)
        .Method("const CFileName& GetPreviewName() const", &Step::GetPreviewName)
        .Method("const CFileName& GetChallengeCategoryName() const", &Step::GetStepFileName)
        .Method("bool IsLocked() const", &Step::IsLocked);

    // A second script name over the story line's class.
    CType<CLevelProgression>(_Pass, "CChallengeCategory")
        .Reference()
        .Method("CLevelInfo@ GetLevelInfo(uint) const", &CLevelProgression::GetLevelInfo)
        .Method("uint GetLevelInfoCount() const", &Progression::GetCount);

    // The base class's GetStep and GetCurrentStep fit without a wrapper here, because a category's
    // info is a plain step. Script names are fixed by the scripts that call them, so
    // GetChallengeCatergoryInfoCount has to be written exactly as it stands.
    CType<CChallengeCategories>(_Pass, "CChallengeCategories")
        .Reference()
        .Method("uint GetChallengeCatergoryInfoCount() const", &Progression::GetCount)
        .Method("CChallengeCategoryInfo@ GetChallengeCategoryInfo(uint) const", &Progression::GetStep)
        .Method("CChallengeCategoryInfo@ GetCurrentChallengeCategoryInfo() const", &Progression::GetCurrentStep)
        .Method("void SetCurrentCategory(uint)", &Progression::SetCurrent)
        .Method("CChallengeCategory@ GetChallengeCategory(const CFileName&in)",
                &CChallengeCategories::GetChallengeCategory)
        .Method("bool AreLocked() const", &Progression::AreLocked);
}

void RegisterSaves(CPass& _Pass)
{
    using Profiles = Game::CProfileManager;
    using Refusal = CSaveManager::NameRefusal;
    // NameRefusal does not convert to int by itself, unlike the level endings, hence the casts. It
    // has to be known before GetNameRefusal is declared.
    _Pass.Enum("NameRefusal");
    _Pass.EnumValue("NameRefusal", "None", int(Refusal::None));
    _Pass.EnumValue("NameRefusal", "Empty", int(Refusal::Empty));
    _Pass.EnumValue("NameRefusal", "TooLong", int(Refusal::TooLong));
    _Pass.EnumValue("NameRefusal", "Taken", int(Refusal::Taken));
    CType<CTDSave>(_Pass, "CSave").Reference().Method("const CString& GetName() const", &Game::IProfile::GetName);

    // SetAsCurrentSave exists twice for the script. The form that takes a name needs the
    // static_cast to pick one of the native overloads, whose bare address would be ambiguous; the
    // form that takes a CSave goes through its wrapper. The functions that return a save are
    // wrappers too, for the narrowing in AsSave, while counting, deleting and the test for a name
    // are bound directly.
    CType<CSaveManager>(_Pass, "CSaveManager")
        .Reference()
        .Method("uint GetSaveCount() const", &Profiles::GetProfileCount)
        .Function("CSave@ GetSave(uint) const", &SaveManagerGetSave)
        .Method("bool SaveCurrentSave()", &CSaveManager::SaveCurrent)
        .Method("const CString& GetSaveFailure() const", &CSaveManager::GetSaveFailure)
        .Method("const CString& GetSaveFailureCause() const", &CSaveManager::GetSaveFailureCause)
        .Method("NameRefusal GetNameRefusal() const", &CSaveManager::GetNameRefusal)
        .Method("bool TakeSaveFailureToTell()", &CSaveManager::TakeSaveFailureToTell)
        .Method("uint TakeSkippedProfilesToTell()", &CSaveManager::TakeSkippedProfilesToTell)
        .Method("const CString& GetSkippedProfiles() const", &CSaveManager::GetSkippedProfiles)
        .Method("void SetAsCurrentSave(const CString&in)",
                static_cast<void (Profiles::*)(const Base::CString&)>(&Profiles::SetAsCurrentSave))
        .Function("void SetAsCurrentSave(CSave@)", &SaveManagerSetAsCurrentSave)
        .Method("void DeleteSave(uint)", &Profiles::DeleteSave)
        .Function("CSave@ GetCurrentSave() const", &SaveManagerGetCurrentSave)
        .Function("CSave@ GetNewestSave() const", &SaveManagerGetNewestSave)
        .Method("bool DoesSaveExist(const CString&in) const", &Profiles::DoesProfileExist)
        .Function("CSave@ CreateNewSave(const CString&in)", &SaveManagerCreateNewSave)
        .Function("CSave@ CreateNewSave(const CString&in, bool)", &SaveManagerCreateNewSaveKept)
        .Method("void ParseDirForSaves()", &CSaveManager::ParseDirForSaves);
}

void RegisterGame(CPass& _Pass)
{
    // The script's CGame is the native CTD and not Game::CGame. CGameEventHandler is registered
    // before the methods because the full-screen, pause, resume and credits events share it.
    CType<CTD> game(_Pass, "CGame");
    game.Reference();
    _Pass.Handler<void()>("void GameEvent(void)", "CGameEventHandler");
    RegisterGameLayerMethods(_Pass, game);
    // Several of these calls are requests that CTD::Update serves later. A script that calls
    // Pause() in a running level still reads IsPaused() as false on its next line; the GamePaused
    // event is the place to react. EndCurrentLevel likewise leaves the level in place until an
    // update serves it.
    game.Method("void RegisterToEventFullScreenToggled(CGameEventHandler@+)",
                &Game::CGame::RegisterToEventFullScreenToggled)
        .Method("void UnregisterFromEventFullScreenToggled(CGameEventHandler@+)",
                &Game::CGame::UnregisterFromEventFullScreenToggled)
        .Method("CPlayer@ GetPlayer() const", &CTD::GetPlayer)
        .Function("CSaveManager@ GetSaveManager() const", &GameGetSaveManager)
        .Method("CAchievementManager@ GetAchievementManager() const", &Game::CGame::GetAchievementManager)
        .Method("CStoryLine@ GetStoryLine() const", &CTD::GetStoryLine)
        .Method("void SetCurrentLevel(CLevelInfo@)", &CTD::SetCurrentLevel)
        .Method("CChallengeCategories@ GetChallengeCategories() const", &CTD::GetChallengeCategories)
        .Method("void SetStoryLineFromFile(const CFileName&in)", &CTD::SetStoryLineFromFile)
        .Method("void SetChallengeCategoriesFromFile(const CFileName&in)", &CTD::SetChallengeCategoriesFromFile)
        .Method("void EndCurrentLevel()", &CTD::EndCurrentLevel)
        .Method("void EndCurrentLevelForRestart()", &CTD::EndCurrentLevelForRestart)
        .Method("void ShowCredits()", &CTD::ShowCredits)
        .Method("void HideCredits()", &CTD::HideCredits)
        .Method("CLevel@ GetLevel()", &CTD::GetLevel)
        .Method("void Pause()", &CTD::Pause)
        .Method("void Resume()", &CTD::Resume)
        .Method("bool IsPaused() const", &CTD::IsPaused)
        .Method("bool IsServiceAvailable() const", &CTD::IsServiceAvailable)
        .Method("bool IsUpToDate() const", &CTD::IsUpToDate)
        .Method("CString GetVersion() const", &CTD::GetVersion)
        .Method("void RegisterToEventGameResumed(CGameEventHandler@+)", &CTD::RegisterToEventGameResumed)
        .Method("void RegisterToEventGamePaused(CGameEventHandler@+)", &CTD::RegisterToEventGamePaused)
        .Method("void RegisterToEventCreditsAsked(CGameEventHandler@+)", &CTD::RegisterToEventCreditsAsked)
        .Method("void RegisterToEventCreditsEnded(CGameEventHandler@+)", &CTD::RegisterToEventCreditsEnded)
        .Method("void UnregisterFromEventGameResumed(CGameEventHandler@+)", &CTD::UnregisterFromEventGameResumed)
        .Method("void UnregisterFromEventGamePaused(CGameEventHandler@+)", &CTD::UnregisterFromEventGamePaused)
        .Method("void UnregisterFromEventCreditsAsked(CGameEventHandler@+)", &CTD::UnregisterFromEventCreditsAsked)
        .Method("void UnregisterFromEventCreditsEnded(CGameEventHandler@+)", &CTD::UnregisterFromEventCreditsEnded);

    // Global functions come after the type, since the declaration of GetGame names CGame. It is
    // the scripts' way in: the level, the player and the saves are reached from its result.
    _Pass.Function("CGame@ GetGame()", &GetGame);
    _Pass.Function("void ExitGame()", &ExitGame);
}

// The map, the level, the progressions, the saves and the game.
void RegisterLevelAndGame(CPass& _Pass)
{
    // The order follows the return types. CLevel hands out the map, the barn, the ship and the
    // level info, so these come before it; the progressions return level infos; and CGame returns
    // the level, the story line, the categories and the save manager, so it comes last.
    RegisterBarnAndShip(_Pass);
    RegisterMap(_Pass);
    RegisterLevelEnding(_Pass);
    RegisterLevelInfo(_Pass);
    RegisterLevel(_Pass);
    RegisterProgressions(_Pass);
    RegisterSaves(_Pass);
    RegisterGame(_Pass);
}

// The HUD's deck and tool slots come last (they name the GUI's button and the
// deck's types).
void RegisterHudSlots(CPass& _Pass)
{
    RegisterHudSlotScriptAPI(_Pass.GetEngine());
}

// The types of the engine's, GUI's and game layer's API that the declarations
// above name.
constexpr const char* RequiredEngineTypes[] = {
    "CString",      "CFloat2",       "CFileName", "CLocalizer",          "CRtcPlayer",      "CSoundPlayer", "CMouseInfo",
    "MouseButton",  "CKeyboardInfo", "ScanCode",  "CAchievementManager", "CProfileManager", "IEventHandler"};
} // namespace

void RegisterTDScriptAPI(Engine::CScriptCompiler& _Compiler)
{
    // CreateScriptCompiler is virtual, so the compiler may be of another kind. These declarations
    // are written for AngelScript, and with another compiler nothing is registered and nothing is
    // logged.
    auto* pCompiler = Base::DynamicCast<Scripting::CAngelScriptCompiler>(&_Compiler, false);
    if (!pCompiler)
        return;
    AS::asIScriptEngine* pEngine = Scripting::GetCompilerEngine(*pCompiler);

    // The look-up separates three cases. With none of the 13 names missing, the registration
    // simply runs. With 2 missing, two errors are logged, the registration still runs, and the 2
    // are added to its total. With all 13 missing, the function returns after a plain information
    // line, since that is no error.
    std::vector<const char*> missing;
    for (const char* pName : RequiredEngineTypes)
        if (!pEngine->GetTypeInfoByName(pName))
            missing.push_back(pName);
    if (missing.size() == std::size(RequiredEngineTypes))
    {
        // No engine API at all (a program built without it): nothing here
        // could be declared.
        Base::CLogger::GetInstance().Log("Game script API: the engine's script API is not registered, the game's is "
                                         "left out",
                                         Base::LogLevel::Information);
        return;
    }
    for (const char* pName : missing)
        LogError(Base::CString("the script type ") + pName + " is not registered before the game's API");

    // The pass listens from here to the end of the function, so messages from earlier
    // registrations do not enter its count.
    CPass pass(*pCompiler);
    RegisterDeckTypes(pass);
    RegisterFieldObjectTypes(pass);
    RegisterPlayerTypes(pass);
    RegisterFieldActorTypes(pass);
    RegisterLevelAndGame(pass);
    RegisterHudSlots(pass);
    // A missing type can count more than once. Without CRtcPlayer there is 1 for the type and at
    // least 1 more for GetRtcPlayer, whose declaration names it. It is therefore best to clear the
    // missing types before looking at the refusals.
    const int iErrors = pass.GetErrorCount() + int(missing.size());
    // The function returns normally even after errors. The failure shows when the script project
    // is built, where CExecScriptInit's check on the compiled program stops the start-up, so these
    // log lines hold the actual cause.
    if (iErrors > 0)
        LogError(Base::CString("the registration met ") + Base::ConvertToString(uint32_t(iErrors)) +
                 " error(s); script projects will not build (\"Invalid configuration\")");
}
} // namespace TD

/*
 * Builds the lists of animations, sounds and other resources that a kind's template must hold. A
 * maker such as TowerKind starts from ActorKind, which sets the kind's identity, and adds the
 * names its family shares. The chained methods then append to the same SKindNames and return it,
 * so a row can add its own names after the maker. Nothing removes duplicates, so a name added
 * twice is listed twice.
 */
#include "towerdefense/formats/KindNames.h"

namespace TD
{
// Each list's array lives as long as the program: a copy of the list stays
// valid.
KindNameList DeckAnimationNames()
{
    static const KindNameList s_Names = {"IdlePreview", "IdleBarn", "CursorAnim", "SnapOn", "SnapOff"};
    return s_Names;
}

KindNameList TowerAnimationNames()
{
    static const KindNameList s_Names = {
        "Setup",          "Idle",      "Fire", "BeginOverclocked", "IdleOverclocked", "FireOverclocked",
        "EndOverclocked", "BeginDown", "Down", "EndDown",          "Disassembled",    "Destroy"};
    return s_Names;
}

KindNameList CreepAnimationNames()
{
    static const KindNameList s_Names = {"Spawn", "GoToCow",    "CarryCow",    "Escape",
                                         "Die",   "TeleportIn", "TeleportOut", "Idle"};
    return s_Names;
}

SKindNames& SKindNames::Plain(KindNameList _Names, bool _bDoEvent)
{
    for (const char* pName : _Names)
        m_Animations.push_back(SAnimationName{pName, pName, EVariant::None, 0, _bDoEvent});
    return *this;
}

// Only the listed name gets the suffix; the motion keeps the bare name. "Fire" with "Charge1"
// becomes "FireCharge1" showing "Fire". Variants start without a "DoEvent", so one that needs it
// must be marked through DoEvent afterwards.
SKindNames& SKindNames::Variant(KindNameList _Names, const std::string& _strSuffix, EVariant _eVariant, int _iLevel)
{
    for (const char* pName : _Names)
        m_Animations.push_back(SAnimationName{std::string(pName) + _strSuffix, pName, _eVariant, _iLevel, false});
    return *this;
}

SKindNames& SKindNames::ObstacleLevel(KindNameList _Names, int _iLevel)
{
    // Levels count from 0 but names from 1: level 1 gives "IdleLevel2" for "Idle", and the stored
    // level is 2 as well.
    return Variant(_Names, "Level" + std::to_string(_iLevel + 1), EVariant::Level, _iLevel + 1);
}

SKindNames& SKindNames::DoEvent(const std::string& _strName)
{
    // Matches the full name, suffix included, among the names added so far. Call it after them: a
    // name not yet listed is passed over silently.
    for (SAnimationName& animation : m_Animations)
        if (animation.m_strName == _strName)
            animation.m_bDoEvent = true;
    return *this;
}

SKindNames& SKindNames::Sound(const std::string& _strName, bool _bLoop, bool _bOptional)
{
    m_Sounds.push_back(SSoundName{_strName, _bLoop, _bOptional});
    return *this;
}

SKindNames& SKindNames::Extras(std::initializer_list<ResourcePath::Value> _Paths)
{
    m_ExtraResources.insert(m_ExtraResources.end(), _Paths.begin(), _Paths.end());
    return *this;
}

SKindNames& SKindNames::Shell(const std::string& _strShell)
{
    // Replaces the earlier shell, where the list methods append.
    m_strShell = _strShell;
    return *this;
}

SKindNames& SKindNames::Tiles(std::initializer_list<const char*> _Flags)
{
    m_Tiles.insert(m_Tiles.end(), _Flags.begin(), _Flags.end());
    return *this;
}

// The makers return by value, while the chained methods return a reference to that object. A row
// chained on a maker's result must be copied within the same statement, or the reference dangles.
SKindNames ActorKind(const std::string& _strKind, EFamily _eFamily, const std::string& _strExtension)
{
    SKindNames kind;
    kind.m_strKind = _strKind;
    kind.m_eFamily = _eFamily;
    kind.m_strExtension = _strExtension;
    return kind;
}

SKindNames TowerKind(const std::string& _strKind, bool _bImpact, bool _bLoopedShot)
{
    SKindNames kind = ActorKind(_strKind, EFamily::Towers, "tvktowertemplate");
    kind.m_bDeckElement = true;
    kind.Plain(TowerAnimationNames()).Plain(DeckAnimationNames()).Sound("Shoot", _bLoopedShot);
    if (_bImpact)
        kind.Sound("Impact");
    return kind;
}

SKindNames ChargedTowerKind(const std::string& _strKind)
{
    SKindNames kind = TowerKind(_strKind, false, true);
    // Adds 2 * 12 variants to the 12 + 5 names of TowerKind, 41 animations in all. The deck's
    // names get no charge variants.
    kind.Variant(TowerAnimationNames(), "Charge1", EVariant::Charge1)
        .Variant(TowerAnimationNames(), "Charge2", EVariant::Charge2)
        .Sound("ShootCharge1", true)
        .Sound("ShootCharge2", true);
    return kind;
}

SKindNames MakerTowerKind(const std::string& _strKind)
{
    SKindNames kind = TowerKind(_strKind, false);
    // Both names must already be listed, which TowerKind has just done.
    kind.DoEvent("Fire").DoEvent("FireOverclocked");
    return kind;
}

SKindNames CreepKind(const std::string& _strKind)
{
    SKindNames kind = ActorKind(_strKind, EFamily::Creeps, "tvkalientemplate");
    kind.Plain(CreepAnimationNames());
    return kind;
}

SKindNames DeckObjectKind(const std::string& _strKind, KindNameList _Names)
{
    SKindNames kind = ActorKind(_strKind, EFamily::Objects, "tvkobjecttemplate");
    kind.m_bDeckElement = true;
    // The kind's own names should leave out "BeingVacuumed", "Destroy" and the deck's names, which
    // are added here.
    kind.Plain(_Names).Plain({"BeingVacuumed", "Destroy"}).Plain(DeckAnimationNames());
    return kind;
}

SKindNames ObstacleKind(const std::string& _strKind, const std::string& _strExtension)
{
    // No animation is added here, so the row must list the obstacle's own.
    return ActorKind(_strKind, EFamily::Field, _strExtension);
}

SKindNames GearKind(const std::string& _strKind)
{
    SKindNames kind = ActorKind(_strKind, EFamily::Field, "tvkgeartemplate");
    kind.Plain({"SpawnFromTower", "SpawnFromBarney", "Idle", "Alert", "Grabbed", "TravelToGUI", "Register", "Despawn",
                "BeingVacuumed"});
    return kind;
}
} // namespace TD

#include "tools/kinds/KindNames.h"

#include <initializer_list>

namespace Tools::Kinds
{
namespace
{
using Names = std::initializer_list<const char*>;

SAnimationName Plain(const std::string& _strName, bool _bDoEvent = false)
{
    return SAnimationName{_strName, _strName, EVariant::None, 0, _bDoEvent};
}

void AddPlain(SKindNames& _Kind, Names _Names)
{
    for (const char* pName : _Names)
        _Kind.m_Animations.push_back(Plain(pName));
}

// Each name again with the suffix, as the variant of its motion.
void AddVariant(SKindNames& _Kind, Names _Names, const std::string& _strSuffix, EVariant _eVariant,
                int _iLevel = 0)
{
    for (const char* pName : _Names)
        _Kind.m_Animations.push_back(
            SAnimationName{std::string(pName) + _strSuffix, pName, _eVariant, _iLevel, false});
}

// Marks the name as carrying a "DoEvent".
void MarkDoEvent(SKindNames& _Kind, const std::string& _strName)
{
    for (SAnimationName& animation : _Kind.m_Animations)
        if (animation.m_strName == _strName)
            animation.m_bDoEvent = true;
}

SKindNames Kind(const std::string& _strKind, EFamily _eFamily, const std::string& _strClassName,
                const std::string& _strExtension)
{
    SKindNames kind;
    kind.m_strKind = _strKind;
    kind.m_eFamily = _eFamily;
    kind.m_strClassName = _strClassName;
    kind.m_strExtension = _strExtension;
    return kind;
}

// The animations of every deck element (the HUD, the barn, the builder).
const Names DeckNames = {"IdlePreview", "IdleBarn", "CursorAnim", "SnapOn", "SnapOff"};

// The tower states' names.
const Names TowerNames = {
    "Setup",          "Idle",      "Fire", "BeginOverclocked", "IdleOverclocked", "FireOverclocked",
    "EndOverclocked", "BeginDown", "Down", "EndDown",          "Disassembled",    "Destroy"};

SKindNames Tower(const std::string& _strKind, bool _bImpact, bool _bLoopedShot = false)
{
    SKindNames kind = Kind(_strKind, EFamily::Towers, _strKind, "tvktowertemplate");
    kind.m_bDeckElement = true;
    AddPlain(kind, TowerNames);
    AddPlain(kind, DeckNames);
    kind.m_Sounds.push_back({"Shoot", _bLoopedShot, false});
    if (_bImpact)
        kind.m_Sounds.push_back({"Impact", false, false});
    return kind;
}

// The flame thrower and the tesla: every name also at both charge levels,
// the shot looped at each.
SKindNames ChargedTower(const std::string& _strKind)
{
    SKindNames kind = Tower(_strKind, false, true);
    AddVariant(kind, TowerNames, "Charge1", EVariant::Charge1);
    AddVariant(kind, TowerNames, "Charge2", EVariant::Charge2);
    kind.m_Sounds.push_back({"ShootCharge1", true, false});
    kind.m_Sounds.push_back({"ShootCharge2", true, false});
    return kind;
}

// The towers that make something on their "Fire" (overclocked too).
SKindNames MakerTower(const std::string& _strKind)
{
    SKindNames kind = Tower(_strKind, false);
    MarkDoEvent(kind, "Fire");
    MarkDoEvent(kind, "FireOverclocked");
    return kind;
}

// The names of the creep states every creep kind plays ("Idle": the ship's
// preview and the level's creep previews).
const Names CreepNames = {"Spawn", "GoToCow",    "CarryCow",    "Escape",
                          "Die",   "TeleportIn", "TeleportOut", "Idle"};

SKindNames Creep(const std::string& _strKind, const std::string& _strClassName)
{
    SKindNames kind = Kind(_strKind, EFamily::Creeps, _strClassName, "tvkalientemplate");
    AddPlain(kind, CreepNames);
    return kind;
}

SKindNames Obstacle(const std::string& _strKind, const std::string& _strClassName,
                    const std::string& _strExtension)
{
    return Kind(_strKind, EFamily::Field, _strClassName, _strExtension);
}

// An obstacle's names at a level > 0: name + "Level" + (level + 1).
void AddObstacleLevel(SKindNames& _Kind, Names _Names, int _iLevel)
{
    AddVariant(_Kind, _Names, "Level" + std::to_string(_iLevel + 1), EVariant::Level, _iLevel + 1);
}

SKindNames DeckObject(const std::string& _strKind, Names _Names)
{
    SKindNames kind = Kind(_strKind, EFamily::Objects, _strKind, "tvkobjecttemplate");
    kind.m_bDeckElement = true;
    AddPlain(kind, _Names);
    AddPlain(kind, {"BeingVacuumed", "Destroy"});
    AddPlain(kind, DeckNames);
    return kind;
}

SKindNames Gear(const std::string& _strKind)
{
    SKindNames kind = Kind(_strKind, EFamily::Field, "Gear", "tvkgeartemplate");
    AddPlain(kind, {"SpawnFromTower", "SpawnFromBarney", "Idle", "Alert", "Grabbed", "TravelToGUI",
                    "Register", "Despawn", "BeingVacuumed"});
    return kind;
}

// Towers and the ice block.
void AddTowers(std::vector<SKindNames>& _Kinds)
{
    _Kinds.push_back(Tower("CannonTower", true));
    _Kinds.push_back(Tower("CannonTowerPlus", true));
    _Kinds.push_back(Tower("Mortar", true));
    _Kinds.push_back(Tower("Barbecue", true));
    _Kinds.push_back(Tower("PoisonSplasher", true));
    _Kinds.push_back(Tower("Fridge", true));
    // The radiator stays in "Fire": its hum loops until it leaves.
    _Kinds.push_back(Tower("Radiator", false, true));
    _Kinds.push_back(Tower("Sprinkler", false));
    _Kinds.push_back(MakerTower("Generator"));
    _Kinds.push_back(MakerTower("BombGenerator"));
    _Kinds.push_back(ChargedTower("FlameThrower"));
    _Kinds.push_back(ChargedTower("Tesla"));
    {
        SKindNames frost = Kind("Frost", EFamily::Towers, "Frost", "tvkactortemplate");
        const Names names = {"Create", "Idle", "Freeze", "Destroy"};
        AddPlain(frost, names);
        AddVariant(frost, names, "2", EVariant::Thick, 2);
        _Kinds.push_back(frost);
    }
}

// Creeps, the blue ninja's return and the shield.
void AddCreeps(std::vector<SKindNames>& _Kinds)
{
    for (const char* pKind : {"Grunt", "Mook", "Skeleton", "Zombie", "NinjaBlue", "Clown", "Maid"})
        _Kinds.push_back(Creep(pKind, pKind));
    {
        // The red ninja leaves a mook behind in a puff of smoke as it falls.
        SKindNames kind = Creep("NinjaRed", "NinjaRed");
        MarkDoEvent(kind, "Die");
        _Kinds.push_back(kind);
    }
    for (const char* pKind : {"Freeze", "MetalHead", "Professor"})
    {
        SKindNames kind = Creep(pKind, pKind);
        kind.m_Animations.push_back(Plain("Skill", true));
        _Kinds.push_back(kind);
    }
    {
        // Under cover every name has its "UnderCover" variant; the first zap
        // uncovers it and it plays the plain "Skill".
        SKindNames kind = Creep("Incognito", "Incognito");
        AddVariant(kind, CreepNames, "UnderCover", EVariant::UnderCover);
        AddPlain(kind, {"Skill"});
        _Kinds.push_back(kind);
    }
    {
        // A riff sends it berserk: its skill and every name from then on end
        // in "Berserk".
        SKindNames kind = Creep("Roadie", "Roadie");
        AddVariant(kind, CreepNames, "Berserk", EVariant::Berserk);
        kind.m_Animations.push_back(SAnimationName{"SkillBerserk", "Skill", EVariant::Berserk, 0, false});
        _Kinds.push_back(kind);
    }
    {
        // The jump's start plays "Skill"; the soldier is unarmed from the
        // moment it jumps, so the flight and the landing are "…Unarmed" too.
        SKindNames kind = Creep("Soldier", "Soldier");
        AddPlain(kind, {"Skill"});
        AddVariant(kind, CreepNames, "Unarmed", EVariant::Unarmed);
        AddVariant(kind, {"Jumping", "Land"}, "Unarmed", EVariant::Unarmed);
        _Kinds.push_back(kind);
    }
    {
        SKindNames kind = Creep("TeleportUser", "TeleportUser");
        kind.m_Animations.push_back(Plain("OpenPortal", true));
        _Kinds.push_back(kind);
    }
    {
        SKindNames kind = Creep("Machinist", "Machinist");
        AddPlain(kind, {"StartSkill", "WalkSkill", "DespawnAlien", "EndSkill"});
        _Kinds.push_back(kind);
    }
    {
        SKindNames kind = Creep("Saboteur", "Saboteur");
        AddPlain(kind, {"StartSkill", "Skill", "EndSkill"});
        _Kinds.push_back(kind);
    }
    {
        SKindNames kind = Kind("LikeABoss", EFamily::Creeps, "LikeABoss", "tvkalientemplate");
        AddPlain(kind, {"Spawn", "GoToCow", "Escape", "Die", "Idle"});
        _Kinds.push_back(kind);
    }
    _Kinds.push_back(Creep("NinjaBlueReturn", "NinjaBlue"));
    {
        SKindNames shield = Kind("Shield", EFamily::Creeps, "Shield", "tvkactortemplate");
        AddPlain(shield, {"Spawn", "Idle", "UnderFire", "Destroy", "End"});
        _Kinds.push_back(shield);
    }
}

// Deck objects and the barrel's shock wave.
void AddObjects(std::vector<SKindNames>& _Kinds)
{
    _Kinds.push_back(DeckObject("Bomb", {"Setup", "Ticking", "Explosion"}));
    _Kinds.push_back(DeckObject("Mine", {"Setup", "Activating", "Rising", "Activated", "Explosion"}));
    _Kinds.push_back(DeckObject("ExplosiveBarrel", {"Setup", "Idle", "Zapped", "Explosion", "Destruction"}));
    {
        const Names names = {
            "Idle",      "Grabbed",         "Carried",           "Abduction",          "Dropped",
            "Destroyed", "DestroyedByBoss", "CarriedTeleportIn", "CarriedTeleportOut", "RocketJump"};
        SKindNames kind = DeckObject("Decoy", {"Setup"});
        AddPlain(kind, names);
        // Game parameter 43 (three uses): used once and twice; let go the
        // third time, it breaks ("DestroyedUsedLevel3").
        for (int iUse = 1; iUse < 3; ++iUse)
        {
            AddVariant(kind, names, "UsedLevel" + std::to_string(iUse), EVariant::UsedLevel, iUse);
            AddVariant(kind, {"BeingVacuumed", "Destroy"}, "UsedLevel" + std::to_string(iUse),
                       EVariant::UsedLevel, iUse);
        }
        AddVariant(kind, {"Destroyed"}, "UsedLevel3", EVariant::UsedLevel, 3);
        _Kinds.push_back(kind);
    }
    _Kinds.push_back(DeckObject("AcidTrap", {"Setup", "Idle", "Explosion"}));
    _Kinds.push_back(DeckObject("Drill", {"Setup", "Drilling"}));
    _Kinds.push_back(DeckObject("Helicowpter", {"Setup", "Activating", "Activated", "Deploy"}));
    _Kinds.push_back(DeckObject("WaterCan", {"Water"}));
    {
        SKindNames wave = Kind("ShockWave", EFamily::Objects, "ShockWave", "tvkactortemplate");
        AddPlain(wave, {"Idle-10", "Idle10", "Idle0-1", "Idle01"});
        _Kinds.push_back(wave);
    }
}

// Field actors: the obstacles and alien objects.
void AddObstacles(std::vector<SKindNames>& _Kinds)
{
    {
        // Whole, zapped or drilled, destroyed: one level only.
        const Names names = {"Idle", "BeingDestroyed", "Destruction"};
        SKindNames haystack = Obstacle("Haystack", "Obstacle", "tvkobstacletemplate");
        AddPlain(haystack, names);
        _Kinds.push_back(haystack);
        SKindNames rock = Obstacle("Rock", "Obstacle", "tvkobstacletemplate");
        AddPlain(rock, names);
        _Kinds.push_back(rock);
    }
    {
        // Young mushrooms (level 3) are made by spreading and grow to level
        // 0; zapping takes them back towards young. Growing into full size
        // they spread ("DoEvent").
        SKindNames kind = Obstacle("Mushrooms", "Mushrooms", "tvkobstacletemplate");
        AddPlain(kind, {"Idle", "BeingDestroyed", "GrowthTransition"});
        MarkDoEvent(kind, "GrowthTransition");
        AddObstacleLevel(kind, {"Idle", "BeingDestroyed", "DestructionTransition", "GrowthTransition"}, 1);
        AddObstacleLevel(kind, {"Idle", "BeingDestroyed", "DestructionTransition", "GrowthTransition"}, 2);
        AddObstacleLevel(kind, {"Spawn", "Idle", "BeingDestroyed", "DestructionTransition"}, 3);
        _Kinds.push_back(kind);
    }
    {
        // Open, or closed with every name + "Closed"; never removed.
        // It opens ("Open") once open and closes ("Close") while still open;
        // closing by the zapper or by time ends in its destruction, played
        // closed, after which it stands closed again.
        SKindNames kind = Obstacle("Portal", "Portal", "tvkobstacletemplate");
        AddPlain(kind, {"Idle", "BeingDestroyed", "Open", "Close"});
        AddVariant(kind, {"Idle", "Destruction"}, "Closed", EVariant::Closed);
        _Kinds.push_back(kind);
    }
    {
        SKindNames kind = Obstacle("NinjaLog", "NinjaLog", "tvkobstacletemplate");
        AddPlain(kind, {"Spawn", "Idle", "BeingDestroyed", "Destruction"});
        kind.m_Animations.push_back(Plain("RespawnNinja", true));
        _Kinds.push_back(kind);
    }
    {
        // Level 0, then level 1 ("…Level2") once zapped or drilled; at level
        // 2 it crumbles.
        SKindNames kind = Obstacle("Grave", "Grave", "tvkgravetemplate");
        AddPlain(kind, {"Spawn", "Idle", "BeingDestroyed", "Destruction"});
        AddObstacleLevel(kind, {"Idle", "BeingDestroyed", "DestructionTransition"}, 1);
        _Kinds.push_back(kind);
    }
}

// Field actors: the cow, Barney, the gears and the crate.
void AddFieldActors(std::vector<SKindNames>& _Kinds)
{
    {
        SKindNames cow = Kind("Cow", EFamily::Field, "Cow", "tvkcowtemplate");
        AddPlain(cow, {"Idle", "Grabbed", "Carried", "Abduction", "Dropped", "ComeBack", "StartRun", "Run",
                       "TakeOff", "Fly", "Land", "TeleportIn", "TeleportOut", "CarriedTeleportIn",
                       "CarriedTeleportOut", "RocketJump"});
        // In the boss's hands: the carry slot + 1.
        for (int iSlot = 1; iSlot <= MaxCarriedCows; ++iSlot)
            AddVariant(cow, {"Grabbed", "Carried", "Abduction", "Dropped"}, "Pos" + std::to_string(iSlot),
                       EVariant::Pos, iSlot);
        _Kinds.push_back(cow);
    }
    {
        // Only the level program's idle state plays anything.
        SKindNames barney = Kind("Barney", EFamily::Field, "Barney", "tvkbarneytemplate");
        AddPlain(barney, {"Idle"});
        _Kinds.push_back(barney);
    }
    _Kinds.push_back(Gear("RefundGear"));
    _Kinds.push_back(Gear("BarneyGear"));
    _Kinds.push_back(Gear("GeneratorGear"));
    {
        SKindNames crate = Kind("Crate", EFamily::Field, "Crate", "tvkcratetemplate");
        AddPlain(crate, {"Idle", "IdleGrabbed"});
        _Kinds.push_back(crate);
    }
}

void AddTools(std::vector<SKindNames>& _Kinds)
{
    {
        SKindNames zapper = Kind("Zapper", EFamily::Tools, "", "tvkzappertemplate");
        AddPlain(zapper, {"Idle", "Pickup", "Drop", "Fire", "OverHeating", "OverHeatingPlus", "Broken"});
        zapper.m_Sounds = {{"StartShoot", false, false}, {"Shoot1", true, false},
                           {"Shoot2", true, false},      {"Shoot3", true, false},
                           {"Shoot4", true, true},       {"Interaction", true, false},
                           {"Break", false, false}};
        zapper.m_Effects = {"Interaction", "NoInteraction"};
        _Kinds.push_back(zapper);
    }
    {
        SKindNames bell = Kind("CowBell", EFamily::Tools, "", "");
        AddPlain(bell, {"CursorIdle", "CursorRing"});
        _Kinds.push_back(bell);
    }
    {
        SKindNames scrapper = Kind("Scrapper", EFamily::Tools, "", "");
        AddPlain(scrapper, {"Cursor"});
        _Kinds.push_back(scrapper);
    }
}

std::vector<SKindNames> MakeTable()
{
    std::vector<SKindNames> kinds;
    AddTowers(kinds);
    AddCreeps(kinds);
    AddObjects(kinds);
    AddObstacles(kinds);
    AddFieldActors(kinds);
    AddTools(kinds);
    return kinds;
}
} // namespace

const std::vector<SKindNames>& GetKindNames()
{
    static const std::vector<SKindNames> s_Kinds = MakeTable();
    return s_Kinds;
}

const SKindNames* FindKindNames(const std::string& _strKind)
{
    for (const SKindNames& kind : GetKindNames())
        if (kind.m_strKind == _strKind)
            return &kind;
    return nullptr;
}

const SAnimationName* FindAnimation(const SKindNames& _Kind, const std::string& _strName)
{
    for (const SAnimationName& animation : _Kind.m_Animations)
        if (animation.m_strName == _strName)
            return &animation;
    return nullptr;
}

std::string FamilyName(EFamily _eFamily)
{
    switch (_eFamily)
    {
    case EFamily::Towers:
        return "Towers";
    case EFamily::Creeps:
        return "Creeps";
    case EFamily::Objects:
        return "Objects";
    case EFamily::Field:
        return "Field";
    case EFamily::Tools:
        return "Tools";
    }
    return "";
}

std::string FamilyFolder(EFamily _eFamily)
{
    return _eFamily == EFamily::Tools ? "Data/Tools" : "Data/Actors/" + FamilyName(_eFamily);
}

std::string TemplateFile(const SKindNames& _Kind)
{
    if (_Kind.m_strExtension.empty())
        return "";
    if (_Kind.m_eFamily == EFamily::Tools)
        return FamilyFolder(_Kind.m_eFamily) + "/" + _Kind.m_strKind + "/" + _Kind.m_strKind + "." +
               _Kind.m_strExtension;
    return FamilyFolder(_Kind.m_eFamily) + "/" + _Kind.m_strKind + "." + _Kind.m_strExtension;
}
} // namespace Tools::Kinds

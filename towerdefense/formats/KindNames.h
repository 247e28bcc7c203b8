#pragma once

// What a kind's template must hold for its code: the animation names its
// states ask for, the sounds it plays by name, what it loads during play and
// the shell it fires. Each row of the actor factory table
// (towerdefense/kinds/ActorFactoryRows.h) lists the kinds its class makes
// with these; the content tool makes their templates from them and the
// content lint checks them, so a kind is declared once, beside its factory.
//
// A kind here is one template file (Grunt, NinjaBlueReturn, RefundGear...),
// or one of the player's tools. Each animation name is listed once the
// kind's variant suffix is added (GetVariantName of its class), with the
// motion it shows and the variant that colours or moves it. A name no state
// of the kind plays is not listed. Rows are written with the makers below:
//
//     TowerKind("Mortar", true).Shell("MortarShell")
//     CreepKind("Freeze").Plain({"Skill"}, true).Extras({ResourcePath::FrostTemplate})
//     CreepKind("TeleportUser").Plain({"OpenPortal"}, true).Tiles({"PortalDummy"})

#include "towerdefense/formats/ResourcePath.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace TD
{
// The folder of Data/Actors a family's templates live in, and its atlas.
enum class EFamily
{
    Towers,
    Creeps,
    Objects,
    Field,
    Tools,
};

// How a variant changes the motion it is made from.
enum class EVariant
{
    None,
    UnderCover, // grey
    Berserk,    // red
    Unarmed,    // pale
    Charge1,    // orange
    Charge2,    // white-hot
    UsedLevel,  // darker with every use (level 1, 2...)
    Level,      // darker and smaller with every level (2, 3, 4)
    Closed,     // dim
    Pos,        // moved by the carry slot (1, 2...)
    Thick,      // the ice block's second level
};

struct SAnimationName
{
    // The name in the template's "Animations".
    std::string m_strName;
    // The motion it shows (the name without its variant suffix).
    std::string m_strMotion;
    EVariant m_eVariant = EVariant::None;
    // The number of UsedLevel, Level and Pos variants.
    int m_iLevel = 0;
    // The code waits for a "DoEvent" message in it.
    bool m_bDoEvent = false;
};

struct SSoundName
{
    // The name in the template's "SFX".
    std::string m_strName;
    // The code plays it looped (it must join seamlessly).
    bool m_bLoop = false;
    // The code asks for it but does without (the zapper's "Shoot4").
    bool m_bOptional = false;
};

using KindNameList = std::initializer_list<const char*>;

struct SKindNames
{
    // The template file's name without extension ("Grunt"), or the tool's
    // name ("Zapper", "CowBell", "Scrapper").
    std::string m_strKind;
    EFamily m_eFamily = EFamily::Creeps;
    // The factory row's name ("Frost" for the ice block; empty for tools).
    // A factory row's kinds take the row's name.
    std::string m_strClassName;
    // The template's extension ("tvkalientemplate"; empty for the cursors).
    std::string m_strExtension;
    std::vector<SAnimationName> m_Animations;
    std::vector<SSoundName> m_Sounds;
    // The zapper's effects by name.
    std::vector<std::string> m_Effects;
    // A deck element (tower or deck object): the deck's animations too.
    bool m_bDeckElement = false;
    // The game resource paths its code loads during play (ResourcePath.h):
    // the content tool puts their files in the template's extra data, so that
    // a level holding the kind loads them, and the lint checks that a level
    // holding a kind without one of its own (a tool, the ice block) lists
    // them in its "AdditionalResource".
    std::vector<ResourcePath::Value> m_ExtraResources;
    // The shell a tower fires (its "FiredObject"): a row of Kinds/Towers.txt
    // and a picture of Art/Towers.svg of that name. Empty: none.
    std::string m_strShell;
    // The tile flags its skill acts on ("RJStartDummy", as the maps' legends
    // write them): a level that brings the kind has a tile of each on its
    // map, or the skill never shows (the content tool checks it).
    std::vector<std::string> m_Tiles;

    // The names as they are, optionally each waiting for a "DoEvent".
    SKindNames& Plain(KindNameList _Names, bool _bDoEvent = false);
    // Each name again with the suffix, as the variant of its motion.
    SKindNames& Variant(KindNameList _Names, const std::string& _strSuffix, EVariant _eVariant, int _iLevel = 0);
    // An obstacle's names at a level > 0: name + "Level" + (level + 1).
    SKindNames& ObstacleLevel(KindNameList _Names, int _iLevel);
    // Marks the name as carrying a "DoEvent".
    SKindNames& DoEvent(const std::string& _strName);
    SKindNames& Sound(const std::string& _strName, bool _bLoop = false, bool _bOptional = false);
    SKindNames& Extras(std::initializer_list<ResourcePath::Value> _Paths);
    SKindNames& Shell(const std::string& _strShell);
    SKindNames& Tiles(std::initializer_list<const char*> _Flags);
};

// The animations of every deck element (the HUD, the barn, the builder).
KindNameList DeckAnimationNames();
// The tower states' names.
KindNameList TowerAnimationNames();
// The names of the creep states every creep kind plays ("Idle": the ship's
// preview and the level's creep previews).
KindNameList CreepAnimationNames();

// A kind with no names yet.
SKindNames ActorKind(const std::string& _strKind, EFamily _eFamily, const std::string& _strExtension);
// A tower: its states, the deck's names, its "Shoot" (looped for a tower
// that stays in "Fire") and its "Impact".
SKindNames TowerKind(const std::string& _strKind, bool _bImpact, bool _bLoopedShot = false);
// The flame thrower and the tesla: every name also at both charge levels,
// the shot looped at each.
SKindNames ChargedTowerKind(const std::string& _strKind);
// A tower that makes something on its "Fire" (overclocked too).
SKindNames MakerTowerKind(const std::string& _strKind);
// A creep: the creep states.
SKindNames CreepKind(const std::string& _strKind);
// A deck object: its own names, being vacuumed, destroyed and the deck's.
SKindNames DeckObjectKind(const std::string& _strKind, KindNameList _Names);
// A field obstacle of the extension ("tvkobstacletemplate").
SKindNames ObstacleKind(const std::string& _strKind, const std::string& _strExtension);
// A gear: its life from spawn to despawn.
SKindNames GearKind(const std::string& _strKind);

// The most cows a level of ours holds at once in the boss's hands: the cow's
// "…PosK" names go up to it.
constexpr int MaxCarriedCows = 10;
} // namespace TD

#pragma once

// The names every kind of actor plays: the one table that the content tool's
// kinds and anims steps, the content lint and the gallery test share.
//
// A kind here is one template file (Grunt, NinjaBlueReturn, RefundGear...),
// or one of the player's tools. For each it lists the animation names its
// states ask for once the kind's variant suffix is added (GetVariantName of
// its class), each with the motion it shows and the variant that colours or
// moves it, and the sounds its code plays by name. A name no state of the
// kind plays is not listed.

#include <string>
#include <vector>

namespace Tools::Kinds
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

struct SKindNames
{
    // The template file's name without extension ("Grunt"), or the tool's
    // name ("Zapper", "CowBell", "Scrapper").
    std::string m_strKind;
    EFamily m_eFamily = EFamily::Creeps;
    // The factory row's name ("Frost" for the ice block; empty for tools).
    std::string m_strClassName;
    // The template's extension ("tvkalientemplate"; empty for the cursors).
    std::string m_strExtension;
    std::vector<SAnimationName> m_Animations;
    std::vector<SSoundName> m_Sounds;
    // The zapper's effects by name.
    std::vector<std::string> m_Effects;
    // A deck element (tower or deck object): the deck's animations too.
    bool m_bDeckElement = false;
};

// Every kind, towers first, then creeps, deck objects, field actors, tools.
const std::vector<SKindNames>& GetKindNames();
// The kind of that name, or null.
const SKindNames* FindKindNames(const std::string& _strKind);
// The animation of that name in the kind, or null.
const SAnimationName* FindAnimation(const SKindNames& _Kind, const std::string& _strName);

// "Data/Actors/Towers", "Data/Actors/Creeps", "Data/Actors/Objects",
// "Data/Actors/Field", "Data/Tools".
std::string FamilyFolder(EFamily _eFamily);
// "Towers", "Creeps", "Objects", "Field", "Tools".
std::string FamilyName(EFamily _eFamily);
// The template's file: "Data/Actors/Creeps/Grunt.tvkalientemplate" (the
// zapper: "Data/Tools/Zapper/Zapper.tvkzappertemplate"; empty for cursors).
std::string TemplateFile(const SKindNames& _Kind);

// The most cows a level of ours holds at once in the boss's hands: the cow's
// "…PosK" names go up to it.
constexpr int MaxCarriedCows = 10;
} // namespace Tools::Kinds

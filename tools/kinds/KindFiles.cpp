/*
 * Builds the paths of the files that belong to kinds, effects, projectiles and modifiers, so that
 * every caller gets the same name for the same file. Most kind paths go through ArtOf, which lets
 * one kind borrow another's files, and tools branch off to folders of their own. Nothing here
 * touches the disk; apart from the fixed effect list, the answers come from the kind names and,
 * for collision shapes, the kind tables.
 */
#include "tools/kinds/KindFiles.h"

#include "tools/kinds/KindTables.h"

#include <map>
#include <sstream>

namespace Tools::Kinds
{
namespace
{
bool IsGear(const SKindNames& _Kind)
{
    return _Kind.m_strClassName == "Gear";
}

// The tools keep their files in their own folders.
std::string ToolFolder(const SKindNames& _Kind)
{
    return "Data/Tools/" + _Kind.m_strKind;
}
} // namespace

std::string ArtOf(const SKindNames& _Kind)
{
    // NinjaBlueReturn has no art of its own: its skin, picture, animations and collision shape are
    // those of NinjaBlue.
    return _Kind.m_strKind == "NinjaBlueReturn" ? std::string("NinjaBlue") : _Kind.m_strKind;
}

std::string AnimationStemOf(const SKindNames& _Kind)
{
    // All kinds of the class Gear share one set of animations, whatever their own names; their
    // skins still go by ArtOf.
    return IsGear(_Kind) ? std::string("Gear") : ArtOf(_Kind);
}

std::string AtlasFile(EFamily _eFamily)
{
    return FamilyFolder(_eFamily) + "/" + FamilyName(_eFamily) + ".png";
}

std::string SkinFile(const SKindNames& _Kind)
{
    // The Zapper's skin bears its name; any other tool has a Cursor.tvkskin, kept apart by the
    // tool's own folder.
    if (_Kind.m_eFamily == EFamily::Tools)
        return ToolFolder(_Kind) + (_Kind.m_strKind == "Zapper" ? "/Zapper.tvkskin" : "/Cursor.tvkskin");
    return FamilyFolder(_Kind.m_eFamily) + "/" + ArtOf(_Kind) + ".tvkskin";
}

std::string CollisionShape(const SKindNames& _Kind)
{
    // The shape follows the art, so NinjaBlueReturn is measured by NinjaBlue's family, class and
    // table row. When the art's name is not a known kind, the kind itself is used.
    const SKindNames* pArt = FindKindNames(ArtOf(_Kind));
    const SKindNames& art = pArt ? *pArt : _Kind;
    std::string strDefault;
    switch (art.m_eFamily)
    {
    case EFamily::Towers:
        strDefault = art.m_bDeckElement ? "Rect -28 -36 28 12" : "Rect -30 -36 30 12";
        break;
    case EFamily::Creeps:
        strDefault = art.m_strClassName == "Shield" ? "Disk 0 0 30" : "Disk 0 -20 16";
        break;
    case EFamily::Objects:
        strDefault = "Rect -22 -30 22 12";
        break;
    case EFamily::Field:
        strDefault = "Rect -28 -30 28 14";
        break;
    case EFamily::Tools:
        // Tools have no shape, and the tables are not asked for one.
        return std::string();
    }
    // A "Collision" entry in the kind's row overrides the family's default; without a row the
    // default stands.
    const SKindRow* pRow = GetKindTables().Find(art.m_strKind);
    return pRow ? pRow->Get("Collision", strDefault) : strDefault;
}

// The name is made from the shape, so kinds of one family with equal shapes share a file: "Disk 0
// -20 16" becomes "Disk_0_-20_16.tvk2dcollision". A changed shape therefore also changes the path.
// An empty shape falls back to the art's name.
std::string CollisionFile(const SKindNames& _Kind)
{
    // The shape's words joined by "_", each character outside a number's
    // kept out of the name.
    std::istringstream words(CollisionShape(_Kind));
    std::string strName;
    std::string strWord;
    while (words >> strWord)
    {
        if (!strName.empty())
            strName += '_';
        for (const char c : strWord)
        {
            const bool bKept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                               c == '-' || c == '.';
            strName += bKept ? c : 'x';
        }
    }
    return FamilyFolder(_Kind.m_eFamily) + "/" + (strName.empty() ? ArtOf(_Kind) : strName) + ".tvk2dcollision";
}

std::string PictureMaterial(const SKindNames& _Kind)
{
    return FamilyFolder(_Kind.m_eFamily) + "/" + ArtOf(_Kind) + "Preview.tvkmaterial";
}

std::string AnimationFile(const SKindNames& _Kind, const std::string& _strName)
{
    // Tools return before the preview names are mapped, so a tool's "IdlePreview" would keep that
    // name.
    if (_Kind.m_eFamily == EFamily::Tools)
        return ToolFolder(_Kind) + "/" + _strName + ".tvkanimation";
    // The deck's previews show the idle itself.
    if (_strName == "IdlePreview" || _strName == "IdleBarn")
        return AnimationFile(_Kind, "Idle");
    // The stem and the animation's name are joined without a separator: a gear's "Idle" is
    // "GearIdle.tvkanimation".
    return "Data/Anims/" + FamilyName(_Kind.m_eFamily) + "/" + AnimationStemOf(_Kind) + _strName +
           ".tvkanimation";
}

std::vector<std::string> DamageMaterials()
{
    return {"Data/Actors/Creeps/Crack1.tvkmaterial", "Data/Actors/Creeps/Crack2.tvkmaterial",
            "Data/Actors/Creeps/Crack3.tvkmaterial"};
}

const std::vector<SEffect>& GetEffects()
{
    // Built on the first call and kept, so the returned reference stays valid. The first entry of
    // each is the name that EffectFile and its siblings put into paths.
    static const std::vector<SEffect> s_Effects = {
        {"AcidZone", true, {"Pool", "Bubbles"}},
        {"BeamUp", false, {"Light"}},
        {"CannonFlash", false, {"Flash"}},
        {"Explosion", false, {"Smoke", "Fire"}},
        {"Flame0", true, {"Jet"}},
        {"Flame1", true, {"Jet"}},
        {"Flame2", true, {"Jet"}},
        {"Impact", false, {"Burst"}},
        {"MachinistField", false, {"Ring"}},
        {"Puff", false, {"Cloud"}},
        {"TeslaArc", true, {"Arc"}},
        {"TeslaBolt1", false, {"Bolt"}},
        {"TeslaBolt2", false, {"Bolt"}},
        {"ZapperInteraction", true, {"Glow", "Sparks"}},
        {"ZapperNoInteraction", true, {"Fizz"}},
    };
    return s_Effects;
}

std::string EffectFile(const std::string& _strEffect)
{
    return "Data/Vfx/" + _strEffect + ".tvkvfx";
}

std::string EffectSkinFile(const std::string& _strEffect)
{
    return "Data/Vfx/" + _strEffect + ".tvkskin";
}

std::string EffectAnimationFile(const std::string& _strEffect)
{
    return "Data/Anims/Effects/" + _strEffect + ".tvkanimation";
}

std::string EffectsAtlasFile()
{
    return "Data/Vfx/Effects.png";
}

std::string TrailMaterial()
{
    return "Data/Vfx/ZapperTrail.tvkmaterial";
}

std::string TrailFile()
{
    return "Data/Trails/Zapper.tvktrail";
}

// Pairs each kind that has a shell with that shell, kind first, in the order of GetKindNames. Two
// kinds with the same shell would give two pairs.
std::vector<std::pair<std::string, std::string>> GetProjectiles()
{
    std::vector<std::pair<std::string, std::string>> projectiles;
    for (const SKindNames& kind : GetKindNames())
        if (!kind.m_strShell.empty())
            projectiles.emplace_back(kind.m_strKind, kind.m_strShell);
    return projectiles;
}

std::string ProjectileFile(const std::string& _strProjectile)
{
    return "Data/Actors/Towers/" + _strProjectile + ".tvktowerprojectile";
}

std::string ProjectileMaterial(const std::string& _strProjectile)
{
    return "Data/Actors/Towers/" + _strProjectile + ".tvkmaterial";
}

std::string ModifierFile(const std::string& _strModifier)
{
    return "Data/Modifiers/" + _strModifier + ".tvkmodifier";
}
} // namespace Tools::Kinds

#pragma once

// Where the content tool puts each kind's files, in one place for the art,
// anims and kinds steps, the lint and the tests:
//
//   Data/Actors/<Family>/<Family>.png            the family's atlas
//   Data/Actors/<Family>/<Art>.tvkskin           a kind's skin (Art: the SVG group it is drawn from)
//   Data/Actors/<Family>/<Shape>.tvk2dcollision  its collision data, shared by
//                                                  the family's kinds of one shape
//                                                  ("Disk_0_-20_16")
//   Data/Actors/<Family>/<Art>Preview.tvkmaterial   its picture (creep "Preview", "DeckPreview")
//   Data/Anims/<Family>/<Art><Name>.tvkanimation    its animations (the gears share "Gear…";
//                                                  "IdlePreview" and "IdleBarn" are its "Idle")
//   Data/Vfx/<Effect>.tvkvfx, .tvkskin; Data/Anims/Effects/<Effect>.tvkanimation
//   Data/Tools/<Tool>/...                          the tools' skins and animations
//   Data/Sounds/<Folder>/<Sound>.wav

#include "tools/kinds/KindNames.h"

#include <string>
#include <utility>
#include <vector>

namespace Tools::Kinds
{
// The SVG group a kind is drawn from ("NinjaBlueReturn" is drawn as "NinjaBlue").
std::string ArtOf(const SKindNames& _Kind);
// The animation stem of a kind: its art, "Gear" for the three gears.
std::string AnimationStemOf(const SKindNames& _Kind);

std::string AtlasFile(EFamily _eFamily);
std::string SkinFile(const SKindNames& _Kind);
// The kind's collision shape, "Rect x0 y0 x1 y1" or "Disk cx cy r" in skin
// units about the pivot: its art's row "Collision", else its family's
// default. Empty for the tools, which have none.
std::string CollisionShape(const SKindNames& _Kind);
// The file of the kind's collision data: one file a shape in each family (the
// file's data is the shape alone), so a level loads each shape once.
std::string CollisionFile(const SKindNames& _Kind);
// The kind's whole picture: the creeps' "Preview", the deck elements' "DeckPreview".
std::string PictureMaterial(const SKindNames& _Kind);
std::string AnimationFile(const SKindNames& _Kind, const std::string& _strName);

// The three crack overlays every creep's "Damages" lists.
std::vector<std::string> DamageMaterials();

// The effects: name, whether it loops, and its parts back to front (the
// pictures "<effect>.<part>" of Art/Effects.svg).
struct SEffect
{
    std::string m_strName;
    bool m_bLoop = false;
    std::vector<std::string> m_Parts;
};
const std::vector<SEffect>& GetEffects();
std::string EffectFile(const std::string& _strEffect);
std::string EffectSkinFile(const std::string& _strEffect);
std::string EffectAnimationFile(const std::string& _strEffect);
std::string EffectsAtlasFile();
// The zapper trail's sample picture.
std::string TrailMaterial();
std::string TrailFile();

// The projectile templates: (tower, projectile kind), from the towers'
// shells (SKindNames::m_strShell).
std::vector<std::pair<std::string, std::string>> GetProjectiles();
std::string ProjectileFile(const std::string& _strProjectile);
std::string ProjectileMaterial(const std::string& _strProjectile);

std::string ModifierFile(const std::string& _strModifier);
} // namespace Tools::Kinds

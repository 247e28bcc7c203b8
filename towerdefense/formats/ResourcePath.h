#pragma once

// TD::ResourcePath: the game resource paths, the files the game's code loads
// by number from "Data/ResourcePaths.tvkgameresourcepaths" (Game.h's
// GetGameResourcePath, LoadGameResourceNow), each named here once: the code
// asks for them by these names, never by a bare number. The file lists them
// in this order, under these names, each a file of its row's type; the
// content lint holds the built file to that table.
//
// What loads each one during play is said with its kind in the actor factory
// table (SKindNames::Extras, towerdefense/formats/KindNames.h): the content
// tool puts them in the kind's template's extra data, and the lint checks
// that a level holding the kind has them loaded.
//
//     LoadGameResourceNow(ResourcePath::ShieldTemplate)
//     PlayEffect(ResourcePath::FlameVfx0 + uint32_t(m_iLevel), ...)

#include <cstdint>

namespace TD
{
namespace ResourcePath
{
enum Value : uint32_t
{
    Unused = 0, // stays empty
    CowBellCursorSkin,
    CowBellCursorIdle,
    CowBellCursorRing,
    CowBellModifier,
    ScrapperCursorSkin,
    ScrapperCursorAnim,
    RefundGear,
    ShieldTemplate,
    FrostTemplate,
    AcidZoneVfx,
    AcidModifier,
    ShockWaveTemplate,
    FlameVfx0, // then one for each charge level
    FlameVfx1,
    FlameVfx2,
    TeslaArcVfx,
    TeslaBolt1, // then one for the second charge level
    TeslaBolt2,
    ShotFlashVfx,
    ShotHitVfx,
    Count,
};
} // namespace ResourcePath

// A path's number, its name in the file and the extension its file has
// (none for Unused).
struct SResourcePathRow
{
    ResourcePath::Value m_eId;
    const char* m_pName;
    const char* m_pExtension;
};

// Every path, in the order of its number.
inline constexpr SResourcePathRow ResourcePathRows[] = {
    {ResourcePath::Unused, "Unused0", ""},
    {ResourcePath::CowBellCursorSkin, "CowBellCursorSkin", "tvkskin"},
    {ResourcePath::CowBellCursorIdle, "CowBellCursorIdle", "tvkanimation"},
    {ResourcePath::CowBellCursorRing, "CowBellCursorRing", "tvkanimation"},
    {ResourcePath::CowBellModifier, "CowBellModifier", "tvkmodifier"},
    {ResourcePath::ScrapperCursorSkin, "ScrapperCursorSkin", "tvkskin"},
    {ResourcePath::ScrapperCursorAnim, "ScrapperCursorAnim", "tvkanimation"},
    {ResourcePath::RefundGear, "RefundGear", "tvkgeartemplate"},
    {ResourcePath::ShieldTemplate, "ShieldTemplate", "tvkactortemplate"},
    {ResourcePath::FrostTemplate, "FrostTemplate", "tvkactortemplate"},
    {ResourcePath::AcidZoneVfx, "AcidZoneVfx", "tvkvfx"},
    {ResourcePath::AcidModifier, "AcidModifier", "tvkmodifier"},
    {ResourcePath::ShockWaveTemplate, "ShockWaveTemplate", "tvkactortemplate"},
    {ResourcePath::FlameVfx0, "FlameVfx0", "tvkvfx"},
    {ResourcePath::FlameVfx1, "FlameVfx1", "tvkvfx"},
    {ResourcePath::FlameVfx2, "FlameVfx2", "tvkvfx"},
    {ResourcePath::TeslaArcVfx, "TeslaArcVfx", "tvkvfx"},
    {ResourcePath::TeslaBolt1, "TeslaBolt1", "tvkvfx"},
    {ResourcePath::TeslaBolt2, "TeslaBolt2", "tvkvfx"},
    {ResourcePath::ShotFlashVfx, "ShotFlashVfx", "tvkvfx"},
    {ResourcePath::ShotHitVfx, "ShotHitVfx", "tvkvfx"},
};
constexpr bool ResourcePathRowsInOrder()
{
    uint32_t uId = 0;
    for (const SResourcePathRow& row : ResourcePathRows)
        if (row.m_eId != uId++)
            return false;
    return uId == ResourcePath::Count;
}
static_assert(ResourcePathRowsInOrder(), "a row for every game resource path, in the order of its number");
} // namespace TD

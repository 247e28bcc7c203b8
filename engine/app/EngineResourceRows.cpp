/*
 * Gathers the loader and saver rows defined in the engine's subsystem folders into two fixed
 * lists, and hands each out as a view. A new format is registered by adding its row here; the span
 * takes its length from the array.
 */
#include "engine/app/EngineResourceRows.h"

#include "engine/animation/AnimationResourceRows.h"
#include "engine/render/RenderResourceRows.h"
#include "engine/resources/CoreResourceRows.h"
#include "engine/sound/SoundResourceRows.h"

namespace Engine
{
std::span<const SLoaderRow> GetEngineLoaderRows()
{
    // Static because the returned span only points at the array: a plain local would be gone once
    // the function returned. The order of the rows is the order of registration.
    static const SLoaderRow s_Rows[] = {
        g_ScriptProjectLoaderRow,
        g_MaterialLoaderRow,
        g_SkinLoaderRow,
        g_AnimationLoaderRow,
        g_CompositeControllerLoaderRow,
        g_2DCollisionLoaderRow,
        g_FontLoaderRow,
        g_PixelShaderSourceLoaderRow,
        g_PixelShaderObjectLoaderRow,
        g_VertexShaderSourceLoaderRow,
        g_VertexShaderObjectLoaderRow,
        g_SoundMixDataLoaderRow,
        g_LocalizedTextsLoaderRow,
        g_VfxLoaderRow,
        g_RtcLoaderRow,
        g_TrailLoaderRow,
        g_MasterFileLoaderRow,
        g_WaveLoaderRow,
        g_OggLoaderRow,
        g_BmpLoaderRow,
        g_DdsLoaderRow,
        g_JpgLoaderRow,
        g_PngLoaderRow,
        g_TgaLoaderRow,
        g_TTFontLoaderRow,
    };
    return s_Rows;
}

std::span<const SSaverRow> GetEngineSaverRows()
{
    // Shorter than the loader list, since formats such as "wav" or "png" have a loader row and no
    // saver row.
    static const SSaverRow s_Rows[] = {
        g_MaterialSaverRow,
        g_SkinSaverRow,
        g_AnimationSaverRow,
        g_CompositeControllerSaverRow,
        g_2DCollisionSaverRow,
        g_FontSaverRow,
        g_SoundMixDataSaverRow,
        g_MasterFileSaverRow,
    };
    return s_Rows;
}
} // namespace Engine

#pragma once

// The rows of the formats the animation folder reads and writes: skins,
// animations, composite controllers, 2D collisions, visual effects, real-time
// cinematics and trails (engine/resources/LoaderSaverRows.h puts every
// folder's rows in order).

#include "engine/resources/LoaderSaverRows.h"

namespace Engine
{
extern const SLoaderRow g_SkinLoaderRow;                // "tvkskin"
extern const SLoaderRow g_AnimationLoaderRow;           // "tvkanimation"
extern const SLoaderRow g_CompositeControllerLoaderRow; // "tvkcompositecontroller"
extern const SLoaderRow g_2DCollisionLoaderRow;         // "tvk2dcollision"
extern const SLoaderRow g_VfxLoaderRow;                 // "tvkvfx"
extern const SLoaderRow g_RtcLoaderRow;                 // "tvkrtc"
extern const SLoaderRow g_TrailLoaderRow;               // "tvktrail"

extern const SSaverRow g_SkinSaverRow;                // "tvkskin"
extern const SSaverRow g_AnimationSaverRow;           // "tvkanimation"
extern const SSaverRow g_CompositeControllerSaverRow; // "tvkcompositecontroller"
extern const SSaverRow g_2DCollisionSaverRow;         // "tvk2dcollision"
} // namespace Engine

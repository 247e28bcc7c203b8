#pragma once

// The engine's loader and saver lists: every folder's rows, in the order the
// registries register them. The application hands them to the resource manager
// it creates (engine/resources/LoaderSaverRows.h); a program or test that makes
// its own resource manager passes GetEngineResourceRows() the same way.

#include "engine/resources/LoaderSaverRows.h"

namespace Engine
{
// The engine's 25 loader rows, in registration order: "pvkproj",
// "tvkmaterial", "tvkskin", "tvkanimation", "tvkcompositecontroller",
// "tvk2dcollision", "tvkfont", "pssource", "psobject", "vssource", "vsobject",
// "tvksoundmixdata", "tvklocalizedtexts", "tvkvfx", "tvkrtc", "tvktrail",
// "pvkmasterfile", "wav", "ogg", "bmp", "dds", "jpg", "png", "tga", "ttf".
std::span<const SLoaderRow> GetEngineLoaderRows();
// The engine's 8 saver rows, in registration order: "tvkmaterial", "tvkskin",
// "tvkanimation", "tvkcompositecontroller", "tvk2dcollision", "tvkfont",
// "tvksoundmixdata", "pvkmasterfile".
std::span<const SSaverRow> GetEngineSaverRows();
// Both lists.
inline SResourceRowLists GetEngineResourceRows()
{
    return SResourceRowLists{GetEngineLoaderRows(), GetEngineSaverRows()};
}
} // namespace Engine

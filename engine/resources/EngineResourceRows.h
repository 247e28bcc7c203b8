#pragma once

// The engine's loader and saver rows (ResourceRegistry.h), which the loader
// and saver registries register at Start and remove at Stop.
//
// Each folder of the engine exports the rows of its own formats (resources in
// CoreResourceRows.h, render in engine/render/RenderResourceRows.h, sound in
// engine/sound/SoundResourceRows.h, animation in
// engine/animation/AnimationResourceRows.h). The two lists below are put
// together at the engine's top, which knows every folder
// (engine/app/EngineResourceRows.cpp), in registration order: the registries
// here see only the rows, never the folders above them.

#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceSaverFactory.h"

#include <span>

namespace Engine
{
using SLoaderRow = SResourceRow<CResourceLoaderFactory>;
using SSaverRow = SResourceRow<CResourceSaverFactory>;

// The factory function of a row: a new TFactory for the key.
template <class TFactory> CResourceLoaderFactory* MakeLoaderRowFactory(const Base::CCRCString& _Key)
{
    return new TFactory(_Key);
}
template <class TFactory> CResourceSaverFactory* MakeSaverRowFactory(const Base::CCRCString& _Key)
{
    return new TFactory(_Key);
}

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
} // namespace Engine

#pragma once

// The rows of the loader and saver registries (ResourceRegistry.h): the
// types, the factory makers and the two lists a resource manager is given.
//
// Each folder of the engine exports the rows of its own formats (resources in
// CoreResourceRows.h, render in engine/render/RenderResourceRows.h, sound in
// engine/sound/SoundResourceRows.h, animation in
// engine/animation/AnimationResourceRows.h). The engine's top, which knows
// every folder, puts them together in registration order
// (engine/app/EngineResourceRows.h) and hands them to the resource manager it
// creates: the registries here see only the rows they are given.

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

// The lists a resource manager registers at Start and removes at Stop (none by
// default: a manager without rows finds no loader and no saver).
struct SResourceRowLists
{
    std::span<const SLoaderRow> m_Loaders;
    std::span<const SSaverRow> m_Savers;
};
} // namespace Engine

#pragma once

// TD::LoadGameResourceNow: the resource of a game resource path (by id),
// loaded at once during play: deferred loading is switched off around the
// load and restored after it. A result that is not valid, or not loaded yet
// (it was queued earlier and is still waiting), is logged and comes back as
// an invalid handle; callers skip it. An id the paths do not hold fails the
// game layer's check naming it.
//
//     const Engine::CTypedResourceHandle<CTDActorTemplate> shield =
//         LoadGameResourceNow(ResourcePath::ShieldTemplate);  // formats/ResourcePath.h
//     if (shield.IsValid())
//         ...
//
// TD::LoadGameResourcePath: the same resource loaded the usual way (deferred
// when loading is deferred). Quietly nothing without a game or a resource
// manager, for an id the paths do not hold, or for an empty path (a content
// set without that file yet): the tools' cursors go without their art.

#include "engine/resources/ResourceHandle.h"

#include <cstdint>

namespace TD
{
Engine::CResourceHandle LoadGameResourceNow(uint32_t _uId);
Engine::CResourceHandle LoadGameResourcePath(uint32_t _uId);
} // namespace TD

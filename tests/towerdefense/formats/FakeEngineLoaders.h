#pragma once

// Loaders for the engine's skin, animation, 2D collision, visual effect and
// trail files that read nothing: each makes the bare resource of its class, so
// that template files naming such files load without them. Load templates with
// deferred loading on: the fake resources are requested, never read.
//
// Without GoogleTest, for the tests and the fuzz target.

#include "tests/support/FakeLoaders.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/animation/TrailData.h"
#include "engine/animation/VfxData.h"

namespace FormatsTest
{
using TestSupport::CFakeLoader;

// Puts the fake loaders in place of the records of "tvkskin", "tvkanimation",
// "tvk2dcollision", "tvkvfx" and "tvktrail" (they leave with the manager).
// Their files carry no header: an empty file serves.
inline void RegisterFakeEngineLoaders(Engine::CResourceManager& _Manager)
{
    TestSupport::RegisterFakeLoader<Engine::CSkinData>(_Manager, "tvkskin", false);
    TestSupport::RegisterFakeLoader<Engine::CAnimation>(_Manager, "tvkanimation", false);
    TestSupport::RegisterFakeLoader<Engine::C2DCollisionData>(_Manager, "tvk2dcollision", false);
    TestSupport::RegisterFakeLoader<Engine::CVfxData>(_Manager, "tvkvfx", false);
    TestSupport::RegisterFakeLoader<Engine::CTrailData>(_Manager, "tvktrail", false);
}
} // namespace FormatsTest

// The anims step: every animation set registered with QM_ANIMATION_SET
// (tools/anims/), by ascending order, then name. It runs after the art and
// the sounds, whose files the animations' messages name.

#include "tools/anims/AnimationBuilder.h"
#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"

namespace Tools
{
bool BuildAnimations(const SContentBuild& _Build)
{
    // Each set is a part of the build: a changed motion remakes its set only.
    for (const auto& [strName, pFunction] : Anim::GetRegisteredAnimationSets())
        if (!RunPart("anims/" + strName, [&, pSet = pFunction] { return pSet(*_Build.m_pManager); }))
            return Fail("the animation set " + strName + " is not built");
    return true;
}
} // namespace Tools

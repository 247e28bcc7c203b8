// The anims step: every animation set registered with QM_ANIMATION_SET
// (tools/anims/), by ascending order, then name. It runs after the art and
// the sounds, whose files the animations' messages name.

#include "tools/anims/AnimationBuilder.h"
#include "tools/core/ContentSteps.h"

namespace Tools
{
bool BuildAnimations(const SContentBuild& _Build)
{
    for (const auto& [strName, pFunction] : Anim::GetRegisteredAnimationSets())
        if (!pFunction(*_Build.m_pManager))
            return Fail("the animation set " + strName + " is not built");
    return true;
}
} // namespace Tools

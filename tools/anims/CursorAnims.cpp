// The mouse cursor's looping animation: the hand glows a little brighter and
// back every two seconds; nothing moves, so the hot spot stays on the mouse.

#include "tools/anims/AnimationBuilder.h"

QM_ANIMATION_SET(Cursor, 50)
{
    using Tools::Anim::SPose;
    Tools::Anim::CAnimationBuilder idle(2 * Tools::Anim::TicksPerSecond);
    if (!idle.UseRig("Data/Cursors/Hand.tvkskin", _Manager))
        return false;
    SPose rest;
    SPose glow;
    glow.m_Color = Maths::CColor(1.0f, 1.0f, 0.86f, 1.0f);
    idle.Key(0, "ROOT/Hand", rest).Key(Tools::Anim::TicksPerSecond, "ROOT/Hand", glow);
    idle.Key(2 * Tools::Anim::TicksPerSecond, "ROOT/Hand", rest);
    return idle.Save("Data/Cursors/Hand.tvkanimation", _Manager);
}

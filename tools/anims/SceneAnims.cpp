// The looping animations of the barn's and the ship's scenes: the barn's
// lanterns sway on their hooks, the ship's teleport pads pulse and its two
// beacons blink in turn.

#include "tools/anims/AnimationBuilder.h"

namespace
{
using Tools::Anim::SPose;

SPose Sway(float _fDegrees)
{
    return SPose{0.0f, 0.0f, _fDegrees};
}

SPose Alpha(float _fAlpha)
{
    SPose pose;
    pose.m_Color = Maths::CColor(1.0f, 1.0f, 1.0f, _fAlpha);
    return pose;
}
} // namespace

QM_ANIMATION_SET(Scenes, 40)
{
    // Three seconds: the two lanterns a little out of step.
    Tools::Anim::CAnimationBuilder barn(192);
    if (!barn.UseRig("Data/Levels/Common/Barn.tvkskin", _Manager))
        return false;
    barn.Key(0, "ROOT/LanternL", Sway(-3.5f))
        .Key(96, "ROOT/LanternL", Sway(3.5f))
        .Key(192, "ROOT/LanternL", Sway(-3.5f))
        .Key(0, "ROOT/LanternR", Sway(2.5f))
        .Key(96, "ROOT/LanternR", Sway(-2.5f))
        .Key(192, "ROOT/LanternR", Sway(2.5f));
    if (!barn.Save("Data/Anims/Scenes/Barn.tvkanimation", _Manager))
        return false;

    // Two seconds: the pads breathe, the beacons blink half a second each.
    Tools::Anim::CAnimationBuilder ship(128);
    if (!ship.UseRig("Data/Levels/Common/Ship.tvkskin", _Manager))
        return false;
    for (const char* pGlow : {"ROOT/Glow0", "ROOT/Glow1", "ROOT/Glow2"})
        ship.Key(0, pGlow, Alpha(0.55f)).Key(64, pGlow, Alpha(1.0f)).Key(128, pGlow, Alpha(0.55f));
    ship.Key(0, "ROOT/BeaconL", Alpha(1.0f))
        .Key(31, "ROOT/BeaconL", Alpha(1.0f))
        .Key(32, "ROOT/BeaconL", Alpha(0.15f))
        .Key(127, "ROOT/BeaconL", Alpha(0.15f))
        .Key(128, "ROOT/BeaconL", Alpha(1.0f))
        .Key(0, "ROOT/BeaconR", Alpha(0.15f))
        .Key(63, "ROOT/BeaconR", Alpha(0.15f))
        .Key(64, "ROOT/BeaconR", Alpha(1.0f))
        .Key(95, "ROOT/BeaconR", Alpha(1.0f))
        .Key(96, "ROOT/BeaconR", Alpha(0.15f))
        .Key(128, "ROOT/BeaconR", Alpha(0.15f));
    return ship.Save("Data/Anims/Scenes/Ship.tvkanimation", _Manager);
}

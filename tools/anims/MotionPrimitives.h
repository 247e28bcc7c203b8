#pragma once

// The motion primitives: whole moves of a figure that the kinds' motions
// share, called by name from the motion sources (tools/content/Kinds/Motions,
// "DropIn(u)") and from the motions still written in C++. Each takes the
// phase (0 at the start of the clip, just below 1 at its end) and its own
// values, and writes the frame.

#include "tools/anims/Motion.h"

#include <string>
#include <vector>

namespace Tools::Kinds
{
// Shrinks and fades away (destroyed, scrapped).
void Vanish(double _fPhase, SFrame& _Frame);
// Drawn into the vacuum: spins, shrinks and fades.
void Vacuumed(double _fPhase, SFrame& _Frame);
// Drops in from above and bounces once.
void DropIn(double _fPhase, SFrame& _Frame);
// Shakes in place by _fAmount.
void Shake(double _fPhase, double _fAmount, SFrame& _Frame);
// A creep's step: legs and arms swing (degrees), the figure bobs (units),
// the body leans (degrees).
void Walk(double _fPhase, double _fSwing, double _fBob, double _fArmSwing, double _fLean, SFrame& _Frame);
// A creep at rest: the body breathes, the head and arms sway.
void Breathe(double _fPhase, SFrame& _Frame);
// Both arms up (the left turns clockwise, the right the other way).
void ArmsUp(double _fDegrees, SFrame& _Frame);

struct SMotionPrimitive
{
    const char* m_pName;
    // The values it takes, the phase first.
    size_t m_uArguments;
    void (*m_pApply)(const std::vector<double>& _Arguments, SFrame& _Frame);
};

// The primitive of that name, or null.
const SMotionPrimitive* FindMotionPrimitive(const std::string& _strName);
} // namespace Tools::Kinds

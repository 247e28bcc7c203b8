/*
 * Whole-figure and limb moves, each computed from its arguments alone and written straight into
 * the frame, plus a table that lets a motion source call them by name. They assign fields rather
 * than add to them, so of two moves that touch the same field the later one wins, while fields a
 * move does not touch keep what was there.
 */
#include "tools/anims/MotionPrimitives.h"

#include "tools/core/Formula.h"

#include <algorithm>

namespace Tools::Kinds
{
namespace
{
using namespace Tools::FormulaFunctions;

Maths::CColor Colour(double _fR, double _fG, double _fB, double _fA)
{
    return Maths::CColor(float(_fR), float(_fG), float(_fB), float(_fA));
}

// The count must cover every index the lambda reads, as the lambda does not look at the vector's
// size; the source reader compares counts before a call is stored. The value of ArmsUp is an
// angle, not a phase.
const SMotionPrimitive Primitives[] = {
    {"Vanish", 1, [](const std::vector<double>& _Arguments, SFrame& _Frame) { Vanish(_Arguments[0], _Frame); }},
    {"Vacuumed", 1, [](const std::vector<double>& _Arguments, SFrame& _Frame) { Vacuumed(_Arguments[0], _Frame); }},
    {"DropIn", 1, [](const std::vector<double>& _Arguments, SFrame& _Frame) { DropIn(_Arguments[0], _Frame); }},
    {"Shake", 2,
     [](const std::vector<double>& _Arguments, SFrame& _Frame) { Shake(_Arguments[0], _Arguments[1], _Frame); }},
    {"Walk", 5,
     [](const std::vector<double>& _Arguments, SFrame& _Frame)
     { Walk(_Arguments[0], _Arguments[1], _Arguments[2], _Arguments[3], _Arguments[4], _Frame); }},
    {"Breathe", 1, [](const std::vector<double>& _Arguments, SFrame& _Frame) { Breathe(_Arguments[0], _Frame); }},
    {"ArmsUp", 1, [](const std::vector<double>& _Arguments, SFrame& _Frame) { ArmsUp(_Arguments[0], _Frame); }},
};
} // namespace

void Vanish(double _fPhase, SFrame& _Frame)
{
    const double v = Ease(_fPhase);
    // At v = 1 the figure is left at 0.3 of its size with alpha 0.
    _Frame.m_Figure.m_fScaleX = float(1.0 - 0.7 * v);
    _Frame.m_Figure.m_fScaleY = float(1.0 - 0.7 * v);
    _Frame.m_Figure.m_Color = Colour(1.0, 1.0, 1.0, 1.0 - v);
}

void Vacuumed(double _fPhase, SFrame& _Frame)
{
    const double v = Ease(_fPhase);
    _Frame.m_Figure.m_fDegrees = float(360.0 * v);
    _Frame.m_Figure.m_fScaleX = float(1.0 - 0.8 * v);
    _Frame.m_Figure.m_fScaleY = float(1.0 - 0.8 * v);
    _Frame.m_Figure.m_Color = Colour(1.0, 1.0, 1.0, 1.0 - 0.8 * v);
}

void DropIn(double _fPhase, SFrame& _Frame)
{
    // Negative y is up. The fall owns the first half and the bounce the second, so one of the two
    // terms is 0 at any phase.
    const double fFall = _fPhase < 0.5 ? -30.0 * (1.0 - Ease(_fPhase, 0.0, 0.5)) : 0.0;
    const double fBounce = _fPhase >= 0.5 ? -5.0 * Sin((_fPhase - 0.5) / 0.5, 0.5) : 0.0;
    _Frame.m_Figure.m_fY = float(fFall + fBounce);
    // The squash spans the landing at 0.5, from 0.45 to 0.65; at its full value of 1 the figure is
    // 0.85 high and 1.1 wide.
    const double fSquash = _fPhase >= 0.45 && _fPhase < 0.65 ? Sin((_fPhase - 0.45) / 0.2, 0.5) : 0.0;
    _Frame.m_Figure.m_fScaleY = float(1.0 - 0.15 * fSquash);
    _Frame.m_Figure.m_fScaleX = float(1.0 + 0.1 * fSquash);
    // Fades in over the first quarter: alpha is 0.4 at phase 0.1 and full from 0.25 on.
    _Frame.m_Figure.m_Color = Colour(1.0, 1.0, 1.0, std::min(1.0, _fPhase * 4.0));
}

void Shake(double _fPhase, double _fAmount, SFrame& _Frame)
{
    // Replaces the figure's x and y, so a Shake after DropIn discards the fall.
    _Frame.m_Figure.m_fX = float(_fAmount * Sin(_fPhase, 4.0));
    _Frame.m_Figure.m_fY = float(0.5 * _fAmount * Sin(_fPhase, 6.0));
}

void Walk(double _fPhase, double _fSwing, double _fBob, double _fArmSwing, double _fLean, SFrame& _Frame)
{
    const double s = Sin(_fPhase);
    // Each arm swings against the leg of its own side. Naming a part the rig lacks does no harm
    // here, since SaveClip looks up only the rig's own parts.
    _Frame["LegL"].m_fDegrees = float(_fSwing * s);
    _Frame["LegR"].m_fDegrees = float(-_fSwing * s);
    _Frame["ArmL"].m_fDegrees = float(-_fArmSwing * s);
    _Frame["ArmR"].m_fDegrees = float(_fArmSwing * s);
    _Frame["Body"].m_fDegrees = float(_fLean);
    _Frame["Head"].m_fDegrees = float(3.0 * Sin(_fPhase, 2.0));
    // The bracket runs from 0 to 1, so a bob of 2 lifts the figure by 0 to 2 units and does not
    // push it below its rest.
    _Frame.m_Figure.m_fY = float(-_fBob * (0.5 - 0.5 * Cos(_fPhase, 2.0)));
}

void Breathe(double _fPhase, SFrame& _Frame)
{
    _Frame["Body"].m_fScaleY = float(1.0 + 0.03 * Sin(_fPhase));
    _Frame["Head"].m_fDegrees = float(7.0 * Sin(_fPhase));
    _Frame["Head"].m_fY = float(-0.6 * (0.5 - 0.5 * Cos(_fPhase)));
    // The added 0.2 shifts the arms against the head, so they do not turn in step.
    _Frame["ArmL"].m_fDegrees = float(4.0 * Sin(_fPhase + 0.2));
    _Frame["ArmR"].m_fDegrees = float(-4.0 * Sin(_fPhase + 0.2));
}

void ArmsUp(double _fDegrees, SFrame& _Frame)
{
    _Frame["ArmL"].m_fDegrees = float(_fDegrees);
    _Frame["ArmR"].m_fDegrees = float(-_fDegrees);
}

const SMotionPrimitive* FindMotionPrimitive(const std::string& _strName)
{
    for (const SMotionPrimitive& primitive : Primitives)
        if (_strName == primitive.m_pName)
            return &primitive;
    return nullptr;
}
} // namespace Tools::Kinds

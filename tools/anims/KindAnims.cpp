// The animations of the kinds, the tools and the effects, made with the
// motion library (tools/anims/Motion.h) over the skins the art step wrote.
//
// Every kind of the names table gets, for each animation name its code plays,
// a file of its own (Data/Anims/<Family>/<Kind><Name>.tvkanimation; the three
// gears share theirs): the name's motion, in the look of its variant, with
// the messages of its moments (the sounds it makes, the effects it shows, the
// "DoEvent" where the act is seen). The effects come first: the kinds'
// messages name them.

#include "tools/anims/AnimationBuilder.h"
#include "tools/core/ContentSteps.h"
#include "tools/kinds/KindFiles.h"
#include "tools/kinds/KindTables.h"
#include "tools/anims/Motion.h"
#include "tools/anims/MotionPrimitives.h"
#include "tools/anims/MotionSource.h"
#include "tools/core/SourcePlace.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <set>

namespace
{
using namespace Tools::Kinds;

constexpr double Pi = 3.14159265358979323846;

double Sin(double _fPhase, double _fCycles = 1.0)
{
    return std::sin(2.0 * Pi * _fCycles * _fPhase);
}

double Cos(double _fPhase, double _fCycles = 1.0)
{
    return std::cos(2.0 * Pi * _fCycles * _fPhase);
}

// 0 before _fFrom, 1 after _fTo, smooth in between.
double Ease(double _fValue, double _fFrom = 0.0, double _fTo = 1.0)
{
    const double x = std::clamp((_fValue - _fFrom) / (_fTo - _fFrom), 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

double Lerp(double _fA, double _fB, double _fT)
{
    return _fA + (_fB - _fA) * _fT;
}

Maths::CColor Color(double _fR, double _fG, double _fB, double _fA = 1.0)
{
    return Maths::CColor(float(_fR), float(_fG), float(_fB), float(_fA));
}

Maths::CColor LerpColor(const Maths::CColor& _A, const Maths::CColor& _B, double _fT)
{
    return Color(Lerp(_A.r, _B.r, _fT), Lerp(_A.g, _B.g, _fT), Lerp(_A.b, _B.b, _fT), Lerp(_A.a, _B.a, _fT));
}

const Maths::CColor White = Color(1.0, 1.0, 1.0);

// A quick rise and a slow fall back: 0 -> 1 at _fPeak -> 0 at 1.
double Kick(double _fPhase, double _fPeak = 0.15)
{
    return _fPhase < _fPeak ? _fPhase / _fPeak : 1.0 - Ease(_fPhase, _fPeak, 1.0);
}

// Grows from nothing past full size and settles.
double GrowIn(double _fPhase, double _fOvershoot = 0.12)
{
    return _fPhase < 0.6 ? Ease(_fPhase, 0.0, 0.6) * (1.0 + _fOvershoot)
                         : 1.0 + _fOvershoot - _fOvershoot * Ease(_fPhase, 0.6, 1.0);
}

SMessage Sound(double _fTime, const std::string& _strFile)
{
    return SMessage{_fTime, "PlaySound", {"Data/Sounds/" + _strFile + ".wav"}};
}

SMessage Effect(double _fTime, const std::string& _strEffect, const char* _pLayer = nullptr)
{
    SMessage message{_fTime, "PlayVunVfx", {EffectFile(_strEffect)}};
    if (_pLayer)
        message.m_Params.push_back(_pLayer);
    return message;
}

SMessage Event(double _fTime)
{
    return SMessage{_fTime, "DoEvent", {}};
}

double Seconds(const SClip& _Clip)
{
    return double(_Clip.m_iTicks) / Tools::Anim::TicksPerSecond;
}

SClip Clip(double _fSeconds, FrameFunction _Frame)
{
    return SClip{Ticks(_fSeconds), std::move(_Frame), {}, std::string(), 0};
}

// The look of a variant (SLook): its colour, scale and offset.
SLook LookOf(const SAnimationName& _Name)
{
    SLook look;
    switch (_Name.m_eVariant)
    {
    case EVariant::None:
        break;
    case EVariant::UnderCover:
        look.m_Color = Color(0.62, 0.62, 0.66);
        break;
    case EVariant::Berserk:
        look.m_Color = Color(1.0, 0.45, 0.4);
        break;
    case EVariant::Unarmed:
        // The rocket pack is spent: gone once it has flown.
        look.m_Color = Color(0.95, 0.93, 0.86);
        if (_Name.m_strMotion != "Jumping")
            look.m_Hidden.push_back("Item");
        break;
    case EVariant::Charge1:
        look.m_Color = Color(1.0, 0.78, 0.5);
        break;
    case EVariant::Charge2:
        look.m_Color = Color(1.0, 0.93, 0.82);
        break;
    case EVariant::UsedLevel:
    {
        const double fShade = 1.0 - 0.2 * _Name.m_iLevel;
        look.m_Color = Color(fShade, fShade, fShade);
        break;
    }
    case EVariant::Level:
    {
        const double fShade = 1.0 - 0.1 * (_Name.m_iLevel - 1);
        look.m_Color = Color(fShade, fShade, fShade);
        look.m_fScale = float(1.0 - 0.15 * (_Name.m_iLevel - 1));
        break;
    }
    case EVariant::Closed:
        look.m_Color = Color(0.5, 0.5, 0.62);
        break;
    case EVariant::Pos:
    {
        // The boss holds its cows in a cluster, three a row.
        const int iIndex = _Name.m_iLevel - 1;
        look.m_fX = float((iIndex % 3 - 1) * 12);
        look.m_fY = float(-(iIndex / 3) * 9 - 6);
        break;
    }
    case EVariant::Thick:
        look.m_fScale = 1.1f;
        look.m_Color = Color(0.85, 0.95, 1.0);
        break;
    }
    return look;
}

// The deck's animations (the HUD, the barn, the builder's cursor and
// preview): the idle motion, seen through, or tinted green and red.
bool DeckClip(const std::string& _strName, const SClip& _Idle, SClip& _Clip)
{
    Maths::CColor tint;
    if (_strName == "IdlePreview" || _strName == "IdleBarn")
        tint = White;
    else if (_strName == "CursorAnim")
        tint = Color(1.0, 1.0, 1.0, 0.65);
    else if (_strName == "SnapOn")
        tint = Color(0.65, 1.0, 0.65, 0.85);
    else if (_strName == "SnapOff")
        tint = Color(1.0, 0.45, 0.45, 0.7);
    else
        return false;
    _Clip = _Idle;
    _Clip.m_Messages.clear();
    const FrameFunction idle = _Idle.m_Frame;
    _Clip.m_Frame = [idle, tint](double _fTime, double _fPhase, SFrame& _Frame)
    {
        idle(_fTime, _fPhase, _Frame);
        _Frame.m_Figure.m_Color = _Frame.m_Figure.m_Color * tint;
    };
    return true;
}

// ---------------------------------------------------------------------------
// Creeps.

struct SGait
{
    double m_fPeriod = 0.5;
    double m_fSwing = 24.0;
    double m_fBob = 1.5;
    double m_fArmSwing = 18.0;
    double m_fLean = 0.0;
};

SGait GaitOf(const std::string& _strKind)
{
    if (_strKind == "Mook")
        return {0.375, 30.0, 1.5, 22.0, 4.0};
    if (_strKind == "Zombie")
        return {0.75, 14.0, 1.2, 3.0, 6.0};
    if (_strKind == "NinjaBlue" || _strKind == "NinjaRed")
        return {0.375, 34.0, 2.0, 26.0, 8.0};
    if (_strKind == "Skeleton")
        return {0.5, 22.0, 1.2, 22.0, 0.0};
    if (_strKind == "LikeABoss")
        return {0.75, 16.0, 2.5, 12.0, 0.0};
    if (_strKind == "Roadie")
        return {0.625, 18.0, 2.5, 14.0, 2.0};
    if (_strKind == "Maid" || _strKind == "Incognito")
        return {0.5, 18.0, 1.0, 8.0, 2.0};
    if (_strKind == "Clown")
        return {0.5, 26.0, 3.0, 22.0, 0.0};
    return {};
}

void Walk(const SGait& _Gait, double _fPhase, SFrame& _Frame)
{
    const double s = Sin(_fPhase);
    _Frame["LegL"].m_fDegrees = float(_Gait.m_fSwing * s);
    _Frame["LegR"].m_fDegrees = float(-_Gait.m_fSwing * s);
    _Frame["ArmL"].m_fDegrees = float(-_Gait.m_fArmSwing * s);
    _Frame["ArmR"].m_fDegrees = float(_Gait.m_fArmSwing * s);
    _Frame["Body"].m_fDegrees = float(_Gait.m_fLean);
    _Frame["Head"].m_fDegrees = float(3.0 * Sin(_fPhase, 2.0));
    _Frame.m_Figure.m_fY = float(-_Gait.m_fBob * (0.5 - 0.5 * Cos(_fPhase, 2.0)));
}

void Breathe(double _fPhase, SFrame& _Frame)
{
    _Frame["Body"].m_fScaleY = float(1.0 + 0.03 * Sin(_fPhase));
    _Frame["Head"].m_fDegrees = float(7.0 * Sin(_fPhase));
    _Frame["Head"].m_fY = float(-0.6 * (0.5 - 0.5 * Cos(_fPhase)));
    _Frame["ArmL"].m_fDegrees = float(4.0 * Sin(_fPhase + 0.2));
    _Frame["ArmR"].m_fDegrees = float(-4.0 * Sin(_fPhase + 0.2));
}

// Both arms up (the left turns clockwise, the right the other way).
void ArmsUp(double _fDegrees, SFrame& _Frame)
{
    _Frame["ArmL"].m_fDegrees = float(_fDegrees);
    _Frame["ArmR"].m_fDegrees = float(-_fDegrees);
}

// The held item goes with the arm or the body it hangs on.
FrameFunction WithItem(const CRig& _Rig, FrameFunction _Frame)
{
    if (!_Rig.HasPart("Item"))
        return _Frame;
    const Maths::CFloat3 vItem = _Rig.GetRest("Item");
    const Maths::CFloat3 vArm = _Rig.GetRest("ArmR");
    const bool bInHand = vItem.x == vArm.x && vItem.y == vArm.y;
    return [_Frame, bInHand](double _fTime, double _fPhase, SFrame& _Out)
    {
        _Frame(_fTime, _fPhase, _Out);
        SPartPose item = _Out[bInHand ? "ArmR" : "Body"];
        item.m_Color = _Out["Item"].m_Color;
        _Out["Item"] = item;
    };
}

// The jumps, the portal, the machinist's and the saboteur's skills.
SClip CreepMoveSkill(const std::string& _strKind, const SAnimationName& _Name, const SGait& _Gait)
{
    const std::string& strMotion = _Name.m_strMotion;
    if (strMotion == "Jumping")
    {
        return Clip(0.25,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fDegrees = float(12.0 + 3.0 * Sin(u));
                        f["LegL"].m_fDegrees = float(-35.0);
                        f["LegR"].m_fDegrees = float(25.0);
                        ArmsUp(130.0 + 10.0 * Sin(u, 2.0), f);
                        f.m_Figure.m_fY = float(-1.0 * Sin(u));
                    });
    }
    if (strMotion == "Land")
    {
        return Clip(0.375,
                    [](double, double u, SFrame& f)
                    {
                        const double s = 1.0 - Ease(u);
                        f.m_Figure.m_fScaleY = float(1.0 - 0.25 * s);
                        f.m_Figure.m_fScaleX = float(1.0 + 0.2 * s);
                    });
    }
    if (strMotion == "OpenPortal")
    {
        SClip clip = Clip(0.75,
                          [](double, double u, SFrame& f)
                          {
                              const double up = Ease(u, 0.0, 0.3) * (1.0 - Ease(u, 0.8, 1.0));
                              f["ArmR"].m_fDegrees = float(-110.0 * up);
                              f.m_Figure.m_Color = LerpColor(White, Color(1.0, 0.75, 1.0), up);
                          });
        clip.m_Messages = {Sound(0.2, "Creeps/OpenPortal")};
        return clip;
    }
    if (strMotion == "StartSkill" || strMotion == "EndSkill")
    {
        const bool bStart = strMotion == "StartSkill";
        const bool bSaboteur = _strKind == "Saboteur";
        SClip clip = Clip(0.5,
                          [bStart, bSaboteur](double, double u, SFrame& f)
                          {
                              const double e = bStart ? Ease(u) : 1.0 - Ease(u);
                              if (bSaboteur)
                              {
                                  f.m_Figure.m_fScaleY = float(1.0 - 0.1 * e);
                                  f["ArmR"].m_fDegrees = float(40.0 * e);
                              }
                              else
                              {
                                  f["ArmR"].m_fDegrees = float(-110.0 * e);
                              }
                          });
        if (bStart)
            clip.m_Messages = {Sound(0.25, bSaboteur ? "Creeps/SaboteurSkill" : "Creeps/MachinistSkill")};
        return clip;
    }
    if (strMotion == "WalkSkill")
    {
        return Clip(_Gait.m_fPeriod,
                    [_Gait](double, double u, SFrame& f)
                    {
                        Walk(_Gait, u, f);
                        f["ArmR"].m_fDegrees = float(-110.0 + 15.0 * Sin(u));
                    });
    }
    if (strMotion == "DespawnAlien")
    {
        SClip clip = Clip(0.75,
                          [](double, double u, SFrame& f)
                          {
                              f["ArmR"].m_fDegrees = float(-100.0 + 35.0 * Sin(u, 2.0));
                              f["Head"].m_fDegrees = float(6.0 * Sin(u, 2.0));
                          });
        clip.m_Messages = {Sound(0.0, "Creeps/MachinistSkill")};
        return clip;
    }
    if (_strKind == "Saboteur" && strMotion == "Skill")
    {
        // Prying the tower apart.
        return Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleY = 0.9f;
                        f["ArmR"].m_fDegrees = float(40.0 + 20.0 * Sin(u));
                        f["ArmL"].m_fDegrees = float(-20.0 + 10.0 * Sin(u));
                        f.m_Figure.m_fY = float(-1.0 * (0.5 - 0.5 * Cos(u)));
                    });
    }
    // A plain skill: arms up and a flash.
    return Clip(0.75,
                [](double, double u, SFrame& f)
                {
                    const double up = Sin(u, 0.5);
                    ArmsUp(120.0 * up, f);
                    f.m_Figure.m_fScaleY = float(1.0 + 0.06 * up);
                });
}

SClip CreepSkill(const std::string& _strKind, const SAnimationName& _Name, const SGait& _Gait)
{
    const std::string& strMotion = _Name.m_strMotion;
    if (_strKind == "MetalHead")
    {
        SClip clip = Clip(1.0,
                          [](double, double u, SFrame& f)
                          {
                              f["Head"].m_fDegrees = float(22.0 * Sin(u, 4.0));
                              f["ArmR"].m_fDegrees = float(-25.0 + 20.0 * Sin(u, 8.0));
                              f["ArmL"].m_fDegrees = float(40.0);
                              f.m_Figure.m_fY = float(-1.5 * (0.5 - 0.5 * Cos(u, 4.0)));
                          });
        clip.m_Messages = {Sound(0.0, "Creeps/Riff")};
        return clip;
    }
    if (_strKind == "Freeze")
    {
        SClip clip = Clip(0.75,
                          [](double, double u, SFrame& f)
                          {
                              const double up = Ease(u, 0.0, 0.35) * (1.0 - Ease(u, 0.8, 1.0));
                              ArmsUp(140.0 * up, f);
                              f.m_Figure.m_fScaleY = float(1.0 + 0.08 * up);
                              f.m_Figure.m_Color = LerpColor(White, Color(0.75, 0.95, 1.0), up);
                          });
        clip.m_Messages = {Sound(0.3, "Creeps/FreezeSkill")};
        return clip;
    }
    if (_strKind == "Professor")
    {
        SClip clip = Clip(0.75,
                          [](double, double u, SFrame& f)
                          {
                              const double up = Ease(u, 0.0, 0.3) * (1.0 - Ease(u, 0.75, 1.0));
                              f["ArmR"].m_fDegrees = float(-110.0 * up);
                              f["Head"].m_fDegrees = float(-8.0 * up + 4.0 * Sin(u, 3.0));
                              f.m_Figure.m_Color = LerpColor(White, Color(0.85, 0.95, 1.0), up);
                          });
        clip.m_Messages = {Sound(0.3, "Creeps/ShieldSkill")};
        return clip;
    }
    if (_strKind == "Incognito")
    {
        // Uncovered: a jump of surprise, arms up.
        SClip clip = Clip(0.75,
                          [](double, double u, SFrame& f)
                          {
                              f.m_Figure.m_fY = float(-12.0 * Sin(std::min(u / 0.6, 1.0), 0.5));
                              ArmsUp(120.0 * Sin(std::min(u / 0.8, 1.0), 0.5), f);
                          });
        clip.m_Messages = {Sound(0.0, "Creeps/Uncover"), Effect(0.0, "Puff", "Front")};
        return clip;
    }
    if (_strKind == "Roadie")
    {
        // Sent berserk: it swells, flexes and shakes.
        SClip clip = Clip(0.75,
                          [](double, double u, SFrame& f)
                          {
                              const double g = Ease(u, 0.0, 0.4);
                              f.m_Figure.m_fScaleX = float(1.0 + 0.12 * g);
                              f.m_Figure.m_fScaleY = float(1.0 + 0.12 * g);
                              f.m_Figure.m_fX = float(1.2 * Sin(u, 9.0) * (1.0 - Ease(u, 0.7, 1.0)));
                              ArmsUp(100.0 * g * (1.0 - 0.4 * Ease(u, 0.7, 1.0)), f);
                          });
        clip.m_Messages = {Sound(0.0, "Creeps/Berserk")};
        return clip;
    }
    if (_strKind == "Soldier" && strMotion == "Skill")
    {
        // The crouch before the rocket jump.
        SClip clip = Clip(0.5,
                          [](double, double u, SFrame& f)
                          {
                              const double c = Sin(u, 0.5);
                              f.m_Figure.m_fScaleY = float(1.0 - 0.15 * c);
                              f.m_Figure.m_fScaleX = float(1.0 + 0.1 * c);
                              ArmsUp(30.0 * c, f);
                          });
        clip.m_Messages = {Sound(0.35, "Creeps/RocketJump")};
        return clip;
    }
    return CreepMoveSkill(_strKind, _Name, _Gait);
}

// Escaping, teleporting and the skills.
SClip CreepLeaveClip(const std::string& _strKind, const SAnimationName& _Name, const SGait& _Gait)
{
    const std::string& strKind = _strKind;
    const SGait& gait = _Gait;
    const std::string& strMotion = _Name.m_strMotion;
    if (strMotion == "Escape")
    {
        SClip clip = Clip(1.0,
                          [](double, double u, SFrame& f)
                          {
                              f.m_Figure.m_fY = float(-70.0 * Ease(u));
                              f.m_Figure.m_fScaleX = float(1.0 - 0.6 * u);
                              f.m_Figure.m_fScaleY = float(1.0 - 0.6 * u);
                              f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u, 0.5, 1.0));
                              f["LegL"].m_fDegrees = float(20.0 * Sin(u, 4.0));
                              f["LegR"].m_fDegrees = float(-20.0 * Sin(u, 4.0));
                          });
        clip.m_Messages = {Sound(0.0, "Creeps/Escape")};
        return clip;
    }
    if (strMotion == "TeleportIn" || strMotion == "TeleportOut")
    {
        const bool bIn = strMotion == "TeleportIn";
        SClip clip = Clip(0.5,
                          [bIn](double, double u, SFrame& f)
                          {
                              const double v = bIn ? u : 1.0 - u;
                              f.m_Figure.m_fScaleX = float(Cos(v, 1.5) * (1.0 - 0.6 * v));
                              f.m_Figure.m_fScaleY = float(1.0 - 0.6 * v);
                              f.m_Figure.m_Color = Color(1.0, 1.0 - 0.4 * v, 1.0, 1.0 - v);
                          });
        clip.m_Messages = {Sound(0.0, "Creeps/Teleport")};
        return clip;
    }
    SClip clip = CreepSkill(strKind, _Name, gait);
    if (_Name.m_bDoEvent)
        clip.m_Messages.push_back(Event(Seconds(clip) * 0.5));
    return clip;
}

SClip CreepClip(const SKindNames& _Kind, const SAnimationName& _Name)
{
    const std::string& strKind = ArtOf(_Kind);
    const std::string& strMotion = _Name.m_strMotion;
    const SGait gait = GaitOf(strKind);
    const bool bBoss = strKind == "LikeABoss";
    if (strMotion == "Idle")
        return Clip(1.5, [](double, double u, SFrame& f) { Breathe(u, f); });
    if (strMotion == "GoToCow")
        return Clip(gait.m_fPeriod, [gait](double, double u, SFrame& f) { Walk(gait, u, f); });
    if (strMotion == "CarryCow")
    {
        SGait carry = gait;
        carry.m_fSwing *= 0.7;
        return Clip(gait.m_fPeriod * 1.25,
                    [carry](double, double u, SFrame& f)
                    {
                        Walk(carry, u, f);
                        ArmsUp(115.0 + 8.0 * Sin(u), f);
                        f["Body"].m_fDegrees = -4.0f;
                    });
    }
    if (strMotion == "Spawn")
    {
        SClip clip = Clip(bBoss ? 1.0 : 0.75,
                          [bBoss](double, double u, SFrame& f)
                          {
                              const double g = GrowIn(u);
                              f.m_Figure.m_fScaleX = float(g);
                              f.m_Figure.m_fScaleY = float(g * (1.0 + 0.2 * (1.0 - Ease(u, 0.4, 1.0))));
                              if (bBoss)
                                  f.m_Figure.m_fY = float(-40.0 * (1.0 - Ease(u, 0.0, 0.7)));
                              f.m_Figure.m_Color =
                                  LerpColor(Color(0.7, 1.0, 1.0, 0.0), White, Ease(u, 0.0, 0.5));
                          });
        clip.m_Messages = {Sound(0.0, "Creeps/Spawn")};
        return clip;
    }
    if (strMotion == "Die")
    {
        const double fLength = bBoss ? 1.25 : 0.75;
        SClip clip = Clip(fLength,
                          [](double, double u, SFrame& f)
                          {
                              if (u < 0.2)
                              {
                                  f.m_Figure.m_Color = Color(1.0, 0.5, 0.5);
                                  f.m_Figure.m_fScaleY = 0.9f;
                                  f.m_Figure.m_fScaleX = 1.1f;
                                  return;
                              }
                              const double v = Ease(u, 0.2, 1.0);
                              f.m_Figure.m_fScaleX = float(1.0 - 0.8 * v);
                              f.m_Figure.m_fScaleY = float(1.0 - 0.8 * v);
                              f.m_Figure.m_fDegrees = float(25.0 * v);
                              f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, 1.0 - v);
                              f["LegL"].m_fDegrees = float(-25.0 * v);
                              f["LegR"].m_fDegrees = float(25.0 * v);
                              ArmsUp(60.0 * v, f);
                          });
        if (bBoss)
            clip.m_Messages = {Sound(0.0, "Creeps/DieBig"), Effect(0.25, "Explosion", "Front")};
        else
            clip.m_Messages = {Sound(0.0, "Creeps/Die"), Effect(0.3, "Puff", "Front")};
        if (_Name.m_bDoEvent)
        {
            // The red ninja leaves a mook behind in a puff of smoke.
            clip.m_Messages = {Sound(0.0, "Creeps/NinjaPoof"), Effect(0.2, "Puff", "Front"), Event(0.3)};
        }
        return clip;
    }
    return CreepLeaveClip(strKind, _Name, gait);
}

SClip ShieldClip(const SAnimationName& _Name)
{
    const std::string& strMotion = _Name.m_strMotion;
    if (strMotion == "Spawn")
        return Clip(0.375,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleX = float(GrowIn(u, 0.1));
                        f.m_Figure.m_fScaleY = float(GrowIn(u, 0.1));
                    });
    if (strMotion == "UnderFire")
        return Clip(0.25,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, u < 0.5 ? 0.5 : 1.0);
                        f.m_Figure.m_fScaleX = float(1.0 + 0.05 * Sin(u, 2.0));
                    });
    if (strMotion == "Destroy")
    {
        SClip clip = Clip(0.375,
                          [](double, double u, SFrame& f)
                          {
                              f.m_Figure.m_fScaleX = float(1.0 + 0.4 * Ease(u));
                              f.m_Figure.m_fScaleY = float(1.0 + 0.4 * Ease(u));
                              f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u));
                          });
        clip.m_Messages = {Sound(0.0, "Creeps/ShieldPop")};
        return clip;
    }
    if (strMotion == "End")
        return Clip(0.5, [](double, double u, SFrame& f) { Vanish(u, f); });
    return Clip(1.0,
                [](double, double u, SFrame& f)
                {
                    f.m_Figure.m_fScaleX = float(1.0 + 0.03 * Sin(u));
                    f.m_Figure.m_fScaleY = float(1.0 - 0.03 * Sin(u));
                });
}

// ---------------------------------------------------------------------------
// Towers.

// The barrel's idle of each tower.
void TowerIdle(const std::string& _strKind, double _fPhase, SFrame& _Frame)
{
    SPartPose& barrel = _Frame["Barrel"];
    if (_strKind == "Generator")
        barrel.m_fDegrees = float(45.0 * _fPhase);
    else if (_strKind == "Radiator")
    {
        barrel.m_fScaleY = float(1.0 + 0.08 * Sin(_fPhase));
        barrel.m_Color = Color(1.0, 1.0, 1.0, 0.75 + 0.25 * Sin(_fPhase, 2.0));
    }
    else if (_strKind == "Sprinkler")
        barrel.m_fScaleX = float(Cos(_fPhase));
    else if (_strKind == "Tesla")
    {
        barrel.m_fScaleX = float(1.0 + 0.05 * Sin(_fPhase, 2.0));
        barrel.m_fScaleY = barrel.m_fScaleX;
    }
    else if (_strKind == "BombGenerator")
        barrel.m_fY = float(-1.0 * std::max(0.0, Sin(_fPhase)));
    else
        barrel.m_fDegrees = float(2.0 * Sin(_fPhase));
}

// The shot of each tower; the length of its "Fire".
void TowerFire(const std::string& _strKind, const Maths::CFloat3& _vRecoil, double _fPhase, SFrame& _Frame)
{
    SPartPose& barrel = _Frame["Barrel"];
    const double r = Kick(_fPhase);
    if (_strKind == "Generator")
    {
        barrel.m_fDegrees = float(90.0 * _fPhase);
        _Frame["Base"].m_fScaleY = float(1.0 - 0.04 * Sin(_fPhase, 2.0));
    }
    else if (_strKind == "BombGenerator")
    {
        barrel.m_fY = float(-8.0 * r);
        _Frame["Base"].m_fScaleY = float(1.0 - 0.04 * r);
    }
    else if (_strKind == "Radiator")
    {
        barrel.m_fScaleY = float(1.15 + 0.15 * Sin(_fPhase, 2.0));
        barrel.m_Color = Color(1.0, 0.85, 0.7);
    }
    else if (_strKind == "Sprinkler")
        barrel.m_fScaleX = float(Cos(_fPhase, 4.0));
    else if (_strKind == "Tesla")
    {
        barrel.m_fScaleX = float(1.1 + 0.1 * Sin(_fPhase, 2.0));
        barrel.m_fScaleY = barrel.m_fScaleX;
    }
    else if (_strKind == "FlameThrower")
    {
        barrel.m_fX = float(-1.0 * (0.5 + 0.5 * Sin(_fPhase, 2.0)));
    }
    else
    {
        barrel.m_fX = float(_vRecoil.x * r);
        barrel.m_fY = float(_vRecoil.y * r);
        _Frame["Base"].m_fScaleY = float(1.0 - 0.03 * r);
    }
}

double FireSeconds(const std::string& _strKind)
{
    if (_strKind == "Radiator")
        return 1.0;
    const SKindRow* pRow = GetKindTables().Find(_strKind);
    const double fDelay = pRow ? pRow->GetFloat("ShootingDelay", 0.5f) : 0.5;
    // No longer than the shooting delay, in whole ticks.
    return std::floor(std::min(0.5, fDelay) * Tools::Anim::TicksPerSecond) / Tools::Anim::TicksPerSecond;
}

const Maths::CColor OverclockTint = Color(1.0, 0.68, 0.5);
const Maths::CColor DownTint = Color(0.55, 0.55, 0.6);

// Down, scrapped, destroyed.
SClip TowerDownClip(const std::string& _strMotion, const SClip& _Idle)
{
    const std::string& strMotion = _strMotion;
    const SClip& idle = _Idle;
    SClip clip;
    if (strMotion == "BeginDown" || strMotion == "EndDown")
    {
        const bool bBegin = strMotion == "BeginDown";
        clip = Clip(0.5,
                    [bBegin](double, double u, SFrame& f)
                    {
                        const double d = bBegin ? Ease(u) : 1.0 - Ease(u);
                        f["Barrel"].m_fDegrees = float(25.0 * d);
                        f["Barrel"].m_fY = float(3.0 * d);
                        f.m_Figure.m_Color = LerpColor(White, DownTint, d);
                    });
        if (bBegin)
            clip.m_Messages = {Sound(0.0, "Towers/Down"), Effect(0.1, "Puff", "Front")};
        return clip;
    }
    if (strMotion == "Down")
        return Clip(1.0,
                    [](double, double u, SFrame& f)
                    {
                        f["Barrel"].m_fDegrees = float(25.0 + 2.0 * Sin(u));
                        f["Barrel"].m_fY = 3.0f;
                        f.m_Figure.m_Color = DownTint;
                    });
    if (strMotion == "Disassembled")
    {
        // Scrapped: the tower shakes apart with a crash of metal.
        clip = Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fX = float(1.5 * Sin(u, 4.0));
                        f["Barrel"].m_fDegrees = float(6.0 * Sin(u, 3.0));
                        f["Barrel"].m_fY = float(-2.0 * std::fabs(Sin(u, 2.0)));
                    });
        clip.m_Messages = {Sound(0.0, "Towers/Destroy")};
        return clip;
    }
    if (strMotion == "Destroy")
    {
        clip = Clip(0.75,
                    [](double, double u, SFrame& f)
                    {
                        f["Barrel"].m_fY = float(-24.0 * Ease(u));
                        f["Barrel"].m_fDegrees = float(120.0 * u);
                        f.m_Figure.m_fScaleY = float(1.0 - 0.7 * Ease(u));
                        f.m_Figure.m_fScaleX = float(1.0 + 0.2 * Ease(u));
                        f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u, 0.3, 1.0));
                    });
        clip.m_Messages = {Sound(0.0, "Tools/Scrap"), Effect(0.2, "Puff", "Front")};
        return clip;
    }
    return idle;
}

SClip TowerClip(const SKindNames& _Kind, const SAnimationName& _Name, const CRig& _Rig)
{
    const std::string strKind = _Kind.m_strKind;
    const std::string& strMotion = _Name.m_strMotion;
    // The recoil: 6 units back from the muzzle towards the mount.
    const Maths::CFloat3 vMount = _Rig.GetRest("Barrel");
    const Maths::CFloat3 vMuzzle = _Rig.GetMarker("DUMMY_FIRE");
    Maths::CFloat3 vRecoil(vMount.x - vMuzzle.x, vMount.y - vMuzzle.y, 0.0f);
    const float fLength = std::sqrt(vRecoil.x * vRecoil.x + vRecoil.y * vRecoil.y);
    vRecoil = fLength > 0.0f ? Maths::CFloat3(vRecoil.x * 6.0f / fLength, vRecoil.y * 6.0f / fLength, 0.0f)
                             : Maths::CFloat3(0.0f, 4.0f, 0.0f);

    const SClip idle = Clip(1.0, [strKind](double, double u, SFrame& f) { TowerIdle(strKind, u, f); });
    SClip clip;
    if (DeckClip(strMotion, idle, clip))
        return clip;
    if (strMotion == "Idle")
        return idle;
    if (strMotion == "Setup")
    {
        clip = Clip(0.75,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleY = float(GrowIn(Ease(u, 0.0, 0.7), 0.08));
                        f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, std::min(1.0, u * 3.0));
                        const double pop = GrowIn(Ease(u, 0.45, 1.0), 0.2);
                        f["Barrel"].m_fScaleX = float(pop);
                        f["Barrel"].m_fScaleY = float(pop);
                    });
        clip.m_Messages = {Sound(0.0, "Towers/Build")};
        return clip;
    }
    if (strMotion == "Fire" || strMotion == "FireOverclocked")
    {
        const bool bOverclocked = strMotion == "FireOverclocked";
        clip = Clip(FireSeconds(strKind),
                    [strKind, vRecoil, bOverclocked](double, double u, SFrame& f)
                    {
                        TowerFire(strKind, vRecoil, u, f);
                        if (bOverclocked)
                            f.m_Figure.m_Color = OverclockTint;
                    });
        if (_Name.m_bDoEvent)
            clip.m_Messages = {Event(Seconds(clip) * (strKind == "BombGenerator" ? 0.15 : 0.3))};
        return clip;
    }
    if (strMotion == "BeginOverclocked" || strMotion == "EndOverclocked")
    {
        const bool bBegin = strMotion == "BeginOverclocked";
        clip = Clip(0.5,
                    [strKind, bBegin](double, double u, SFrame& f)
                    {
                        TowerIdle(strKind, u, f);
                        const double t = bBegin ? Ease(u) : 1.0 - Ease(u);
                        f.m_Figure.m_Color = LerpColor(White, OverclockTint, t);
                        f.m_Figure.m_fX = float(1.2 * Sin(u, 6.0) * (bBegin ? 1.0 - u : u));
                    });
        if (bBegin)
            clip.m_Messages = {Sound(0.0, "Towers/Overclock")};
        return clip;
    }
    if (strMotion == "IdleOverclocked")
        return Clip(0.5,
                    [strKind](double, double u, SFrame& f)
                    {
                        TowerIdle(strKind, u, f);
                        const double p = 0.5 + 0.5 * Sin(u);
                        f.m_Figure.m_Color = LerpColor(OverclockTint, Color(1.0, 0.82, 0.66), p);
                        f.m_Figure.m_fX = float(0.6 * Sin(u, 4.0));
                    });
    return TowerDownClip(strMotion, idle);
}

SClip FrostClip(const SAnimationName& _Name)
{
    const std::string& strMotion = _Name.m_strMotion;
    if (strMotion == "Create")
    {
        SClip clip = Clip(0.5,
                          [](double, double u, SFrame& f)
                          {
                              f.m_Figure.m_fScaleX = float(0.2 + 0.8 * GrowIn(u, 0.08));
                              f.m_Figure.m_fScaleY = f.m_Figure.m_fScaleX;
                              f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, Ease(u, 0.0, 0.5));
                          });
        clip.m_Messages = {Sound(0.0, "Towers/IceForm")};
        return clip;
    }
    if (strMotion == "Freeze")
        return Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleX = float(1.0 + 0.08 * Sin(u, 0.5));
                        f.m_Figure.m_fScaleY = f.m_Figure.m_fScaleX;
                    });
    if (strMotion == "Destroy")
    {
        SClip clip = Clip(0.5,
                          [](double, double u, SFrame& f)
                          {
                              f.m_Figure.m_fScaleX = float(1.0 + 0.2 * Ease(u));
                              f.m_Figure.m_fScaleY = float(1.0 - 0.3 * Ease(u));
                              f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u));
                          });
        clip.m_Messages = {Sound(0.0, "Towers/IceBreak")};
        return clip;
    }
    return Clip(1.0, [](double, double u, SFrame& f)
                { f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, 0.88 + 0.12 * Sin(u)); });
}

// ---------------------------------------------------------------------------
// Deck objects and tools: their motions are text (tools/content/Kinds/Motions).
// A motion without a block plays the kind's Idle; the deck's animations are
// the Idle seen through or tinted.

SClip SourceClip(const CMotionSource& _Motions, const SKindNames& _Kind, const SAnimationName& _Name)
{
    // A kind without an Idle block holds still for a second.
    const std::shared_ptr<const SMotionBlock> pIdle = _Motions.Find(_Kind.m_strKind, "Idle");
    const SClip idle = pIdle ? MakeClip(pIdle) : Clip(1.0, [](double, double, SFrame&) {});
    SClip clip;
    if (DeckClip(_Name.m_strMotion, idle, clip))
        return clip;
    const std::shared_ptr<const SMotionBlock> pBlock = _Motions.Find(_Kind.m_strKind, _Name.m_strMotion);
    return pBlock ? MakeClip(pBlock) : idle;
}

// ---------------------------------------------------------------------------
// The field: obstacles, alien objects, the cow, Barney, gears, the crate.

SClip ObstacleIdle(const std::string& _strKind)
{
    if (_strKind == "Haystack")
        return Clip(2.0, [](double, double u, SFrame& f) { f["Top"].m_fDegrees = float(8.0 * Sin(u)); });
    if (_strKind == "Mushrooms")
        return Clip(1.5,
                    [](double, double u, SFrame& f)
                    {
                        f["Big"].m_fScaleY = float(1.0 + 0.04 * Sin(u));
                        f["Small"].m_fDegrees = float(3.0 * Sin(u));
                    });
    if (_strKind == "Portal")
        return Clip(1.0, [](double, double u, SFrame& f) { f["Swirl"].m_fDegrees = float(-360.0 * u); });
    if (_strKind == "NinjaLog")
        return Clip(2.0, [](double, double u, SFrame& f)
                    { f["Band"].m_fScaleX = float(1.0 + 0.1 * Sin(u, 2.0)); });
    if (_strKind == "Grave")
        return Clip(1.5,
                    [](double, double u, SFrame& f)
                    {
                        f["Glow"].m_Color = Color(1.0, 1.0, 1.0, 0.55 + 0.45 * Sin(u));
                        f["Glow"].m_fScaleX = float(1.0 + 0.1 * Sin(u));
                    });
    return Clip(2.0, [](double, double, SFrame&) {});
}

// Gone: crushed, crumbled, burst.
SClip ObstacleDestruction(const std::string& _strKind)
{
    const std::string& strKind = _strKind;
    SClip clip;
    const bool bGrave = strKind == "Grave";
    clip = Clip(0.75,
                [bGrave](double, double u, SFrame& f)
                {
                    const double v = Ease(u);
                    if (bGrave)
                        f.m_Figure.m_fY = float(20.0 * v);
                    f.m_Figure.m_fScaleY = float(1.0 - 0.7 * v);
                    f.m_Figure.m_fScaleX = float(1.0 + 0.2 * v);
                    f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, 1.0 - v);
                });
    const char* pSound = strKind == "Haystack"   ? "Field/HayRustle"
                         : strKind == "Portal"   ? "Field/PortalClose"
                         : strKind == "NinjaLog" ? "Creeps/NinjaPoof"
                                                 : "Field/RockCrumble";
    clip.m_Messages = {Sound(0.0, pSound), Effect(0.1, "Puff", "Front")};
    if (strKind == "Portal")
    {
        // A portal is never removed: its ring stays, only the swirl bursts.
        clip = Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fX = float(1.5 * Sin(u, 4.0) * (1.0 - u));
                        f["Swirl"].m_fScaleX = float(1.0 + 0.5 * Ease(u));
                        f["Swirl"].m_fScaleY = f["Swirl"].m_fScaleX;
                        f["Swirl"].m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u));
                    });
        clip.m_Messages = {Sound(0.0, "Field/PortalClose")};
    }
    return clip;
}

// A grave rising, a log or mushrooms appearing.
SClip ObstacleSpawn(const std::string& _strKind)
{
    const std::string& strKind = _strKind;
    SClip clip;
    if (strKind == "Grave")
    {
        clip = Clip(0.75,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fY = float(20.0 * (1.0 - Ease(u)));
                        f.m_Figure.m_fScaleY = float(0.3 + 0.7 * Ease(u));
                        f.m_Figure.m_fX = float(1.0 * Sin(u, 6.0) * (1.0 - u));
                    });
        clip.m_Messages = {Sound(0.0, "Field/GraveRumble")};
    }
    else
    {
        clip = Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleX = float(GrowIn(u));
                        f.m_Figure.m_fScaleY = float(GrowIn(u));
                    });
        if (strKind == "NinjaLog")
            clip.m_Messages = {Sound(0.0, "Creeps/NinjaPoof"), Effect(0.0, "Puff", "Front")};
        else
            clip.m_Messages = {Sound(0.0, "Field/MushroomPop")};
    }
    return clip;
}

SClip ObstacleClip(const SKindNames& _Kind, const SAnimationName& _Name)
{
    const std::string strKind = _Kind.m_strKind;
    const std::string& strMotion = _Name.m_strMotion;
    const SClip idle = ObstacleIdle(strKind);
    SClip clip;
    if (strMotion == "Idle")
        clip = idle;
    else if (strMotion == "BeingDestroyed")
    {
        clip = Clip(strKind == "Haystack" ? 0.5 : 0.25,
                    [](double, double u, SFrame& f)
                    {
                        Shake(u, 1.5, f);
                        f.m_Figure.m_Color = u < 0.5 ? Color(0.85, 0.85, 0.85) : White;
                    });
        if (strKind == "Haystack")
            clip.m_Messages = {Sound(0.0, "Field/HayRustle")};
    }
    else if (strMotion == "Destruction")
        clip = ObstacleDestruction(strKind);
    else if (strMotion == "DestructionTransition")
        clip = Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        Shake(u, 1.5 * (1.0 - u), f);
                        f.m_Figure.m_fScaleY = float(1.0 - 0.1 * Sin(u, 0.5));
                    });
    else if (strMotion == "GrowthTransition")
    {
        clip = Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleX = float(0.85 + 0.15 * GrowIn(u, 0.15));
                        f.m_Figure.m_fScaleY = f.m_Figure.m_fScaleX;
                    });
        clip.m_Messages = {Sound(0.0, "Field/MushroomPop")};
    }
    else if (strMotion == "Spawn")
        clip = ObstacleSpawn(strKind);
    else if (strMotion == "Open" || strMotion == "Close")
    {
        const bool bOpen = strMotion == "Open";
        clip = Clip(0.75,
                    [bOpen](double, double u, SFrame& f)
                    {
                        const double v = bOpen ? Ease(u) : 1.0 - Ease(u);
                        f["Swirl"].m_fScaleX = float(0.1 + 0.9 * v);
                        f["Swirl"].m_fScaleY = f["Swirl"].m_fScaleX;
                        f["Swirl"].m_fDegrees = float(-540.0 * u);
                    });
        clip.m_Messages = {Sound(0.0, bOpen ? "Field/PortalOpen" : "Field/PortalClose")};
    }
    else if (strMotion == "RespawnNinja")
    {
        clip = Clip(0.75,
                    [](double, double u, SFrame& f)
                    {
                        Shake(u, 2.0 * Ease(u, 0.0, 0.5), f);
                        f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u, 0.5, 0.75));
                    });
        clip.m_Messages = {Sound(0.4, "Creeps/NinjaPoof"), Effect(0.45, "Puff", "Front")};
    }
    else
        clip = idle;
    if (_Name.m_bDoEvent)
        clip.m_Messages.push_back(Event(strMotion == "RespawnNinja" ? 0.5 : Seconds(clip) * 0.5));
    return clip;
}

// Dropped, running, flying, teleporting.
SClip CowMoveClip(const std::string& _strMotion)
{
    const std::string& strMotion = _strMotion;
    SClip clip;
    if (strMotion == "Dropped" || strMotion == "Land")
        return Clip(0.375,
                    [bLand = strMotion == "Land"](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fY = float((bLand ? -20.0 : -8.0) * (1.0 - Ease(u, 0.0, 0.6)));
                        const double s = u > 0.6 ? Sin((u - 0.6) / 0.4, 0.5) : 0.0;
                        f.m_Figure.m_fScaleY = float(1.0 - 0.15 * s);
                        f.m_Figure.m_fScaleX = float(1.0 + 0.08 * s);
                    });
    if (strMotion == "ComeBack" || strMotion == "Run")
    {
        const bool bRun = strMotion == "Run";
        return Clip(bRun ? 0.375 : 0.5,
                    [bRun](double, double u, SFrame& f)
                    {
                        const double fSwing = bRun ? 28.0 : 16.0;
                        f["LegL"].m_fDegrees = float(fSwing * Sin(u));
                        f["LegR"].m_fDegrees = float(-fSwing * Sin(u));
                        f["Head"].m_fDegrees = float((bRun ? -6.0 : 0.0) + 4.0 * Sin(u, 2.0));
                        f["Tail"].m_fDegrees = float((bRun ? -30.0 : 0.0) + 10.0 * Sin(u, 2.0));
                        f.m_Figure.m_fY = float(-(bRun ? 3.0 : 1.0) * (0.5 - 0.5 * Cos(u, 2.0)));
                    });
    }
    if (strMotion == "StartRun")
        return Clip(0.25,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleY = float(1.0 - 0.08 * Sin(u, 0.5));
                        f["Head"].m_fDegrees = float(-10.0 * Ease(u));
                    });
    if (strMotion == "TakeOff")
        return Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fY = float(-20.0 * Ease(u));
                        f["LegL"].m_fDegrees = float(-25.0 * Ease(u));
                        f["LegR"].m_fDegrees = float(25.0 * Ease(u));
                    });
    if (strMotion == "Fly")
        return Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fY = float(-20.0 - 2.0 * Sin(u));
                        f["LegL"].m_fDegrees = -25.0f;
                        f["LegR"].m_fDegrees = 25.0f;
                        f["Tail"].m_fDegrees = float(-40.0 + 10.0 * Sin(u, 2.0));
                        f["Head"].m_fDegrees = float(-8.0 + 3.0 * Sin(u));
                    });
    if (strMotion == "TeleportIn" || strMotion == "TeleportOut" || strMotion == "CarriedTeleportIn" ||
        strMotion == "CarriedTeleportOut")
    {
        const bool bIn = strMotion.find("In") != std::string::npos;
        const bool bCarried = strMotion.rfind("Carried", 0) == 0;
        clip = Clip(0.5,
                    [bIn, bCarried](double, double u, SFrame& f)
                    {
                        const double v = bIn ? u : 1.0 - u;
                        if (bCarried)
                            f.m_Figure.m_fY = -6.0f;
                        f.m_Figure.m_fScaleX = float(Cos(v, 1.5) * (1.0 - 0.6 * v));
                        f.m_Figure.m_fScaleY = float(1.0 - 0.6 * v);
                        f.m_Figure.m_Color = Color(1.0, 1.0 - 0.4 * v, 1.0, 1.0 - v);
                    });
        clip.m_Messages = {Sound(0.0, "Creeps/Teleport")};
        return clip;
    }
    if (strMotion == "RocketJump")
        return Clip(0.25,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fY = -6.0f;
                        f.m_Figure.m_fDegrees = float(-10.0 + 10.0 * Sin(u));
                        f["LegL"].m_fDegrees = float(20.0 * Sin(u, 2.0));
                        f["LegR"].m_fDegrees = float(-20.0 * Sin(u, 2.0));
                    });
    return Clip(1.0, [](double, double, SFrame&) {});
}

SClip CowClip(const SAnimationName& _Name)
{
    const std::string& strMotion = _Name.m_strMotion;
    SClip clip;
    if (strMotion == "Idle")
        // Grazing: the head goes down to the grass and up, the tail swishes.
        return Clip(2.0,
                    [](double, double u, SFrame& f)
                    {
                        const double graze = Ease(u, 0.25, 0.4) * (1.0 - Ease(u, 0.7, 0.85));
                        f["Head"].m_fDegrees = float(28.0 * graze + 2.0 * Sin(u, 6.0) * graze);
                        f["Tail"].m_fDegrees = float(18.0 * Sin(u, 2.0));
                        f["Body"].m_fScaleY = float(1.0 + 0.02 * Sin(u));
                    });
    if (strMotion == "Grabbed")
    {
        clip = Clip(0.375,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fY = float(-6.0 * Ease(u));
                        f["LegL"].m_fDegrees = float(15.0 * Ease(u));
                        f["LegR"].m_fDegrees = float(-15.0 * Ease(u));
                        f["Head"].m_fDegrees = float(-15.0 * Ease(u));
                    });
        clip.m_Messages = {Sound(0.0, "Field/MooShort")};
        return clip;
    }
    if (strMotion == "Carried")
        return Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fY = -6.0f;
                        f.m_Figure.m_fDegrees = float(4.0 * Sin(u));
                        f["LegL"].m_fDegrees = float(15.0 + 12.0 * Sin(u));
                        f["LegR"].m_fDegrees = float(-15.0 - 12.0 * Sin(u + 0.25));
                        f["Tail"].m_fDegrees = float(25.0 * Sin(u, 2.0));
                        f["Head"].m_fDegrees = float(-15.0 + 6.0 * Sin(u));
                    });
    if (strMotion == "Abduction")
    {
        clip = Clip(1.0,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fY = float(-6.0 - 70.0 * Ease(u));
                        f.m_Figure.m_fDegrees = float(-200.0 * u);
                        f.m_Figure.m_fScaleX = float(1.0 - 0.6 * u);
                        f.m_Figure.m_fScaleY = f.m_Figure.m_fScaleX;
                        f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u, 0.6, 1.0));
                        f["LegL"].m_fDegrees = float(20.0 * Sin(u, 3.0));
                        f["LegR"].m_fDegrees = float(-20.0 * Sin(u, 3.0));
                    });
        clip.m_Messages = {Sound(0.0, "Field/Moo")};
        return clip;
    }
    return CowMoveClip(strMotion);
}

SClip GearClip(const SAnimationName& _Name)
{
    const std::string& strMotion = _Name.m_strMotion;
    SClip clip;
    if (strMotion == "SpawnFromTower")
    {
        clip = Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleX = float(GrowIn(u, 0.2));
                        f.m_Figure.m_fScaleY = f.m_Figure.m_fScaleX;
                        f.m_Figure.m_fY = float(-20.0 * Sin(u, 0.5));
                        f["Gear"].m_fDegrees = float(180.0 * u);
                    });
        clip.m_Messages = {Sound(0.0, "Field/GearSpawn")};
    }
    else if (strMotion == "SpawnFromBarney")
    {
        clip = Clip(0.75,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fY = float(u < 0.6 ? -40.0 * (1.0 - Ease(u, 0.0, 0.6))
                                                        : -6.0 * Sin((u - 0.6) / 0.4, 0.5));
                        f["Gear"].m_fDegrees = float(270.0 * u);
                    });
        clip.m_Messages = {Sound(0.0, "Field/GearSpawn")};
    }
    else if (strMotion == "Alert")
        clip = Clip(0.5,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_Color = Color(1.0, 1.0, 1.0, u < 0.5 ? 1.0 : 0.35);
                        f.m_Figure.m_fScaleX = float(1.0 + 0.1 * Sin(u));
                        f.m_Figure.m_fScaleY = f.m_Figure.m_fScaleX;
                        f["Gear"].m_fDegrees = float(45.0 * u);
                    });
    else if (strMotion == "Grabbed")
    {
        clip = Clip(0.25,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleX = float(1.0 + 0.3 * Ease(u));
                        f.m_Figure.m_fScaleY = f.m_Figure.m_fScaleX;
                    });
        clip.m_Messages = {Sound(0.0, "Field/GearPick")};
    }
    else if (strMotion == "TravelToGUI")
        clip = Clip(0.25,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleX = 1.3f;
                        f.m_Figure.m_fScaleY = 1.3f;
                        f["Gear"].m_fDegrees = float(90.0 * u);
                    });
    else if (strMotion == "Register")
    {
        clip = Clip(0.25,
                    [](double, double u, SFrame& f)
                    {
                        f.m_Figure.m_fScaleX = float(1.3 * (1.0 - Ease(u)));
                        f.m_Figure.m_fScaleY = f.m_Figure.m_fScaleX;
                    });
        clip.m_Messages = {Sound(0.0, "Field/GearRegister")};
    }
    else if (strMotion == "Despawn")
        clip = Clip(0.5, [](double, double u, SFrame& f) { Vanish(u, f); });
    else if (strMotion == "BeingVacuumed")
    {
        clip = Clip(0.5, [](double, double u, SFrame& f) { Vacuumed(u, f); });
        clip.m_Messages = {Sound(0.0, "Objects/Vacuum")};
    }
    else
        clip = Clip(1.0,
                    [](double, double u, SFrame& f)
                    {
                        f["Gear"].m_fDegrees = float(45.0 * u);
                        f.m_Figure.m_Color = u > 0.8 && u < 0.9 ? Color(1.0, 1.0, 0.85) : White;
                    });
    return clip;
}

SClip FieldClip(const SKindNames& _Kind, const SAnimationName& _Name)
{
    if (_Kind.m_strClassName == "Cow")
        return CowClip(_Name);
    if (_Kind.m_strClassName == "Gear")
        return GearClip(_Name);
    if (_Kind.m_strClassName == "Barney")
        return Clip(2.0,
                    [](double, double u, SFrame& f)
                    {
                        f["ArmR"].m_fDegrees = float(12.0 * Sin(u, 2.0));
                        f["Head"].m_fDegrees = float(4.0 * Sin(u));
                        f["Body"].m_fScaleY = float(1.0 + 0.02 * Sin(u));
                    });
    if (_Kind.m_strClassName == "Crate")
    {
        if (_Name.m_strMotion == "IdleGrabbed")
            return Clip(0.5,
                        [](double, double u, SFrame& f)
                        {
                            f.m_Figure.m_fY = -4.0f;
                            f.m_Figure.m_fDegrees = float(6.0 * Sin(u));
                        });
        return Clip(1.5, [](double, double u, SFrame& f)
                    { f["Lid"].m_fDegrees = float(u > 0.8 ? -6.0 * Sin((u - 0.8) / 0.2, 0.5) : 0.0); });
    }
    return ObstacleClip(_Kind, _Name);
}

// ---------------------------------------------------------------------------
// The steps.

using ClipMaker = std::function<SClip(const SKindNames&, const SAnimationName&, const CRig&)>;

// Saves the clip; a clip from a motion source is told against its block.
bool SaveKindClip(const CRig& _Rig, const SClip& _Clip, const SAnimationName& _Name, const std::string& _strFile,
                  Engine::CResourceManager& _Manager)
{
    if (_Clip.m_strSource.empty())
        return SaveClip(_Rig, _Clip, LookOf(_Name), _strFile, _Manager);
    const Tools::CSourceScope scope(_Clip.m_strSource, _Clip.m_iSourceLine);
    Tools::NoteSource(_strFile, Tools::CurrentSourcePlace());
    return SaveClip(_Rig, _Clip, LookOf(_Name), _strFile, _Manager);
}

bool SaveKind(const SKindNames& _Kind, Engine::CResourceManager& _Manager, const ClipMaker& _pMake)
{
    CRig rig;
    if (!rig.Load(SkinFile(_Kind), _Manager))
        return false;
    for (const SAnimationName& name : _Kind.m_Animations)
    {
        const std::string strFile = AnimationFile(_Kind, name.m_strName);
        // Shared files (the gears) are made once.
        if (std::filesystem::exists(strFile))
            continue;
        SClip clip = _pMake(_Kind, name, rig);
        clip.m_Frame = WithItem(rig, clip.m_Frame);
        if (!SaveKindClip(rig, clip, name, strFile, _Manager))
            return false;
    }
    return true;
}

bool SaveFamily(EFamily _eFamily, Engine::CResourceManager& _Manager, const ClipMaker& _pMake)
{
    for (const SKindNames& kind : GetKindNames())
        if (kind.m_eFamily == _eFamily && ArtOf(kind) == kind.m_strKind && !SaveKind(kind, _Manager, _pMake))
            return Tools::Fail("the animations of " + kind.m_strKind + " are not made");
    return true;
}
// The family's motions written as text (tools/content/Kinds/Motions); false,
// with the fault told, when they do not read.
bool ReadMotions(EFamily _eFamily, CMotionSource& _Motions)
{
    const std::string strName = "Kinds/Motions/" + FamilyName(_eFamily) + ".txt";
    std::string strError;
    return _Motions.Read(GetSourcesFolder() / strName, strName, strError) || Tools::Fail(strError);
}

// A family whose motions are all text.
bool SaveSourceFamily(EFamily _eFamily, Engine::CResourceManager& _Manager)
{
    CMotionSource motions;
    return ReadMotions(_eFamily, motions) &&
           SaveFamily(_eFamily, _Manager,
                      [&motions](const SKindNames& _Kind, const SAnimationName& _Name, const CRig&)
                      { return SourceClip(motions, _Kind, _Name); });
}
} // namespace

QM_ANIMATION_SET(Effects, 10)
{
    for (const SEffect& effect : GetEffects())
    {
        CRig rig;
        if (!rig.Load(EffectSkinFile(effect.m_strName), _Manager))
            return false;
        const std::string& strName = effect.m_strName;
        SClip clip;
        if (strName.rfind("Flame", 0) == 0)
            clip = Clip(0.25,
                        [](double, double u, SFrame& f)
                        {
                            f["Jet"].m_fScaleX = float(1.0 + 0.08 * Sin(u) + 0.04 * Sin(u, 3.0));
                            f["Jet"].m_fScaleY = float(1.0 + 0.12 * Sin(u, 2.0));
                            f["Jet"].m_Color = Color(1.0, 1.0, 1.0, 0.85 + 0.15 * Sin(u, 3.0));
                        });
        else if (strName == "TeslaArc")
            clip = Clip(0.125,
                        [](double, double u, SFrame& f)
                        {
                            f["Arc"].m_fScaleY = u < 0.5 ? 1.0f : -1.0f;
                            f["Arc"].m_Color = Color(1.0, 1.0, 1.0, u < 0.5 ? 1.0 : 0.8);
                        });
        else if (strName.rfind("TeslaBolt", 0) == 0)
            clip = Clip(0.375,
                        [](double, double u, SFrame& f)
                        {
                            f["Bolt"].m_fScaleY = float(u < 0.33 ? 1.0 : (u < 0.66 ? -1.2 : 1.3));
                            f["Bolt"].m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u, 0.3, 1.0));
                        });
        else if (strName == "Impact")
            clip = Clip(0.25,
                        [](double, double u, SFrame& f)
                        {
                            f["Burst"].m_fScaleX = float(0.3 + 0.9 * Ease(u, 0.0, 0.6));
                            f["Burst"].m_fScaleY = f["Burst"].m_fScaleX;
                            f["Burst"].m_fDegrees = float(30.0 * u);
                            f["Burst"].m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u, 0.4, 1.0));
                        });
        else if (strName == "Explosion")
            clip = Clip(0.625,
                        [](double, double u, SFrame& f)
                        {
                            f["Fire"].m_fScaleX = float(0.3 + 1.1 * Ease(u, 0.0, 0.5));
                            f["Fire"].m_fScaleY = f["Fire"].m_fScaleX;
                            f["Fire"].m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u, 0.3, 0.7));
                            f["Smoke"].m_fScaleX = float(0.5 + 1.0 * Ease(u));
                            f["Smoke"].m_fScaleY = f["Smoke"].m_fScaleX;
                            f["Smoke"].m_fY = float(-8.0 * u);
                            f["Smoke"].m_Color = Color(1.0, 1.0, 1.0, 0.9 * (1.0 - Ease(u, 0.4, 1.0)));
                        });
        else if (strName == "Puff")
            clip = Clip(0.5,
                        [](double, double u, SFrame& f)
                        {
                            f["Cloud"].m_fScaleX = float(0.4 + 0.9 * Ease(u, 0.0, 0.7));
                            f["Cloud"].m_fScaleY = f["Cloud"].m_fScaleX;
                            f["Cloud"].m_fY = float(-10.0 * u);
                            f["Cloud"].m_Color = Color(1.0, 1.0, 1.0, 1.0 - Ease(u, 0.3, 1.0));
                        });
        else if (strName == "AcidZone")
            clip = Clip(1.0,
                        [](double, double u, SFrame& f)
                        {
                            f["Pool"].m_fScaleX = float(1.0 + 0.02 * Sin(u));
                            f["Pool"].m_fScaleY = float(1.0 - 0.02 * Sin(u));
                            f["Bubbles"].m_fScaleX = float(1.0 + 0.06 * Sin(u, 2.0));
                            f["Bubbles"].m_fScaleY = f["Bubbles"].m_fScaleX;
                            f["Bubbles"].m_Color = Color(1.0, 1.0, 1.0, 0.6 + 0.4 * Sin(u, 2.0));
                        });
        else if (strName == "ZapperInteraction")
            clip = Clip(0.125,
                        [](double, double u, SFrame& f)
                        {
                            f["Sparks"].m_fDegrees = u < 0.5 ? 0.0f : 45.0f;
                            f["Glow"].m_fScaleX = float(u < 0.5 ? 1.0 : 1.15);
                            f["Glow"].m_fScaleY = f["Glow"].m_fScaleX;
                        });
        else
            clip = Clip(0.25,
                        [](double, double u, SFrame& f)
                        {
                            f["Fizz"].m_fDegrees = float(90.0 * u);
                            f["Fizz"].m_fScaleX = float(1.0 + 0.2 * Sin(u));
                            f["Fizz"].m_fScaleY = f["Fizz"].m_fScaleX;
                        });
        if (!SaveClip(rig, clip, SLook(), EffectAnimationFile(strName), _Manager))
            return false;
    }
    return true;
}

QM_ANIMATION_SET(Towers, 20)
{
    return SaveFamily(EFamily::Towers, _Manager,
                      [](const SKindNames& _Kind, const SAnimationName& _Name, const CRig& _Rig)
                      { return _Kind.m_bDeckElement ? TowerClip(_Kind, _Name, _Rig) : FrostClip(_Name); });
}

QM_ANIMATION_SET(Creeps, 21)
{
    return SaveFamily(EFamily::Creeps, _Manager,
                      [](const SKindNames& _Kind, const SAnimationName& _Name, const CRig&) {
                          return _Kind.m_strClassName == "Shield" ? ShieldClip(_Name)
                                                                  : CreepClip(_Kind, _Name);
                      });
}

QM_ANIMATION_SET(Objects, 22)
{
    return SaveSourceFamily(EFamily::Objects, _Manager);
}

QM_ANIMATION_SET(Field, 23)
{
    return SaveFamily(EFamily::Field, _Manager,
                      [](const SKindNames& _Kind, const SAnimationName& _Name, const CRig&)
                      { return FieldClip(_Kind, _Name); });
}

QM_ANIMATION_SET(Tools, 24)
{
    return SaveSourceFamily(EFamily::Tools, _Manager);
}

/*
 * Turns a motion given as a function of time into keys for a skin's joints. The rig is loaded
 * first; SaveClip then steps through the clip, lets the clip's function fill a fresh frame, and
 * composes look, figure and part pose into one matrix and colour per part. A key reaches the
 * builder only when it differs from that part's last one.
 */
#include "tools/anims/Motion.h"

#include "tools/anims/AnimationBuilder.h"
#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"

#include "engine/animation/Joint.h"
#include "engine/animation/SkinData.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/FileName.h"
#include "foundation/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

namespace Tools::Kinds
{
// 32 ticks are sampled at 0, 2, ... 30 and 64 ticks at 0, 4, ... 60, which is 16 samples either
// way; 33 ticks already take the coarser step.
int SampleTicks(int _iLengthTicks)
{
    return _iLengthTicks <= 32 ? 2 : 4;
}

namespace
{

// A 2D affine map: x' = a x + c y + e, y' = b x + d y + f.
struct SAffine
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    // This map after _Other (first _Other, then this).
    SAffine operator*(const SAffine& _Other) const
    {
        // The offset of _Other passes through this map's turn and scale before this map's own is
        // added: scale 2 with e = 10 over an offset of 3 gives e = 2 * 3 + 10 = 16.
        return SAffine{a * _Other.a + c * _Other.b,     b * _Other.a + d * _Other.b,
                       a * _Other.c + c * _Other.d,     b * _Other.c + d * _Other.d,
                       a * _Other.e + c * _Other.f + e, b * _Other.e + d * _Other.f + f};
    }
};

// Translation, turn (degrees, clockwise on the y-down screen), scale.
SAffine Pose(double _fX, double _fY, double _fDegrees, double _fScaleX, double _fScaleY)
{
    const double fRadians = _fDegrees * std::numbers::pi / 180.0;
    const double fCos = std::cos(fRadians);
    const double fSin = std::sin(fRadians);
    // Scale comes first, then the turn, then the move, so a scale stretches along the part's own
    // axes. At 90 degrees and scale 1 the point (1, 0) lands on (0, 1), which is down on the
    // screen.
    return SAffine{_fScaleX * fCos, _fScaleX * fSin, -_fScaleY * fSin, _fScaleY * fCos, _fX, _fY};
}

Maths::CMatrix4x4 ToMatrix(const SAffine& _Map, float _fZ)
{
    // Rounded so that the text (printed with "%f") is the same on every run,
    // and no "-0.000000".
    const auto round = [](double _fValue) { return float(std::round(_fValue * 1e5) / 1e5) + 0.0f; };
    Maths::CMatrix4x4 matrix = Maths::CMatrix4x4::GetIdentity();
    matrix[0] = round(_Map.a);
    matrix[1] = round(_Map.b);
    matrix[4] = round(_Map.c);
    matrix[5] = round(_Map.d);
    matrix[12] = round(_Map.e);
    matrix[13] = round(_Map.f);
    matrix[14] = _fZ;
    return matrix;
}

Maths::CColor Multiply(const Maths::CColor& _A, const Maths::CColor& _B)
{
    return Maths::CColor(_A.r * _B.r, _A.g * _B.g, _A.b * _B.b, _A.a * _B.a);
}

Maths::CColor Clamped(const Maths::CColor& _Color)
{
    // Rounding to three decimals follows the clamp: 1.2 becomes 1 and 0.12345 becomes 0.123.
    const auto clamp = [](float _fValue)
    { return float(std::round(std::clamp(_fValue, 0.0f, 1.0f) * 1000.0f) / 1000.0f); };
    return Maths::CColor(clamp(_Color.r), clamp(_Color.g), clamp(_Color.b), clamp(_Color.a));
}

bool SameKey(const Maths::CMatrix4x4& _A, const Maths::CColor& _ColorA, const Maths::CMatrix4x4& _B,
             const Maths::CColor& _ColorB)
{
    // Exact comparison works because ToMatrix and Clamped have rounded small noise away; raw
    // values would give a still part needless keys.
    for (int i = 0; i < 16; ++i)
        if (_A[i] != _B[i])
            return false;
    return _ColorA.r == _ColorB.r && _ColorA.g == _ColorB.g && _ColorA.b == _ColorB.b &&
           _ColorA.a == _ColorB.a;
}
} // namespace

bool CRig::Load(const std::string& _strSkinPath, Engine::CResourceManager& _Manager)
{
    m_strSkinPath = _strSkinPath;
    // Emptied first, so that a second Load does not mix two skins and a failed one leaves no parts
    // or markers behind.
    m_Parts.clear();
    m_Rest.clear();
    m_Markers.clear();
    if (!std::filesystem::exists(_strSkinPath))
        return Fail("the skin " + _strSkinPath + " does not exist");
    Engine::CTypedResourceHandle<Engine::CSkinData> skin(
        _Manager.LoadResource(Base::CFileName(_strSkinPath.c_str())));
    Tools::KeepWhilePartRuns(skin);
    if (!skin.IsValid() || !skin->GetSkeleton())
        return Fail("the skin " + _strSkinPath + " does not load");
    // Walks the root's direct children only; joints deeper down become neither parts nor markers.
    for (const Engine::CJoint* pJoint = skin->GetSkeleton()->GetRoot()->GetFirstChild(); pJoint;
         pJoint = pJoint->GetNextSibling())
    {
        std::string strName = pJoint->GetName().GetString().c_str();
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        strName = strName.substr(strName.rfind('/') + 1);
        if (strName == "Pivot" || strName.rfind("DUMMY", 0) == 0)
        {
            m_Markers[strName] = pJoint->GetPosition();
            continue;
        }
        m_Parts.push_back(strName);
        m_Rest[strName] = pJoint->GetPosition();
    }
    return true;
}

Maths::CFloat3 CRig::GetRest(const std::string& _strPart) const
{
    const auto it = m_Rest.find(_strPart);
    return it == m_Rest.end() ? Maths::CFloat3() : it->second;
}

Maths::CFloat3 CRig::GetMarker(const std::string& _strMarker) const
{
    const auto it = m_Markers.find(_strMarker);
    return it == m_Markers.end() ? Maths::CFloat3() : it->second;
}

std::string NoNumberFault(double _fPhase)
{
    char szPhase[32];
    std::snprintf(szPhase, sizeof(szPhase), "%g", _fPhase);
    return std::string("the formula gives no number at u = ") + szPhase + " (a division by zero?)";
}

int Ticks(double _fSeconds)
{
    // The minimum of 1 gives SaveClip a sample and a length it can divide by: 0.001 s is 0.064
    // ticks, which rounds to 0 and becomes 1.
    return std::max(1, int(std::lround(_fSeconds * Anim::TicksPerSecond)));
}

bool SaveClip(const CRig& _Rig, const SClip& _Clip, const SLook& _Look, const std::string& _strPath,
              Engine::CResourceManager& _Manager)
{
    Anim::CAnimationBuilder builder(_Clip.m_iTicks);
    const SAffine look = Pose(_Look.m_fX, _Look.m_fY, 0.0, _Look.m_fScale, _Look.m_fScale);
    // The last key of each joint. It starts empty, so tick 0 keys every part, even one that never
    // moves.
    std::map<std::string, std::pair<Maths::CMatrix4x4, Maths::CColor>> last;
    for (int iTick = 0; iTick < _Clip.m_iTicks; iTick += SampleTicks(_Clip.m_iTicks))
    {
        SFrame frame;
        if (_Clip.m_Frame)
            _Clip.m_Frame(double(iTick) / Anim::TicksPerSecond, double(iTick) / _Clip.m_iTicks, frame);
        if (frame.m_iFaultLine != 0)
        {
            const CSourceScope scope(_Clip.m_strSource, frame.m_iFaultLine);
            return Fail(NoNumberFault(double(iTick) / _Clip.m_iTicks));
        }
        const SPartPose& figure = frame.m_Figure;
        const SAffine figureMap =
            look * Pose(figure.m_fX, figure.m_fY, figure.m_fDegrees, figure.m_fScaleX, figure.m_fScaleY);
        for (const std::string& strPart : _Rig.GetParts())
        {
            const auto it = frame.m_Parts.find(strPart);
            const SPartPose part = it == frame.m_Parts.end() ? SPartPose() : it->second;
            const Maths::CFloat3 vRest = _Rig.GetRest(strPart);
            // Applied from right to left: the part about its hinge, the figure about the pivot,
            // then the look. The part's offset is added to its rest, so a default pose leaves it
            // there.
            const SAffine map = figureMap * Pose(vRest.x + part.m_fX, vRest.y + part.m_fY, part.m_fDegrees,
                                                 part.m_fScaleX, part.m_fScaleY);
            Maths::CColor color = Multiply(Multiply(figure.m_Color, part.m_Color), _Look.m_Color);
            // A hidden part is still keyed, with alpha 0, rather than left out of the animation.
            if (std::find(_Look.m_Hidden.begin(), _Look.m_Hidden.end(), strPart) != _Look.m_Hidden.end())
                color.a = 0.0f;
            color = Clamped(color);
            const Maths::CMatrix4x4 matrix = ToMatrix(map, vRest.z);
            const std::string strJoint = "ROOT/" + strPart;
            const auto previous = last.find(strJoint);
            if (previous != last.end() &&
                SameKey(previous->second.first, previous->second.second, matrix, color))
                continue;
            last[strJoint] = {matrix, color};
            builder.Key(iTick, strJoint, matrix, color);
        }
    }
    for (const SMessage& message : _Clip.m_Messages)
    {
        // Rounding can reach the clip's end: 0.999 s in a 64-tick clip is 63.9 ticks, which rounds
        // to 64 and is clamped to 63.
        const int iTick =
            std::clamp(int(std::lround(message.m_fTime * Anim::TicksPerSecond)), 0, _Clip.m_iTicks - 1);
        builder.Message(iTick, message.m_strType, message.m_Params);
    }
    return builder.Save(_strPath, _Manager);
}
} // namespace Tools::Kinds

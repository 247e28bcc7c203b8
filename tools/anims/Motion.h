#pragma once

// The motion library of the kinds: animations made from functions of time
// over a skin's part joints, sampled into keys (a key is a whole pose, held
// until the next one, so motion is sampled: 32 keys a second where a part
// moves in a short motion, 16 in a long one, none where it holds still).
//
// A frame gives each part a pose relative to its rest (offset, turn in
// degrees clockwise about its joint, that is its hinge, scale and colour) and
// the whole figure a pose about the pivot (the skin's origin): a creep that
// shrinks into the ground shrinks as one.
//
//     Tools::Kinds::CRig rig;
//     rig.Load("Data/Actors/Creeps/Grunt.tvkskin", manager);
//     Tools::Kinds::SClip walk{32, [](double _fTime, double _fPhase, Tools::Kinds::SFrame& _Frame) {
//         _Frame["LegL"].m_fDegrees = 20.0f * float(std::sin(2 * Pi * _fPhase));
//     }};
//     walk.m_Messages.push_back({0.0, "PlaySound", {"Data/Sounds/Creeps/Spawn.wav"}});
//     Tools::Kinds::SaveClip(rig, walk, Tools::Kinds::SLook(), "Data/Anims/Creeps/GruntGoToCow.tvkanimation",
//     manager);
//
// A variant keeps its motion and changes its look (SLook): a colour over
// every part, a scale and an offset of the whole figure, parts hidden.

#include "foundation/Color.h"
#include "foundation/Float3.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine
{
class CResourceManager;
}

namespace Tools::Kinds
{
struct SPartPose
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fDegrees = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    Maths::CColor m_Color = Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f);
};

struct SFrame
{
    // The whole figure, about the pivot.
    SPartPose m_Figure;
    // The parts by name ("LegL"); a part not named keeps its rest.
    std::map<std::string, SPartPose> m_Parts;
    // The first line of a motion source whose formula gave no finite number
    // for this frame (a division by zero); 0 when none.
    int m_iFaultLine = 0;

    SPartPose& operator[](const std::string& _strPart) { return m_Parts[_strPart]; }
};

// The ticks between two keys of a motion of that length: every other tick
// for short motions, every fourth for the slow ones (idles, long moves): 32
// or 16 keys a second where a part moves.
int SampleTicks(int _iLengthTicks);

// The fault of a formula that gives no finite number (a frame's
// m_iFaultLine) at the phase u.
std::string NoNumberFault(double _fPhase);

// Fills the frame at _fTime seconds; _fPhase is the time over the length
// (0 at the start, just below 1 at the last sample).
using FrameFunction = std::function<void(double _fTime, double _fPhase, SFrame& _Frame)>;

struct SMessage
{
    // Seconds from the start (rounded to a tick).
    double m_fTime = 0.0;
    std::string m_strType;
    std::vector<std::string> m_Params;
};

struct SClip
{
    // 1/64 s ticks.
    int m_iTicks = 64;
    FrameFunction m_Frame;
    std::vector<SMessage> m_Messages;
    // The motion source it comes from ("Kinds/Motions/Objects.txt") and the
    // line of its block; empty for a motion written in C++.
    std::string m_strSource;
    int m_iSourceLine = 0;
};

// What a variant changes: a colour over every part, the whole figure scaled
// about the pivot and moved, parts hidden.
struct SLook
{
    Maths::CColor m_Color = Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f);
    float m_fScale = 1.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    std::vector<std::string> m_Hidden;
};

// The part joints of a skin at rest (its markers, "Pivot" and "DUMMY_…",
// are not parts and are never keyed).
class CRig
{
public:
    // Loads the skin through the manager. False, with a message on stderr.
    bool Load(const std::string& _strSkinPath, Engine::CResourceManager& _Manager);

    // The part names in the skin's joint order.
    const std::vector<std::string>& GetParts() const { return m_Parts; }
    bool HasPart(const std::string& _strPart) const { return m_Rest.count(_strPart) != 0; }
    // The joint's rest position (its hinge), relative to the pivot.
    Maths::CFloat3 GetRest(const std::string& _strPart) const;
    // A marker joint's position ("DUMMY_FIRE"); the pivot when there is none.
    Maths::CFloat3 GetMarker(const std::string& _strMarker) const;
    const std::string& GetSkinPath() const { return m_strSkinPath; }

private:
    std::string m_strSkinPath;
    std::vector<std::string> m_Parts;
    std::map<std::string, Maths::CFloat3> m_Rest;
    std::map<std::string, Maths::CFloat3> m_Markers;
};

// Samples the clip over the rig's parts with the look and saves it as an
// animation file. False, with a message naming the file.
bool SaveClip(const CRig& _Rig, const SClip& _Clip, const SLook& _Look, const std::string& _strPath,
              Engine::CResourceManager& _Manager);

// Ticks of a duration in seconds (rounded, at least 1).
int Ticks(double _fSeconds);
} // namespace Tools::Kinds

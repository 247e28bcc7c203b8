#pragma once

// Building and saving animations ("tvkanimation") for the content tool.
//
// Times are whole ticks of 1/64 s, so every length and key time is a multiple
// of 1/64 s. Keys drive part joints ("ROOT/Body"; never "ROOT"); a key is the
// joint's whole local pose, so a rig (the skin's joints at rest) lets poses be
// given as offsets from the rest position:
//
//     Tools::Anim::CAnimationBuilder walk(32);                      // 0.5 s
//     if (!walk.UseRig("Data/Actors/Creeps/Grunt.tvkskin", manager)) return false;
//     walk.Key(0, "ROOT/LegL", {0, 0, -15})                       // x, y, degrees
//         .Key(16, "ROOT/LegL", {0, 0, 15})
//         .Key(0, "ROOT/Body", {0, 0, 0, 1, 1, Maths::CColor(1, 1, 1, 1)})
//         .Message(16, "PlaySound", {"Data/Sounds/Creeps/Step.wav"});
//     if (!walk.Save("Data/Anims/Creeps/Walk.tvkanimation", manager)) return false;
//
// Message type names are written through the running application's
// animation player (so a content application must be started), and
// "PlaySound", "PlayVunVfx", "Import" and "SetAnimation" must name files that
// exist already: their handlers load them when the animation loads.
//
// An animation set is a function of its own file under tools/anims/,
// registered with QM_ANIMATION_SET(Name, Order); the anims step runs the sets
// by ascending order, then name (effects' animations first: a lower order).

#include "foundation/Color.h"
#include "foundation/Float3.h"
#include "foundation/Matrix4x4.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class CResourceManager;
}

namespace Tools::Anim
{
// Ticks per second.
constexpr int TicksPerSecond = 64;

// A pose relative to the joint's rest position: offset, rotation in degrees
// (clockwise on the y-down screen), scale and colour.
struct SPose
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fDegrees = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    Maths::CColor m_Color = Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f);
};

class CAnimationBuilder
{
public:
    explicit CAnimationBuilder(int _iLengthTicks) : m_iLengthTicks(_iLengthTicks) {}

    // Loads the skin (through the running manager) and keeps its joints' rest
    // translations. False, with the message, when the skin does not load.
    bool UseRig(const std::string& _strSkinPath, Engine::CResourceManager& _Manager);

    // A key of the pose on top of the joint's rest position (none without a rig).
    CAnimationBuilder& Key(int _iTick, const std::string& _strJoint, const SPose& _Pose);
    // A key of the whole local matrix and colour.
    CAnimationBuilder& Key(int _iTick, const std::string& _strJoint, const Maths::CMatrix4x4& _Matrix,
                           const Maths::CColor& _Color = Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f));
    // A message of the type name (as registered) with its parameters.
    CAnimationBuilder& Message(int _iTick, const std::string& _strType,
                               std::vector<std::string> _Params = {});

    // The local matrix of a pose at a rest translation.
    static Maths::CMatrix4x4 PoseMatrix(const SPose& _Pose, const Maths::CFloat3& _vRest);

    // Saves through the manager's animation saver (keys and messages sorted by
    // time). False, with a message naming the file, for a key on "ROOT" or
    // outside the length, an unknown message type, a parameter holding a
    // blank or a comma, a named file that does not exist, or a failed write.
    bool Save(const std::string& _strPath, Engine::CResourceManager& _Manager) const;

private:
    struct SKey
    {
        int m_iTick;
        std::string m_strJoint;
        Maths::CMatrix4x4 m_Matrix;
        Maths::CColor m_Color;
    };
    struct SMessage
    {
        int m_iTick;
        std::string m_strType;
        std::vector<std::string> m_Params;
    };

    int m_iLengthTicks;
    std::map<std::string, Maths::CFloat3> m_Rest;
    std::vector<SKey> m_Keys;
    std::vector<SMessage> m_Messages;
};

using AnimationSetFunction = bool (*)(Engine::CResourceManager& _Manager);
struct SAnimationSetRegistrar
{
    SAnimationSetRegistrar(int _iOrder, const char* _pName, AnimationSetFunction _pFunction);
};
// The registered sets by ascending order, then name.
std::vector<std::pair<std::string, AnimationSetFunction>> GetRegisteredAnimationSets();
} // namespace Tools::Anim

// Defines and registers an animation set:
//     QM_ANIMATION_SET(Creeps, 20) { ...; return true; }   // _Manager is the resource manager
#define QM_ANIMATION_SET(Name, Order)                                                                        \
    static bool QmAnimationSet_##Name(Engine::CResourceManager& _Manager);                                   \
    static const Tools::Anim::SAnimationSetRegistrar s_QmAnimationSetRegistrar_##Name(                       \
        Order, #Name, &QmAnimationSet_##Name);                                                               \
    static bool QmAnimationSet_##Name([[maybe_unused]] Engine::CResourceManager& _Manager)

/*
 * Collects keys and messages, turns them into an engine animation and saves it through the
 * resource manager; it also keeps the list of animation sets to run. Adding a key or message only
 * stores it, and the checks wait until Save. A pose becomes a matrix as soon as it is added, so
 * UseRig has to come before the poses that build on its rest positions. Save also needs a running
 * application, whose animation player supplies the message type ids. The sets register themselves
 * during static initialisation and are sorted when asked for.
 */
#include "tools/anims/AnimationBuilder.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Joint.h"
#include "engine/animation/SkinData.h"
#include "engine/app/Application.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/CRC32.h"
#include "foundation/FileName.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

namespace Tools::Anim
{
namespace
{
// The messages whose first parameter is a file their handlers load.
const std::set<std::string>& MessagesNamingFiles()
{
    static const std::set<std::string> s_Names = {"PlaySound", "PlayVunVfx", "Import", "SetAnimation"};
    return s_Names;
}

std::vector<std::pair<int, std::pair<std::string, AnimationSetFunction>>>& Registry()
{
    // The list is a local static, so it is built on first use. Registrars in other source files
    // run in no fixed order before main, and whichever comes first still finds a constructed list.
    static std::vector<std::pair<int, std::pair<std::string, AnimationSetFunction>>> s_Registry;
    return s_Registry;
}
} // namespace

bool CAnimationBuilder::UseRig(const std::string& _strSkinPath, Engine::CResourceManager& _Manager)
{
    if (!std::filesystem::exists(_strSkinPath))
        return Fail("the rig " + _strSkinPath + " does not exist");
    Engine::CTypedResourceHandle<Engine::CSkinData> skin(
        _Manager.LoadResource(Base::CFileName(_strSkinPath.c_str())));
    Tools::KeepWhilePartRuns(skin);
    if (!skin.IsValid() || !skin->GetSkeleton())
        return Fail("the rig " + _strSkinPath + " does not load");
    // Only the direct children of the root are walked, so a joint deeper in the skeleton gets no
    // rest position. Calling this again adds to the map and replaces the entries of joints with
    // the same name.
    for (const Engine::CJoint* pJoint = skin->GetSkeleton()->GetRoot()->GetFirstChild(); pJoint;
         pJoint = pJoint->GetNextSibling())
        m_Rest[pJoint->GetName().GetString().c_str()] = pJoint->GetPosition();
    return true;
}

CAnimationBuilder& CAnimationBuilder::Key(int _iTick, const std::string& _strJoint, const SPose& _Pose)
{
    // A joint without a recorded rest position is no error: its pose is placed about the origin.
    // The same holds for a key added before UseRig, because the position is looked up now and not
    // in Save.
    const auto rest = m_Rest.find(_strJoint);
    return Key(_iTick, _strJoint, PoseMatrix(_Pose, rest == m_Rest.end() ? Maths::CFloat3() : rest->second),
               _Pose.m_Color);
}

CAnimationBuilder& CAnimationBuilder::Key(int _iTick, const std::string& _strJoint,
                                          const Maths::CMatrix4x4& _Matrix, const Maths::CColor& _Color)
{
    // The tick and joint name are taken as they are, in any order; Save refuses the bad ones and
    // sorts the rest.
    m_Keys.push_back(SKey{_iTick, _strJoint, _Matrix, _Color});
    return *this;
}

CAnimationBuilder& CAnimationBuilder::Message(int _iTick, const std::string& _strType,
                                              std::vector<std::string> _Params)
{
    m_Messages.push_back(SMessage{_iTick, _strType, std::move(_Params)});
    return *this;
}

// Scales along the joint's own axes first, then rotates, then moves to the rest position plus the
// offset. Elements 0 and 1 hold the x axis, 4 and 5 the y axis, 12 to 14 the translation. With 90
// degrees and scales 2 and 1, the x axis becomes (0, 2) and the y axis (-1, 0), a clockwise turn
// where y points down.
Maths::CMatrix4x4 CAnimationBuilder::PoseMatrix(const SPose& _Pose, const Maths::CFloat3& _vRest)
{
    const double fRadians = double(_Pose.m_fDegrees) * std::numbers::pi / 180.0;
    const float fCos = float(std::cos(fRadians));
    const float fSin = float(std::sin(fRadians));
    Maths::CMatrix4x4 matrix = Maths::CMatrix4x4::GetIdentity();
    matrix[0] = _Pose.m_fScaleX * fCos;
    matrix[1] = _Pose.m_fScaleX * fSin;
    matrix[4] = -_Pose.m_fScaleY * fSin;
    matrix[5] = _Pose.m_fScaleY * fCos;
    matrix[12] = _vRest.x + _Pose.m_fX;
    matrix[13] = _vRest.y + _Pose.m_fY;
    // A pose has no depth offset, so the joint keeps the depth the rig gave it.
    matrix[14] = _vRest.z;
    return matrix;
}

bool CAnimationBuilder::Save(const std::string& _strPath, Engine::CResourceManager& _Manager) const
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    const Engine::CAnimationPlayer* pPlayer = pApplication ? pApplication->GetAnimationPlayer() : nullptr;
    if (!pPlayer)
        return Fail(_strPath + ": no running application to name the message types");
    if (m_iLengthTicks <= 0)
        return Fail(_strPath + ": an animation needs a length");
    // A valid resource under this path means that the manager already holds it, so two sets
    // writing the same file are caught here.
    if (_Manager.GetResource(_strPath.c_str()).IsValid())
        return Fail(_strPath + " is made twice");

    // Sorting works on copies because Save is const. The sort is stable, so entries on the same
    // tick keep the order in which they were added.
    std::vector<SKey> keys = m_Keys;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SKey& _A, const SKey& _B) { return _A.m_iTick < _B.m_iTick; });
    std::vector<SMessage> messages = m_Messages;
    std::stable_sort(messages.begin(), messages.end(),
                     [](const SMessage& _A, const SMessage& _B) { return _A.m_iTick < _B.m_iTick; });

    Engine::CTypedResourceHandle<Engine::CAnimation> animation =
        _Manager.GetResource<Engine::CAnimation>(_strPath.c_str());
    // Ticks become seconds here: 32 ticks give 0.5. As a tick is 1/64 s, a power of two, ordinary
    // tick counts convert to float without rounding.
    animation->SetLength(float(m_iLengthTicks) / TicksPerSecond);
    for (const SKey& key : keys)
    {
        if (key.m_strJoint.empty() || key.m_strJoint == "ROOT")
            return Fail(_strPath + ": a key drives " + (key.m_strJoint.empty() ? "no joint" : "ROOT") +
                        "; keys drive part joints");
        // Both ends count as inside: an animation of 128 ticks may have a key on tick 128, which a
        // loop needs to end on its starting pose.
        if (key.m_iTick < 0 || key.m_iTick > m_iLengthTicks)
            return Fail(_strPath + ": a key of " + key.m_strJoint + " lies outside the animation");
        Engine::CAnimationKey engineKey;
        engineKey.m_fTime = float(key.m_iTick) / TicksPerSecond;
        engineKey.m_Transformation = key.m_Matrix;
        engineKey.m_Color = key.m_Color;
        engineKey.m_JointName = Base::CHierarchicalName(key.m_strJoint.c_str());
        animation->AddKey(engineKey);
    }
    for (const SMessage& message : messages)
    {
        if (message.m_iTick < 0 || message.m_iTick > m_iLengthTicks)
            return Fail(_strPath + ": the message " + message.m_strType + " lies outside the animation");
        Engine::CAnimationMessage engineMessage;
        // The type name is matched against the handlers registered with the player, and the first
        // match gives the id. An id still below zero after the loop is taken as an unknown type.
        for (uint32_t i = 0; i < pPlayer->GetMessageHandlerCount(); ++i)
        {
            const Engine::CAnimationMessageHandler* pHandler = pPlayer->GetMessageHandler(i);
            if (pHandler->GetName() == message.m_strType.c_str())
            {
                engineMessage.m_iMessageTypeID = pHandler->GetMessageTypeId();
                break;
            }
        }
        if (engineMessage.m_iMessageTypeID < 0)
            return Fail(_strPath + ": no message type " + message.m_strType);
        for (const std::string& strParam : message.m_Params)
        {
            // An empty parameter passes this test, though not as the file name of a message that
            // must name one.
            if (strParam.find_first_of(" \t,") != std::string::npos)
                return Fail(_strPath + ": the parameter '" + strParam + "' holds a blank or a comma");
            engineMessage.m_ParamArray.push_back(strParam.c_str());
        }
        // Only the first parameter is checked as a file, and a relative path is resolved from the
        // working directory. The test for an empty list comes first, as it guards the access to
        // that parameter.
        if (MessagesNamingFiles().count(message.m_strType) &&
            (message.m_Params.empty() || !std::filesystem::exists(message.m_Params[0])))
            return Fail(_strPath + ": the " + message.m_strType + " message names " +
                        (message.m_Params.empty() ? std::string("no file")
                                                  : message.m_Params[0] + ", which does not exist"));
        engineMessage.m_fTime = float(message.m_iTick) / TicksPerSecond;
        animation->AddMessage(engineMessage);
    }
    std::error_code error;
    // An error here is not reported by itself; the outcome is judged after the save.
    std::filesystem::create_directories(std::filesystem::path(_strPath).parent_path(), error);
    const bool bSaved =
        _Manager.SaveResource(animation, Base::CFileName(_strPath.c_str())) != Base::CCRC32::Null() ||
        std::filesystem::exists(_strPath);
    return bSaved || Fail("cannot write " + _strPath);
}

// QM_ANIMATION_SET creates a static object of this type for each set, so the set is listed before
// main without being named in a central table.
SAnimationSetRegistrar::SAnimationSetRegistrar(int _iOrder, const char* _pName,
                                               AnimationSetFunction _pFunction)
{
    Registry().push_back({_iOrder, {_pName, _pFunction}});
}

std::vector<std::pair<std::string, AnimationSetFunction>> GetRegisteredAnimationSets()
{
    auto sets = Registry();
    // Sorting by order and then name makes the run independent of the order of registration.
    // Effects (10) thus comes before Towers (20) and Creeps (21), whose messages may name effect
    // files that must exist by then. The registry itself stays unsorted, as this is a copy.
    std::sort(sets.begin(), sets.end(),
              [](const auto& _A, const auto& _B)
              { return _A.first != _B.first ? _A.first < _B.first : _A.second.first < _B.second.first; });
    std::vector<std::pair<std::string, AnimationSetFunction>> result;
    // The order number has done its work by now, so callers get only the name and the function.
    for (const auto& entry : sets)
        result.push_back(entry.second);
    return result;
}
} // namespace Tools::Anim

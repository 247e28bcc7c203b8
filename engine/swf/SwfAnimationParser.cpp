/*
 * Turns the tags of an animation SWF into timed keys for its sprites and timed messages for its
 * frame labels. OnHeader sets the frame duration, each ShowFrame advances m_CurrentFrame, and a
 * placement or label met in between is stamped with the product of the two. OnTag hands a tag to
 * RegisterTag before acting on it, as OnPlacement looks up characters and depths in the tables
 * kept there. Keys stay unnamed until OnEnd, when all names and parents are known; it builds their
 * paths and sorts them, so GetKeys gives finished keys only after the parse.
 */
#include "engine/swf/SwfAnimationParser.h"

#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/app/Application.h"
#include "engine/swf/Tag.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <string>

namespace Engine::Swf
{
CSwfAnimationParser::CSwfAnimationParser() = default;

CSwfAnimationParser::~CSwfAnimationParser()
{
    m_Keys.clear();
    m_Messages.clear();
    m_LastKeys.clear();
    m_KeyCharacterIDs.clear();
    m_CharacterName.clear();
}

Base::CString CSwfAnimationParser::Prefix() const
{
    return "SWF file " + GetFileName() + ": ";
}

void CSwfAnimationParser::OnHeader(const CSwfFileHeader& _FileHeader)
{
    CSwfParser::OnHeader(_FileHeader);
    // The check has to come before the division below; a rate of 25 gives a frame duration of 0.04
    // seconds.
    ZK_CHECK_AS(_FileHeader.m_FrameRate > 0.0f, "_fileHeader.m_FrameRate > 0",
                Prefix() + "SWF frame rate is 0");
    // This is a starting value that OnTag raises when a timeline shows more frames. A header count
    // of 10 and a sprite with 24 ShowFrame tags end at 24.
    m_FrameCount = _FileHeader.m_FrameCount;
    m_FrameRate = _FileHeader.m_FrameRate;
    m_FrameDuration = 1.0f / m_FrameRate;
}

void CSwfAnimationParser::OnTag(CTag* _pTag)
{
    RegisterTag(_pTag);
    switch (_pTag->GetCode())
    {
    // FailCheck does not return, so control cannot run on into the ShowFrame case.
    case TagCode::RemoveObject:
    case TagCode::RemoveObject2:
        Base::FailCheck("0", Prefix() + "An object has been removed, or its name changed in frame #" +
                                 std::to_string(m_CurrentFrame));
    case TagCode::ShowFrame:
        ++m_CurrentFrame;
        m_FrameCount = std::max(m_FrameCount, m_CurrentFrame);
        break;
    case TagCode::End:
        m_CurrentFrame = 0;
        break;
    case TagCode::PlaceObject2:
        OnPlacement(*Base::DynamicCast<CPlaceObject2Tag>(_pTag, true));
        break;
    case TagCode::FrameLabel:
        OnFrameLabel(*Base::DynamicCast<CFrameLabelTag>(_pTag, true));
        break;
    default:
        break;
    }
}

int32_t CSwfAnimationParser::GetParent(int32_t _iSpriteId) const
{
    const auto it = m_SpriteParents.find(_iSpriteId);
    return it == m_SpriteParents.end() ? 0 : it->second;
}

const Base::CString& CSwfAnimationParser::GetClipName(int32_t _iCharacterId) const
{
    const auto it = m_CharacterName.find(_iCharacterId);
    return it == m_CharacterName.end() ? Base::CString::Null() : it->second;
}

// Finds the character, stops unless it is a sprite, then adds a key. A placement that carries a
// character gives its id directly; a pure move carries only a depth, and m_DepthCharacters tells
// which character filled it last. A placement with neither adds nothing.
void CSwfAnimationParser::OnPlacement(const CPlaceObject2Tag& _Placement)
{
    const Base::CString strDepth = std::to_string(_Placement.m_uDepth);
    int32_t iId = 0;
    const CCharacterTag* pClip = nullptr;
    if (_Placement.HasCharacter())
    {
        iId = _Placement.GetCharacterID();
        const auto character = m_Characters.find(iId);
        if (character == m_Characters.end() || !character->second)
        {
            Base::CLogger::GetInstance().Log(Prefix() + "the placement of character " + std::to_string(iId) +
                                                 " at depth " + strDepth +
                                                 " is skipped: no tag defines the character",
                                             Base::LogLevel::Warning);
            return;
        }
        pClip = Base::DynamicCast<CCharacterTag>(character->second, true);
        if (_Placement.HasName())
            m_CharacterName[iId] = Base::CHierarchicalName(_Placement.GetName()).GetString();
    }
    else if (_Placement.m_bPlaceFlagMove)
    {
        const auto depth = m_DepthCharacters.find(_Placement.m_uDepth);
        if (depth == m_DepthCharacters.end())
        {
            Base::CLogger::GetInstance().Log(Prefix() + "the move of depth " + strDepth +
                                                 " is skipped: no placement filled the depth",
                                             Base::LogLevel::Warning);
            return;
        }
        iId = depth->second;
        const auto character = m_Characters.find(iId);
        if (character == m_Characters.end() || !character->second)
        {
            Base::CLogger::GetInstance().Log(Prefix() + "the move of character " + std::to_string(iId) +
                                                 " at depth " + strDepth +
                                                 " is skipped: no tag defines the character",
                                             Base::LogLevel::Warning);
            return;
        }
        pClip = Base::DynamicCast<CCharacterTag>(character->second, true);
        if (pClip->GetCode() != TagCode::DefineSprite && m_CharacterName.find(iId) == m_CharacterName.end())
        {
            const auto parentName = m_CharacterName.find(GetParent(iId));
            ZK_CHECK_AS(parentName != m_CharacterName.end(), "oNameIter != m_CharacterName.End()",
                        Prefix() +
                            "A clip has changed names between frames or you are trying to animate a clip "
                            "that has no parent");
            m_CharacterName[iId] = parentName->second;
        }
    }
    else
    {
        return;
    }
    if (pClip->GetCode() != TagCode::DefineSprite)
        return;

    const auto last = m_LastKeys.find(iId);
    // A placement may state just what changes, so the new key starts from the clip's last one. A
    // clip placed at x = 10 and later given only a new colour gets a second key that still has x =
    // 10.
    CAnimationKey key = last != m_LastKeys.end() ? last->second : CAnimationKey();
    if (_Placement.m_bPlaceFlagHasMatrix)
    {
        const CMatrix& matrix = _Placement.m_Matrix;
        // The matrix replaces the earlier one as a whole and does not add to it, hence the start
        // from the identity: an absent scale means 1 and an absent rotation 0. A translation of
        // (10, 20) with scale 2 and no rotation gives elements 0 and 5 the value 2, element 12 the
        // value 10 and element 13 the value 20.
        Maths::CMatrix4x4 transformation = Maths::CMatrix4x4::GetIdentity();
        transformation[12] = matrix.m_fTranslateX;
        transformation[13] = matrix.m_fTranslateY;
        if (matrix.m_bHasScale)
        {
            transformation[0] = matrix.m_fScaleX;
            transformation[5] = matrix.m_fScaleY;
        }
        if (matrix.m_bHasRotate)
        {
            transformation[1] = matrix.m_fRotateSkew0;
            transformation[4] = matrix.m_fRotateSkew1;
        }
        key.m_Transformation = transformation;
    }
    if (_Placement.m_bPlaceFlagHasColorTransform)
        key.m_Color =
            _Placement.m_ColorTransform.m_Transformation.Apply(Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f));
    key.m_fTime = float(m_CurrentFrame) * m_FrameDuration;
    // m_Keys and m_KeyCharacterIDs must grow together, since OnEnd pairs them by index.
    m_Keys.push_back(key);
    m_KeyCharacterIDs.push_back(iId);
    m_LastKeys[iId] = key;
}

// Reads the label as words separated by spaces: the first names the message type, the rest are its
// parameters. A label "Sound step 2" would ask for the type "Sound" with the parameters "step" and
// "2".
void CSwfAnimationParser::OnFrameLabel(const CFrameLabelTag& _Label)
{
    const Base::CString strLabel = _Label.GetLabel().m_strString;
    ZK_CHECK_AS(!strLabel.IsEmpty(), "!strLabel.m_strString.IsEmpty()",
                Prefix() + "Found an empty Frame Label Frame #" + std::to_string(m_CurrentFrame));
    std::vector<Base::CString> pieces;
    strLabel.Split(pieces, " ");

    CApplication* pApplication = CApplication::GetInstance();
    CAnimationPlayer* pPlayer = pApplication ? pApplication->GetAnimationPlayer() : nullptr;
    ZK_CHECK(pPlayer != nullptr, Prefix() + "No animation player to resolve message types");
    bool bKnown = false;
    for (uint32_t i = 0; i < pPlayer->GetMessageHandlerCount() && !bKnown; ++i)
        bKnown = pPlayer->GetMessageHandler(i)->GetName() == pieces[0];
    ZK_CHECK_AS(bKnown, "iMessageTypeID != -1", Prefix() + "'" + pieces[0] + "' is an unknown messageType");

    CAnimationMessage message;
    message.m_fTime = float(m_CurrentFrame) * m_FrameDuration;
    message.m_iMessageTypeID = pPlayer->GetMessageTypeID(pieces[0]);
    message.m_ParamArray.assign(pieces.begin() + 1, pieces.end());
    // The handlers get a pointer to the message, so they have to run before push_back for their
    // changes to reach m_Messages.
    for (uint32_t i = 0; i < pPlayer->GetMessageHandlerCount(); ++i)
    {
        CAnimationMessageHandler* pHandler = pPlayer->GetMessageHandler(i);
        if (pHandler->GetMessageTypeId() == message.m_iMessageTypeID)
            pHandler->PreProcess(&message);
    }
    m_Messages.push_back(message);
}

// Runs once all tags are read, because a later placement can still rename a clip or change its
// parent. A clip "hand" held by "arm", itself on the main timeline, gets the path "arm/hand".
void CSwfAnimationParser::OnEnd()
{
    // Each clip's path once, walking up the clips that hold it.
    std::map<int32_t, Base::CHierarchicalName> paths;
    for (size_t i = 0; i < m_Keys.size(); ++i)
    {
        const int32_t iId = m_KeyCharacterIDs[i];
        auto path = paths.find(iId);
        if (path == paths.end())
        {
            Base::CHierarchicalName name(GetClipName(iId));
            size_t uSteps = 0;
            for (int32_t iClip = GetParent(iId); iClip != -1; iClip = GetParent(iClip))
            {
                if (++uSteps > m_SpriteParents.size() + 1)
                {
                    Base::FailCheck("uSteps <= m_SpriteParents.GetSize()",
                                    Prefix() + "clip nesting of sprite " + std::to_string(iId) +
                                        " forms a cycle");
                }
                name.Prepend(GetClipName(iClip));
            }
            path = paths.emplace(iId, name).first;
        }
        m_Keys[i].m_JointName = path->second;
    }
    // Sorting has to follow the naming: it reorders m_Keys but not m_KeyCharacterIDs, so the two
    // no longer match by index afterwards. Messages are not sorted and keep the order of the file.
    std::stable_sort(m_Keys.begin(), m_Keys.end());
    m_LastKeys.clear();
}

void CSwfAnimationParser::GetKeys(std::vector<CAnimationKey>& _Keys) const
{
    _Keys.insert(_Keys.end(), m_Keys.begin(), m_Keys.end());
}

void CSwfAnimationParser::GetMessages(std::vector<CAnimationMessage>& _Messages) const
{
    _Messages.insert(_Messages.end(), m_Messages.begin(), m_Messages.end());
}
} // namespace Engine::Swf

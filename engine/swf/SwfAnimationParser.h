#pragma once

// Engine::Swf::CSwfAnimationParser: the parser of animation files. Every
// placement or move of a clip (sprite) becomes an animation key (time, matrix,
// colour, clip path) and every frame label an animation message (time, type
// id, parameters), prepared by the animation player's handlers of its type.
//
// Keys are named by the instance names of the clip and the clips holding it,
// outermost first, joined by "/", as the mesh parser names the joints of the
// same clips in a skin. A clip moved without a name of its own takes its
// parent's. Times count the ShowFrame tags of the timeline being read
// (every End starts again at 0); the frame count is the larger of the
// header's and the longest timeline's.
//
// Checks: a removed object, an empty frame label, a label naming no message
// type, a moved unnamed clip whose parent has no name either, a frame rate of 0
// and clips whose nesting forms a cycle. A placement of a character that no
// tag defines, and a move of a depth that was never filled, are skipped with a
// Warning.

#include "engine/animation/Animation.h"
#include "engine/swf/SwfParser.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Engine::Swf
{
class CFrameLabelTag;
class CPlaceObject2Tag;

class CSwfAnimationParser : public CSwfParser
{
    ZK_DECLARE_TYPE(CSwfAnimationParser, CSwfParser)

    CSwfAnimationParser();
    ~CSwfAnimationParser() override;

    void OnHeader(const CSwfFileHeader& _FileHeader) override;
    void OnTag(CTag* _pTag) override;
    // Names the keys and sorts them by time (equal times keep their order).
    void OnEnd() override;

    uint32_t GetFrameCount() const { return m_FrameCount; }
    float GetFrameRate() const { return m_FrameRate; }
    // Appends copies.
    void GetKeys(std::vector<CAnimationKey>& _Keys) const;
    void GetMessages(std::vector<CAnimationMessage>& _Messages) const;

private:
    void OnPlacement(const CPlaceObject2Tag& _Placement);
    void OnFrameLabel(const CFrameLabelTag& _Label);
    int32_t GetParent(int32_t _iSpriteId) const;
    const Base::CString& GetClipName(int32_t _iCharacterId) const;
    Base::CString Prefix() const;

    // The instance name of each clip, by character id.
    std::map<int32_t, Base::CString> m_CharacterName;
    uint32_t m_FrameCount = 0;
    float m_FrameRate = 1.0f;
    float m_FrameDuration = 1.0f;
    // The frame being read, counted in the timeline being read.
    uint32_t m_CurrentFrame = 0;
    std::vector<CAnimationKey> m_Keys;
    std::vector<CAnimationMessage> m_Messages;
    // The last key of each clip, by character id.
    std::map<int32_t, CAnimationKey> m_LastKeys;
    // The clip of each key, parallel to m_Keys.
    std::vector<int32_t> m_KeyCharacterIDs;
};
} // namespace Engine::Swf

#pragma once

// Engine::CAnimation: a timed list of joint keys and a timed list of messages
// (the "tvkanimation" format, or the SWF importer, fills it). A key is a whole
// local pose of one joint (matrix and colour), applied as it is: there is no
// blending between keys. A message is sent when its time comes (play a sound,
// import an element, switch an animation, destroy, an event for the game).
// Both lists are kept in non-decreasing time order by whoever fills them: the
// animation track relies on it.

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/Color.h"
#include "foundation/HierarchicalName.h"
#include "foundation/Matrix4x4.h"
#include "foundation/String.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// One pose of one joint.
class CAnimationKey
{
public:
    // Seconds.
    float m_fTime = -1.0f;
    // The joint's local transformation.
    Maths::CMatrix4x4 m_Transformation = Maths::CMatrix4x4::GetIdentity();
    Maths::CColor m_Color = Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The full name of the joint the key drives.
    Base::CHierarchicalName m_JointName;

    // Keys sort by time.
    bool operator<(const CAnimationKey& _Other) const { return m_fTime < _Other.m_fTime; }
};

class CAnimationMessage
{
public:
    // Seconds.
    float m_fTime = -1.0f;
    // The type id of the message handlers that serve it (AnimationMessageHandler.h).
    int32_t m_iMessageTypeID = -1;
    std::vector<Base::CString> m_ParamArray;
    // The resource the message names, resolved by its handlers' PreProcess
    // when the animation is loaded.
    CResourceHandle m_ResourceUsed;
};

class CAnimation : public IResource
{
    ZK_DECLARE_TYPE(CAnimation, IResource)

    CAnimation() = default;
    ~CAnimation() override = default;

    // A new, empty instance (for the loader registry).
    static CAnimation* CreateResource() { return new CAnimation(); }

    // Seconds.
    void SetLength(float _fLength) { m_fLength = _fLength; }
    float GetLength() const { return m_fLength; }

    // Appends a copy.
    void AddKey(const CAnimationKey& _Key) { m_Keys.push_back(_Key); }
    void AddMessage(const CAnimationMessage& _Message) { m_Messages.push_back(_Message); }

    uint32_t GetKeyCount() const { return uint32_t(m_Keys.size()); }
    uint32_t GetMessageCount() const { return uint32_t(m_Messages.size()); }
    // The entry at the index, which must be below the count.
    const CAnimationKey& GetKey(uint32_t _uIndex) const;
    const CAnimationMessage& GetMessage(uint32_t _uIndex) const;
    CAnimationMessage& GetMessage(uint32_t _uIndex);

private:
    float m_fLength = 0.0f;
    std::vector<CAnimationKey> m_Keys;
    std::vector<CAnimationMessage> m_Messages;
};
} // namespace Engine

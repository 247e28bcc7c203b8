#pragma once

// Engine::CCompositeController: the animated object the rest of the program
// holds. It owns a copy of its data's skeleton, plays one animation at a time
// on it through a track of the application's animation player, and grows at
// run time: an "Import" message of its animation plugs another controller or
// skin (an imported element) under one of its joints, a "SetAnimation" message
// plays an animation on an imported element. A skin (Skin.h) is a controller
// that also draws a mesh.
//
// Data pending: until its data is loaded the controller has no skeleton; an
// animation set meanwhile waits (its track has no root) and starts from time 0
// once the data arrives.
//
// Messages of the own track: during the first pass of the animation (until
// the track loops once after SetAnimation), Import and SetAnimation messages
// are acted on here; every other message, and every message after the first
// loop, is raised on the AnimationMessage event.
//
// Imports: the element is created at once and named; its "Pivot" joint is
// brought to its origin and its root linked under the host joint as soon as
// its data is loaded (at once when it already is). An element played with
// destroy-at-end is deleted when its animation ends (inside its track's Ended
// event: the player deletes tracks only on its own update), and its instance
// name is free again.
//
// Broken data is a failed check: an Import naming a joint the host lacks
// ("Unkown joint name '<name>' in Import Message "), a second element of one
// instance name, SetAnimation with no element imported or naming none.
//
// Controllers are destroyed before the application's animation player.

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/animation/CompositeControllerData.h"
#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/Event.h"
#include "foundation/Float3.h"
#include "foundation/String.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine
{
class CAnimationPlayer;
class CJoint;
class CSkeleton;

class CCompositeController : public IRenderable
{
    ZK_DECLARE_TYPE(CCompositeController, IRenderable)

    using EndedSignature = void();
    using MessageSignature = void(const CAnimationMessage&);
    using EndedSubscriber = Base::CEventSubscriber<EndedSignature>;
    using MessageSubscriber = Base::CEventSubscriber<MessageSignature>;

    // A skin for skin data, a plain controller for other controller data; null
    // for a handle that is not valid. The caller owns it.
    static CCompositeController* Create(const CTypedResourceHandle<CCompositeControllerData>& _Data);

    // Copies the data's skeleton now when the data is loaded, else when it loads.
    explicit CCompositeController(const CTypedResourceHandle<CCompositeControllerData>& _Data);
    CCompositeController(const CCompositeController&) = delete;
    CCompositeController& operator=(const CCompositeController&) = delete;
    // Removes every imported element, destroys the track, then the skeleton.
    ~CCompositeController() override;

    // Renders the imported elements in import order.
    void Render(CRenderer& _Renderer) override;

    // The own copy of the data's skeleton; null until the data is loaded.
    CSkeleton* GetSkeleton() const { return m_pSkeleton.get(); }
    const CTypedResourceHandle<CCompositeControllerData>& GetData() const { return m_Data; }
    // The current track (owned by the animation player), or null before the
    // first SetAnimation.
    CAnimationTrack* GetTrack() const { return m_pTrack; }

    // Plays the animation from the start; the one already set keeps its time
    // and takes the new loop flag. Clears the looped flag.
    void SetAnimation(const CTypedResourceHandle<CAnimation>& _Animation, bool _bLoop);
    // With a track: starts it again with the loop flag.
    void PlayAnimation(bool _bLoop);
    // With a track: stops it (its Ended event is raised when it was playing).
    void StopAnimation();
    void SetAnimationTime(float _fTime);
    void SetAnimationSpeed(float _fSpeed);
    // The track's animation, or an empty handle without a track.
    const CTypedResourceHandle<CAnimation>& GetAnimation() const;

    // The world position of the joint whose leaf name is "Pivot"; (0, 0, 0)
    // without skeleton or without such a joint.
    Maths::CFloat3 GetPivotPosition() const;
    // With a skeleton: the root's local translation := the position (scale and
    // rotation stay).
    void SetPosition(const Maths::CFloat3& _vPosition);

    // Plugs an element made from the data under the host joint of that full
    // name, under the instance name when it is not empty. Returns the element
    // (owned by this controller); null for data that is not valid.
    CCompositeController* Import(const CTypedResourceHandle<CCompositeControllerData>& _Data,
                                 const Base::CString& _strJointName, const Base::CString& _strInstanceName);
    // Plays the animation on the element of the instance name (the last
    // imported one for an empty name); with _bDestroyAtEnd the element is
    // removed when the animation ends.
    void SetImportedAnimation(const CTypedResourceHandle<CAnimation>& _Animation, bool _bLoop,
                              bool _bDestroyAtEnd, const Base::CString& _strInstanceName);
    // Unlinks the element, forgets it and deletes it.
    void RemoveImported(CCompositeController* _pElement);
    void RemoveAllImported();

    // The imported elements in import order, and one by its instance name.
    const std::vector<CCompositeController*>& GetImportedElements() const { return m_Children; }
    CCompositeController* FindImported(const Base::CString& _strInstanceName) const;
    // Whether the element's root hangs under its host joint (false while its
    // data is loading).
    bool IsLinked() const { return m_pImportJoint == nullptr && m_pHost != nullptr; }

    // Raised when the own track ends (not when it loops).
    ZK_EVENT_ACCESSORS(AnimationEnded, EndedSubscriber)
    // The own track's messages that the controller does not act on itself.
    ZK_EVENT_ACCESSORS(AnimationMessage, MessageSubscriber)

protected:
    // The application's animation player (checked).
    static CAnimationPlayer& GetPlayer();

private:
    void OnDataLoaded();
    void OnAnimationMessage(CAnimationTrack* _pTrack, const CAnimationMessage& _Message);
    void OnTrackEnded(CAnimationTrack* _pTrack);
    void OnTrackLooped(CAnimationTrack* _pTrack);
    // On an element: its data has loaded, link it under its host joint.
    void OnImportedDataLoaded();
    // On an element: pivot to the origin, root under the joint.
    void LinkUnder(CJoint* _pJoint);
    // On an element: leaves its host joint, or drops the pending link.
    void Unlink();
    void DestroyTrack();

    std::unique_ptr<CSkeleton> m_pSkeleton;
    CAnimationTrack* m_pTrack = nullptr;
    Base::CEventMemberSubscriber<CCompositeController, CAnimationTrack::MessageSignature> m_MessageSubscriber;
    Base::CEventMemberSubscriber<CCompositeController, CAnimationTrack::TrackSignature> m_EndedSubscriber;
    Base::CEventMemberSubscriber<CCompositeController, CAnimationTrack::TrackSignature> m_LoopedSubscriber;
    Base::CEventMemberSubscriber<CCompositeController, void()> m_LoadedSubscriber;
    Base::CEvent<EndedSignature> m_EventAnimationEnded;
    Base::CEvent<MessageSignature> m_EventAnimationMessage;
    CTypedResourceHandle<CCompositeControllerData> m_Data;
    std::vector<CCompositeController*> m_Children;
    std::map<CAnimationTrack*, CCompositeController*> m_TrackOwners;
    std::map<Base::CString, CCompositeController*> m_NamedChildren;
    bool m_bLooped = false;
    bool m_bDestroyAtEnd = false;
    bool m_bWaitingForData = false;

    // As an imported element: the host, and the joint it waits to hang under
    // while its data loads (null once linked).
    CCompositeController* m_pHost = nullptr;
    CJoint* m_pImportJoint = nullptr;
    Base::CEventMemberSubscriber<CCompositeController, void()> m_ImportLoadedSubscriber;
};
} // namespace Engine

#pragma once

// Engine::CAnimationPlayer: the actor under which every animation track lives,
// and the registry of the animation message handlers, which it owns.
//
// When an animation is loaded, its loader turns each message name into a type
// id here and lets every handler of that id prepare the message (PreProcess).
// When a track raises a message, the first handler of its id (in registration
// order) processes it; no other handler is called.
//
// Tracks are deleted only on the player's own update: DestroyTrack unsubscribes
// and deactivates the track at once and deletes it at the player's next Update
// (or in the player's destructor). So an owner may destroy its track from
// inside any of the track's events, also when a Stop made outside the player's
// update raised it. Every owner of a track is destroyed before the player.

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/Actor.h"
#include "foundation/Event.h"
#include "foundation/String.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CAnimationMessageHandler;
class CJoint;

class CAnimationPlayer : public Base::CActor
{
    ZK_DECLARE_TYPE(CAnimationPlayer, Base::CActor)

    CAnimationPlayer();
    // Deletes every handler, then every track still held, then the actor.
    ~CAnimationPlayer() override;

    // The actor's update (the tracks run), then the deletion of the tracks
    // destroyed since the last update.
    bool Update(float _fDt) override;

    // A new track (stopped) on the root and the animation, a child of the
    // player, whose messages go to the handlers.
    CAnimationTrack* CreateTrack(CJoint* _pRoot, const CTypedResourceHandle<CAnimation>& _Animation);
    // Unsubscribes from the track's messages and deactivates it now; deletes it
    // at the next Update. Null: nothing.
    void DestroyTrack(CAnimationTrack* _pTrack);
    // When the handle differs from the track's: the track's time and cursors go
    // back to 0 and it takes the handle. The same handle changes nothing.
    void ChangeTrackAnimation(CAnimationTrack* _pTrack, const CTypedResourceHandle<CAnimation>& _Animation);

    // Appends the handler; the player owns it.
    void AddMessageHandler(CAnimationMessageHandler* _pHandler);
    uint32_t GetMessageHandlerCount() const { return uint32_t(m_Handlers.size()); }
    // The handler at the index, in registration order; the index must be below the count.
    CAnimationMessageHandler* GetMessageHandler(uint32_t _uIndex) const;
    // The type id of the first handler of that name (exact); another name fails
    // the check "'<name>' is an unknown messageType".
    int32_t GetMessageTypeID(const Base::CString& _strName) const;
    // The name of the first handler of that id; another id fails the check
    // "Type <id> is an unknown message Type ID".
    const Base::CString& GetMessageName(int32_t _iTypeId) const;

    // Hands the message to the first handler of its type id; none: nothing.
    void OnTrackMessage(CAnimationTrack* _pTrack, const CAnimationMessage& _Message);

    // Tracks destroyed and not deleted yet.
    uint32_t GetPendingTrackCount() const { return uint32_t(m_PendingTracks.size()); }

private:
    void DeletePendingTracks();

    std::vector<CAnimationMessageHandler*> m_Handlers;
    std::vector<CAnimationTrack*> m_PendingTracks;
    Base::CEventMemberSubscriber<CAnimationPlayer, CAnimationTrack::MessageSignature> m_MessageSubscriber;
};
} // namespace Engine

#pragma once

// Engine::CAnimationTrack: plays one animation on one joint tree. It is an actor
// that the animation player creates as its child (AnimationPlayer.h). Each
// update advances its clock by speed x dt, applies every key whose time has
// come (key time <= clock) to the joint below the root that the key names, then
// raises every message whose time has come.
//
// States: stopped (at construction; inactive), playing (active), paused
// (inactive, not stopped). Play goes to playing from any state; Stop from
// playing or paused to stopped, raising Ended; the end of an animation that
// does not loop is a Stop.
//
// How the clock behaves, as the game's animations are timed against it:
// - the clock may pass the length by up to one step: keys and messages up to
//   that time are applied in that update, and the wrap (or the stop) happens
//   on the next update. A track that does not loop is stopped by the first
//   update after its clock passed the length; its time is then 0;
// - a wrap subtracts one length per update: a step longer than the length
//   leaves the clock beyond the length, so every key and message is applied and
//   raised again on each update (the clock drifts upwards);
// - SetTime at or beyond the animation's length is ignored (so is any SetTime
//   while the animation is not loaded, whose length is 0 until then);
// - a key naming a joint the tree lacks is a failed check ("Joint Named <name>
//   is not found in the skin while playing<animation file>").
//
// A message's subscribers may act on the track while it is being raised: the
// message cursor has already moved past it (a Play from inside does not raise
// it again), and when they stop the track, move its time or change its
// animation, the messages that were due are not raised further.
//
// Whoever subscribed to a track's events unsubscribes before the track is
// destroyed; the player deletes tracks only on its own update (never while one
// of their events is being raised).

#include "engine/animation/Animation.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/Actor.h"
#include "foundation/Event.h"

#include <cstdint>

namespace Engine
{
class CJoint;

class CAnimationTrack : public Base::CActor
{
    ZK_DECLARE_TYPE(CAnimationTrack, Base::CActor)

    using TrackSignature = void(CAnimationTrack*);
    using MessageSignature = void(CAnimationTrack*, const CAnimationMessage&);
    using TrackSubscriber = Base::CEventSubscriber<TrackSignature>;
    using MessageSubscriber = Base::CEventSubscriber<MessageSignature>;

    // Stopped and inactive, time 0, speed 1, looping.
    CAnimationTrack(CJoint* _pRoot, const CTypedResourceHandle<CAnimation>& _Animation);
    ~CAnimationTrack() override;

    // Without animation, an animation not loaded yet, or no root, the track
    // waits (its clock does not move) and answers false.
    bool Update(float _fDt) override;

    // Activates the track with the loop flag, then applies the keys and raises
    // the messages due at the current time at once.
    void Play(bool _bLoop);
    // Nothing when stopped already; else deactivates, resets the time and the
    // cursors and raises Ended. The joints keep the last keys applied.
    void Stop();
    // Deactivates, keeping the time and the cursors.
    void Pause();
    // Ignored unless the value is below the animation's length. Going back
    // resets the time and the cursors first, so the keys and messages from
    // time 0 are applied and raised again; keys are applied at the next update.
    void SetTime(float _fTime);
    float GetTime() const { return m_fTime; }
    void SetSpeed(float _fSpeed) { m_fSpeed = _fSpeed; }
    float GetSpeed() const { return m_fSpeed; }
    void SetRoot(CJoint* _pRoot) { m_pRoot = _pRoot; }
    CJoint* GetRoot() const { return m_pRoot; }
    // Time and cursors back to 0.
    void ResetTime();

    bool IsLooping() const { return m_bLoop; }
    bool IsStopped() const { return m_bStopped && !IsActive(); }
    bool IsPaused() const { return !m_bStopped && !IsActive(); }

    const CTypedResourceHandle<CAnimation>& GetAnimation() const { return m_Animation; }
    // Takes another animation; time and cursors are left alone (the player's
    // ChangeTrackAnimation resets them first).
    void SetAnimation(const CTypedResourceHandle<CAnimation>& _Animation);

    ZK_EVENT_ACCESSORS(Ended, TrackSubscriber)
    ZK_EVENT_ACCESSORS(Looped, TrackSubscriber)
    ZK_EVENT_ACCESSORS(Message, MessageSubscriber)

private:
    // Applies the keys, then raises the messages, that are due at the time.
    void ApplyKeys();
    // Changes whenever the time, the cursors or the animation are reset.
    void Rewind();

    CJoint* m_pRoot;
    CTypedResourceHandle<CAnimation> m_Animation;
    float m_fTime = 0.0f;
    float m_fSpeed = 1.0f;
    uint32_t m_uKeyCursor = 0;
    uint32_t m_uMessageCursor = 0;
    Base::CEvent<TrackSignature> m_EventEnded;
    Base::CEvent<TrackSignature> m_EventLooped;
    Base::CEvent<MessageSignature> m_EventMessage;
    bool m_bStopped = true;
    bool m_bLoop = true;
    uint32_t m_uRewinds = 0;
};
} // namespace Engine

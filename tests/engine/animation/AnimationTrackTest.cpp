// Animation tracks and the animation player: the clock, keys, messages and
// events of a track, and the player's dispatch and deferred track deletion.

#include "engine/animation/AnimationTrack.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Skeleton.h"
#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Conversions.h"

#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using AnimationTest::CRecordingHandler;

namespace
{
// Records the track's events as "Looped", "Ended" and the message's first parameter.
class CTrackRecorder
{
public:
    // The track is handed the addresses of three members of this recorder, so the recorder must
    // stay alive and in place until Detach. The tests declare the recorder after the track, so it
    // is destroyed first, which is why they call Detach before the scope ends.
    void Attach(CAnimationTrack& _Track)
    {
        _Track.RegisterToEventEnded(&m_Ended);
        _Track.RegisterToEventLooped(&m_Looped);
        _Track.RegisterToEventMessage(&m_Message);
    }
    void Detach(CAnimationTrack& _Track)
    {
        _Track.UnregisterFromEventEnded(&m_Ended);
        _Track.UnregisterFromEventLooped(&m_Looped);
        _Track.UnregisterFromEventMessage(&m_Message);
    }
    // The events since the last call, joined by blanks.
    std::string Take()
    {
        // Empties the list as it reads it, so each comparison covers only what happened since the
        // previous one. Events keep the order they were raised in, as in "Looped m0 m5", and no
        // events give an empty string.
        std::string strEvents;
        for (const std::string& strEvent : m_Events)
            strEvents += (strEvents.empty() ? "" : " ") + strEvent;
        m_Events.clear();
        return strEvents;
    }

    std::vector<std::string> m_Events;
    // Optional hook run for each message, with which a test can act on the track while the track
    // is still raising its messages.
    std::function<void(CAnimationTrack*, const CAnimationMessage&)> m_OnMessage;

private:
    void OnEnded(CAnimationTrack*) { m_Events.push_back("Ended"); }
    void OnLooped(CAnimationTrack*) { m_Events.push_back("Looped"); }
    void OnMessage(CAnimationTrack* _pTrack, const CAnimationMessage& _Message)
    {
        // The text is stored before the hook runs, so a hook that stops the track yields "m5
        // Ended" and not "Ended m5". A message without parameters would make at(0) throw.
        m_Events.push_back(_Message.m_ParamArray.at(0));
        if (m_OnMessage)
            m_OnMessage(_pTrack, _Message);
    }

    Base::CEventMemberSubscriber<CTrackRecorder, CAnimationTrack::TrackSignature> m_Ended{
        this, &CTrackRecorder::OnEnded};
    Base::CEventMemberSubscriber<CTrackRecorder, CAnimationTrack::TrackSignature> m_Looped{
        this, &CTrackRecorder::OnLooped};
    Base::CEventMemberSubscriber<CTrackRecorder, CAnimationTrack::MessageSignature> m_Message{
        this, &CTrackRecorder::OnMessage};
};

// Only element 12 of the transformation is set, and X() reads that same element back from the
// joint, so one number tells which key was applied last.
CAnimationKey TrackKey(float _fTime, const char* _pJoint, float _fX)
{
    CAnimationKey Key;
    Key.m_fTime = _fTime;
    Key.m_JointName = _pJoint;
    Key.m_Transformation[12] = _fX;
    return Key;
}

// The default type 5 is the id that the handlers "First" and "Second" share in the player test;
// the other tests look only at the text.
CAnimationMessage Message(float _fTime, const char* _pText, int32_t _iType = 5)
{
    CAnimationMessage Message;
    Message.m_fTime = _fTime;
    Message.m_iMessageTypeID = _iType;
    Message.m_ParamArray.push_back(_pText);
    return Message;
}

class AnimationTrackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pJoint = m_Skeleton.GetRoot()->AddNewChild();
        // Keys address their joint by name, so this must match the "Body" used in the keys below.
        m_pJoint->SetName("Body");
        // 1 s: keys at 0, 0.4 (exactly one step), 0.7 and 1; messages at 0, 0.5 and 1.
        m_Animation = m_Manager.GetResource<CAnimation>("Walk.tvkanimation");
        m_Animation->SetLength(1.0f);
        for (const CAnimationKey& key :
             {TrackKey(0.0f, "Body", 0), TrackKey(0.4f, "Body", 4), TrackKey(0.7f, "Body", 7), TrackKey(1.0f, "Body", 10)})
            m_Animation->AddKey(key);
        for (const CAnimationMessage& message :
             {Message(0.0f, "m0"), Message(0.5f, "m5"), Message(1.0f, "m10")})
            m_Animation->AddMessage(message);
        // The animation is filled by hand and not read from disk, so it has to be marked as loaded
        // here; a track does not advance on an animation that is still pending.
        m_Animation->NotifyLoaded();
    }
    void TearDown() override { m_Animation.Release(); }

    float X() const { return m_pJoint->GetTransformation()[12]; }

    // Declared first, so the manager is constructed before the animation handle and destroyed
    // after it.
    CResourceManager m_Manager{GetEngineResourceRows()};
    CSkeleton m_Skeleton;
    CJoint* m_pJoint = nullptr;
    CTypedResourceHandle<CAnimation> m_Animation;
};

// One row of a timeline: the action to run, then the time, the joint's X and the events expected
// right after it. Rows build on each other, because the whole table runs on a single track.
struct SStep
{
    const char* m_pWhat;
    std::function<void(CAnimationTrack&)> m_Act;
    float m_fTime;
    float m_fX;
    const char* m_pEvents;
};

auto Update(float _fDt)
{
    // Captures by value, since the lambda is stored in a table and runs long after this function
    // has returned.
    return [_fDt](CAnimationTrack& _Track) { _Track.Update(_fDt); };
}
auto Play(bool _bLoop)
{
    return [_bLoop](CAnimationTrack& _Track) { _Track.Play(_bLoop); };
}
auto SetTime(float _fTime)
{
    return [_fTime](CAnimationTrack& _Track) { _Track.SetTime(_fTime); };
}
} // namespace

TEST_F(AnimationTrackTest, TimelineAtStepsOfFourTenths)
{
    // Four steps of 0.4 give 0.4, 0.8, 1.2, and then 1.2 - 1.0 + 0.4 = 0.6. The wrap happens at
    // the start of the update after the one that passed the length, so the last key and message
    // are still seen at 1.2. The pass to 0.6 restarts the keys, so X is 4 from the key at 0.4, and
    // m0 and m5 are both raised again. SetTime only moves the clock: X stays 4 at time 0.1 until
    // Update(0) applies the key at 0.
    const std::vector<SStep> Looping = {
        {"Play applies what is due at once", Play(true), 0.0f, 0, "m0"},
        {"a key exactly at the time is applied", Update(0.4f), 0.4f, 4, ""},
        {"", Update(0.4f), 0.8f, 7, "m5"},
        {"past the length: keys applied, no wrap yet", Update(0.4f), 1.2f, 10, "m10"},
        {"wraps to 0.2, then advances to 0.6", Update(0.4f), 0.6f, 4, "Looped m0 m5"},
        {"SetTime at the length does nothing", SetTime(1.0f), 0.6f, 4, ""},
        {"SetTime beyond the length does nothing", SetTime(3.0f), 0.6f, 4, ""},
        {"SetTime backwards resets, keys wait for the update", SetTime(0.1f), 0.1f, 4, ""},
        {"", Update(0.0f), 0.1f, 0, "m0"},
        {"SetTime forwards", SetTime(0.6f), 0.6f, 0, ""},
        {"", Update(0.0f), 0.6f, 4, "m5"},
        {"speed 0 holds the time", [](CAnimationTrack& _Track) { _Track.SetSpeed(0.0f); }, 0.6f, 4, ""},
        {"", Update(0.4f), 0.6f, 4, ""},
        {"", Update(0.4f), 0.6f, 4, ""},
    };
    // The same clock without looping: 1.2 is still reached, and the next update stops the track
    // instead of wrapping. Stopping sets the time to 0 but leaves the joint at 10, the last key
    // applied; X returns to 0 only when Play applies the key at 0 again.
    const std::vector<SStep> Once = {
        {"Play applies what is due at once", Play(false), 0.0f, 0, "m0"},
        {"", Update(0.4f), 0.4f, 4, ""},
        {"", Update(0.4f), 0.8f, 7, "m5"},
        {"", Update(0.4f), 1.2f, 10, "m10"},
        {"stops: Ended once, time 0, the joint keeps its key", Update(0.4f), 0.0f, 10, "Ended"},
        {"a stopped track does not move", Update(0.4f), 0.0f, 10, ""},
        {"a second Stop raises nothing", [](CAnimationTrack& _Track) { _Track.Stop(); }, 0.0f, 10, ""},
        {"Play again starts from 0", Play(false), 0.0f, 0, "m0"},
        {"Pause keeps time and cursors", [](CAnimationTrack& _Track) { _Track.Pause(); }, 0.0f, 0, ""},
        {"", Update(0.4f), 0.0f, 0, ""},
        {"Stop of a paused track ends it", [](CAnimationTrack& _Track) { _Track.Stop(); }, 0.0f, 0, "Ended"},
    };

    // Each table gets a new track, but the skeleton is shared, so the second one starts with the
    // joint where the first left it, at 4. Its opening Play applies the key at 0, which brings X
    // to the expected 0.
    for (const auto* pSteps : {&Looping, &Once})
    {
        CAnimationTrack Track(m_Skeleton.GetRoot(), m_Animation);
        EXPECT_TRUE(Track.IsStopped());
        CTrackRecorder Recorder;
        Recorder.Attach(Track);
        int iStep = 0;
        for (const SStep& Step : *pSteps)
        {
            SCOPED_TRACE(std::string(pSteps == &Looping ? "looping" : "once") + " step " +
                         std::to_string(iStep++) + " " + Step.m_pWhat);
            Step.m_Act(Track);
            // The time is a sum of float steps and needs a tolerance. X can be compared exactly
            // because keys are applied as they are, without blending: at 0.8 it is 7, where a
            // blend between the keys at 0.7 and 1 would give 8.
            EXPECT_NEAR(Track.GetTime(), Step.m_fTime, 1e-5f);
            EXPECT_EQ(X(), Step.m_fX);
            EXPECT_EQ(Recorder.Take(), Step.m_pEvents);
        }
        Recorder.Detach(Track);
    }
}

TEST_F(AnimationTrackTest, TrackWaitsForItsAnimationAndItsRoot)
{
    CTypedResourceHandle<CAnimation> Pending = m_Manager.GetResource<CAnimation>("Pending.tvkanimation");
    Pending->SetLength(1.0f);
    // Neither this nor the length marks the animation as loaded; only NotifyLoaded further down
    // does.
    Pending->AddKey(TrackKey(0.0f, "Body", 3));
    {
        CAnimationTrack Track(m_Skeleton.GetRoot(), Pending);
        Track.Play(true);
        // While the animation is pending, Update returns false and the 0.5 is not saved up, so the
        // clock still reads 0 afterwards.
        EXPECT_FALSE(Track.Update(0.5f));
        EXPECT_EQ(Track.GetTime(), 0.0f);
        Pending->NotifyLoaded();
        // The earlier Play is remembered, so no second call is needed. The clock starts from 0 and
        // reaches 0.5, and the key at 0 puts the joint at 3.
        EXPECT_TRUE(Track.Update(0.5f));
        EXPECT_EQ(X(), 3.0f);

        Track.SetRoot(nullptr);
        // Without a root there is no joint to move, so the update is refused and the clock stays
        // at 0.5 instead of going to 0.75.
        EXPECT_FALSE(Track.Update(0.25f));
        EXPECT_EQ(Track.GetTime(), 0.5f);
    }
    Pending.Release();
}

TEST_F(AnimationTrackTest, StepLongerThanTheLengthReplaysEveryUpdate)
{
    CAnimationTrack Track(m_Skeleton.GetRoot(), m_Animation);
    CTrackRecorder Recorder;
    Recorder.Attach(Track);
    Track.Play(true);
    Track.Update(2.5f);
    // Includes m0, which Play raised before the update; the update itself raises m5 and m10 and
    // leaves the clock at 2.5.
    EXPECT_EQ(Recorder.Take(), "m0 m5 m10");
    // One length is taken off per update: the clock drifts upwards.
    Track.Update(2.5f);
    EXPECT_EQ(Recorder.Take(), "Looped m0 m5 m10");
    // 2.5 - 1.0 + 2.5 = 4.0. Taking off every whole length would give 0.5 + 2.5 = 3.0 instead. The
    // clock is still past the length, so the next update would wrap and replay everything again.
    EXPECT_FLOAT_EQ(Track.GetTime(), 4.0f);
    Recorder.Detach(Track);
}

TEST_F(AnimationTrackTest, KeyOnAMissingJointIsAFailedCheck)
{
    // The joint is looked up when the key falls due, not when the key is added or when Play is
    // called. At 0.9 the key lies beyond what Play applies at time 0, so the check fails in the
    // update.
    m_Animation->AddKey(TrackKey(0.9f, "Body/Missing", 1));
    CAnimationTrack Track(m_Skeleton.GetRoot(), m_Animation);
    Track.Play(false);
    EXPECT_CHECK_FAILS(Track.Update(1.0f), "Joint Named Body/Missing is not found in the skin while playing");
}

TEST_F(AnimationTrackTest, SubscribersMayActOnTheTrackDuringAMessage)
{
    CAnimationTrack Track(m_Skeleton.GetRoot(), m_Animation);
    CTrackRecorder Recorder;
    Recorder.Attach(Track);

    // Play from inside a message does not raise that message again.
    Recorder.m_OnMessage = [](CAnimationTrack* _pTrack, const CAnimationMessage&) { _pTrack->Play(true); };
    // m0 is raised inside this call, and its hook calls Play again. Raising m0 a second time from
    // there would call the hook again without end.
    Track.Play(true);
    EXPECT_EQ(Recorder.Take(), "m0");

    // A Stop from inside ends the messages that were due.
    Recorder.m_OnMessage = [](CAnimationTrack* _pTrack, const CAnimationMessage& _Message)
    {
        if (_Message.m_ParamArray[0] == "m5")
            _pTrack->Stop();
    };
    // Reaching 1.0 makes both m5 and m10 due. The hook stops the track at m5, so Ended follows at
    // once and m10 is dropped.
    Track.Update(1.0f);
    EXPECT_EQ(Recorder.Take(), "m5 Ended");
    EXPECT_TRUE(Track.IsStopped());
    EXPECT_EQ(Track.GetTime(), 0.0f);
    Recorder.Detach(Track);
}

TEST_F(AnimationTrackTest, PlayerDispatchesToTheFirstHandlerOfTheId)
{
    std::vector<std::string> Calls;
    CAnimationPlayer Player;
    Player.Activate();
    Player.AddMessageHandler(new CRecordingHandler("First", 5, Calls));
    Player.AddMessageHandler(new CRecordingHandler("Second", 5, Calls));
    Player.AddMessageHandler(new CRecordingHandler("Other", 6, Calls));
    // Names find their own handler, but an id finds the first one added: "Second" gives 5, and 5
    // gives "First". Names are case sensitive, so "first" is unknown.
    EXPECT_EQ(Player.GetMessageTypeID("Second"), 5);
    EXPECT_EQ(Player.GetMessageName(5), "First");
    EXPECT_CHECK_FAILS(Player.GetMessageName(7), "Type 7 is an unknown message Type ID");
    EXPECT_CHECK_FAILS(Player.GetMessageTypeID("first"), "'first' is an unknown messageType");

    // Both fall due together with m10. Type 6 reaches "Other" after m10, in the order added; type
    // 9 has no handler and is passed over without a failed check.
    m_Animation->AddMessage(Message(1.0f, "other", 6));
    m_Animation->AddMessage(Message(1.0f, "nobody", 9));
    CAnimationTrack* pTrack = Player.CreateTrack(m_Skeleton.GetRoot(), m_Animation);
    EXPECT_EQ(pTrack->GetParent(), &Player);
    EXPECT_TRUE(pTrack->IsStopped());
    // Play already dispatches m0, before the player's first update.
    pTrack->Play(false);
    Player.Update(1.0f);
    EXPECT_EQ(Calls, (std::vector<std::string>{"First Process m0", "First Process m5", "First Process m10",
                                               "Other Process other"}));
    // The time equals the length and the track has not been reset, as stopping waits for a later
    // update.
    EXPECT_EQ(pTrack->GetTime(), 1.0f);

    // Another animation starts the track over; the same one changes nothing.
    Player.ChangeTrackAnimation(pTrack, m_Animation);
    EXPECT_EQ(pTrack->GetTime(), 1.0f);
    // Never given a length or marked as loaded, yet the change below takes effect at once.
    CTypedResourceHandle<CAnimation> Other = m_Manager.GetResource<CAnimation>("Other.tvkanimation");
    Player.ChangeTrackAnimation(pTrack, Other);
    EXPECT_EQ(pTrack->GetTime(), 0.0f);
    EXPECT_EQ(pTrack->GetAnimation(), Other);
    Other.Release();
    // The player's destructor deletes the tracks left.
}

TEST_F(AnimationTrackTest, OwnerDestroysItsTrackFromInsideEnded)
{
    CAnimationPlayer Player;
    Player.Activate();

    // An owner that, on Ended, destroys its track and then itself.
    struct SOwner
    {
        CAnimationPlayer* m_pPlayer;
        CAnimationTrack* m_pTrack = nullptr;
        Base::CEventMemberSubscriber<SOwner, CAnimationTrack::TrackSignature> m_Ended{this, &SOwner::OnEnded};
        void OnEnded(CAnimationTrack* _pTrack)
        {
            // The subscriber is a member of this owner, and the track outlives the owner until the
            // player deletes it. It must be unregistered first, or the track would keep a pointer
            // into freed memory.
            _pTrack->UnregisterFromEventEnded(&m_Ended);
            // Only queues the track. It is still in the middle of raising Ended, so deleting it
            // here would pull it away from under its own call.
            m_pPlayer->DestroyTrack(_pTrack);
            // Has to come last, since no member may be touched afterwards.
            delete this;
        }
    };

    // A Stop made outside the player's update.
    SOwner* pOwner = new SOwner{&Player};
    CAnimationTrack* pTrack = Player.CreateTrack(m_Skeleton.GetRoot(), m_Animation);
    pTrack->RegisterToEventEnded(&pOwner->m_Ended);
    pTrack->Play(false);
    pTrack->Stop();
    // The queued track is still a child and can still be read, but it is inactive. The next player
    // update deletes it, and pTrack is invalid from then on.
    EXPECT_EQ(Player.GetChildCount(), 1u);
    EXPECT_EQ(Player.GetPendingTrackCount(), 1u);
    EXPECT_FALSE(pTrack->IsActive());
    Player.Update(0.1f);
    EXPECT_EQ(Player.GetChildCount(), 0u);

    // The end of the animation during the player's update.
    pOwner = new SOwner{&Player};
    pTrack = Player.CreateTrack(m_Skeleton.GetRoot(), m_Animation);
    pTrack->RegisterToEventEnded(&pOwner->m_Ended);
    pTrack->Play(false);
    Player.Update(1.5f);
    // 1.5 is past the length of 1, but the track stops only at the start of its next update, so it
    // is still playing and the owner still exists.
    EXPECT_EQ(Player.GetChildCount(), 1u);
    // This update raises Ended, which queues the track, and the queue is emptied before the call
    // returns.
    Player.Update(0.1f);
    EXPECT_EQ(Player.GetChildCount(), 0u);

    // Destroyed twice before the update: deleted once.
    pTrack = Player.CreateTrack(m_Skeleton.GetRoot(), m_Animation);
    // The second request must not queue the track again, as that would delete it twice. A null
    // track is accepted and ignored.
    Player.DestroyTrack(pTrack);
    Player.DestroyTrack(pTrack);
    Player.DestroyTrack(nullptr);
    Player.Update(0.1f);
    EXPECT_EQ(Player.GetChildCount(), 0u);
}

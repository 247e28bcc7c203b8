// Composite controllers: animations set before the data loads, imports from
// animation messages (also of data still loading), destroy-at-end elements,
// the first-pass rule of looping animations, and deletion at any time.

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/CompositeController.h"
#include "engine/animation/Skin.h"
#include "tests/engine/animation/FigureTestSupport.h"
#include "tests/support/CheckFailure.h"

#include "foundation/2DVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace FigureTest;

namespace
{
// Type ids of the messages built below. On the first pass the controller acts on Import and
// SetAnimation itself, while DoEvent is left to the subscribers of its AnimationMessage event.
constexpr int32_t Import = 2;
constexpr int32_t SetAnimation = 4;
constexpr int32_t DoEvent = 5;

// Records the type ids raised on a controller's AnimationMessage event and its AnimationEnded.
class CControllerRecorder
{
public:
    // Registers on construction and unregisters on destruction, so a recorder must be declared
    // after its controller: it is then destroyed first, while the controller can still be reached.
    explicit CControllerRecorder(CCompositeController& _Controller) : m_Controller(_Controller)
    {
        m_Controller.RegisterToEventAnimationMessage(&m_Message);
        m_Controller.RegisterToEventAnimationEnded(&m_Ended);
    }
    ~CControllerRecorder()
    {
        m_Controller.UnregisterFromEventAnimationMessage(&m_Message);
        m_Controller.UnregisterFromEventAnimationEnded(&m_Ended);
    }
    std::vector<int32_t> m_Messages;
    int m_iEnded = 0;

private:
    void OnMessage(const CAnimationMessage& _Message) { m_Messages.push_back(_Message.m_iMessageTypeID); }
    void OnEnded() { ++m_iEnded; }

    CCompositeController& m_Controller;
    Base::CEventMemberSubscriber<CControllerRecorder, void(const CAnimationMessage&)> m_Message{
        this, &CControllerRecorder::OnMessage};
    Base::CEventMemberSubscriber<CControllerRecorder, void()> m_Ended{this, &CControllerRecorder::OnEnded};
};

class CompositeControllerTest : public CFigureTest
{
protected:
    // One joint, "Hand", at x = 100, so anything hung on it is easy to tell from something left at
    // the origin. With false the data stays pending until the test calls NotifyLoaded.
    CTypedResourceHandle<CCompositeControllerData> Host(bool _bLoaded = true)
    {
        return ControllerData("host.tvkcompositecontroller", {{"Hand", "", 100, 0}}, _bLoaded);
    }
    // The gun: "Pivot" at (7, 3), "Muzzle" at (20, 0).
    CTypedResourceHandle<CCompositeControllerData> Gun(bool _bLoaded = true)
    {
        return ControllerData("gun.tvkcompositecontroller", {{"Pivot", "", 7, 3}, {"Muzzle", "", 20, 0}},
                              _bLoaded);
    }
    // 0.2 s, moving the muzzle.
    CTypedResourceHandle<CAnimation> Fire()
    {
        // The two values tell how far it got: 25 means that it has started, 30 that the key at 0.1
        // was applied as well.
        return Animation("fire.tvkanimation", 0.2f, {Key(0, "Muzzle", 25), Key(0.1f, "Muzzle", 30)}, {});
    }
};
} // namespace

TEST_F(CompositeControllerTest, AnAnimationSetBeforeTheDataWaitsThenPlaysFromTimeZero)
{
    auto Data = Host(false);
    auto Wave = Animation("wave.tvkanimation", 1.0f, {Key(0, "Hand", 5), Key(0.5f, "Hand", 9)}, {});
    CCompositeController Controller(Data);
    Controller.SetAnimation(Wave, false);
    // Two updates pass while the data is pending. The track already exists, but it has no skeleton
    // to move, so its clock stays at 0.
    Animate(0.3f, 2);
    ASSERT_NE(Controller.GetTrack(), nullptr);
    EXPECT_EQ(Controller.GetTrack()->GetTime(), 0.0f);
    EXPECT_EQ(Controller.GetSkeleton(), nullptr);

    Data->NotifyLoaded();
    ASSERT_NE(Controller.GetSkeleton(), nullptr);
    // Loading builds the skeleton and hands its root to the track that was waiting, without
    // another call to SetAnimation.
    EXPECT_EQ(Controller.GetTrack()->GetRoot(), Controller.GetSkeleton()->GetRoot());
    Animate(0.3f);
    // Only the update after loading counts: 0.3, not the 0.9 of all three.
    EXPECT_NEAR(Controller.GetTrack()->GetTime(), 0.3f, 1e-6f);
    const CJoint* pHand = Controller.GetSkeleton()->GetRoot()->GetFirstChild();
    // The key at 0 has been applied; the one at 0.5 is not due yet.
    EXPECT_EQ(pHand->GetTransformation()[12], 5.0f);

    // The same animation again keeps the time and the keys applied.
    Controller.SetAnimation(Wave, true);
    // Only the loop flag changes. Starting over would put the clock back to 0.
    EXPECT_NEAR(Controller.GetTrack()->GetTime(), 0.3f, 1e-6f);
    EXPECT_TRUE(Controller.GetTrack()->IsLooping());
    EXPECT_EQ(Controller.GetAnimation(), Wave);
}

TEST_F(CompositeControllerTest, AnImportOfDataStillLoadingLinksItWithItsPivotOnTheHostJoint)
{
    // The final false leaves the skin pending, so the import has to work without knowing its
    // joints.
    auto GunSkin = SkinData("gun.tvkskin", {{"Pivot", "", 7, 3}}, {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)},
                            {"Pivot", "Pivot", "Pivot"}, {0, 1, 2}, false);
    CCompositeController Controller(Host());
    // The element exists at once and can be found by name, and it is a CSkin because it was made
    // from skin data. Until that data loads it is not linked and draws nothing.
    CCompositeController* pGun = Controller.Import(GunSkin, "Hand", "gun");
    ASSERT_NE(pGun, nullptr);
    EXPECT_NE(Base::DynamicCast<CSkin>(pGun, false), nullptr);
    EXPECT_EQ(Controller.FindImported("gun"), pGun);
    EXPECT_FALSE(pGun->IsLinked());
    EXPECT_TRUE(Frame([&](CRenderer& _r) { Controller.Render(_r); }).empty());

    // Loading alone completes the link; the host is not called again.
    GunSkin->NotifyLoaded();
    ASSERT_TRUE(pGun->IsLinked());
    const CJoint* pHand = Controller.GetSkeleton()->GetRoot()->GetFirstChild();
    EXPECT_EQ(pGun->GetSkeleton()->GetRoot()->GetParent(), pHand);
    const Maths::CFloat3 Pivot = pGun->GetPivotPosition();
    // The skin's own pivot at (7, 3) is moved onto the hand at (100, 0), so the whole skin shifts
    // by (-7, -3).
    EXPECT_EQ(Pivot.x, 100.0f);
    EXPECT_EQ(Pivot.y, 0.0f);
    const std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { Controller.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    // The vertices are attached to "Pivot", so (0, 0) is drawn at 100 and (1, 0) at 101. Without
    // the shift they would come out at 107 and 108.
    EXPECT_EQ(Draws[0].m_Vertices[0].m_Position.x, 100.0f);
    EXPECT_EQ(Draws[0].m_Vertices[1].m_Position.x, 101.0f);
}

// The pivot is looked up once and kept: renaming, adding and deleting joints
// after a first read must still give what a fresh search gives.
TEST_F(CompositeControllerTest, ThePivotFollowsRenamedAddedAndDeletedJoints)
{
    // The local variable hides the fixture method of the same name, hence this->.
    CCompositeController Gun(this->Gun());
    CJoint* pRoot = Gun.GetSkeleton()->GetRoot();
    CJoint* pPivot = pRoot->FindDescendant("Pivot");
    CJoint* pMuzzle = pRoot->FindDescendant("Muzzle");
    ASSERT_TRUE(pPivot && pMuzzle);
    // Asks the controller again on every call, so each check sees the current state of the joints.
    const auto Pivot = [&] { return Maths::CFloat2(Gun.GetPivotPosition().x, Gun.GetPivotPosition().y); };
    // This first read makes the controller look the joint up and keep it; the changes below then
    // test what it kept.
    EXPECT_EQ(Pivot(), Maths::CFloat2(7.0f, 3.0f));
    pPivot->SetPosition(Maths::CFloat3(8.0f, 3.0f, 0.0f));
    EXPECT_EQ(Pivot(), Maths::CFloat2(8.0f, 3.0f));

    pPivot->SetName(Base::CHierarchicalName("Grip"));
    // No joint is named "Pivot" any more, which gives (0, 0) and no failed check.
    EXPECT_EQ(Pivot(), Maths::CFloat2());
    pMuzzle->SetName(Base::CHierarchicalName("Pivot"));
    EXPECT_EQ(Pivot(), Maths::CFloat2(20.0f, 0.0f));
    // Added in front of the muzzle, which is also named "Pivot" by now. A search finds the front
    // one first, so it must replace the joint kept so far.
    CJoint* pFront = pRoot->AddNewChildOnFront();
    pFront->SetName(Base::CHierarchicalName("Pivot"));
    pFront->SetPosition(Maths::CFloat3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(Pivot(), Maths::CFloat2(1.0f, 2.0f));
    // Destroys the very joint the controller has kept, so holding on to it would mean reading
    // freed memory.
    pRoot->DeleteChild(pFront);
    EXPECT_EQ(Pivot(), Maths::CFloat2(20.0f, 0.0f));
    // Takes the joint out without destroying it, so the pointer stays valid and can be added back
    // below. While it is out, it must not count as the pivot.
    pRoot->RemoveChild(pMuzzle);
    EXPECT_EQ(Pivot(), Maths::CFloat2());
    pRoot->AddChild(pMuzzle);
    EXPECT_EQ(Pivot(), Maths::CFloat2(20.0f, 0.0f));
}

TEST_F(CompositeControllerTest, ADestroyAtEndElementGoesWithinItsOwnEndAndFreesItsName)
{
    auto Gun = this->Gun();
    auto Fire = this->Fire();
    // Both messages are at time 0 and run in this order: the import creates "gun", and only then
    // can the second message find it by that name. Its third parameter, "true", asks for the
    // element to be removed when the animation ends.
    auto Shoot = Animation("shoot.tvkanimation", 1.0f, {},
                           {Message(0, Import, {"gun.tvkcompositecontroller", "Hand", "gun"}, Gun),
                            Message(0, SetAnimation, {"fire.tvkanimation", "false", "true", "gun"}, Fire)});
    CCompositeController Controller(Host());
    // The host's data is loaded, so the messages at 0 are handled inside this call and the gun is
    // there when it returns.
    Controller.SetAnimation(Shoot, false);
    CCompositeController* pGun = Controller.FindImported("gun");
    ASSERT_NE(pGun, nullptr);
    ASSERT_NE(pGun->GetTrack(), nullptr);
    const CJoint* pMuzzle = pGun->GetSkeleton()->GetRoot()->FindDescendant("Muzzle");
    // The gun's animation has applied its first key already, before any update.
    EXPECT_EQ(pMuzzle->GetTransformation()[12], 25.0f);

    // 0.1, 0.2, 0.3 (past the length), then the stop: the element is deleted inside its track's Ended.
    Animate(0.1f, 3);
    EXPECT_EQ(Controller.GetImportedElements().size(), 1u);
    // From here on pGun and pMuzzle point to deleted objects.
    Animate(0.1f);
    EXPECT_TRUE(Controller.GetImportedElements().empty());
    EXPECT_EQ(Controller.FindImported("gun"), nullptr);
    // Importing a name that is still taken fails a check, so this passes only if the name went
    // with the element.
    EXPECT_NO_CHECK_FAILURE(Controller.Import(Gun, "Hand", "gun"));
    Animate(0.1f);
    // One more update, and no track is left waiting for deletion.
    EXPECT_EQ(Player()->GetPendingTrackCount(), 0u);
}

TEST_F(CompositeControllerTest, AnElementKeptAtTheEndStaysAndEmptyNamesMeanTheLastImport)
{
    auto Gun = this->Gun();
    auto Fire = this->Fire();
    // Two imports may both go without a name. The empty name in SetAnimation then means the later
    // of them, and "false" as third parameter keeps the element once the animation ends.
    auto Arm = Animation("arm.tvkanimation", 1.0f, {},
                         {Message(0, Import, {"gun.tvkcompositecontroller", "Hand", ""}, Gun),
                          Message(0, Import, {"gun.tvkcompositecontroller", "Hand", ""}, Gun),
                          Message(0, SetAnimation, {"fire.tvkanimation", "false", "false", ""}, Fire)});
    CCompositeController Controller(Host());
    Controller.SetAnimation(Arm, false);
    ASSERT_EQ(Controller.GetImportedElements().size(), 2u);
    CCompositeController* pFirst = Controller.GetImportedElements()[0];
    CCompositeController* pSecond = Controller.GetImportedElements()[1];
    EXPECT_EQ(pFirst->GetTrack(), nullptr);
    ASSERT_NE(pSecond->GetTrack(), nullptr);
    // As many updates as removed the element in the test before.
    Animate(0.1f, 4);
    EXPECT_EQ(Controller.GetImportedElements().size(), 2u);
    // Stopping leaves the joint at the last key applied, 30.
    EXPECT_EQ(pSecond->GetSkeleton()->GetRoot()->FindDescendant("Muzzle")->GetTransformation()[12], 30.0f);

    // Removing one by hand drops its track entry: nothing is called on it later.
    Controller.RemoveImported(pSecond);
    Animate(0.1f, 3);
    // pSecond is gone by now; the further updates must leave the first element alone.
    EXPECT_EQ(Controller.GetImportedElements().size(), 1u);
}

TEST_F(CompositeControllerTest, ALoopingHostImportsOnceAndPassesLaterMessagesOn)
{
    auto Gun = this->Gun();
    auto Loop = Animation("loop.tvkanimation", 0.5f, {},
                          {Message(0, Import, {"gun.tvkcompositecontroller", "Hand", ""}, Gun),
                           Message(0, DoEvent, {"boom"})});
    CCompositeController Controller(Host());
    CControllerRecorder Recorder(Controller);
    Controller.SetAnimation(Loop, true);
    // Play handled both messages at 0. The import was used up by the controller, so only DoEvent
    // got through.
    EXPECT_EQ(Recorder.m_Messages, (std::vector<int32_t>{DoEvent}));
    // 0.3, 0.6, then the wrap to 0.1 and on to 0.4: the messages at 0 come again.
    Animate(0.3f, 3);
    EXPECT_EQ(Controller.GetImportedElements().size(), 1u);
    // After the wrap the same Import message is no longer carried out but passed on, so each loop
    // does not add another gun.
    EXPECT_EQ(Recorder.m_Messages, (std::vector<int32_t>{DoEvent, Import, DoEvent}));
    // Wrapping is not an end; only the stop further down raises AnimationEnded.
    EXPECT_EQ(Recorder.m_iEnded, 0);

    // SetAnimation clears the looped state: the first pass imports again.
    Controller.SetAnimation(Loop, true);
    EXPECT_EQ(Controller.GetImportedElements().size(), 1u) << "same animation: time kept, nothing due";
    Controller.StopAnimation();
    EXPECT_EQ(Recorder.m_iEnded, 1);
    // The stop put the clock back to 0, so the messages there fall due again and the import is
    // carried out a second time.
    Controller.PlayAnimation(true);
    EXPECT_EQ(Controller.GetImportedElements().size(), 2u);
}

TEST_F(CompositeControllerTest, DeletingAHostOrAnElementBeforeItsDataLoadsIsSafe)
{
    auto Data = ControllerData("waiting.tvkcompositecontroller", {}, false);
    auto Pending = Gun(false);
    auto PendingSkin = SkinData("gun.tvkskin", {}, {}, {}, {}, false);
    auto Wave = Animation("wave.tvkanimation", 1.0f, {}, {});
    auto HostData = Host();
    {
        CCompositeController Waiting(Data);
        // Both objects in this block are destroyed while their data is pending, one of them with
        // an animation still waiting to start.
        Waiting.SetAnimation(Wave, true);
        CSkin Skin(PendingSkin);
    }
    CCompositeController Controller(HostData);
    CCompositeController* pRemoved = Controller.Import(Pending, "Hand", "a");
    Controller.Import(PendingSkin, "Hand", "b");
    // The element goes before its data arrives, while the host and its second import remain.
    Controller.RemoveImported(pRemoved);
    {
        CCompositeController Other(HostData);
        // Here the host itself is destroyed, along with an element that is still waiting.
        Other.Import(Pending, "Hand", "");
    }
    // The real test: a destroyed object still registered for any of these loads would be called
    // now.
    Data->NotifyLoaded();
    Pending->NotifyLoaded();
    PendingSkin->NotifyLoaded();
    ASSERT_EQ(Controller.GetImportedElements().size(), 1u);
    // The one import left must still link, although another was removed from the same host.
    EXPECT_TRUE(Controller.FindImported("b")->IsLinked());
    EXPECT_EQ(Controller.FindImported("a"), nullptr);
}

TEST_F(CompositeControllerTest, BrokenImportsFailTheirChecks)
{
    auto Gun = this->Gun();
    auto Fire = this->Fire();
    CCompositeController Controller(Host());
    // An empty name means the last import, and there is none yet.
    EXPECT_CHECK_FAILS(Controller.SetImportedAnimation(Fire, false, false, ""),
                       "Animation message sent but no skin has been imported");
    EXPECT_CHECK_FAILS(Controller.Import(Gun, "Foot", ""), "Unkown joint name 'Foot' in Import Message ");
    Controller.Import(Gun, "Hand", "gun");
    EXPECT_CHECK_FAILS(Controller.Import(Gun, "Hand", "gun"),
                       "An element imported named 'gun' already exist in the controller!");
    EXPECT_CHECK_FAILS(Controller.SetImportedAnimation(Fire, false, false, "knife"),
                       "SetAnim message did not found element imported with the name 'knife'");
    // Only the one valid import counts; the import with an unknown joint and the one with a
    // repeated name left no element behind.
    EXPECT_EQ(Controller.GetImportedElements().size(), 1u);
    // An empty handle gives a null pointer here and not a failed check.
    EXPECT_EQ(CCompositeController::Create(CTypedResourceHandle<CCompositeControllerData>()), nullptr);
}

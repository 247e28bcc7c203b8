// Real-time cinematics and the Rtc player: scenes one after the other, the end
// and the release, Stop and Play again, cinematics without scene, owner-drawn
// ones, deletion from inside their own events, and what they draw.

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/CompositeController.h"
#include "engine/animation/Rtc.h"
#include "engine/animation/RtcPlayer.h"
#include "engine/animation/Skin.h"
#include "engine/render/DisplayTree.h"
#include "tests/engine/animation/FigureTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Engine;
using namespace FigureTest;

namespace
{
// Records a cinematic's events as "SceneEnded(<scene index>)" and "Ended".
class CRtcRecorder
{
public:
    // The player side gets the addresses of the two member subscribers, so the recorder has to
    // stay in place while events can arrive. Tests create it before Play, because a cinematic
    // without scenes ends inside Play itself.
    explicit CRtcRecorder(CRtc& _Rtc)
    {
        _Rtc.RegisterToEventRtcSceneEnded(&m_SceneEnded);
        _Rtc.RegisterToEventRtcEnded(&m_Ended);
    }
    // Hands over the events and leaves the record empty, so each call reports only what happened
    // since the one before; "" means that nothing did.
    std::string Take()
    {
        std::string strEvents;
        strEvents.swap(m_strEvents);
        return strEvents;
    }
    // Runs inside the "Ended" event, after it was recorded, which lets a test call back into the
    // player at that moment.
    std::function<void(CRtc*)> m_OnEnded;

private:
    // The index is read while the event runs, when the cinematic has already moved on. With two
    // scenes the end of the first gives "SceneEnded(1)" and the end of the second "SceneEnded(0)".
    void OnSceneEnded(CRtc* _pRtc) { Add("SceneEnded(" + std::to_string(_pRtc->GetSceneIndex()) + ")"); }
    void OnEnded(CRtc* _pRtc)
    {
        Add("Ended");
        if (m_OnEnded)
            m_OnEnded(_pRtc);
    }
    void Add(const std::string& _strEvent) { m_strEvents += (m_strEvents.empty() ? "" : " ") + _strEvent; }

    std::string m_strEvents;
    Base::CEventMemberSubscriber<CRtcRecorder, void(CRtc*)> m_SceneEnded{this, &CRtcRecorder::OnSceneEnded};
    Base::CEventMemberSubscriber<CRtcRecorder, void(CRtc*)> m_Ended{this, &CRtcRecorder::OnEnded};
};

// The defaults describe a scene that plays once, keeps imported elements and has no background, so
// most tests name just the animation.
struct SScene
{
    const char* m_pAnimation;
    bool m_bLoop = false;
    bool m_bCleanAtEnd = false;
    const char* m_pBackground = nullptr;
};

class RtcTest : public CFigureTest
{
protected:
    CRtcPlayer& Rtcs() const { return *m_pApplication->GetRtcPlayer(); }

    // A cinematic on the figure "figure.tvkcompositecontroller" (joint "Hand")
    // with scenes of 0.2 s animations; the frame (100, 50)-(300, 150).
    CTypedResourceHandle<CRtcData> Data(const std::vector<SScene>& _Scenes, bool _bLoaded = true,
                                        const CTypedResourceHandle<CCompositeControllerData>& _Figure =
                                            CTypedResourceHandle<CCompositeControllerData>())
    {
        // The counter gives each call a resource name of its own ("intro1.tvkrtc",
        // "intro2.tvkrtc"), so two cinematics in one test don't share data.
        auto Data = Manager().GetResource<CRtcData>("intro" + std::to_string(++m_iData) + ".tvkrtc");
        Data->SetCompositeController(_Figure.IsValid()
                                         ? _Figure
                                         : ControllerData("figure.tvkcompositecontroller", {{"Hand", "", 0, 0}}));
        Data->SetFrame(Maths::CRect(100, 50, 300, 150));
        for (const SScene& Scene : _Scenes)
        {
            CRtcScene Record;
            Record.m_Animation = Manager().GetResource<CAnimation>(Scene.m_pAnimation);
            // A test may have prepared the animation under this name already, with messages for
            // example; a loaded one is left as it is.
            if (!Record.m_Animation->IsLoaded())
            {
                Record.m_Animation->SetLength(0.2f);
                Record.m_Animation->NotifyLoaded();
            }
            Record.m_bLoop = Scene.m_bLoop;
            Record.m_bCleanAtEnd = Scene.m_bCleanAtEnd;
            if (Scene.m_pBackground)
                Record.m_Background = Manager().GetResource<CMaterial>(Scene.m_pBackground);
            Data->AddScene(Record);
        }
        // Unloaded data lets a test call Play first and NotifyLoaded later.
        if (_bLoaded)
            Data->NotifyLoaded();
        return Data;
    }

    int m_iData = 0;
};
} // namespace

TEST_F(RtcTest, AOneSceneCinematicEndsOnceAndIsDeletedAtTheNextPlayerUpdate)
{
    CRtc* pRtc = Rtcs().CreateRtc(Data({{"a.tvkanimation"}}));
    CRtcRecorder Recorder(*pRtc);
    // The node is in the display tree from creation on, but carries the cinematic as its value
    // only while it plays.
    ASSERT_NE(pRtc->GetDisplayNode(), nullptr);
    EXPECT_EQ(pRtc->GetDisplayNode()->GetParent(), m_pApplication->GetDisplayTree()->GetRoot());
    EXPECT_EQ(pRtc->GetDisplayNode()->GetValue(), nullptr);
    pRtc->Play();
    EXPECT_EQ(pRtc->GetDisplayNode()->GetValue(), pRtc);
    EXPECT_TRUE(pRtc->IsLastScene());
    // On the last scene NextScene refuses and changes nothing: no event is recorded up to the
    // check below.
    EXPECT_FALSE(pRtc->NextScene());
    // Three steps bring no event yet; the fourth ends the scene and, as it is the last one, the
    // cinematic.
    Animate(0.1f, 3);
    EXPECT_EQ(Recorder.Take(), "");
    Animate(0.1f);
    EXPECT_EQ(Recorder.Take(), "SceneEnded(0) Ended");
    EXPECT_FALSE(pRtc->IsPlaying());
    EXPECT_EQ(pRtc->GetDisplayNode()->GetValue(), nullptr);
    // Released means taken off the playing list but not deleted yet, so the pointer can still be
    // used here.
    EXPECT_TRUE(Rtcs().IsReleased(pRtc));
    EXPECT_EQ(Rtcs().GetPlayingCount(), 0u);
    Animate(0.1f, 3);
    EXPECT_EQ(Recorder.Take(), "");
    const uint32_t uNodes = m_pApplication->GetDisplayTree()->GetRoot()->GetChildCount();
    // The release is carried out by the Rtc player's own Update. Its node, still counted after the
    // animation steps above, disappears with it, and pRtc must not be used from here on.
    Rtcs().Update(0.1f);
    EXPECT_EQ(Rtcs().GetReleasedCount(), 0u);
    EXPECT_EQ(m_pApplication->GetDisplayTree()->GetRoot()->GetChildCount(), uNodes - 1);
}

TEST_F(RtcTest, ScenesFollowEachOtherAndALoopingSceneNeverEndsByItself)
{
    // The arm animation carries a message that attaches this gun to the figure's "Hand"; it shows
    // up as one imported element right after Play.
    auto Gun = ControllerData("gun.tvkcompositecontroller", {{"Pivot", "", 0, 0}});
    auto Arm = Animation("arm.tvkanimation", 0.2f, {},
                         {Message(0, 2, {"gun.tvkcompositecontroller", "Hand", ""}, Gun)});
    CRtc* pRtc = Rtcs().CreateRtc(Data({{"arm.tvkanimation", false, true}, {"b.tvkanimation", true}}));
    CRtcRecorder Recorder(*pRtc);
    pRtc->Play();
    // The same figure object is used for both scenes, so the pointer stays good across the change
    // of scene.
    CCompositeController* pFigure = pRtc->GetSkin();
    ASSERT_NE(pFigure, nullptr);
    EXPECT_EQ(pFigure->GetImportedElements().size(), 1u);
    Animate(0.1f, 4);
    EXPECT_EQ(Recorder.Take(), "SceneEnded(1)");
    EXPECT_TRUE(pFigure->GetImportedElements().empty()) << "the first scene cleans at its end";
    EXPECT_EQ(pFigure->GetAnimation()->GetName(), "b.tvkanimation");
    EXPECT_TRUE(pRtc->IsLastScene());
    // Twenty steps of 0.1 s are ten times the length of the animation, and the loop still raises
    // no event.
    Animate(0.1f, 20);
    EXPECT_EQ(Recorder.Take(), "");
    // NextScene can't be used to leave a looping last scene: it returns false and the cinematic
    // plays on.
    EXPECT_FALSE(pRtc->NextScene());
    EXPECT_EQ(Recorder.Take(), "");
    EXPECT_TRUE(pRtc->IsPlaying());
    EXPECT_EQ(Rtcs().GetPlayingCount(), 1u);
}

TEST_F(RtcTest, StopThenPlayRestartsAtSceneZeroWithoutRelease)
{
    CRtc* pRtc = Rtcs().CreateRtc(Data({{"a.tvkanimation"}, {"b.tvkanimation"}}));
    CRtcRecorder Recorder(*pRtc);
    pRtc->Play();
    // Skipping a scene raises the same event as its natural end.
    EXPECT_TRUE(pRtc->NextScene());
    EXPECT_EQ(Recorder.Take(), "SceneEnded(1)");
    // Stop raises no event, goes back from scene 1 to scene 0 and takes the cinematic off its
    // display node.
    pRtc->Stop();
    EXPECT_EQ(Recorder.Take(), "");
    EXPECT_EQ(pRtc->GetSceneIndex(), 0u);
    EXPECT_EQ(pRtc->GetDisplayNode()->GetValue(), nullptr);
    // A stopped cinematic still counts as playing for the player and survives its Update; only an
    // end or a destroy call releases it.
    Rtcs().Update(0.1f);
    ASSERT_EQ(Rtcs().GetPlayingCount(), 1u);
    pRtc->Play();
    EXPECT_EQ(pRtc->GetSkin()->GetAnimation()->GetName(), "a.tvkanimation");
    // The restart runs both scenes in full, four steps each.
    Animate(0.1f, 4);
    EXPECT_EQ(Recorder.Take(), "SceneEnded(1)");
    Animate(0.1f, 4);
    EXPECT_EQ(Recorder.Take(), "SceneEnded(0) Ended");
}

TEST_F(RtcTest, PlayBeforeTheDataLoadsAndACinematicWithoutSceneEndsAtOnce)
{
    auto Figure = ControllerData("late.tvkcompositecontroller", {}, false);
    auto Pending = Data({{"a.tvkanimation"}}, false, Figure);
    CRtc* pRtc = Rtcs().CreateRtc(Pending);
    // With no data yet, Play is only remembered and Stop takes it back. The second Play is the one
    // that takes effect after loading.
    pRtc->Play();
    pRtc->Stop();
    EXPECT_FALSE(pRtc->NextScene());
    pRtc->Play();
    EXPECT_EQ(pRtc->GetSkin(), nullptr);
    // There are two things to wait for, the cinematic's data and then its figure's. The figure
    // appears when the second arrives, without another call to Play.
    Pending->NotifyLoaded();
    EXPECT_EQ(pRtc->GetSkin(), nullptr) << "the figure's data is still loading";
    Figure->NotifyLoaded();
    ASSERT_NE(pRtc->GetSkin(), nullptr);
    EXPECT_EQ(pRtc->GetSkin()->GetAnimation()->GetName(), "a.tvkanimation");
    EXPECT_EQ(pRtc->GetDisplayNode()->GetValue(), pRtc);

    CRtc* pEmpty = Rtcs().CreateRtc(Data({}));
    CRtcRecorder Recorder(*pEmpty);
    // With no scene to end there is no "SceneEnded", just "Ended", raised before Play returns.
    pEmpty->Play();
    EXPECT_EQ(Recorder.Take(), "Ended");
    EXPECT_FALSE(pEmpty->IsPlaying());
    EXPECT_TRUE(Rtcs().IsReleased(pEmpty));
}

TEST_F(RtcTest, DestroyingFromInsideTheEndIsSafe)
{
    // DestroyRtc finds the cinematic released already; DestroyAll defers it.
    CRtc* pFirst = Rtcs().CreateRtc(Data({{"a.tvkanimation"}}));
    // This one loops and would never end by itself, so its leaving the playing list is the work of
    // DestroyAll.
    CRtc* pSecond = Rtcs().CreateRtc(Data({{"b.tvkanimation", true}}));
    CRtcRecorder Recorder(*pFirst);
    Recorder.m_OnEnded = [&](CRtc* _pRtc) {
        Rtcs().DestroyRtc(_pRtc);
        Rtcs().DestroyAll();
        // The cinematic must still exist after both calls, because its own event is running.
        EXPECT_EQ(_pRtc->GetSceneIndex(), 0u);
    };
    pFirst->Play();
    pSecond->Play();
    Animate(0.1f, 4);
    EXPECT_EQ(Recorder.Take(), "SceneEnded(0) Ended");
    EXPECT_EQ(Rtcs().GetPlayingCount(), 0u);
    // One entry is left waiting for the next Update, which clears it.
    EXPECT_EQ(Rtcs().GetReleasedCount(), 1u);
    Rtcs().Update(0.1f);
    EXPECT_EQ(Rtcs().GetReleasedCount(), 0u);
    Animate(0.1f);
    // No figure may stay behind in the animation player either.
    EXPECT_EQ(Player()->GetChildCount(), 0u);
}

TEST_F(RtcTest, AnOwnerDrawnCinematicSurvivesItsEndUntilItsOwnerReleasesIt)
{
    const uint32_t uNodes = m_pApplication->GetDisplayTree()->GetRoot()->GetChildCount();
    CRtc* pRtc = Rtcs().CreateRtc(Data({{"a.tvkanimation"}}));
    // Removing the node hands the cinematic to its owner: it is no longer drawn through the tree,
    // and its end no longer releases it.
    pRtc->RemoveFromDisplayTree();
    EXPECT_EQ(pRtc->GetDisplayNode(), nullptr);
    EXPECT_EQ(m_pApplication->GetDisplayTree()->GetRoot()->GetChildCount(), uNodes);
    CRtcRecorder Recorder(*pRtc);
    pRtc->Play();
    Animate(0.1f, 4);
    EXPECT_EQ(Recorder.Take(), "SceneEnded(0) Ended");
    Rtcs().Update(0.1f);
    // Ended and updated, yet still listed, so the pointer can be played again.
    ASSERT_EQ(Rtcs().GetPlayingCount(), 1u);
    pRtc->Play();
    EXPECT_TRUE(pRtc->IsPlaying());
    // For an owner-drawn cinematic this call is the release; the deletion again waits for Update.
    Rtcs().DestroyRtc(pRtc);
    EXPECT_TRUE(Rtcs().IsReleased(pRtc));
    Rtcs().Update(0.1f);
    EXPECT_EQ(Rtcs().GetReleasedCount(), 0u);
}

TEST_F(RtcTest, TheBackgroundCoversTheFrameBehindTheFigure)
{
    auto Skin = SkinData("figure.tvkskin", {{"Hand", "", 0, 0}}, {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)},
                         {"Hand", "Hand", "Hand"}, {0, 1, 2});
    // The first scene loops, so it stays current until NextScene; the second has no background.
    CRtc* pRtc = Rtcs().CreateRtc(Data({{"a.tvkanimation", true, false, "sky.tvkmaterial"}, {"b.tvkanimation"}},
                                       true, Skin));
    pRtc->Play();
    std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { pRtc->Render(_r); });
    // Draw order is back to front: first the background, then the figure's single triangle.
    ASSERT_EQ(Draws.size(), 2u);
    EXPECT_EQ(Draws[0].m_strMaterialName, "sky.tvkmaterial");
    // The background is stretched to the frame that Data() sets, whatever the size of the figure.
    const Maths::CRect Bounds = Draws[0].GetBounds();
    EXPECT_EQ(Bounds.m_Min.x, 100.0f);
    EXPECT_EQ(Bounds.m_Min.y, 50.0f);
    EXPECT_EQ(Bounds.m_Max.x, 300.0f);
    EXPECT_EQ(Bounds.m_Max.y, 150.0f);
    // Opaque white vertices leave the material's own colours as they are.
    EXPECT_EQ(Draws[0].m_Vertices[0].m_uColor, 0xFFFFFFFFu);
    EXPECT_EQ(Draws[1].m_strMaterialName, "skin.tvkmaterial");

    pRtc->NextScene();
    Draws = Frame([&](CRenderer& _r) { pRtc->Render(_r); });
    // The background belongs to the scene, not to the cinematic, so only the figure is drawn now.
    ASSERT_EQ(Draws.size(), 1u);
    EXPECT_EQ(Draws[0].m_strMaterialName, "skin.tvkmaterial");
}

TEST_F(RtcTest, CreateRtcFromFileRefusesAnInvalidName)
{
    EXPECT_EQ(Rtcs().CreateRtcFromFile(Base::CFileName()), nullptr);
    // A refused name must not leave an entry in the player.
    EXPECT_EQ(Rtcs().GetPlayingCount(), 0u);
}

// Visual effects and the effects manager: one-shot effects deleted one update
// after their end, every Stop ending in deletion, effects deleted by their
// owner, Play and Hide before the data loads, and the pivot at the position.

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/CompositeController.h"
#include "engine/animation/Vfx.h"
#include "engine/animation/VfxManager.h"
#include "tests/engine/animation/FigureTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using namespace FigureTest;

namespace
{
// An effect that counts its deletions and its Show and Hide calls.
class CProbeVfx : public CVfx
{
public:
    explicit CProbeVfx(const CTypedResourceHandle<CVfxData>& _Data) : CVfx(_Data) {}
    // Counted here because the manager deletes effects itself; after that a test cannot ask the
    // effect any more.
    ~CProbeVfx() override { ++Deleted(); }
    void Show() override
    {
        CVfx::Show();
        m_strCalls += "Show ";
    }
    void Hide() override
    {
        CVfx::Hide();
        m_strCalls += "Hide ";
    }
    // The counter is static so that it outlives the effects. Returning a reference lets tests
    // reset it with an assignment.
    static int& Deleted()
    {
        static int s_iDeleted = 0;
        return s_iDeleted;
    }
    std::string m_strCalls;
};

class VfxTest : public CFigureTest
{
protected:
    // The static count would otherwise carry over from the test before.
    void SetUp() override
    {
        CFigureTest::SetUp();
        CProbeVfx::Deleted() = 0;
    }

    CVfxManager& Effects() const { return *m_pApplication->GetVfxManager(); }

    // Effect data on a plain figure and a 0.2 s animation.
    CTypedResourceHandle<CVfxData> Data(bool _bLoop, bool _bLoaded = true, bool _bFigure = true)
    {
        // Each call gets effect data of its own through the counter, while the figure and
        // animation names stay the same.
        auto Data = Manager().GetResource<CVfxData>("effect" + std::to_string(++m_iData) + ".tvkvfx");
        if (_bFigure)
            Data->SetCompositeController(ControllerData("spark.tvkcompositecontroller", {{"Tip", "", 0, 0}}));
        // The animation has no keys; only its length of 0.2 s matters here.
        Data->SetAnimation(Animation("spark.tvkanimation", 0.2f, {}, {}));
        Data->SetLoop(_bLoop);
        if (_bLoaded)
            Data->NotifyLoaded();
        return Data;
    }

    int m_iData = 0;
};
} // namespace

TEST_F(VfxTest, TwoOneShotEffectsEndingTogetherAreDeletedAtTheNextUpdate)
{
    auto OneShot = Data(false);
    auto* pFirst = new CProbeVfx(OneShot);
    auto* pSecond = new CProbeVfx(OneShot);
    // Building the effect is enough to enter it in the manager's live list; Play comes later.
    EXPECT_EQ(Effects().GetLiveCount(), 2u);
    pFirst->Play();
    pSecond->Play();
    EXPECT_EQ(pFirst->m_strCalls, "Show ");
    // Three steps queue nothing and the fourth ends both effects, so the number of steps is part
    // of what is checked.
    Animate(0.1f, 3);
    EXPECT_EQ(Effects().GetQueuedCount(), 0u);
    Animate(0.1f);
    EXPECT_EQ(pFirst->m_strCalls, "Show Hide ");
    // An ending effect moves from the live list to the queue but still exists, which is why
    // m_strCalls could be read just above.
    EXPECT_EQ(Effects().GetQueuedCount(), 2u);
    EXPECT_EQ(Effects().GetLiveCount(), 0u);
    EXPECT_EQ(CProbeVfx::Deleted(), 0);
    // The manager's own update does the deleting. From here on both pointers dangle, and only the
    // static count may be looked at.
    Effects().Update(0.1f);
    EXPECT_EQ(CProbeVfx::Deleted(), 2);
    EXPECT_EQ(Effects().GetQueuedCount(), 0u);
}

TEST_F(VfxTest, EveryStopEndsInDeletionAtTheNextUpdate)
{
    struct SCase
    {
        const char* m_pWhat;
        bool m_bLoop;
        bool m_bLoaded;
        bool m_bFigure;
        bool m_bPlay;
    } const Cases[] = {
        {"before the data loads", false, false, true, true},
        {"a looping effect playing", true, true, true, true},
        {"data without controller", true, true, false, true},
        {"a one-shot effect never played", false, true, true, false},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pWhat);
        CProbeVfx::Deleted() = 0;
        auto Effect = Data(Case.m_bLoop, Case.m_bLoaded, Case.m_bFigure);
        auto* pEffect = new CProbeVfx(Effect);
        if (Case.m_bPlay)
            pEffect->Play();
        // Half a second is longer than the 0.2 s animation. None of the cases may end by itself in
        // that time, since each is looping, not loaded or not played.
        Animate(0.1f, 5);
        EXPECT_EQ(Effects().GetQueuedCount(), 0u);
        pEffect->Stop();
        EXPECT_FALSE(pEffect->IsPlayRequested());
        EXPECT_EQ(Effects().GetQueuedCount(), 1u);
        Effects().Update(0.1f);
        EXPECT_EQ(CProbeVfx::Deleted(), 1);
        // The effect is already deleted. Data that still knew it as a listener would call into
        // freed memory here, above all in the case where this is the first load.
        Effect->NotifyLoaded();
    }
}

TEST_F(VfxTest, AnEffectDeletedByItsOwnerLeavesBothLists)
{
    auto OneShot = Data(false);
    auto* pLive = new CProbeVfx(OneShot);
    auto* pQueued = new CProbeVfx(OneShot);
    pLive->Play();
    pQueued->Play();
    // Stop puts this effect in the queue, so one effect of each list is about to be deleted from
    // outside.
    pQueued->Stop();
    ASSERT_EQ(Effects().GetQueuedCount(), 1u);
    delete pLive;
    delete pQueued;
    EXPECT_EQ(Effects().GetLiveCount(), 0u);
    EXPECT_EQ(Effects().GetQueuedCount(), 0u);
    // Updates after the deletion show that neither list kept a pointer: a leftover entry would be
    // touched or deleted again, and the count would not stay at 2.
    Animate(0.1f, 5);
    Effects().Update(0.1f);
    EXPECT_EQ(CProbeVfx::Deleted(), 2);
}

TEST_F(VfxTest, PlayBeforeTheDataLoadsAndHideCancellingIt)
{
    auto Pending = Data(true, false);
    auto* pPlayed = new CProbeVfx(Pending);
    auto* pHidden = new CProbeVfx(Pending);
    pPlayed->Play();
    pHidden->Play();
    // Hide takes back the pending Play, so at load this effect gets its figure but no track.
    pHidden->Hide();
    EXPECT_EQ(pPlayed->GetFigure(), nullptr);
    Pending->NotifyLoaded();
    ASSERT_NE(pPlayed->GetFigure(), nullptr);
    ASSERT_NE(pPlayed->GetFigure()->GetTrack(), nullptr);
    EXPECT_TRUE(pPlayed->GetFigure()->GetTrack()->IsLooping());
    // Show ran once, at Play; the load starts the animation without calling it a second time.
    EXPECT_EQ(pPlayed->m_strCalls, "Show ");
    ASSERT_NE(pHidden->GetFigure(), nullptr);
    EXPECT_EQ(pHidden->GetFigure()->GetTrack(), nullptr);

    // A one-shot effect with nothing to play finishes at once.
    auto* pEmpty = new CProbeVfx(Data(false, true, false));
    // Without a controller there is no figure and no track, so the effect is queued inside Play,
    // before any update.
    pEmpty->Play();
    EXPECT_EQ(Effects().GetQueuedCount(), 1u);
    // Takes the queued effect and the two live ones at once, without waiting for an update.
    Effects().DestroyAll();
    EXPECT_EQ(CProbeVfx::Deleted(), 3);
    EXPECT_EQ(Effects().GetLiveCount(), 0u);
}

TEST_F(VfxTest, TheFigureIsDrawnWithItsPivotAtThePosition)
{
    struct SCase
    {
        const char* m_pSkin;
        std::vector<SJoint> m_Joints;
        float m_fX;
        float m_fY;
    } const Cases[] = {
        {"nopivot.tvkskin", {{"Body", "", 0, 0}}, 30, 40},
        {"pivot.tvkskin", {{"Body", "", 0, 0}, {"Body/Pivot", "Body", 5, 6}}, 25, 34},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pSkin);
        auto Effect = Manager().GetResource<CVfxData>(std::string(Case.m_pSkin) + ".tvkvfx");
        // The vertices have no joint and stay at the origin of the root, so the placement can be
        // read from the matrix alone.
        Effect->SetCompositeController(SkinData(Case.m_pSkin, Case.m_Joints,
                                                {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)}, {"", "", ""}, {0, 1, 2}));
        Effect->NotifyLoaded();
        // This effect lives on the stack and is neither played nor stopped, so the manager does
        // not delete it.
        CVfx Vfx(Effect);
        Vfx.SetPosition(Maths::CFloat2(30, 40));
        const std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { Vfx.Render(_r); });
        ASSERT_EQ(Draws.size(), 1u);
        // Elements 12 and 13 hold the translation. With a pivot at (5, 6) it becomes 30 - 5 = 25
        // and 40 - 6 = 34; without one it is the position itself.
        EXPECT_EQ(Draws[0].m_ModelProj[12], Case.m_fX);
        EXPECT_EQ(Draws[0].m_ModelProj[13], Case.m_fY);
        EXPECT_EQ(Draws[0].m_Vertices[0].m_Position.x, 0.0f);
    }
}

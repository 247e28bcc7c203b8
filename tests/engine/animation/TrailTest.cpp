// Trails: the emission rate and the sample count, ageing and removal, the
// fading alpha, and data that cannot emit.

#include "engine/animation/Trail.h"
#include "tests/engine/animation/FigureTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Feeds a CTrail with time steps and positions and checks which samples live, how they fade and
// what is drawn. Data builds the trail's settings; a test then calls Update to let time pass and
// AddSample to offer a position, which the trail takes only when enough time has gone by and there
// is room. The order within a frame is therefore Update, then AddSample, then Render.
class TrailTest : public FigureTest::CFigureTest
{
protected:
    CTypedResourceHandle<CTrailData> Data(float _fLifeTime, uint32_t _uCount, bool _bLoaded = true)
    {
        // The counter gives each call a resource name of its own, so the settings of one trail do
        // not reach another.
        auto Data = Manager().GetResource<CTrailData>("trail" + std::to_string(++m_iData) + ".tvktrail");
        Data->SetSampleLifeTime(_fLifeTime);
        Data->SetMaxSampleCount(_uCount);
        Data->SetSampleSize(Maths::CFloat2(4, 2));
        Data->SetSampleMaterial(Manager().GetResource<CMaterial>("dot.tvkmaterial"));
        if (_bLoaded)
            Data->NotifyLoaded();
        return Data;
    }
    int m_iData = 0;
};
} // namespace

TEST_F(TrailTest, AtSixtyFramesASecondOneSamplePerTenthAndNeverMoreThanTen)
{
    // Ten samples over a life of one second make one emission per 0.1 s, which is six frames at 60
    // a second.
    CTrail Trail(Data(1.0f, 10));
    Trail.AddSample(Maths::CFloat2(0, 0));
    EXPECT_TRUE(Trail.GetSamples().empty()) << "no time has passed yet";

    std::vector<int> EmittedAt;
    size_t uMostAlive = 0;
    for (int iFrame = 1; iFrame <= 180; ++iFrame)
    {
        const size_t uBefore = Trail.GetSamples().size();
        Trail.Update(1.0f / 60.0f);
        // Measured between ageing and adding: a sample removed and one emitted in the same frame
        // would cancel out if the size were compared with uBefore.
        const size_t uAfterAgeing = Trail.GetSamples().size();
        Trail.AddSample(Maths::CFloat2(float(iFrame), 0));
        if (Trail.GetSamples().size() > uAfterAgeing)
            EmittedAt.push_back(iFrame);
        uMostAlive = std::max(uMostAlive, Trail.GetSamples().size());
        EXPECT_LE(uAfterAgeing, uBefore);
    }
    // 180 frames are 3 s, at best 30 emissions. The lower bound leaves room for a spacing of seven
    // frames, which still gives about 25.
    ASSERT_GE(EmittedAt.size(), 20u);
    for (size_t i = 1; i < EmittedAt.size(); ++i)
        EXPECT_GE(EmittedAt[i] - EmittedAt[i - 1], 6) << "emission " << i;
    EXPECT_LE(uMostAlive, 10u);
    EXPECT_GE(uMostAlive, 8u);
}

TEST_F(TrailTest, ASampleFadesLinearlyAndGoesAtExactlyZero)
{
    CTrail Trail(Data(0.5f, 1));
    // With one sample per 0.5 s, that much time has to pass before the first position is accepted.
    Trail.Update(0.5f);
    Trail.AddSample(Maths::CFloat2(10, 10));
    ASSERT_EQ(Trail.GetSamples().size(), 1u);
    Trail.Update(0.25f);
    const std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { Trail.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    EXPECT_EQ(Draws[0].m_strMaterialName, "dot.tvkmaterial");
    // After 0.25 of 0.5 s half the life is left: 255 x 0.5 is cut to 127, or 0x7F, in the alpha
    // byte.
    EXPECT_EQ(Draws[0].m_Vertices[0].m_uColor, 0x7FFFFFFFu) << "alpha 0.5";
    const Maths::CRect Bounds = Draws[0].GetBounds();
    // The 4 by 2 sample is centred on (10, 10), so it reaches 2 to each side and 1 up and down.
    EXPECT_EQ(Bounds.m_Min.x, 8.0f);
    EXPECT_EQ(Bounds.m_Min.y, 9.0f);
    EXPECT_EQ(Bounds.m_Max.x, 12.0f);
    EXPECT_EQ(Bounds.m_Max.y, 11.0f);
    Trail.AddSample(Maths::CFloat2(20, 20));
    EXPECT_EQ(Trail.GetSamples().size(), 1u) << "the count is reached";
    // The two quarters add up to 0.5 without rounding, so this hits the end of the life exactly
    // and the sample must already be gone.
    Trail.Update(0.25f);
    EXPECT_TRUE(Trail.GetSamples().empty());
    Trail.Clear();
    Trail.Update(0.1f);
    EXPECT_TRUE(Frame([&](CRenderer& _r) { Trail.Render(_r); }).empty());
}

TEST_F(TrailTest, DataThatCannotEmitEmitsNothing)
{
    struct SCase
    {
        const char* m_pWhat;
        float m_fLifeTime;
        uint32_t m_uCount;
        bool m_bLoaded;
    } const Cases[] = {
        {"no MaxSampleCount", 1.0f, 0, true},
        {"no SampleLifeTime", 0.0f, 10, true},
        {"a negative life time", -1.0f, 10, true},
        {"data not loaded", 1.0f, 10, false},
    };
    for (const SCase& Case : Cases)
    {
        CTrail Trail(Data(Case.m_fLifeTime, Case.m_uCount, Case.m_bLoaded));
        // Ten steps of 0.5 s are ample: with a count of 10, a life of one second and loaded data
        // the trail would emit.
        for (int i = 0; i < 10; ++i)
        {
            Trail.Update(0.5f);
            Trail.AddSample(Maths::CFloat2(float(i), 0));
        }
        EXPECT_TRUE(Trail.GetSamples().empty()) << Case.m_pWhat;
        EXPECT_TRUE(Frame([&](CRenderer& _r) { Trail.Render(_r); }).empty()) << Case.m_pWhat;
    }
    // The room reserved for a huge count stays bounded.
    CTrail Huge(Data(1.0f, 4000000000u));
    // The count of four thousand million is accepted as a setting, but it must not decide how much
    // memory is reserved up front.
    EXPECT_LE(Huge.GetSamples().capacity(), size_t(CTrail::MaxReservedSamples));
}

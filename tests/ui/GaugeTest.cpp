// Gauges (value, ratio text, image shrinking by orientation), the slider's
// mouse maths, steps, drag and wheel, and the scroll bar with its buttons and
// scroll area.

#include "tests/ui/UiTestSupport.h"

#include "ui/Button.h"
#include "ui/Gauge.h"
#include "ui/Image.h"
#include "ui/ScrollBar.h"
#include "ui/Slider.h"
#include "ui/Text.h"

#include "engine/platform/Mouse.h"

#include <vector>

using namespace GUI;
using UiTest::CUiTest;

namespace
{
// Stores the value read back from the gauge at the moment of each raise, in order, so a test can
// check both how often the event came and what the gauge held then.
class CValueRecorder : public CGauge::ValueChangedSubscriber
{
public:
    void operator()(CGauge* _pGauge) override { m_Values.push_back(_pGauge->GetValue()); }
    std::vector<float> m_Values;
};

// The scroll bar's counterpart of CValueRecorder. It reads the bar while the event is being
// raised, so it sees the value the bar holds by then, which need not be the one asked for.
class CScrollRecorder : public Base::CEventSubscriber<void(CScrollBar*)>
{
public:
    void operator()(CScrollBar* _pBar) override { m_Values.push_back(_pBar->GetValue()); }
    std::vector<float> m_Values;
};

// A gauge 200 x 20 at (0, 0) with a text and an image child; the image fills
// (0.1, 0.2) to (0.9, 0.8) of it.
class CGaugeFixture
{
public:
    // The image's relative size of 0.8 x 0.6 is its full extent, the one shown at 100 %. The
    // tests' expected widths and heights are fractions of it.
    CGaugeFixture()
    {
        m_Gauge.SetAbsoluteSize(Maths::CSize2f(200, 20));
        m_Gauge.AddChildOnEnd(&m_Text);
        m_Gauge.AddChildOnEnd(&m_Image);
        m_Image.SetSize(Maths::CSize2f(0.8f, 0.6f));
        m_Image.SetPosition(Maths::CFloat2(0.1f, 0.2f));
        m_Gauge.RegisterToEventValueChanged(&m_Recorder);
    }
    // The children are declared after the gauge and so are destroyed before it. They are unlinked
    // here, while all three still exist.
    ~CGaugeFixture()
    {
        m_Gauge.RemoveChild(&m_Image);
        m_Gauge.RemoveChild(&m_Text);
    }

    CGauge m_Gauge{Base::CCRCString("Gauge")};
    CText m_Text{Base::CCRCString("Text")};
    CImage m_Image{Base::CCRCString("Image")};
    CValueRecorder m_Recorder;
};

class GaugeTest : public CUiTest
{
};
} // namespace

// The ratio is (value - min) / (max - min), held to 0..1, and it scales the image along the
// orientation's axis: 15 in 10..20 gives 0.5 and a width of 0.8 * 0.5 = 0.4. Right to left, the
// right edge stays at 0.1 + 0.8 = 0.9, so a quarter (width 0.2) starts at 0.7. Bottom to top, the
// lower edge stays at 0.2 + 0.6 = 0.8, so a half (height 0.3) starts at 0.5. Equal limits count as
// 0.
TEST_F(GaugeTest, RatioTextAndImageByOrientation)
{
    struct SCase
    {
        const char* m_pWhat;
        float m_fMin, m_fMax, m_fValue;
        uint32_t m_uOrientation;
        const char* m_pText;
        // The image's relative placement afterwards.
        float m_fX, m_fY, m_fWidth, m_fHeight;
    };
    const SCase Cases[] = {
        {"a quarter", 0, 1, 0.25f, Orientation::LeftToRight, "25.000000 %", 0.1f, 0.2f, 0.2f, 0.6f},
        {"the minimum counts", 10, 20, 15, Orientation::LeftToRight, "50.000000 %", 0.1f, 0.2f, 0.4f, 0.6f},
        {"equal limits", 5, 5, 5, Orientation::LeftToRight, "0.000000 %", 0.1f, 0.2f, 0.0f, 0.6f},
        {"above the maximum", 0, 1, 7, Orientation::LeftToRight, "100.000000 %", 0.1f, 0.2f, 0.8f, 0.6f},
        {"right to left keeps the right edge", 0, 1, 0.25f, Orientation::RightToLeft, "25.000000 %", 0.7f,
         0.2f, 0.2f, 0.6f},
        {"top to bottom keeps the top edge", 0, 1, 0.5f, Orientation::TopToBottom, "50.000000 %", 0.1f, 0.2f,
         0.8f, 0.3f},
        {"bottom to top keeps the bottom edge", 0, 1, 0.5f, Orientation::BottomToTop, "50.000000 %", 0.1f,
         0.5f, 0.8f, 0.3f},
        {"an unknown orientation leaves the image", 0, 1, 0.5f, 9, "50.000000 %", 0.1f, 0.2f, 0.8f, 0.6f},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pWhat);
        // A new fixture for each case, so that the image starts from its full extent and not from
        // what the previous case left.
        CGaugeFixture fixture;
        CGauge& gauge = fixture.m_Gauge;
        gauge.SetOrientation(Case.m_uOrientation);
        // The limits go in before the value, because SetValue clamps to the limits of that moment:
        // 15 set under a maximum of 1 would be cut to 1, and raising the maximum later would not
        // bring it back.
        gauge.SetMinValue(Case.m_fMin);
        gauge.SetMaxValue(Case.m_fMax);
        gauge.SetValue(Case.m_fValue);
        EXPECT_EQ(fixture.m_Text.GetText(), Case.m_pText);
        EXPECT_NEAR(fixture.m_Image.GetPosX(), Case.m_fX, 1e-6f);
        EXPECT_NEAR(fixture.m_Image.GetPosY(), Case.m_fY, 1e-6f);
        EXPECT_NEAR(fixture.m_Image.GetWidth(), Case.m_fWidth, 1e-6f);
        EXPECT_NEAR(fixture.m_Image.GetHeight(), Case.m_fHeight, 1e-6f);
    }
}

TEST_F(GaugeTest, ValueChangesClampAndRaiseOnce)
{
    CGaugeFixture fixture;
    CGauge& gauge = fixture.m_Gauge;
    gauge.SetValue(0.0f);
    EXPECT_EQ(fixture.m_Recorder.m_Values, (std::vector<float>{0.0f}))
        << "the first SetValue always refreshes";
    // 5 is clamped to 1 and recorded. The second call clamps to the same 1, finds it unchanged and
    // raises nothing.
    gauge.SetValue(5.0f);
    gauge.SetValue(5.0f);
    EXPECT_EQ(fixture.m_Recorder.m_Values, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_NEAR(fixture.m_Image.GetWidth(), 0.8f, 1e-6f);

    // Close enough to the maximum that one step passes it, so Increment has to clamp.
    gauge.SetValue(0.95f);
    gauge.Increment();
    EXPECT_FLOAT_EQ(gauge.GetValue(), 1.0f);
    // A negative step is accepted and makes Increment go down: 1 - 2 = -1, clamped to the minimum
    // 0.
    gauge.SetStep(-2.0f);
    gauge.Increment();
    EXPECT_FLOAT_EQ(gauge.GetValue(), 0.0f);

    // Limits do not clamp the value again.
    gauge.SetValue(0.8f);
    gauge.SetMaxValue(0.5f);
    EXPECT_FLOAT_EQ(gauge.GetValue(), 0.8f);

    // Without an image child, every SetValue refreshes and raises.
    CGauge bare(Base::CCRCString("Bare"));
    CValueRecorder recorder;
    bare.RegisterToEventValueChanged(&recorder);
    bare.SetValue(0.5f);
    bare.SetValue(0.5f);
    EXPECT_EQ(recorder.m_Values.size(), 2u);
}

namespace
{
// A slider 200 x 20 at screen (100, 50) with offsets 10 and 10, limits 0 and
// 100, and a 20 x 20 "Cursor".
class SliderTest : public CUiTest
{
protected:
    // The offsets take 10 px off each end of the 200 px slider, which leaves a track of 180 px,
    // from x 110 to 290 on screen. Left to right, the value at x is (x - 110) / 180 * 100, held to
    // 0..100. The cursor does not resize with its parent, so it stays 20 x 20.
    void SetUp() override
    {
        CUiTest::SetUp();
        m_Slider.SetAbsolutePosition(Maths::CFloat2(100, 50));
        m_Slider.SetAbsoluteSize(Maths::CSize2f(200, 20));
        m_Slider.SetMinAbsoluteOffset(10);
        m_Slider.SetMaxAbsoluteOffset(10);
        m_Slider.SetMaxValue(100);
        m_Cursor.SetResizeWithParent(false);
        m_Cursor.SetAbsoluteSize(Maths::CSize2f(20, 20));
        m_Slider.AddChildOnEnd(&m_Cursor);
        m_Slider.RegisterToEventValueChanged(&m_Recorder);
    }
    // The cursor is detached only if it still has a parent, since a test may take it off the
    // slider itself.
    void TearDown() override
    {
        if (m_Cursor.GetParent())
            m_Slider.RemoveChild(&m_Cursor);
        CUiTest::TearDown();
    }

    // Marks the left button as held in m_Mouse before the slider is told, because the slider looks
    // at that state on later moves to see whether a drag is still going on. Other buttons are only
    // passed to the handler. The result tells whether the slider took the press.
    bool Press(float _x, float _y = 60, Engine::MouseButton::Type _eButton = Engine::MouseButton::LeftButton)
    {
        m_Mouse.SetPosition(Maths::CFloat2(_x, _y));
        if (_eButton == Engine::MouseButton::LeftButton)
            m_Mouse.Press(1);
        return m_Slider.OnMouseButtonDown(m_Mouse, _eButton);
    }
    // The mouse already shows the button as up when the slider handles the release, the reverse of
    // Press.
    bool Release(float _x, float _y = 60)
    {
        m_Mouse.SetPosition(Maths::CFloat2(_x, _y));
        m_Mouse.Release(1);
        return m_Slider.OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
    }
    bool Move(float _x, float _y = 60)
    {
        m_Mouse.SetPosition(Maths::CFloat2(_x, _y));
        Maths::CFloat2 Movement;
        return m_Slider.OnMouseMove(m_Mouse, Movement);
    }
    // The position lies on the slider, because a wheel turn outside it is not taken.
    bool Wheel(float _fDelta)
    {
        m_Mouse.SetPosition(Maths::CFloat2(150, 60));
        return m_Slider.OnMouseWheel(m_Mouse, _fDelta);
    }

    CSlider m_Slider{Base::CCRCString("Slider")};
    CWindow m_Cursor{Base::CCRCString("Cursor")};
    Engine::CMouse m_Mouse;
    CValueRecorder m_Recorder;
};
} // namespace

// 155 is 45 px along the 180 px track, which gives 25 left to right and 75 right to left. 105 and
// 295 lie on the slider but in the offsets, and count as the nearer end of the track.
TEST_F(SliderTest, PressesOnTheTrack)
{
    struct SCase
    {
        uint32_t m_uOrientation;
        float m_fX;
        float m_fValue;
    };
    const SCase Cases[] = {
        {Orientation::LeftToRight, 200, 50},  {Orientation::LeftToRight, 105, 0},
        {Orientation::LeftToRight, 295, 100}, {Orientation::LeftToRight, 155, 25},
        {Orientation::RightToLeft, 200, 50},  {Orientation::RightToLeft, 105, 100},
        {Orientation::RightToLeft, 295, 0},   {Orientation::RightToLeft, 155, 75},
    };
    for (const SCase& Case : Cases)
    {
        m_Slider.SetOrientation(Case.m_uOrientation);
        // Starts at a value other than the expected one, so that a press without effect fails. It
        // also keeps the cursor away from the pressed point; a press on the cursor would start a
        // drag instead of jumping.
        m_Slider.SetValue(Case.m_fValue == 0 ? 100.0f : 0.0f);
        EXPECT_TRUE(Press(Case.m_fX)) << Case.m_fX;
        EXPECT_FALSE(m_Slider.IsDragging());
        EXPECT_NEAR(m_Slider.GetValue(), Case.m_fValue, 1e-4f) << Case.m_uOrientation << " at " << Case.m_fX;
    }

    // The cursor's centre stands on the value: 50 is 90 pixels into the slider.
    m_Slider.SetOrientation(Orientation::LeftToRight);
    m_Slider.SetValue(50);
    // Half of the 180 px track is 90, plus the offset of 10 puts the centre at 100; less half the
    // cursor's width, the left edge is at 90.
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteX(), 90.0f);
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteY(), 0.0f);
    m_Slider.SetOrientation(Orientation::TopToBottom);
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteX(), 90.0f);
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteY(), 0.0f) << "20 px high with offsets 10 and 10: no range left";

    // Outside the slider, or another button: not taken.
    EXPECT_FALSE(Press(99));
    EXPECT_FALSE(Press(200, 60, Engine::MouseButton::RightButton));
}

TEST_F(SliderTest, StepsRoundFromZeroThenClamp)
{
    EXPECT_TRUE(m_Slider.IsSmooth());
    m_Slider.SetMinValue(-100);
    m_Slider.SetStep(10);
    EXPECT_FALSE(m_Slider.IsSmooth());
    // Halves round away from zero, on both sides: 35 becomes 40 and -35 becomes -40. 1000 is a
    // multiple of the step already and is only clamped.
    const std::pair<float, float> Cases[] = {{34, 30}, {35, 40}, {-35, -40}, {-34, -30}, {1000, 100}};
    for (const auto& [fAsked, fGot] : Cases)
    {
        m_Slider.SetValue(fAsked);
        EXPECT_FLOAT_EQ(m_Slider.GetValue(), fGot) << fAsked;
    }

    m_Slider.SetMinValue(5);
    // The steps count from 0, not from the minimum: 12 goes to 10, where steps from 5 would give
    // 15. Rounding comes before the clamp: 3 rounds to 0 and is raised to 5, which stays although
    // it is no multiple of 10.
    const std::pair<float, float> FromFive[] = {{3, 5}, {7, 10}, {12, 10}, {96, 100}};
    for (const auto& [fAsked, fGot] : FromFive)
    {
        m_Slider.SetValue(fAsked);
        EXPECT_FLOAT_EQ(m_Slider.GetValue(), fGot) << fAsked;
    }
}

TEST_F(SliderTest, WheelMovesByTheStep)
{
    m_Slider.SetValue(50);
    // The turn is taken even though it changes nothing; the result tells where the mouse was, not
    // whether the value moved.
    EXPECT_TRUE(Wheel(1));
    EXPECT_FLOAT_EQ(m_Slider.GetValue(), 50) << "a smooth slider ignores the wheel";
    m_Slider.SetStep(5);
    EXPECT_TRUE(Wheel(-1));
    EXPECT_FLOAT_EQ(m_Slider.GetValue(), 45);
    m_Mouse.SetPosition(Maths::CFloat2(0, 0));
    EXPECT_FALSE(m_Slider.OnMouseWheel(m_Mouse, 1));
}

TEST_F(SliderTest, DragFromTheCursor)
{
    m_Slider.SetValue(50); // cursor over x 190..210 on screen
    ASSERT_TRUE(Press(200));
    EXPECT_TRUE(m_Slider.IsDragging());
    EXPECT_FLOAT_EQ(m_Slider.GetValue(), 50) << "a press on the cursor does not jump";
    // 155 is 45 px along the track: 45 / 180 * 100 = 25. The cursor's centre follows to 55 px
    // inside the slider, so its left edge is at 45.
    EXPECT_TRUE(Move(155));
    EXPECT_NEAR(m_Slider.GetValue(), 25, 1e-4f);
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteX(), 45.0f);

    // The drag follows the mouse out of the rectangle: past either end of the
    // track, quickly or not, the value is that end's, and off the track's
    // line it still follows the position along the axis.
    struct SCase
    {
        float m_fX, m_fY, m_fValue;
    };
    // Only x counts while the slider is horizontal: 245 is 135 of 180 px, or 75, and 155 gives 25
    // even at y 200, far below the slider.
    const SCase Moves[] = {{297, 60, 100}, {245, 60, 75}, {60, 60, 0}, {-400, 300, 0},
                           {155, 200, 25}, {700, -50, 100}};
    for (const SCase& Case : Moves)
    {
        EXPECT_TRUE(Move(Case.m_fX, Case.m_fY)) << Case.m_fX << ", " << Case.m_fY;
        EXPECT_NEAR(m_Slider.GetValue(), Case.m_fValue, 1e-4f) << Case.m_fX << ", " << Case.m_fY;
        EXPECT_TRUE(m_Slider.IsDragging());
    }
    // The release, wherever it happens, sets the final value and ends the drag.
    EXPECT_TRUE(Release(20, 200));
    EXPECT_FLOAT_EQ(m_Slider.GetValue(), 0);
    EXPECT_FALSE(m_Slider.IsDragging());
    EXPECT_FALSE(Move(200)) << "moves after the drag are not taken";

    // A release lost with the focus: the next move finds the button up and
    // ends the drag without a value.
    m_Slider.SetValue(50);
    ASSERT_TRUE(Press(200));
    EXPECT_TRUE(Move(155));
    m_Mouse.ReleaseAll();
    EXPECT_FALSE(Move(250));
    EXPECT_FALSE(m_Slider.IsDragging());
    // The value is still the one from the move to 155; taking the position 250 would have given
    // about 77.8.
    EXPECT_NEAR(m_Slider.GetValue(), 25, 1e-4f);
    EXPECT_FALSE(Release(250)) << "a release without a drag is not taken";
}

TEST_F(SliderTest, DisabledSliderTakesNoMouseInput)
{
    m_Slider.SetValue(50);
    ASSERT_TRUE(Press(200));
    m_Slider.Disable();
    EXPECT_FALSE(m_Slider.IsEnabled());
    EXPECT_FALSE(m_Slider.IsDragging()) << "Disable ends the drag";
    // 150 lies on the slider, so these calls are turned down because it is disabled, as the same
    // press after Enable shows.
    EXPECT_FALSE(Move(150));
    EXPECT_FALSE(Press(150));
    EXPECT_FALSE(Release(150));
    EXPECT_FALSE(Wheel(1));
    EXPECT_FLOAT_EQ(m_Slider.GetValue(), 50);
    m_Slider.Enable();
    EXPECT_TRUE(Press(150));
}

// The instruction files add the cursor before giving it its size: a value the
// slider already holds (0 at a start, or a press at the start of the track)
// still puts the cursor's centre on its point, without a ValueChanged.
TEST_F(SliderTest, AnUnchangedValuePlacesTheCursor)
{
    // With a bar the gauge refreshes only for a changed value.
    CImage Bar{Base::CCRCString("Image")};
    m_Slider.RemoveChild(&m_Cursor);
    m_Slider.AddChildOnEnd(&Bar);
    // The cursor has no size when it is added, so a placement made then would put its corner, not
    // its later centre, on the point. SetValue(0) has to place it anew with the 20 x 20 size.
    m_Cursor.SetAbsoluteSize(Maths::CSize2f(0, 0));
    m_Slider.AddChildOnEnd(&m_Cursor);
    m_Cursor.SetAbsoluteSize(Maths::CSize2f(20, 20));

    m_Slider.SetValue(0);
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteX(), 0.0f);
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteY(), 0.0f);

    // Moves the cursor off to x 250..270 on screen, so that the press at 105 hits the track. That
    // press gives the value 0 already held, yet the cursor must come back.
    m_Cursor.SetAbsolutePosition(Maths::CFloat2(150, 0));
    EXPECT_TRUE(Press(105));
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteX(), 0.0f);
    EXPECT_TRUE(m_Recorder.m_Values.empty());
    // Bar is a local and is destroyed before the fixture's slider, so it must be unlinked first.
    m_Slider.RemoveChild(&Bar);
}

// With both limits at 100 there is no range to divide by. The press is clamped to 100, and the
// cursor's centre goes to the slider's corner (0, 0), offsets ignored, hence -10 on both axes.
TEST_F(SliderTest, EqualLimitsPlaceTheCursorAtTheCorner)
{
    m_Slider.SetMinValue(100);
    EXPECT_TRUE(Press(280));
    EXPECT_FLOAT_EQ(m_Slider.GetValue(), 100);
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteX(), -10.0f);
    EXPECT_FLOAT_EQ(m_Cursor.GetAbsoluteY(), -10.0f);
}

namespace
{
// A bar 120 x 20 at (0, 0): "DecreaseScroll" (0..10), "ScrollArea" (10..110,
// a slider without offsets and a 10 px cursor), "IncreaseScroll" (110..120).
class ScrollBarTest : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        m_Bar.SetAbsoluteSize(Maths::CSize2f(120, 20));
        m_Area.SetResizeWithParent(false);
        m_Area.SetAbsoluteSize(Maths::CSize2f(100, 20));
        m_Area.SetAbsolutePosition(Maths::CFloat2(10, 0));
        m_Cursor.SetResizeWithParent(false);
        m_Cursor.SetAbsoluteSize(Maths::CSize2f(10, 20));
        m_Area.AddChildOnEnd(&m_Cursor);
        for (CButton* pButton : {&m_Decrease, &m_Increase})
        {
            pButton->SetResizeWithParent(false);
            pButton->SetAbsoluteSize(Maths::CSize2f(10, 20));
        }
        m_Increase.SetAbsolutePosition(Maths::CFloat2(110, 0));
        m_Bar.AddChildOnEnd(&m_Decrease);
        m_Bar.AddChildOnEnd(&m_Area);
        m_Bar.AddChildOnEnd(&m_Increase);
        m_Bar.GetScrollChangedEvent().Subscribe(&m_Recorder);
    }
    // A test may already have detached a child, as the one with the wrong class does with
    // m_Increase, so each is checked for a parent. The children are declared after m_Bar and are
    // destroyed before it, so they must be off it by then.
    void TearDown() override
    {
        m_Bar.GetScrollChangedEvent().Unsubscribe(&m_Recorder);
        for (CWindow* pChild : {static_cast<CWindow*>(&m_Increase), static_cast<CWindow*>(&m_Area),
                                static_cast<CWindow*>(&m_Decrease)})
            if (pChild->GetParent())
                m_Bar.RemoveChild(pChild);
        m_Area.RemoveChild(&m_Cursor);
        CUiTest::TearDown();
    }

    // A left click at x through the bar's mouse face.
    void Click(float _x)
    {
        Maths::CFloat2 Movement;
        m_Mouse.SetPosition(Maths::CFloat2(_x, 10));
        m_Bar.OnMouseMove(m_Mouse, Movement);
        // m_Mouse itself is never marked as pressed here. That is enough for the buttons, but a
        // drag needs the held state, so the drag test presses m_Mouse itself.
        m_Bar.OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
        m_Bar.OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
    }

    CScrollBar m_Bar{Base::CCRCString("Bar")};
    // The bar finds its parts by these names when they are added as children, and each must also
    // be of the expected class.
    CButton m_Decrease{Base::CCRCString("DecreaseScroll")};
    CButton m_Increase{Base::CCRCString("IncreaseScroll")};
    CSlider m_Area{Base::CCRCString("ScrollArea")};
    CWindow m_Cursor{Base::CCRCString("Cursor")};
    Engine::CMouse m_Mouse;
    CScrollRecorder m_Recorder;
};
} // namespace

TEST_F(ScrollBarTest, ButtonsStepTheValueWithinItsLimits)
{
    ASSERT_EQ(m_Bar.GetIncreaseButton(), &m_Increase);
    ASSERT_EQ(m_Bar.GetScrollArea(), &m_Area);
    m_Bar.SetMaxValue(10);
    EXPECT_FLOAT_EQ(m_Area.GetMaxValue(), 10);
    // Nine steps of 1 from 0. The scroll area follows each one without causing a second event.
    for (int i = 0; i < 9; ++i)
        Click(115);
    EXPECT_FLOAT_EQ(m_Bar.GetValue(), 9);
    EXPECT_EQ(m_Recorder.m_Values.size(), 9u);
    EXPECT_FLOAT_EQ(m_Area.GetValue(), 9);
    m_Increase.Hide();
    // The first click goes from 9 to 10, the second is clamped to 10 and raises nothing, so the
    // count grows by one only.
    Click(115);
    Click(115);
    EXPECT_FLOAT_EQ(m_Bar.GetValue(), 10) << "hidden children still get the mouse";
    EXPECT_EQ(m_Recorder.m_Values.size(), 10u);

    // 0.5 less a step of 1 is clamped to 0.
    m_Bar.SetValue(0.5f);
    Click(5);
    EXPECT_FLOAT_EQ(m_Bar.GetValue(), 0);

    // A negative step is refused and the former 1 stays, unlike the gauge's step. Zero is
    // accepted, so the next click leaves the value at 0 and raises nothing.
    m_Bar.SetScrollStep(-2);
    EXPECT_FLOAT_EQ(m_Bar.GetScrollStep(), 1);
    m_Bar.SetScrollStep(0);
    m_Recorder.m_Values.clear();
    Click(115);
    EXPECT_TRUE(m_Recorder.m_Values.empty());
}

TEST_F(ScrollBarTest, SetValueClampsAndTheMaximumDoesNotReclamp)
{
    m_Bar.SetMaxValue(300);
    m_Bar.SetValue(-5);
    EXPECT_FLOAT_EQ(m_Bar.GetValue(), 0);
    EXPECT_TRUE(m_Recorder.m_Values.empty()) << "0 is unchanged";
    m_Bar.SetValue(1000);
    EXPECT_FLOAT_EQ(m_Bar.GetValue(), 300);
    m_Bar.SetMaxValue(100);
    EXPECT_FLOAT_EQ(m_Bar.GetValue(), 300);
    // The value is clamped before it is compared with the one held, so setting 300 again under a
    // maximum of 100 does change it.
    m_Bar.SetValue(m_Bar.GetValue());
    EXPECT_FLOAT_EQ(m_Bar.GetValue(), 100);
}

TEST_F(ScrollBarTest, DraggingTheScrollAreaRaisesOnce)
{
    m_Bar.SetMaxValue(100);
    Maths::CFloat2 Movement;
    m_Mouse.SetPosition(Maths::CFloat2(12, 10)); // on the cursor at value 0
    m_Mouse.Press(1);
    ASSERT_TRUE(m_Bar.OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
    m_Mouse.SetPosition(Maths::CFloat2(52, 10));
    EXPECT_TRUE(m_Bar.OnMouseMove(m_Mouse, Movement));
    EXPECT_TRUE(m_Bar.OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton));
    // The area has no offsets, so its 100 px stand for 0..100 from x 10: 52 - 10 = 42. The
    // cursor's centre goes to the mouse; keeping the grab point, 2 px off the centre, would have
    // given 40.
    EXPECT_NEAR(m_Bar.GetValue(), 42, 1e-4f);
    EXPECT_EQ(m_Recorder.m_Values.size(), 1u);
}

TEST_F(ScrollBarTest, ARoundingScrollAreaReportsTwice)
{
    m_Bar.SetMaxValue(100);
    m_Area.SetStep(5);
    m_Bar.SetValue(7);
    EXPECT_FLOAT_EQ(m_Bar.GetValue(), 5);
    EXPECT_FLOAT_EQ(m_Area.GetValue(), 5);
    // The area rounds 7 to 5 and the bar takes that over. The recorder reads the bar at each
    // raise, so it gets 5 both times and never sees the 7.
    EXPECT_EQ(m_Recorder.m_Values, (std::vector<float>{5, 5}));
}

TEST_F(ScrollBarTest, ChildrenOfTheWrongClassAreBrokenContent)
{
    CWindow notAButton(Base::CCRCString("IncreaseScroll"));
    // Frees the name for the window of the wrong class; the bar forgets its button as soon as the
    // child is removed.
    m_Bar.RemoveChild(&m_Increase);
    EXPECT_EQ(m_Bar.GetIncreaseButton(), nullptr);
    EXPECT_CHECK_FAILS(m_Bar.AddChildOnEnd(&notAButton), "Bad cast, object type is not this one");
    // The window is a local and goes before the fixture's bar, so it is taken off here.
    m_Bar.RemoveChild(&notAButton);

    // Orientation is kept and passed on to a bound scroll area.
    m_Bar.SetOrientation(Orientation::TopToBottom);
    EXPECT_EQ(m_Area.GetOrientation(), uint32_t(Orientation::TopToBottom));
    EXPECT_EQ(m_Bar.GetOrientation(), uint32_t(Orientation::TopToBottom));
}

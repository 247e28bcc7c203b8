// A small panel drawn by the OpenGL back end under EGL (no display) and read
// back: a background image, a button with an image and a text, a gauge at
// one half and a child lying half outside its parent. Pixels are compared
// with a tolerance of 1, away from filtered edges.

#include "tests/ui/UiTestSupport.h"

#include "ui/Button.h"
#include "ui/Gauge.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"

#include <cmath>
#include <cstdlib>

using namespace GUI;
using UiTest::SPixel;
using UiTest::CUiTest;

namespace
{
class GLPanelTest : public CUiTest
{
protected:
    static constexpr uint32_t Width = 128;
    static constexpr uint32_t Height = 96;

    void SetUp() override
    {
        CUiTest::SetUp();
        m_pGui->SetReferenceSize(Engine::CViewport(0, 0, int32_t(Width), int32_t(Height)));
        m_pGL = std::make_unique<Engine::CGLRenderer>(
            std::make_unique<Engine::CEGLOffscreenContext>(Width, Height));
        ASSERT_TRUE(m_pGL->Init(Width, Height));
    }
    void TearDown() override
    {
        if (m_pGL)
            m_pGL->Shutdown();
        m_pGL.reset();
        CUiTest::TearDown();
    }

    void DrawFrame(CWindow& _Root)
    {
        m_pGL->SetDefaultRenderStates();
        m_pGL->Clear(m_pGL->GetViewport());
        m_pGL->BeginScene(m_pGL->GetViewport());
        Engine::CCamera2D Camera;
        Camera.Apply(Engine::CViewport(0, 0, int32_t(Width), int32_t(Height)), m_pGL.get());
        _Root.Render(*m_pGL);
        m_pGL->EndScene();
        m_pGL->Present();
        ASSERT_TRUE(m_pGL->ReadBackBuffer(m_Frame, m_uWidth, m_uHeight));
        ASSERT_EQ(m_uWidth, Width);
        ASSERT_EQ(m_uHeight, Height);
    }
    SPixel At(uint32_t _x, uint32_t _y) const
    {
        const uint8_t* p = m_Frame.GetData() + (size_t(_y) * m_uWidth + _x) * 4;
        return SPixel{p[0], p[1], p[2]};
    }
    void ExpectPixel(uint32_t _x, uint32_t _y, const SPixel& _Expected, const char* _pWhat)
    {
        const SPixel Actual = At(_x, _y);
        EXPECT_NEAR(Actual.r, _Expected.r, 1) << _pWhat << " at " << _x << ", " << _y;
        EXPECT_NEAR(Actual.g, _Expected.g, 1) << _pWhat << " at " << _x << ", " << _y;
        EXPECT_NEAR(Actual.b, _Expected.b, 1) << _pWhat << " at " << _x << ", " << _y;
    }
    // Links a child that keeps its pixels.
    static void Place(CWindow& _Child, CWindow& _Parent, float _x, float _y, float _fWidth, float _fHeight)
    {
        _Child.SetResizeWithParent(false);
        _Parent.AddChildOnEnd(&_Child);
        _Child.SetAbsolutePosition(Maths::CFloat2(_x, _y));
        _Child.SetAbsoluteSize(Maths::CSize2f(_fWidth, _fHeight));
    }

    std::unique_ptr<Engine::CGLRenderer> m_pGL;
    Base::CBuffer m_Frame;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
};
} // namespace

TEST_F(GLPanelTest, PanelColoursLieInsideTheirClippedRectangles)
{
    const SPixel Black{0, 0, 0}, Blue{0, 0, 200}, Red{200, 0, 0}, Green{0, 160, 0}, Yellow{220, 220, 0},
        White{255, 255, 255};

    // The background: (8, 8) to (120, 88).
    CImage back(Base::CCRCString("Back"));
    back.SetAbsolutePosition(Maths::CFloat2(8, 8));
    back.SetAbsoluteSize(Maths::CSize2f(112, 80));
    back.SetImage(UiTest::MakeSolidMaterial(m_Manager, "blue", 0, 0, 200));

    // A button (16, 16) to (64, 32): a red image under a white "OK".
    auto Font = UiTest::MakeSyntheticFont(m_Manager);
    CButton button(Base::CCRCString("Ok"));
    CImage buttonImage(Base::CCRCString("Image"));
    CText buttonText(Base::CCRCString("Text"));
    Place(button, back, 8, 8, 48, 16);
    button.AddChildOnEnd(&buttonImage);
    button.AddChildOnEnd(&buttonText);
    buttonImage.SetImage(UiTest::MakeSolidMaterial(m_Manager, "red", 200, 0, 0));
    buttonText.SetFont(Font);
    buttonText.SetColor(Maths::CColor(1, 1, 1, 1));
    button.SetText("OK");

    // A gauge (16, 40) to (80, 48) at one half: its green image over the left half.
    CGauge gauge(Base::CCRCString("Gauge"));
    CImage gaugeImage(Base::CCRCString("Image"));
    Place(gauge, back, 8, 32, 64, 8);
    gauge.AddChildOnEnd(&gaugeImage);
    gaugeImage.SetImage(UiTest::MakeSolidMaterial(m_Manager, "green", 0, 160, 0));
    gauge.SetValue(0.5f);

    // A yellow child from (104, 64) to (152, 80), half outside the background.
    CImage outside(Base::CCRCString("Outside"));
    Place(outside, back, 96, 56, 48, 16);
    outside.SetImage(UiTest::MakeSolidMaterial(m_Manager, "yellow", 220, 220, 0));

    DrawFrame(back);

    // Every pixel away from an edge has the colour of the topmost rectangle
    // holding it (later siblings lie above), black outside them all.
    struct SArea
    {
        Maths::CRect m_Rect;
        SPixel m_Colour;
    };
    const SArea Areas[] = {
        {Maths::CRect(8, 8, 120, 88), Blue},
        {Maths::CRect(16, 16, 64, 32), Red},
        {Maths::CRect(16, 40, 48, 48), Green},
        {Maths::CRect(104, 64, 120, 80), Yellow},
    };
    const Maths::CRect TextLine(16, 16, 27, 23); // the glyphs of "OK": 'O' at x 16..21, 'K' at 21..26
    const auto NearEdge = [](const Maths::CRect& _Rect, float _x, float _y)
    {
        const bool bNearX = std::fabs(_x - _Rect.m_Min.x) < 1.5f || std::fabs(_x - _Rect.m_Max.x) < 1.5f;
        const bool bNearY = std::fabs(_y - _Rect.m_Min.y) < 1.5f || std::fabs(_y - _Rect.m_Max.y) < 1.5f;
        const bool bInX = _x > _Rect.m_Min.x - 1.5f && _x < _Rect.m_Max.x + 1.5f;
        const bool bInY = _y > _Rect.m_Min.y - 1.5f && _y < _Rect.m_Max.y + 1.5f;
        return (bNearX && bInY) || (bNearY && bInX);
    };
    const auto Inside = [](const Maths::CRect& _Rect, float _x, float _y)
    { return _x > _Rect.m_Min.x && _x < _Rect.m_Max.x && _y > _Rect.m_Min.y && _y < _Rect.m_Max.y; };
    int iChecked = 0;
    for (uint32_t y = 0; y < Height; ++y)
    {
        for (uint32_t x = 0; x < Width; ++x)
        {
            const float fX = float(x) + 0.5f;
            const float fY = float(y) + 0.5f;
            bool bSkip = NearEdge(TextLine, fX, fY) || Inside(TextLine, fX, fY);
            SPixel Expected = Black;
            for (const SArea& Area : Areas)
            {
                bSkip = bSkip || NearEdge(Area.m_Rect, fX, fY);
                if (Inside(Area.m_Rect, fX, fY))
                    Expected = Area.m_Colour;
            }
            if (bSkip)
                continue;
            const SPixel Actual = At(x, y);
            if (std::abs(Actual.r - Expected.r) > 1 || std::abs(Actual.g - Expected.g) > 1 ||
                std::abs(Actual.b - Expected.b) > 1)
            {
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << Actual.r << " " << Actual.g << " "
                              << Actual.b << ", expected " << Expected.r << " " << Expected.g << " "
                              << Expected.b;
                return;
            }
            ++iChecked;
        }
    }
    EXPECT_GT(iChecked, 9000);

    // The glyph blocks are white inside the text's rectangle, the button red around them.
    ExpectPixel(18, 19, White, "glyph O");
    ExpectPixel(23, 20, White, "glyph K");
    ExpectPixel(30, 19, Red, "after the text");

    outside.SetImage(Engine::CTypedResourceHandle<Engine::CMaterial>());
    back.RemoveChild(&outside);
    gauge.RemoveChild(&gaugeImage);
    back.RemoveChild(&gauge);
    button.RemoveChild(&buttonText);
    button.RemoveChild(&buttonImage);
    back.RemoveChild(&button);
}

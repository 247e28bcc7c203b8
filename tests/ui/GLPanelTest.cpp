// A small panel drawn by the OpenGL back end under EGL (no display) and read
// back: a background image, a button with an image and a text, a gauge at
// one half and a child lying half outside its parent. Pixels are compared
// with a tolerance of 1, away from filtered edges.

#include "tests/ui/GLUiTestSupport.h"

#include "ui/Button.h"
#include "ui/Gauge.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <cmath>
#include <cstdlib>

using namespace GUI;
using UiTest::SPixel;

namespace
{
class GLPanelTest : public UiTest::CGLDrawTest
{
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
    UiTest::Place(button, back, 8, 8, 48, 16);
    button.AddChildOnEnd(&buttonImage);
    button.AddChildOnEnd(&buttonText);
    buttonImage.SetImage(UiTest::MakeSolidMaterial(m_Manager, "red", 200, 0, 0));
    buttonText.SetFont(Font);
    buttonText.SetColor(Maths::CColor(1, 1, 1, 1));
    button.SetText("OK");

    // A gauge (16, 40) to (80, 48) at one half: its green image over the left half.
    CGauge gauge(Base::CCRCString("Gauge"));
    CImage gaugeImage(Base::CCRCString("Image"));
    UiTest::Place(gauge, back, 8, 32, 64, 8);
    gauge.AddChildOnEnd(&gaugeImage);
    gaugeImage.SetImage(UiTest::MakeSolidMaterial(m_Manager, "green", 0, 160, 0));
    gauge.SetValue(0.5f);

    // A yellow child from (104, 64) to (152, 80), half outside the background.
    CImage outside(Base::CCRCString("Outside"));
    UiTest::Place(outside, back, 96, 56, 48, 16);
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

// The started GUI manager drawn by the OpenGL back end under EGL and read
// back: black all over right after Start, then, once faded out, a button of
// the test's files showing its picture's colour and its caption's glyphs.

#include "tests/ui/GLUiTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "ui/Button.h"
#include "ui/FadeForm.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace GUI;
using UiTest::SPixel;

namespace
{
// The GL renderer comes first: the GUI's built-in texture is made through it
// at Start. The GUI and its resources go before it.
class GLGuiManagerTest : public UiTest::CGLFrameTest<1024, 768>
{
protected:
    void SetUp() override
    {
        UiTest::CUiTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(StartGL());
        ASSERT_TRUE(m_pGui->Start());
    }
    void TearDown() override
    {
        if (m_pApplication)
            m_pApplication->SetGuiManager(nullptr);
        m_pGui.reset();
        StopGL();
        UiTest::CUiTest::TearDown();
    }
    CComponentFactory& Factory() { return *m_pGui->GetComponentFactory(); }
    static bool Near(const SPixel& _a, const SPixel& _b)
    {
        return std::abs(_a.r - _b.r) <= 1 && std::abs(_a.g - _b.g) <= 1 && std::abs(_a.b - _b.b) <= 1;
    }
};
} // namespace

TEST_F(GLGuiManagerTest, BlackAtStartThenTheButtonAndItsCaption)
{
    const SPixel Black{0, 0, 0}, Red{200, 40, 40}, White{255, 255, 255};
    const UiTest::SGuiFiles Files = UiTest::WriteGuiFiles(m_Manager);
    m_pGui->ChangeStyleFromFile(Base::CFileName(Files.m_strStyle));
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    CForm* pForm = Factory().CreateComponentAs<CForm>("TestForm", "Main");
    ASSERT_NE(pForm, nullptr);
    pMenu->AddForm(pForm);
    pForm->Show();
    auto* pPlay = Base::DynamicCast<CButton>(pForm->GetChild(Base::CCRCString("Play")), true);
    const Maths::CRect Button = pPlay->GetClippedRect();
    const Maths::CRect Caption = pPlay->GetTextComponent()->GetClippedRect();

    DrawFrame(*m_pGui);
    int iNotBlack = 0;
    for (uint32_t y = 0; y < Height; y += 7)
        for (uint32_t x = 0; x < Width; x += 7)
            iNotBlack += Near(At(x, y), Black) ? 0 : 1;
    EXPECT_EQ(iNotBlack, 0) << "the fade covers everything";

    m_pGui->FadeOut(0.0f, nullptr);
    DrawFrame(*m_pGui);
    // The picture fills the button (away from the caption's line), and the
    // caption's glyphs lie inside the text rectangle.
    const uint32_t x0 = uint32_t(std::ceil(Button.m_Min.x)), x1 = uint32_t(Button.m_Max.x) - 1;
    const uint32_t y0 = uint32_t(std::ceil(Button.m_Min.y)), y1 = uint32_t(Button.m_Max.y) - 1;
    for (uint32_t x : {x0, x0 + 50, x1})
        for (uint32_t y : {y1 - 2, y1})
        {
            const SPixel Pixel = At(x, y);
            EXPECT_TRUE(Near(Pixel, Red))
                << x << ", " << y << ": " << Pixel.r << " " << Pixel.g << " " << Pixel.b;
        }
    EXPECT_TRUE(Near(At(x0 + 2, y0 + 1), Red));
    EXPECT_FALSE(Near(At(x0 - 3, y0 + 10), Red)) << "left of the button";
    int iGlyphs = 0;
    int iGlyphsOutside = 0;
    for (uint32_t y = 0; y < Height; ++y)
        for (uint32_t x = 0; x < Width; ++x)
        {
            if (!Near(At(x, y), White))
                continue;
            const bool bInside =
                x >= Caption.m_Min.x && x < Caption.m_Max.x && y >= Caption.m_Min.y && y < Caption.m_Max.y;
            (bInside ? iGlyphs : iGlyphsOutside) += 1;
        }
    EXPECT_GE(iGlyphs, 4 * 20) << "four glyphs of many pixels";
    EXPECT_EQ(iGlyphsOutside, 0);
}

TEST_F(GLGuiManagerTest, AnOpaqueFadeHasThePixelsOfItsQuad)
{
    const UiTest::SGuiFiles Files = UiTest::WriteGuiFiles(m_Manager);
    m_pGui->ChangeStyleFromFile(Base::CFileName(Files.m_strStyle));
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    CForm* pForm = Factory().CreateComponentAs<CForm>("TestForm", "Main");
    ASSERT_NE(pForm, nullptr);
    pMenu->AddForm(pForm);
    pForm->Show();
    m_pGui->FadeIn(Maths::CColor(0.8f, 0.35f, 0.1f, 1.0f), 0.0f, nullptr, nullptr);

    // Drawn as a clear, with the menu under it left out...
    DrawFrame(*m_pGui);
    const Base::CBuffer Cleared = m_Frame;
    ExpectPixel(512, 384, SPixel{204, 89, 25}, "the fade's colour");
    // ... it looks as its image drawn alone over a cleared frame.
    DrawFrame(*m_pGui->GetFadeForm()->GetImage());
    EXPECT_TRUE(Cleared == m_Frame);
}

// What images and texts submit to the renderer, decoded from the recording
// renderer's log.

#include "tests/ui/UiTestSupport.h"

#include "ui/Image.h"
#include "ui/Text.h"

#include "engine/render/Renderer.h"
#include "engine/render/SystemFont.h"
#include "tests/engine/render/RecordedDraws.h"

using namespace GUI;
using RenderTest::CRecordedDraw;
using UiTest::CUiTest;

namespace
{
// Fixture for drawing one small window tree at a time. m_Parent is the root of each tree and also
// the clipping area, covering (100, 100) to (300, 200) on screen, so expected coordinates in the
// tests are a child's own position plus 100.
class DrawTest : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        // A parent at (100, 100), 200 x 100.
        m_Parent.SetAbsolutePosition(Maths::CFloat2(100, 100));
        m_Parent.SetAbsoluteSize(Maths::CSize2f(200, 100));
    }

    // Renders one window and its children as a scene of its own and returns the draws decoded from
    // the renderer's log. It can be called repeatedly in a test, since each call starts the log
    // afresh.
    std::vector<CRecordedDraw> Draw(CWindow& _Window)
    {
        m_Renderer.SetDefaultRenderStates();
        m_Renderer.Clear(m_Renderer.GetViewport());
        m_Renderer.BeginScene(m_Renderer.GetViewport());
        // Emptied only after the scene has begun, so that the calls made for setting up the scene
        // are not in the log that gets decoded.
        m_Renderer.ClearCalls();
        _Window.Render(m_Renderer);
        m_Renderer.EndScene();
        return RenderTest::DecodeRecordedDraws(m_Renderer);
    }

    // Links a child that keeps its pixels.
    void Place(CWindow& _Child, CWindow& _Parent, float _x, float _y, float _fWidth, float _fHeight)
    {
        // Turned off before the child is linked and sized, so the numbers given here stay the
        // child's size in pixels.
        _Child.SetResizeWithParent(false);
        _Parent.AddChildOnEnd(&_Child);
        // Relative to the parent: x 150 under the parent at 100 gives 250 on screen.
        _Child.SetAbsolutePosition(Maths::CFloat2(_x, _y));
        _Child.SetAbsoluteSize(Maths::CSize2f(_fWidth, _fHeight));
    }

    CWindow m_Parent{Base::CCRCString("Parent")};
};

// Takes two corners, not a corner and a size: 250, 150, 300, 200 means a square of 50 by 50.
void ExpectRect(const Maths::CRect& _Actual, float _x0, float _y0, float _x1, float _y1)
{
    EXPECT_FLOAT_EQ(_Actual.m_Min.x, _x0);
    EXPECT_FLOAT_EQ(_Actual.m_Min.y, _y0);
    EXPECT_FLOAT_EQ(_Actual.m_Max.x, _x1);
    EXPECT_FLOAT_EQ(_Actual.m_Max.y, _y1);
}
} // namespace

TEST_F(DrawTest, AnImageDrawsTheClippedPartOfItsMaterial)
{
    auto Red = UiTest::MakeSolidMaterial(m_Manager, "red", 255, 0, 0);
    CImage image(Base::CCRCString("Image"));
    Place(image, m_Parent, 150, 50, 100, 100); // (250, 150) to (350, 250): the right half is clipped off
    image.SetImage(Red);
    image.SetColor(Maths::CColor(1.0f, 1.0f, 1.0f, 0.5f));

    const std::vector<CRecordedDraw> Draws = Draw(m_Parent);
    ASSERT_EQ(Draws.size(), 1u);
    const CRecordedDraw& Quad = Draws[0];
    ASSERT_TRUE(Quad.m_bComplete);
    EXPECT_EQ(Quad.m_strMaterialName, "red.tvkmaterial");
    EXPECT_EQ(Quad.m_uPrimitiveType, 2u);
    // The bottom is cut as well as the right: x runs from 250 to 350 and stops at 300, y from 150
    // to 250 and stops at 200.
    ExpectRect(Quad.GetBounds(), 250, 150, 300, 200);
    // The UVs of the kept quarter (plus the half-texel offset of a 4 x 4 texture).
    ASSERT_EQ(Quad.m_Vertices.size(), 4u);
    // Half a texel of 4 is 0.5 / 4 = 0.125. The kept 50 of 100 pixels span 0.5 of the texture, so
    // the far corner lies at 0.5 + 0.125 = 0.625 on both axes.
    EXPECT_FLOAT_EQ(Quad.m_Vertices[0].m_UV.x, 0.125f);
    EXPECT_FLOAT_EQ(Quad.m_Vertices[3].m_UV.x, 0.625f);
    EXPECT_FLOAT_EQ(Quad.m_Vertices[3].m_UV.y, 0.625f);
    EXPECT_EQ(Quad.m_Vertices[0].m_uColor, Engine::CRenderer::PackColor(Maths::CColor(1, 1, 1, 0.5f)));

    // Hidden, clipped away, or with a material still loading: nothing.
    image.Hide();
    EXPECT_TRUE(Draw(m_Parent).empty());
    // Each case is undone before the next, so that an empty result has a single cause.
    image.Show();
    // 100 + 500 = 600 on screen, well past the parent's right edge at 300.
    image.SetAbsoluteX(500);
    EXPECT_TRUE(Draw(m_Parent).empty());
    // Back inside the parent, which leaves the unloaded material as the only reason to draw
    // nothing.
    image.SetAbsoluteX(0);
    image.SetImage(m_Manager.GetResource<Engine::CMaterial>("loading.tvkmaterial"));
    EXPECT_TRUE(Draw(m_Parent).empty());
    // The image is a local and dies before the fixture's m_Parent, so it is unlinked first.
    m_Parent.RemoveChild(&image);
}

TEST_F(DrawTest, ATextDrawsClippedGlyphsInItsColour)
{
    auto Font = UiTest::MakeSyntheticFont(m_Manager);
    CText text(Base::CCRCString("Text"));
    Place(text, m_Parent, 190, 0, 50, 7); // glyphs from x 290; the parent ends at 300
    text.SetFont(Font);
    text.SetText("AqB9");
    text.SetColor(Maths::CColor(0.0f, 1.0f, 0.0f, 1.0f));

    const std::vector<CRecordedDraw> Draws = Draw(m_Parent);
    ASSERT_EQ(Draws.size(), 1u);
    const CRecordedDraw& Glyphs = Draws[0];
    ASSERT_TRUE(Glyphs.m_bComplete);
    EXPECT_EQ(Glyphs.m_strMaterialName, "synthetic.tvkmaterial");
    // 'A' whole, 'q' missing, 'B' whole and '9' cut off at the parent's edge.
    ASSERT_EQ(Glyphs.m_Vertices.size(), 12u);
    // The text window itself reaches to 340; the bounds end at 300 because the parent clips them.
    // The height is the window's 7 pixels, from 100 to 107.
    ExpectRect(Glyphs.GetBounds(), 290, 100, 300, 107);
    for (const RenderTest::CRecordedVertex& Vertex : Glyphs.m_Vertices)
        EXPECT_EQ(Vertex.m_uColor, 0xFF00FF00u);
    const Engine::CFontCharacter B = UiTest::GlyphOf('B');
    // The glyph's left pixel over the texture width of 64, without the half-texel offset that the
    // image has.
    EXPECT_FLOAT_EQ(Glyphs.m_Vertices[4].m_UV.x, float(B.m_uLeft) / 64.0f);

    // An empty text draws nothing of its own but still draws its children.
    CImage child(Base::CCRCString("Image"));
    // Lies at (290, 100) and is 5 pixels wide, so it fits inside the parent and is not clipped
    // away.
    Place(child, text, 0, 0, 5, 5);
    child.SetImage(UiTest::MakeSolidMaterial(m_Manager, "blue", 0, 0, 255));
    text.SetText("");
    const std::vector<CRecordedDraw> OnlyChild = Draw(m_Parent);
    ASSERT_EQ(OnlyChild.size(), 1u);
    EXPECT_EQ(OnlyChild[0].m_strMaterialName, "blue.tvkmaterial");
    text.RemoveChild(&child);
    m_Parent.RemoveChild(&text);
}

TEST_F(DrawTest, AFontThatIsNotABitmapFontDrawsNothingAndIsReportedOnce)
{
    CStyleClass* pClass = UiTest::AddClass(Style(), "Caption");
    pClass->SetFont(m_Manager.GetResource<Engine::CSystemFont>("Data\\Fonts\\Arial.ttf"));
    pClass->SetForeColor(Maths::CColor(1, 0, 0, 1));
    // Capturing starts before either text resolves the class, so the counts below cover both.
    UiTest::CLogCapture log;
    CText first(Base::CCRCString("First"));
    CText second(Base::CCRCString("Second"));
    for (CText* pText : {&first, &second})
    {
        Place(*pText, m_Parent, 0, 0, 100, 20);
        pText->SetText("AB");
        pText->SetStyle(m_Style);
        ASSERT_TRUE(pText->SetStyleClassName(Base::CCRCString("Caption")));
        // The class is still accepted and its colour applied; only the unusable font is left out.
        EXPECT_FALSE(pText->GetFont().IsValid());
        EXPECT_EQ(pText->GetColor(), Maths::CColor(1, 0, 0, 1));
    }
    EXPECT_EQ(log.Count("Arial.ttf"), 1u);
    // Two texts met the same font, yet one warning is expected in total, not one for each text.
    EXPECT_EQ(log.Count("[Warning]"), 1u);
    EXPECT_TRUE(Draw(m_Parent).empty());

    // A bitmap font in the class is taken, with its size and alignment.
    pClass->SetFont(UiTest::MakeSyntheticFont(m_Manager));
    pClass->SetFontSize(14.0f);
    pClass->SetTextAlign(TextAlign::Centered);
    // Only the first text is resolved again after the class has changed. The second is left
    // without a font, which is why a single draw is expected below although both hold "AB".
    first.ResolveStyleClass();
    EXPECT_TRUE(first.GetFont().IsValid());
    EXPECT_FLOAT_EQ(first.GetFontSize(), 14.0f);
    EXPECT_EQ(first.GetTextAlign(), uint32_t(TextAlign::Centered));
    EXPECT_EQ(Draw(m_Parent).size(), 1u);
    m_Parent.RemoveChild(&second);
    m_Parent.RemoveChild(&first);
}

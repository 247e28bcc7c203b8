/*
 * Checks how a bitmap font turns text into glyph rectangles, and how those become one draw call.
 * Layout() scales the characters to the rectangle, breaks lines and aligns them; ClipGlyphs() then
 * trims the result, and DrawText() emits four vertices per entry as a single triangle strip.
 * Blanks and line breaks are entries too, each starting where the one before it ends, so the strip
 * can run through the text without stray triangles between glyphs. Most tests use exact numbers on
 * a small font and a recording renderer, while the last one reads back pixels from an OpenGL
 * frame. Layout needs a material with a loaded texture, because texture coordinates are pixel
 * edges divided by the texture size.
 */
#include "engine/app/EngineResourceRows.h"
#include "engine/render/ZKFont.h"

#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SystemFont.h"
#include "tests/engine/render/LibpngOracle.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/resources/ResourceTestSupport.h"

using namespace Engine;

namespace
{
// Keeps every geometry drawn.
class CCapturingRenderer : public CRecordingRenderer
{
    ZK_DECLARE_TYPE(CCapturingRenderer, CRecordingRenderer)

    void DrawGeometry(const CGeometry& _Geometry, const CTypedResourceHandle<CMaterial>& _Material) override
    {
        // The geometry is copied, since the reference need not outlive the call. The material is
        // kept as a bare pointer, good for comparing while the font still holds it.
        m_Geometries.push_back(_Geometry);
        m_Materials.push_back(_Material.Get());
        CRecordingRenderer::DrawGeometry(_Geometry, _Material);
    }

    // Both vectors grow together: the same index in each belongs to the same draw call.
    std::vector<CGeometry> m_Geometries;
    std::vector<CMaterial*> m_Materials;
};

// The edges are texture pixels with right and bottom exclusive, so width is right - left and
// height is bottom - top.
CFontCharacter Character(char _cCode, uint32_t _uLeft, uint32_t _uTop, uint32_t _uRight, uint32_t _uBottom)
{
    CFontCharacter character;
    character.m_cCharacter = _cCode;
    character.m_uLeft = _uLeft;
    character.m_uTop = _uTop;
    character.m_uRight = _uRight;
    character.m_uBottom = _uBottom;
    return character;
}

// A font over a 64 x 32 texture: A 10 x 20, B 8 x 20, x 6 x 10, E empty.
class ZKFontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Manager.Start());
        m_Texture = RenderTest::MakeTexture(m_Manager, "font.png", 64, 32, RenderTest::SolidPixels(64, 32, 0, 0, 0, 0));
        m_Font = m_Manager.GetResource<CZKFont>("test.tvkfont");
        m_Font->SetMaterial(RenderTest::MakeMaterial(m_Manager, "font.tvkmaterial", m_Texture));
        m_Font->AddCharacter(Character('A', 0, 0, 10, 20));
        m_Font->AddCharacter(Character('B', 10, 0, 18, 20));
        m_Font->AddCharacter(Character('x', 18, 10, 24, 20));
        // Left equals right, so the character is known to the font but has no width and cannot be
        // drawn.
        m_Font->AddCharacter(Character('E', 30, 0, 30, 20));
    }

    // Alignment 0 is left. Size 0 asks for no particular height: the font's own line height of 20
    // is used, or less if the rectangle is lower.
    GlyphList Layout(const Maths::CRect& _Rect, const std::string& _strText, uint32_t _uAlignment = 0,
                     float _fSize = 0.0f)
    {
        GlyphList glyphs;
        m_Font->Layout(_Rect, _strText, _uAlignment, _fSize, glyphs);
        return glyphs;
    }

    static std::string Characters(const GlyphList& _Glyphs)
    {
        std::string strText;
        for (const CGlyph& glyph : _Glyphs)
            strText += glyph.m_cCharacter;
        return strText;
    }

    // Every entry starts where the previous one ends.
    static void ExpectContinuous(const GlyphList& _Glyphs)
    {
        // This holds across line breaks as well, because a newline entry ends at the left edge of
        // the next line. Lists with fewer than two entries pass.
        for (size_t i = 1; i < _Glyphs.size(); ++i)
            EXPECT_FLOAT_EQ(_Glyphs[i].m_fLeft, _Glyphs[i - 1].m_fRight) << "entry " << i;
    }

    // Declared first and so destroyed last, after the texture and font handles below have been
    // released.
    CResourceManager m_Manager{GetEngineResourceRows()};
    CTypedResourceHandle<CTexture> m_Texture;
    CTypedResourceHandle<CZKFont> m_Font;
};

void ExpectGlyph(const CGlyph& _Glyph, float _fLeft, float _fTop, float _fRight, float _fBottom, char _cCode)
{
    EXPECT_FLOAT_EQ(_Glyph.m_fLeft, _fLeft);
    EXPECT_FLOAT_EQ(_Glyph.m_fTop, _fTop);
    EXPECT_FLOAT_EQ(_Glyph.m_fRight, _fRight);
    EXPECT_FLOAT_EQ(_Glyph.m_fBottom, _fBottom);
    EXPECT_EQ(_Glyph.m_cCharacter, _cCode);
}
} // namespace

TEST_F(ZKFontTest, CharactersLineHeightAndDrawability)
{
    EXPECT_FLOAT_EQ(m_Font->GetLineHeight(), 20.0f);
    // The blank counts as present although no character was added for it; its width is worked out
    // from the line height.
    EXPECT_TRUE(m_Font->HasCharacter(' '));
    EXPECT_TRUE(m_Font->HasCharacter('A'));
    EXPECT_FALSE(m_Font->HasCharacter('E'));
    EXPECT_FALSE(m_Font->HasCharacter('Z'));

    // A replacement keeps the tallest height seen; codes are ordered as signed bytes.
    m_Font->AddCharacter(Character('A', 0, 0, 10, 5));
    m_Font->AddCharacter(Character(char(200), 0, 0, 4, 4));
    EXPECT_FLOAT_EQ(m_Font->GetLineHeight(), 20.0f);
    // Four characters from the fixture plus code 200; the second A replaced the first instead of
    // adding an entry. Code 200 is -56 as a signed byte and takes index 0, which moves A to index
    // 1.
    ASSERT_EQ(m_Font->GetCharacterCount(), 5u);
    EXPECT_EQ(m_Font->GetCharacter(0).m_cCharacter, char(200));
    EXPECT_EQ(m_Font->GetCharacter(1).m_uBottom, 5u);
    // A font without characters has no height to report and returns -1.
    EXPECT_FLOAT_EQ(CZKFont().GetLineHeight(), -1.0f);
}

TEST_F(ZKFontTest, LineHeightTwentyInATenHighRectangleDrawsAtHalfScale)
{
    const GlyphList glyphs = Layout(Maths::CRect(0, 0, 100, 10), "A B");
    ASSERT_EQ(Characters(glyphs), "A B");
    // The scale is 10 / 20 = 0.5, so A is 5 wide instead of 10, the blank 0.4 * 10 = 4 and B 4
    // instead of 8.
    ExpectGlyph(glyphs[0], 0, 0, 5, 10, 'A');
    ExpectGlyph(glyphs[1], 5, 0, 9, 0, ' '); // blank 0.4 x 10
    ExpectGlyph(glyphs[2], 9, 0, 13, 10, 'B');
    // Texture coordinates do not change with the scale: B's pixel edges 10 and 18 are divided by
    // the texture width 64, its bottom 20 by the height 32.
    EXPECT_FLOAT_EQ(glyphs[2].m_fUL, 10.0f / 64.0f);
    EXPECT_FLOAT_EQ(glyphs[2].m_fUR, 18.0f / 64.0f);
    EXPECT_FLOAT_EQ(glyphs[2].m_fVB, 20.0f / 32.0f);

    // A size asks for a height, still capped by the rectangle.
    EXPECT_FLOAT_EQ(Layout(Maths::CRect(0, 0, 100, 30), "A", 0, 10.0f)[0].m_fRight, 5.0f);
    // A height of 40 is asked for but the rectangle gives 10, so the scale is again 0.5 and A ends
    // at 5.
    EXPECT_FLOAT_EQ(Layout(Maths::CRect(0, 0, 100, 10), "A", 0, 40.0f)[0].m_fRight, 5.0f);
}

TEST_F(ZKFontTest, AWordWiderThanTheRectangleStopsTheLayout)
{
    // The word AAB needs 10 + 10 + 8 = 28 units and there are 25. The two As fit, the B does not,
    // and layout ends there although the rectangle has room for more lines below.
    const GlyphList glyphs = Layout(Maths::CRect(0, 0, 25, 100), "AAB A\nB");
    EXPECT_EQ(Characters(glyphs), "AA");
    // Missing and empty characters are skipped.
    EXPECT_EQ(Characters(Layout(Maths::CRect(0, 0, 100, 20), "AZEB")), "AB");
    EXPECT_TRUE(Layout(Maths::CRect(0, 0, 100, 20), "ZE").empty());
}

// With a scaled line height m of 20, a newline breaks when the bottom of the rectangle is at least
// cursor y + 2m, while a blank needs it to be beyond that. So 40 is enough for the newline and 39
// is not, but a blank breaks at 41 and not at 40.
TEST_F(ZKFontTest, NewlineBreaksWhenExactlyOneMoreLineFitsButABlankDoesNot)
{
    // max y = cursor y + 2m: a newline breaks.
    const GlyphList broken = Layout(Maths::CRect(0, 0, 100, 40), "A\nB");
    ASSERT_EQ(Characters(broken), "A\nB");
    // The newline entry runs backwards, from the end of A at 10 to the start of the next line at
    // 0, and is as high as its line. It leads the strip back to the left edge.
    ExpectGlyph(broken[1], 10, 0, 0, 20, '\n');
    ExpectGlyph(broken[2], 0, 20, 8, 40, 'B');

    // The same room with a blank that would need a new line: the blank stays,
    // the next word does not fit and the trailing blank goes.
    EXPECT_EQ(Characters(Layout(Maths::CRect(0, 0, 25, 40), "A B")), "A");
    // One unit more and the blank breaks.
    const GlyphList wrapped = Layout(Maths::CRect(0, 0, 25, 41), "A B");
    // On one line the text would need 10 + 8 + 8 = 26 units, one more than the width, so the blank
    // becomes the line break and stays in the list.
    ASSERT_EQ(Characters(wrapped), "A B");
    ExpectGlyph(wrapped[2], 0, 20, 8, 40, 'B');
    ExpectContinuous(wrapped);

    // A newline with no room for another line stops the layout.
    EXPECT_EQ(Characters(Layout(Maths::CRect(0, 0, 100, 39), "A\nB")), "A");
}

TEST_F(ZKFontTest, TrailingBlanksThatDidNotBreakAreDropped)
{
    const GlyphList glyphs = Layout(Maths::CRect(0, 0, 100, 20), "A  ");
    // Of the two blanks at the end one is dropped and one stays.
    ASSERT_EQ(Characters(glyphs), "A ");
    // The blank is 0.4 * 20 = 8 wide and has equal top and bottom, so its quad covers no area.
    ExpectGlyph(glyphs[1], 10, 0, 18, 0, ' ');
}

TEST_F(ZKFontTest, AlignmentKeepsTheChainContinuous)
{
    const Maths::CRect rect(0, 0, 40, 100);
    const GlyphList left = Layout(rect, "AB A\nBx");
    // Left aligned, the first line is 10 + 8 + 8 + 10 = 36 wide and the second 8 + 6 = 14, which
    // leaves 4 and 26 units free in a width of 40. The entries are A, B, blank, A, newline, B, x,
    // so indices 3 and 6 end the lines.
    ASSERT_EQ(Characters(left), "AB A\nBx");
    ExpectContinuous(left);

    const GlyphList right = Layout(rect, "AB A\nBx", TextAlign::RightAligned);
    // Each line moves by its own free width, so the newline entry has to be stretched to meet both
    // the moved end of one line and the moved start of the next.
    ExpectContinuous(right);
    EXPECT_FLOAT_EQ(right[3].m_fRight, 40.0f);  // first line ends at the right edge
    EXPECT_FLOAT_EQ(right[6].m_fRight, 40.0f);  // second line too
    EXPECT_FLOAT_EQ(right[5].m_fLeft, 26.0f);   // B of "Bx" (14 wide)

    const GlyphList centred = Layout(rect, "AB A\nBx", TextAlign::Centered);
    ExpectContinuous(centred);
    // Half of the free 26 units lies on the left.
    EXPECT_FLOAT_EQ(centred[5].m_fLeft, 13.0f);

    // Justified: the blanks take the free width; a line without blank is unchanged.
    const GlyphList justified = Layout(rect, "AB A\nBx", TextAlign::Justified);
    ExpectContinuous(justified);
    EXPECT_FLOAT_EQ(justified[3].m_fRight, 40.0f);
    // The one blank on the line takes all 4 free units: 8 + 4 = 12, so it runs from 18 to 30 and
    // the last A from 30 to 40.
    ExpectGlyph(justified[2], 18, 0, 30, 0, ' ');
    // Starts after the newline entry at index 4, whose left edge did move, from 36 to 40, with the
    // end of the first line.
    for (size_t i = 5; i < left.size(); ++i)
    {
        EXPECT_FLOAT_EQ(justified[i].m_fLeft, left[i].m_fLeft);
        EXPECT_FLOAT_EQ(justified[i].m_fRight, left[i].m_fRight);
    }
}

TEST_F(ZKFontTest, ClipTrimsTextureCoordinatesInProportion)
{
    GlyphList glyphs = Layout(Maths::CRect(0, 0, 100, 20), "A B");
    ASSERT_EQ(glyphs.size(), 3u);
    // A: 0..10 x 0..20; B: 18..26. The clip cuts A in half, touches B's left edge.
    CZKFont::ClipGlyphs(Maths::CRect(5, 10, 18, 30), glyphs);
    ASSERT_EQ(Characters(glyphs), "A B");
    // The clip takes the left and upper half of A and the same share of its texture area: u goes
    // from 0..10 to 5..10 and v from 0..20 to 10..20. Without this the remaining half would show
    // the whole character squeezed.
    ExpectGlyph(glyphs[0], 5, 10, 10, 20, 'A');
    EXPECT_FLOAT_EQ(glyphs[0].m_fUL, 5.0f / 64.0f);
    EXPECT_FLOAT_EQ(glyphs[0].m_fUR, 10.0f / 64.0f);
    EXPECT_FLOAT_EQ(glyphs[0].m_fVT, 10.0f / 32.0f);
    EXPECT_FLOAT_EQ(glyphs[0].m_fVB, 20.0f / 32.0f);
    ExpectGlyph(glyphs[1], 10, 0, 18, 0, ' '); // zero area: unchanged
    ExpectGlyph(glyphs[2], 18, 10, 18, 20, 'B'); // only touching: zero width, kept
    // A quad without width must have a texture span without width as well.
    EXPECT_FLOAT_EQ(glyphs[2].m_fUL, glyphs[2].m_fUR);

    // Apart from the clip: removed.
    GlyphList apart = Layout(Maths::CRect(0, 0, 100, 20), "AB");
    // AB ends at 18 and the clip starts at 50. Entries that do not even touch the clip are taken
    // out of the list, unlike the B above.
    CZKFont::ClipGlyphs(Maths::CRect(50, 0, 60, 20), apart);
    EXPECT_TRUE(apart.empty());
}

TEST_F(ZKFontTest, DrawsOneTriangleStripOfFourVerticesPerEntry)
{
    CCapturingRenderer renderer;
    ASSERT_TRUE(renderer.Init(64, 48));
    renderer.BeginScene(renderer.GetViewport());
    m_Font->DrawText(Maths::CRect(0, 0, 100, 20), "A B", TextAlign::LeftAligned, 0.0f,
                     Maths::CColor(1.0f, 0.5f, 0.0f, 1.0f), renderer);
    m_Font->DrawText(Maths::CRect(0, 0, 100, 20), "", TextAlign::LeftAligned, 0.0f, Maths::CColor(), renderer);
    m_Font->DrawTextClipped(Maths::CRect(0, 0, 100, 20), Maths::CRect(50, 0, 60, 20), "A", 0, 0.0f,
                            Maths::CColor(), renderer);
    // Of the three calls the first alone draws: empty text and text clipped away completely must
    // not reach DrawGeometry().
    ASSERT_EQ(renderer.m_Geometries.size(), 1u);
    CGeometry& geometry = renderer.m_Geometries[0];
    EXPECT_EQ(renderer.m_Materials[0], m_Font->GetMaterial().Get());
    EXPECT_EQ(geometry.GetPrimitiveType(), uint32_t(PrimitiveType::TriangleStrip));
    // Three entries of four vertices; the blank has its own four. It has no area, but it joins A
    // to B.
    ASSERT_EQ(geometry.GetVertexCount(), 12u);
    ASSERT_EQ(geometry.GetIndexCount(), 12u);
    EXPECT_FALSE(geometry.HasNormals());
    // B: 18..26 x 0..20, corners left-top, left-bottom, right-top, right-bottom.
    const float expected[4][4] = {{18, 0, 10.0f / 64, 0}, {18, 20, 10.0f / 64, 20.0f / 32},
                                  {26, 0, 18.0f / 64, 0}, {26, 20, 18.0f / 64, 20.0f / 32}};
    // Vertices 0 to 3 belong to A, 4 to 7 to the blank and 8 to 11 to B.
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(geometry.GetPosition(8 + i)[0], expected[i][0]);
        EXPECT_FLOAT_EQ(geometry.GetPosition(8 + i)[1], expected[i][1]);
        EXPECT_FLOAT_EQ(geometry.GetPosition(8 + i)[2], 0.0f);
        EXPECT_FLOAT_EQ(geometry.GetUV(8 + i)[0], expected[i][2]);
        EXPECT_FLOAT_EQ(geometry.GetUV(8 + i)[1], expected[i][3]);
    }
    for (uint32_t i = 0; i < 12; ++i)
    {
        // The indices simply count up, with no repeated ones between the quads. That works because
        // neighbouring entries share an edge, so the triangles joining them have no area: A ends
        // at x = 10, where the blank begins.
        EXPECT_EQ(geometry.GetIndices()[i], i);
        EXPECT_EQ(*geometry.GetColor(i), CRenderer::PackColor(Maths::CColor(1.0f, 0.5f, 0.0f, 1.0f)));
    }
    renderer.EndScene();
    renderer.Shutdown();
}

TEST_F(ZKFontTest, WithoutALoadedTextureNothingIsLaidOut)
{
    // This handle refers to a texture that has not been loaded, so there is no size to turn pixel
    // edges into texture coordinates.
    CTypedResourceHandle<CTexture> unloaded = m_Manager.GetResource<CTexture>("missing.png");
    m_Font->SetMaterial(RenderTest::MakeMaterial(m_Manager, "unloaded.tvkmaterial", unloaded));
    EXPECT_TRUE(Layout(Maths::CRect(0, 0, 100, 20), "AB").empty());
    // Having no material at all must give the same empty result, not a null access.
    m_Font->SetMaterial(CTypedResourceHandle<CMaterial>());
    EXPECT_TRUE(Layout(Maths::CRect(0, 0, 100, 20), "AB").empty());
}

TEST(SystemFontTest, StoresItsStyleAndDrawsNothing)
{
    CResourceManager manager{GetEngineResourceRows()};
    ASSERT_TRUE(manager.Start());
    CTypedResourceHandle<CFont> font = manager.GetResource<CFont>("Arial.ttf");
    // A CFont asked for under a .ttf name must come back as a CSystemFont.
    ASSERT_NE(Base::DynamicCast<CSystemFont>(font.Get(), false), nullptr);
    EXPECT_FLOAT_EQ(font->GetHeight(), -1.0f);
    EXPECT_TRUE(font->Create(true, true, 12));
    EXPECT_TRUE(font->IsItalic());
    EXPECT_TRUE(font->IsBold());
    EXPECT_EQ(font->GetSize(), 12);
    CRecordingRenderer renderer;
    ASSERT_TRUE(renderer.Init(64, 48));
    renderer.BeginScene(renderer.GetViewport());
    // Goes through the four alignment values, 0 to 3, inside a scene, so the empty batch list is
    // not due to a missing BeginScene().
    for (uint32_t uAlignment : {0u, 1u, 2u, 3u})
        font->DrawText(Maths::CRect(0, 0, 100, 20), "Text", uAlignment, 0.0f, Maths::CColor(1, 1, 1, 1), renderer);
    EXPECT_TRUE(renderer.GetBatches().empty());
    renderer.EndScene();
    renderer.Shutdown();
}

namespace
{
// A font generated on disk (a PNG texture, its material and a "tvkfont"
// file), loaded through the registry and drawn by the OpenGL back end.
class ZKFontGLTest : public ResourceTest::CResourceManagerTest
{
protected:
    void SetUp() override
    {
        CResourceManagerTest::SetUp();
        m_pManager->SetDeferredLoading(false);
    }
    void TearDown() override
    {
        // The pointer is null if the test ended before making its renderer. The renderer is shut
        // down first but destroyed last, so the object still exists while the base class tears
        // down.
        if (m_pRenderer)
            m_pRenderer->Shutdown();
        CResourceManagerTest::TearDown();
        m_pRenderer.reset();
    }

    // 32 x 16 texture, transparent but for two 8 x 8 glyphs: A red at
    // (4, 0), B green at (16, 0).
    void GenerateFont()
    {
        // All bytes start at 0, alpha included, so whatever the loop does not write stays
        // transparent.
        std::vector<uint8_t> pixels(32 * 16 * 4, 0);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8; ++x)
            {
                // Pixel (4 + x, y) of a 32 pixel wide image with four bytes per pixel. Byte 0 is
                // red, byte 1 green and byte 3 alpha.
                uint8_t* pA = &pixels[(y * 32 + 4 + x) * 4];
                pA[0] = 255;
                pA[3] = 255;
                uint8_t* pB = &pixels[(y * 32 + 16 + x) * 4];
                pB[1] = 255;
                pB[3] = 255;
            }
        const std::vector<uint8_t> png = TestSupport::EncodeWithLibpng(32, 16, 6, pixels, 4);
        ResourceTest::WriteFile(PathOf("glyphs.png"), std::string(png.begin(), png.end()));

        // The material and the font are made in code and saved: the files are
        // what a content tool would write.
        CResourceManager* pManager = m_pManager.get();
        {
            // The resources are named by their full paths, so that the references written into the
            // saved files lead back to them when the font is loaded.
            CTypedResourceHandle<CTexture> texture = pManager->GetResource<CTexture>(FileOf("glyphs.png").GetFullFileName());
            CTypedResourceHandle<CMaterial> material =
                pManager->GetResource<CMaterial>(FileOf("glyphs.tvkmaterial").GetFullFileName());
            material->SetTexture(texture);
            // Without this the UV rectangle would be empty and the material not valid.
            material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
            pManager->SaveResource(material, FileOf("glyphs.tvkmaterial"));
            CTypedResourceHandle<CZKFont> font = pManager->GetResource<CZKFont>("generated");
            font->SetMaterial(material);
            // These edges have to match the squares painted above: A covers x 4 to 12 and B x 16
            // to 24.
            font->AddCharacter(Character('A', 4, 0, 12, 8));
            font->AddCharacter(Character('B', 16, 0, 24, 8));
            pManager->SaveResource(font, FileOf("generated.tvkfont"));
        }
        // The handles went out of scope with the block, so nothing may be left in the manager.
        // Otherwise the test could get the font from memory and would not read the files.
        ASSERT_EQ(pManager->GetResourceCount(), 0u);
    }

    std::unique_ptr<CGLRenderer> m_pRenderer;
};
} // namespace

TEST_F(ZKFontGLTest, GeneratedFontDrawsATextInOneDrawCall)
{
    GenerateFont();
    m_pRenderer = std::make_unique<CGLRenderer>(std::make_unique<CEGLOffscreenContext>(64, 48));
    ASSERT_TRUE(m_pRenderer->Init(64, 48));
    // Loaded after Init(), so that the renderer exists when the font's texture is created.
    CTypedResourceHandle<CZKFont> font = m_pManager->LoadResource(FileOf("generated.tvkfont"));
    ASSERT_TRUE(font->GetMaterial().IsValid());
    ASSERT_TRUE(font->GetMaterial()->GetTexture()->IsCreated());
    EXPECT_FLOAT_EQ(font->GetLineHeight(), 8.0f);

    // Blue appears in neither glyph, so a background pixel cannot be mistaken for text.
    m_pRenderer->SetClearColor(Maths::CColor(0.0f, 0.0f, 1.0f, 1.0f));
    m_pRenderer->SetDefaultRenderStates();
    m_pRenderer->Clear(m_pRenderer->GetViewport());
    m_pRenderer->BeginScene(m_pRenderer->GetViewport());
    CCamera2D camera;
    // Must come before DrawText(): it sets up the 64 x 48 view in which the text rectangle is
    // given in pixels.
    camera.Apply(CViewport(0, 0, 64, 48), m_pRenderer.get());
    // Twice the font's size: 16 x 16 glyphs; "AB" on the first line, "B" on the second.
    font->DrawText(Maths::CRect(8, 8, 60, 44), "AB\nB", TextAlign::LeftAligned, 16.0f, Maths::CColor(1, 1, 1, 1),
                   *m_pRenderer);
    // Both lines and the break between them are one strip, hence a single batch.
    EXPECT_EQ(m_pRenderer->GetBatches().size(), 1u);
    m_pRenderer->EndScene();
    m_pRenderer->Present();
    Base::CBuffer frame;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    ASSERT_TRUE(m_pRenderer->ReadBackBuffer(frame, uWidth, uHeight));
    ASSERT_EQ(uWidth, 64u);
    // The frame has four bytes per pixel and rows counted from the top. A difference of 1 is
    // allowed for rounding in the colour.
    const auto expectPixel = [&](uint32_t _x, uint32_t _y, int _r, int _g, int _b, const char* _pWhat) {
        const uint8_t* p = frame.GetData() + (size_t(_y) * uWidth + _x) * 4;
        EXPECT_NEAR(p[0], _r, 1) << _pWhat << " at " << _x << "," << _y;
        EXPECT_NEAR(p[1], _g, 1) << _pWhat << " at " << _x << "," << _y;
        EXPECT_NEAR(p[2], _b, 1) << _pWhat << " at " << _x << "," << _y;
    };
    // At scale 2 A covers 8..24 in both directions, B on the first line x 24..40 and B on the
    // second line y 24..40. The samples lie near the edges and in the middle of each glyph. The A
    // samples also show that the newline quad, which crosses the first line, leaves no mark.
    for (uint32_t y : {11u, 16u, 21u})
    {
        for (uint32_t x : {11u, 16u, 21u})
        {
            expectPixel(x, y, 255, 0, 0, "A");
            expectPixel(x + 16, y, 0, 255, 0, "B, first line");
            expectPixel(x, y + 16, 0, 255, 0, "B, second line");
        }
    }
    // The four points lie just outside the text: x 4 is left of 8, x 48 right of 40, (32, 32)
    // beside the second line's only glyph, which ends at 24, and y 44 below the second line's end
    // at 40.
    expectPixel(4, 16, 0, 0, 255, "left of the text");
    expectPixel(48, 16, 0, 0, 255, "right of the first line");
    expectPixel(32, 32, 0, 0, 255, "right of the second line, under the line break's band");
    expectPixel(16, 44, 0, 0, 255, "below the text");
}

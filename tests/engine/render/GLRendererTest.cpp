// The OpenGL back end under EGL (no display): pixels read back from the
// offscreen frame, compared with a tolerance of 1 and away from filtered edges.

#include "engine/app/EngineResourceRows.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/GLTexturePool.h"
#include "engine/render/GeometryBufferManager.h"
#include "engine/render/TextureData.h"
#include "tests/engine/render/PngTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/ScopedEnv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <functional>
#include <optional>
#include <utility>

using namespace Engine;

namespace
{
// Draws small scenes through the OpenGL renderer on an offscreen context and checks single pixels
// or whole frames of the result. A test calls Start first, then draws between BeginFrame and
// EndFrame; EndFrame copies the back buffer into the fixture's frame, and At and AtReference read
// that copy. Drawing uses the coordinates of a 64 x 48 reference picture, wherever the viewport
// puts it in a wider back buffer. Packed and ToByte turn colours into expected bytes, so that
// blending sums can be worked out by hand.
struct SPixel
{
    int r, g, b;
};

class GLRendererTest : public testing::Test
{
protected:
    // Reference 64 x 48 on a 96 x 48 "desktop": full screen gives 16-pixel bars left and right.
    void Start(uint32_t _uDesktopWidth = 64, uint32_t _uDesktopHeight = 48)
    {
        // The test main asks for windowed renderers; these tests start full screen as the game does.
        m_Windowed.emplace("QUILLMOOR_WINDOWED", std::nullopt);
        // The variable is already unset here, so no windowed setting is in force while the
        // renderer is built and initialised. The context's size stands for the desktop: 96 x 48
        // gives a viewport 48 * 4 / 3 = 64 wide, starting at (96 - 64) / 2 = 16.
        m_pRenderer = std::make_unique<CGLRenderer>(
            std::make_unique<CEGLOffscreenContext>(_uDesktopWidth, _uDesktopHeight));
        ASSERT_TRUE(m_pRenderer->Init(64, 48));
    }
    // Runs after a failed assertion too. The renderer is shut down and freed while the variable is
    // still overridden and m_Manager is still alive; the override ends last.
    void TearDown() override
    {
        if (m_pRenderer)
            m_pRenderer->Shutdown();
        m_pRenderer.reset();
        m_Windowed.reset();
    }

    // The camera gets the reference rectangle at (0, 0), not the renderer's viewport, so a quad at
    // x = 10 is written the same way with and without side bars. Clear and BeginScene take the
    // real viewport.
    void BeginFrame()
    {
        m_pRenderer->SetDefaultRenderStates();
        m_pRenderer->Clear(m_pRenderer->GetViewport());
        m_pRenderer->BeginScene(m_pRenderer->GetViewport());
        CCamera2D Camera;
        Camera.Apply(CViewport(0, 0, 64, 48), m_pRenderer.get());
    }
    // Reads back after Present, since a pending reset is carried out there and can change the back
    // buffer's size. A failed read-back leaves this helper but not the test that called it.
    void EndFrame()
    {
        m_pRenderer->EndScene();
        m_pRenderer->Present();
        ASSERT_TRUE(m_pRenderer->ReadBackBuffer(m_Frame, m_uWidth, m_uHeight));
    }
    // A pixel of the back buffer, top-down.
    SPixel At(uint32_t _x, uint32_t _y) const
    {
        // Four bytes a pixel, red first, rows without padding: in a 96-wide frame (16, 24) starts
        // at byte (24 * 96 + 16) * 4 = 9280. The coordinates are not checked against the frame's
        // size.
        const uint8_t* p = m_Frame.GetData() + (size_t(_y) * m_uWidth + _x) * 4;
        return SPixel{p[0], p[1], p[2]};
    }
    // A pixel of the reference area (the viewport).
    SPixel AtReference(uint32_t _x, uint32_t _y) const
    {
        const CViewport& Viewport = m_pRenderer->GetViewport();
        return At(uint32_t(Viewport.GetX()) + _x, uint32_t(Viewport.GetY()) + _y);
    }
    void ExpectPixel(const SPixel& _Actual, const SPixel& _Expected, const char* _pWhat)
    {
        EXPECT_NEAR(_Actual.r, _Expected.r, 1) << _pWhat;
        EXPECT_NEAR(_Actual.g, _Expected.g, 1) << _pWhat;
        EXPECT_NEAR(_Actual.b, _Expected.b, 1) << _pWhat;
    }

    CTypedResourceHandle<CMaterial> SolidMaterial(const std::string& _strName, uint8_t _r, uint8_t _g,
                                                  uint8_t _b, uint8_t _a, uint32_t _uFlags)
    {
        // SolidPixels takes blue first, the byte order of the 32-bit textures here, so red and
        // blue change places on the way.
        auto Texture = RenderTest::MakeTexture(m_Manager, _strName + ".png", 4, 4,
                                               RenderTest::SolidPixels(4, 4, _b, _g, _r, _a));
        return RenderTest::MakeMaterial(m_Manager, _strName + ".tvkmaterial", Texture, _uFlags);
    }

    CResourceManager m_Manager{GetEngineResourceRows()};
    std::unique_ptr<CGLRenderer> m_pRenderer;
    std::optional<TestSupport::CScopedEnv> m_Windowed;
    Base::CBuffer m_Frame;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
};

// A channel as the vertex colour carries it: packed to a byte, then normalised.
float Packed(float _fChannel)
{
    // Blue is the low byte of a packed colour, so the channel goes through the blue slot and is
    // cut out with 0xFF. Using PackColor keeps the expected values in step with the way it rounds;
    // 0.2 gives 51 / 255.
    return float(CRenderer::PackColor(Maths::CColor(0, 0, _fChannel, 0)) & 0xFF) / 255.0f;
}

int ToByte(float _fValue)
{
    return int(std::lround(std::min(1.0f, std::max(0.0f, _fValue)) * 255.0f));
}
} // namespace

TEST_F(GLRendererTest, ClearColourInsideTheViewportAndBlackBars)
{
    Start(96, 48);
    EXPECT_EQ(m_pRenderer->GetViewport(), CViewport(16, 0, 64, 48));
    m_pRenderer->SetClearColor(Maths::CColor(0.5f, 0.25f, 1.0f, 1.0f));
    BeginFrame();
    EndFrame();
    ASSERT_EQ(m_uWidth, 96u);
    ASSERT_EQ(m_uHeight, 48u);
    // Top, middle and bottom row. The columns sit on both sides of each viewport edge, 15 and 16
    // on the left, 79 and 80 on the right, so a viewport off by one pixel fails.
    for (uint32_t y : {0u, 24u, 47u})
    {
        ExpectPixel(At(0, y), {0, 0, 0}, "left bar");
        ExpectPixel(At(15, y), {0, 0, 0}, "left bar, last column");
        ExpectPixel(At(16, y), {127, 63, 255}, "viewport, first column");
        ExpectPixel(At(79, y), {127, 63, 255}, "viewport, last column");
        ExpectPixel(At(80, y), {0, 0, 0}, "right bar");
    }
}

// Four materials share one texel and one vertex colour, so the differences come from the flags
// alone. In red, with texel 200 and vertex 0.5, modulation gives about 100, colour add goes past
// 255 and saturates, and additive puts 100 on a background of 51 for 151.
TEST_F(GLRendererTest, MaterialModesOnAKnownTexelAndVertexColour)
{
    Start();
    m_pRenderer->SetClearColor(Maths::CColor(0.2f, 0.2f, 0.2f, 1.0f));
    const Maths::CColor Vertex(0.5f, 1.0f, 0.25f, 1.0f);
    const float Texel[3] = {200 / 255.0f, 100 / 255.0f, 50 / 255.0f};
    const float VertexRGB[3] = {Packed(Vertex.r), Packed(Vertex.g), Packed(Vertex.b)};
    const float fBackground = Packed(0.2f);
    auto Plain = SolidMaterial("plain", 200, 100, 50, 255, 0);
    auto Add = SolidMaterial("add", 200, 100, 50, 255, MaterialFlag::ColorAdd);
    auto Additive = SolidMaterial("additive", 200, 100, 50, 255, MaterialFlag::Additive);
    auto Both = SolidMaterial("both", 200, 100, 50, 255, MaterialFlag::Additive | MaterialFlag::ColorAdd);
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 16, 16), Plain, Vertex);
    m_pRenderer->DrawQuad(Maths::CRect(16, 0, 32, 16), Add, Vertex);
    m_pRenderer->DrawQuad(Maths::CRect(32, 0, 48, 16), Additive, Vertex);
    m_pRenderer->DrawQuad(Maths::CRect(48, 0, 64, 16), Both, Vertex);
    EndFrame();

    SPixel Modulated{}, Added{}, OverBackground{};
    int* pModulated[3] = {&Modulated.r, &Modulated.g, &Modulated.b};
    int* pAdded[3] = {&Added.r, &Added.g, &Added.b};
    int* pOver[3] = {&OverBackground.r, &OverBackground.g, &OverBackground.b};
    for (int i = 0; i < 3; ++i)
    {
        *pModulated[i] = ToByte(Texel[i] * VertexRGB[i]);
        *pAdded[i] = ToByte(Texel[i] + VertexRGB[i]);
        *pOver[i] = ToByte(fBackground + float(ToByte(Texel[i] * VertexRGB[i])) / 255.0f);
    }
    ExpectPixel(AtReference(8, 8), Modulated, "plain: texture x diffuse");
    ExpectPixel(AtReference(24, 8), Added, "colour add: texture + diffuse, saturated");
    ExpectPixel(AtReference(40, 8), OverBackground, "additive: ONE/ONE over the background");
    // Additive wins over ColorAdd: the texel is still multiplied by the vertex colour, not added
    // to it.
    ExpectPixel(AtReference(56, 8), OverBackground, "both flags draw additively");
    ExpectPixel(AtReference(8, 30), {51, 51, 51}, "background");
}

// The order of the three quads is the test. Drawing a plain material switches on the
// multiplication of texture and vertex alpha, and that state stays on for later materials, so the
// same colour-add quad is opaque before it and half transparent after it.
TEST_F(GLRendererTest, AlphaStaysTheTexturesUntilAPlainMaterialWasSet)
{
    Start();
    const Maths::CColor HalfAlpha(1.0f, 1.0f, 1.0f, 0.5f);
    auto Add = SolidMaterial("add", 255, 0, 0, 255, MaterialFlag::ColorAdd);
    auto Plain = SolidMaterial("plain", 255, 0, 0, 255, 0);
    // Black at half alpha: in a colour add it contributes no colour, so a change in the result
    // comes from alpha.
    const Maths::CColor Red(0.0f, 0.0f, 0.0f, 0.5f);
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 16, 16), Add, Red);          // alpha = texture's 1: opaque
    m_pRenderer->DrawQuad(Maths::CRect(16, 0, 32, 16), Plain, HalfAlpha); // alpha modulated from now on
    m_pRenderer->DrawQuad(Maths::CRect(32, 0, 48, 16), Add, Red);         // now blended at 0.5
    EndFrame();
    const int iHalf = ToByte(Packed(0.5f));
    ExpectPixel(AtReference(8, 8), {255, 0, 0}, "colour add before any plain material");
    ExpectPixel(AtReference(24, 8), {iHalf, 0, 0}, "plain at half alpha over black");
    ExpectPixel(AtReference(40, 8), {iHalf, 0, 0}, "colour add after a plain material");
}

// Eight texels lie on eight whole pixels, so each pixel centre falls on a texel centre and
// filtering mixes nothing in. Red and green encode column and row: pixel (13, 25) shows texel (3,
// 5), which is {90, 150, 100}. A shift or a flipped axis changes these values.
TEST_F(GLRendererTest, OneToOneTexturedQuadIsTexelExact)
{
    Start();
    std::vector<uint8_t> Pixels;
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            Pixels.insert(Pixels.end(), {uint8_t(100), uint8_t(y * 30), uint8_t(x * 30), uint8_t(255)});
    auto Texture = RenderTest::MakeTexture(m_Manager, "grid.png", 8, 8, Pixels);
    auto Material = RenderTest::MakeMaterial(m_Manager, "grid.tvkmaterial", Texture);
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(10, 20, 18, 28), Material, Maths::CColor(1, 1, 1, 1));
    EndFrame();
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            ExpectPixel(AtReference(10 + x, 20 + y), {int(x * 30), int(y * 30), 100}, "texel");
    // The right and bottom edges are exclusive: the quad covers columns 10 to 17 and rows 20 to
    // 27.
    ExpectPixel(AtReference(9, 20), {0, 0, 0}, "left of the quad");
    ExpectPixel(AtReference(18, 27), {0, 0, 0}, "right of the quad");
    ExpectPixel(AtReference(10, 28), {0, 0, 0}, "below the quad");
}

TEST_F(GLRendererTest, EachPrimitiveType)
{
    Start();
    BeginFrame();
    // Triangle list: a quadrilateral without material draws white x colour.
    m_pRenderer->DrawQuadrilateral(Maths::CFloat2(0, 0), Maths::CFloat2(8, 0), Maths::CFloat2(0, 8),
                                   Maths::CFloat2(8, 8), CTypedResourceHandle<CMaterial>(),
                                   Maths::CColor(0, 1, 0, 1));
    // Triangle strip.
    m_pRenderer->DrawQuad(Maths::CRect(10, 0, 18, 8), CTypedResourceHandle<CMaterial>(),
                          Maths::CColor(0, 0, 1, 1));
    // Line list along row 20.
    m_pRenderer->DrawLine(Maths::CFloat3(2, 20, 0), Maths::CFloat3(40, 20, 0), Maths::CColor(1, 0, 0, 1));
    // Point list: two points on pixel centres, without colour (constant white).
    CGeometry Points(CGeometryFormat(2, 2, false, false, false, PrimitiveType::PointList), m_pRenderer.get());
    Points.SetPosition(0, 30, 30, 0);
    Points.SetPosition(1, 33, 35, 0);
    Points.SetIndex(0, 0);
    Points.SetIndex(1, 1);
    m_pRenderer->DrawGeometry(Points, CTypedResourceHandle<CMaterial>());
    // An unknown primitive type draws nothing.
    CGeometry Unknown(CGeometryFormat(3, 3, false, false, false, 9), m_pRenderer.get());
    Unknown.SetPosition(1, 64, 0, 0);
    Unknown.SetPosition(2, 0, 48, 0);
    Unknown.SetIndex(1, 1);
    Unknown.SetIndex(2, 2);
    m_pRenderer->DrawGeometry(Unknown, CTypedResourceHandle<CMaterial>());
    EndFrame();

    ExpectPixel(AtReference(4, 4), {0, 255, 0}, "triangle list");
    ExpectPixel(AtReference(14, 4), {0, 0, 255}, "triangle strip");
    ExpectPixel(AtReference(20, 20), {255, 0, 0}, "line");
    // Rows 19 and 21 stay black, so the line is one pixel thick and is not smoothed into its
    // neighbours.
    ExpectPixel(AtReference(20, 19), {0, 0, 0}, "above the line");
    ExpectPixel(AtReference(20, 21), {0, 0, 0}, "below the line");
    ExpectPixel(AtReference(30, 30), {255, 255, 255}, "point");
    ExpectPixel(AtReference(33, 35), {255, 255, 255}, "second point");
    ExpectPixel(AtReference(31, 30), {0, 0, 0}, "beside the point");
    ExpectPixel(AtReference(5, 40), {0, 0, 0}, "where the unknown type would have drawn");
}

TEST_F(GLRendererTest, TwentyFourBitTexturesKeepTheirByteOrder)
{
    Start();
    auto Texture = RenderTest::MakeTexture(m_Manager, "rgb.png", 2, 2, std::vector<uint8_t>(4 * 3, 0),
                                           PixelFormat::RGB24);
    // A row is 2 * 3 = 6 bytes, not a multiple of GL's default row alignment of 4. With that
    // alignment the second row would be taken from byte 8 instead of 6, and the blue texel would
    // come out wrong.
    Base::CBuffer Rgb = RenderTest::ToBuffer({255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30});
    Texture->Create(Rgb);
    auto Material = RenderTest::MakeMaterial(m_Manager, "rgb.tvkmaterial", Texture);
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 2, 2), Material, Maths::CColor(1, 1, 1, 1));
    EndFrame();
    ExpectPixel(AtReference(0, 0), {255, 0, 0}, "R, G, B bytes: red");
    ExpectPixel(AtReference(1, 0), {0, 255, 0}, "green");
    ExpectPixel(AtReference(0, 1), {0, 0, 255}, "blue");
    ExpectPixel(AtReference(1, 1), {10, 20, 30}, "grey");

    // The texture read back from GL equals what was uploaded.
    Base::CBuffer ReadBack;
    ASSERT_TRUE(dynamic_cast<CGLTexture*>(Texture.Get())->ReadBack(ReadBack));
    EXPECT_EQ(ReadBack, Rgb);
}

// An R, G, B texture drawn at full alpha hides what is under it, so it is
// drawn without blending; the pixels are those blending gives, and whatever
// can let the background through still blends.
TEST_F(GLRendererTest, OpaqueQuadsDrawWithoutBlendingAndTheRestStillBlends)
{
    Start();
    m_pRenderer->SetClearColor(Maths::CColor(0.2f, 0.2f, 0.2f, 1.0f));
    std::vector<uint8_t> Rgb;
    for (int i = 0; i < 16; ++i)
        Rgb.insert(Rgb.end(), {200, 100, 50});
    auto Texture = RenderTest::MakeTexture(m_Manager, "back.png", 4, 4, Rgb, PixelFormat::RGB24);
    auto Back = RenderTest::MakeMaterial(m_Manager, "back.tvkmaterial", Texture);
    auto BackAdditive =
        RenderTest::MakeMaterial(m_Manager, "backadd.tvkmaterial", Texture, MaterialFlag::Additive);
    auto HalfRed = SolidMaterial("halfred", 255, 0, 0, 128, 0);
    const Maths::CColor White(1, 1, 1, 1);
    const int iBack = ToByte(Packed(0.2f));
    // Source-over blending for one channel: 200 at about half alpha over 51 gives about 125.
    auto Over = [&](int _iTop, float _fAlpha, int _iUnder)
    { return int(std::lround(_iTop * _fAlpha + _iUnder * (1.0f - _fAlpha))); };
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 16, 16), Back, White);
    m_pRenderer->DrawQuad(Maths::CRect(16, 0, 32, 16), Back, Maths::CColor(1, 1, 1, 0.5f));
    // Back fills this place without blending, then HalfRed must turn blending on again: red
    // becomes 255 * 128 / 255 + 200 * 127 / 255 = 228. Were blending left off, it would be 255.
    m_pRenderer->DrawQuad(Maths::CRect(32, 0, 48, 16), Back, White);
    m_pRenderer->DrawQuad(Maths::CRect(32, 0, 48, 16), HalfRed, White);
    // The texture has no alpha channel and the vertex alpha is 1, yet the additive flag alone
    // requires blending.
    m_pRenderer->DrawQuad(Maths::CRect(48, 0, 64, 16), BackAdditive, White);
    m_pRenderer->DrawQuad(Maths::CRect(0, 16, 64, 48), Back, White);
    // EndFrame is not used here, because the GL state has to be read after the scene's quads were
    // issued and before Present, which may change it. An opaque quad comes last so that the state
    // left behind is the one under test.
    m_pRenderer->EndScene();
    // The last run covers what is under it: it was drawn without blending.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    m_pRenderer->Present();
    ASSERT_TRUE(m_pRenderer->ReadBackBuffer(m_Frame, m_uWidth, m_uHeight));
    ExpectPixel(AtReference(8, 8), {200, 100, 50}, "opaque");
    const float fHalf = Packed(0.5f);
    ExpectPixel(AtReference(24, 8),
                {Over(200, fHalf, iBack), Over(100, fHalf, iBack), Over(50, fHalf, iBack)},
                "half alpha from the vertices: blended");
    const float fTexelHalf = 128 / 255.0f;
    ExpectPixel(AtReference(40, 8),
                {Over(255, fTexelHalf, 200), Over(0, fTexelHalf, 100), Over(0, fTexelHalf, 50)},
                "a half-transparent texture after an opaque quad: blended");
    ExpectPixel(AtReference(56, 8), {std::min(255, 200 + iBack), 100 + iBack, 50 + iBack},
                "additive: added to the background");
    ExpectPixel(AtReference(30, 30), {200, 100, 50}, "opaque again");
}

TEST_F(GLRendererTest, ResetsHappenAtPresent)
{
    Start(96, 48);
    // Init leaves a reset pending, so the count reaches 1 with the first frame although no setting
    // was changed.
    EXPECT_TRUE(m_pRenderer->IsResetPending());
    BeginFrame();
    EndFrame();
    EXPECT_EQ(m_pRenderer->GetResetCount(), 1u); // the first Present resets once

    // Two requests before one Present merge into a single reset, so the count goes from 1 to 2.
    // The viewport follows the request at once; the back buffer's new width is checked after the
    // frame.
    m_pRenderer->SetFullscreen(false);
    m_pRenderer->SetFullscreen(false);
    EXPECT_EQ(m_pRenderer->GetViewport(), CViewport(0, 0, 64, 48));
    BeginFrame();
    EndFrame();
    EXPECT_EQ(m_pRenderer->GetResetCount(), 2u);
    EXPECT_EQ(m_uWidth, 64u);
    BeginFrame();
    EndFrame();
    EXPECT_EQ(m_pRenderer->GetResetCount(), 2u);

    // A lost device: the buffers go at the next Present and come back on demand.
    m_pRenderer->DrawLine(Maths::CFloat3(0, 0, 0), Maths::CFloat3(1, 1, 0), Maths::CColor(1, 1, 1, 1));
    // The line above put something into a vertex buffer, so a count of 0 after Present shows that
    // buffers were released, not that there had been none.
    m_pRenderer->SimulateDeviceLoss();
    m_pRenderer->Present();
    EXPECT_EQ(m_pRenderer->GetResetCount(), 3u);
    EXPECT_EQ(m_pRenderer->GetGeometryBufferManager()->GetVertexBufferCount(), 0u);
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 64, 48), CTypedResourceHandle<CMaterial>(),
                          Maths::CColor(1, 1, 1, 1));
    EndFrame();
    EXPECT_EQ(m_pRenderer->GetGeometryBufferManager()->GetVertexBufferCount(), 1u);
    ExpectPixel(AtReference(32, 24), {255, 255, 255}, "drawn after the loss");
}

TEST_F(GLRendererTest, ScreenshotOfATestSceneDecodes)
{
    Start(96, 48);
    m_pRenderer->SetClearColor(Maths::CColor(0.1f, 0.3f, 0.5f, 1.0f));
    std::vector<uint8_t> Pixels;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            Pixels.insert(Pixels.end(),
                          {uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), uint8_t(255)});
    auto Texture = RenderTest::MakeTexture(m_Manager, "scene.png", 16, 16, Pixels);
    auto Material = RenderTest::MakeMaterial(m_Manager, "scene.tvkmaterial", Texture);
    auto Glow = SolidMaterial("glow", 255, 200, 0, 255, MaterialFlag::Additive);
    BeginFrame();
    // The 16 x 16 texture is drawn at twice its size, and the additive glow overlaps its lower
    // right corner in columns 28 to 35 and rows 20 to 35. The picture so holds filtered, blended
    // and line pixels as well as black bars.
    m_pRenderer->DrawQuad(Maths::CRect(4, 4, 36, 36), Material, Maths::CColor(1, 1, 1, 1));
    m_pRenderer->DrawQuad(Maths::CRect(28, 20, 60, 44), Glow, Maths::CColor(0.5f, 0.5f, 0.5f, 1));
    m_pRenderer->DrawLine(Maths::CFloat3(0, 46, 0), Maths::CFloat3(64, 46, 0), Maths::CColor(1, 1, 0, 1));
    EndFrame();

    // QM_SCREENSHOT_DIR keeps the picture for a person to look at.
    const char* pKeep = std::getenv("QM_SCREENSHOT_DIR");
    const std::string strPath =
        (pKeep ? std::string(pKeep) : TestSupport::MakeTempDir("screenshot")) + "/scene.png";
    ASSERT_TRUE(m_pRenderer->SaveScreenshot(strPath));
    std::cout << "Screenshot: " << strPath << std::endl;
    EXPECT_TRUE(RenderTest::PngCheckAccepts(strPath));
    std::vector<uint8_t> Decoded;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    ASSERT_TRUE(RenderTest::DecodePng(strPath, Decoded, uWidth, uHeight));
    EXPECT_EQ(uWidth, 96u);
    EXPECT_EQ(uHeight, 48u);
    // Byte for byte, bars included: 96 * 48 * 4 = 18432 bytes in the order of the read-back,
    // without the tolerance of the pixel checks.
    EXPECT_EQ(Decoded, std::vector<uint8_t>(m_Frame.GetData(), m_Frame.GetData() + m_Frame.GetSize()));
}

// Neighbouring quads differ in matrix, texture or vertex colour. A renderer that gathers quads
// before drawing has to keep these apart, so that no quad takes on its neighbour's state. The
// moved quad stands between quads with the identity matrix, to catch a matrix applied too early or
// too late.
TEST_F(GLRendererTest, QuadsInARowKeepTheirOwnMatrixAndTexture)
{
    Start();
    auto Red = SolidMaterial("red", 255, 0, 0, 255, 0);
    auto Blue = SolidMaterial("blue", 0, 0, 255, 255, 0);
    Maths::CMatrix4x4 Down;
    Down.SetTranslation(Maths::CFloat3(0, 16, 0));
    const Maths::CColor White(1, 1, 1, 1);
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 8, 8), Red, White);
    m_pRenderer->DrawQuad(Maths::CRect(8, 0, 16, 8), Red, White);
    m_pRenderer->SetModelMatrix(Down);
    m_pRenderer->DrawQuad(Maths::CRect(16, 0, 24, 8), Red, White);
    m_pRenderer->SetModelMatrix(Maths::CMatrix4x4::GetIdentity());
    m_pRenderer->DrawQuad(Maths::CRect(24, 0, 32, 8), Blue, White);
    // Red times green is black. Its neighbours use the same texture in white, so a vertex colour
    // that leaked in either direction would show.
    m_pRenderer->DrawQuad(Maths::CRect(32, 0, 40, 8), Red, Maths::CColor(0, 1, 0, 1));
    m_pRenderer->DrawQuad(Maths::CRect(40, 0, 48, 8), Red, White);
    EndFrame();
    ExpectPixel(AtReference(4, 4), {255, 0, 0}, "first quad");
    ExpectPixel(AtReference(12, 4), {255, 0, 0}, "second quad");
    ExpectPixel(AtReference(20, 4), {0, 0, 0}, "where the moved quad would have been");
    ExpectPixel(AtReference(20, 20), {255, 0, 0}, "the moved quad");
    ExpectPixel(AtReference(28, 4), {0, 0, 255}, "another texture");
    ExpectPixel(AtReference(36, 4), {0, 0, 0}, "red x green vertex colour");
    ExpectPixel(AtReference(44, 4), {255, 0, 0}, "after it");
}

// The first frame defines the expected pixels: a white texture times the cover's colour. The
// second puts a full red quad under CoverViewport. Both frames must match as a whole, so the cover
// has to hide the red, stay inside the viewport and round its colour as a quad does.
TEST_F(GLRendererTest, ACoveredViewportHasThePixelsOfAnOpaqueQuadOverIt)
{
    Start(96, 48);
    auto Red = SolidMaterial("red", 255, 0, 0, 255, 0);
    auto White = SolidMaterial("white", 255, 255, 255, 255, 0);
    const Maths::CColor Cover(0.2f, 0.45f, 0.7f, 1.0f);
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 64, 48), White, Cover);
    m_pRenderer->DrawQuad(Maths::CRect(8, 8, 16, 16), Red, Maths::CColor(1, 1, 1, 1));
    EndFrame();
    // A copy, because the next EndFrame overwrites m_Frame.
    const Base::CBuffer Drawn = m_Frame;

    // The same frame with the cover: what was drawn before it never shows.
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 64, 48), Red, Maths::CColor(1, 1, 1, 1));
    m_pRenderer->CoverViewport(Cover);
    m_pRenderer->DrawQuad(Maths::CRect(8, 8, 16, 16), Red, Maths::CColor(1, 1, 1, 1));
    EndFrame();
    EXPECT_TRUE(m_Frame == Drawn);
    ExpectPixel(At(8, 24), {0, 0, 0}, "the left bar");
    ExpectPixel(AtReference(40, 30), {51, 114, 178}, "the cover's colour");
    ExpectPixel(AtReference(12, 12), {255, 0, 0}, "drawn over the cover");

    // A cover in the clear colour with nothing drawn before it is the clear itself.
    BeginFrame();
    m_pRenderer->CoverViewport(Maths::CColor(0, 0, 0, 1));
    EndFrame();
    ExpectPixel(AtReference(40, 30), {0, 0, 0}, "black");
}

// Small textures whose quads alternate are drawn from layers of one shared
// array; what they show is what each texture shows as a 2D texture, also
// after the array grew and after a texture's pixels changed.
TEST_F(GLRendererTest, QuadsFromASharedTextureArrayMatchTheirOwnTextures)
{
    Start();
    constexpr int TextureCount = 6; // more than an array's first room
    std::vector<CTypedResourceHandle<CTexture>> Textures;
    std::vector<CTypedResourceHandle<CMaterial>> Materials;
    // No byte wraps: the largest values used are 5 * 40 = 200, 7 * 31 + 11 = 228 and 7 * 29 + 5 *
    // 7 = 238. Each texture has its own blue, so a wrong layer shows, and the shift gives changed
    // pixels of the same size.
    const auto gradient = [](int _iTexture, int _iShift)
    {
        std::vector<uint8_t> Pixels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                Pixels.insert(Pixels.end(), {uint8_t(_iTexture * 40 + _iShift), uint8_t(y * 31 + _iShift),
                                             uint8_t(x * 29 + _iTexture * 7), uint8_t(255)});
        return Pixels;
    };
    for (int i = 0; i < TextureCount; ++i)
    {
        const std::string strName = "layer" + std::to_string(i);
        Textures.push_back(RenderTest::MakeTexture(m_Manager, strName + ".png", 8, 8, gradient(i, 0)));
        Materials.push_back(RenderTest::MakeMaterial(m_Manager, strName + ".tvkmaterial", Textures.back()));
    }
    // One opaque quad a texture, magnified (filtered) and 1:1, apart.
    const auto quadOf = [](int _iTexture)
    {
        // Three columns and two rows, 21 pixels apart, leave a gap around the largest quad of 19 x
        // 13. Odd textures are drawn 1:1, even ones magnified: texture 4 starts at (1 + 21, 1 +
        // 21) = (22, 22).
        const float fX = float(1 + (_iTexture % 3) * 21);
        const float fY = float(1 + (_iTexture / 3) * 21);
        return _iTexture % 2 ? Maths::CRect(fX, fY, fX + 8, fY + 8) : Maths::CRect(fX, fY, fX + 19, fY + 13);
    };
    // Alpha is 1, so drawing a quad five times over itself gives the same pixels as drawing it
    // once. With less, the repeats would add up and the frames could not be compared.
    const Maths::CColor Tint(1.0f, 0.8f, 0.6f, 1.0f);
    // Each texture's quad once (every texture after the first from the
    // array), or five times in a row (each texture as itself).
    const auto drawFrame = [&](int _iRepeats, Base::CBuffer& _Frame)
    {
        BeginFrame();
        for (int i = 0; i < TextureCount; ++i)
            for (int iRepeat = 0; iRepeat < _iRepeats; ++iRepeat)
                m_pRenderer->DrawQuad(quadOf(i), Materials[size_t(i)], Tint);
        EndFrame();
        _Frame = m_Frame;
    };
    const auto expectSameFrames = [&](const char* _pWhen)
    {
        Base::CBuffer Layered;
        Base::CBuffer Own;
        drawFrame(1, Layered);
        drawFrame(5, Own);
        // std::mismatch takes its length from the first frame, so the sizes have to agree before
        // it may read the second.
        ASSERT_EQ(Layered.GetSize(), Own.GetSize());
        const auto itDiffers =
            std::mismatch(Layered.GetData(), Layered.GetData() + Layered.GetSize(), Own.GetData());
        EXPECT_EQ(itDiffers.first, Layered.GetData() + Layered.GetSize())
            << _pWhen << ": byte " << (itDiffers.first - Layered.GetData());
    };
    expectSameFrames("first frame");
    ASSERT_NE(m_pRenderer->GetTexturePool(), nullptr);
    // Six textures in one array: it grew to hold them instead of a second one being started.
    EXPECT_EQ(m_pRenderer->GetTexturePool()->GetArrayCount(), 1u);
    // The array holds its own copy of the pixels, so Create must cause that layer to be refreshed
    // too.
    Textures[3]->Create(RenderTest::ToBuffer(gradient(3, 11)));
    // Comparing the frames does not notice when both show the old pixels, so one texel is also
    // checked by value: 108 red, 166 * 0.8 = 133 green and 131 * 0.6 = 79 blue.
    expectSameFrames("after new pixels");
    // Texture 3's 1:1 quad at (1, 22): its texel (3, 5), tinted.
    ExpectPixel(AtReference(1 + 3, 22 + 5),
                {ToByte((3 * 29 + 21) / 255.0f * Packed(1.0f)), ToByte((5 * 31 + 11) / 255.0f * Packed(0.8f)),
                 ToByte((3 * 40 + 11) / 255.0f * Packed(0.6f))},
                "a new texel");
}

TEST_F(GLRendererTest, AnUnchangedFrameIsSkippedAndStillReadsBackWhole)
{
    Start();
    m_pRenderer->SetSkipUnchangedFrames(true);
    auto Texture =
        RenderTest::MakeTexture(m_Manager, "skip.png", 4, 4, RenderTest::SolidPixels(4, 4, 0, 0, 200, 255));
    auto Material = RenderTest::MakeMaterial(m_Manager, "skip.tvkmaterial", Texture);
    Maths::CColor Tint(1.0f, 1.0f, 1.0f, 1.0f);
    Maths::CRect Where(8, 8, 24, 24);
    // Draws the frame; true when it was drawn, false when it was skipped.
    const auto frame = [&]
    {
        const uint64_t uSkipped = m_pRenderer->GetSkippedFrameCount();
        BeginFrame();
        m_pRenderer->DrawQuad(Where, Material, Tint);
        EndFrame();
        return m_pRenderer->GetSkippedFrameCount() == uSkipped;
    };
    // Two frames are drawn before the first skip: after the reset in the first Present, the second
    // cannot count as a repeat.
    EXPECT_TRUE(frame());
    EXPECT_TRUE(frame()) << "the first Present resets the device";
    const Base::CBuffer First = m_Frame;
    EXPECT_FALSE(frame());
    EXPECT_TRUE(m_Frame == First) << "a skipped frame reads back as the one it repeats";
    ExpectPixel(AtReference(16, 16), {200, 0, 0}, "the quad");

    // Each change is drawn once, then skipped again.
    const std::pair<const char*, std::function<void()>> Changes[] = {
        {"vertex colour", [&] { Tint = Maths::CColor(0.5f, 1.0f, 1.0f, 1.0f); }},
        {"position", [&] { Where = Maths::CRect(30, 8, 46, 24); }},
        {"texture pixels",
         [&] { Texture->Create(RenderTest::ToBuffer(RenderTest::SolidPixels(4, 4, 0, 200, 0, 255))); }},
        {"clear colour", [&] { m_pRenderer->SetClearColor(Maths::CColor(0.0f, 0.0f, 1.0f, 1.0f)); }},
        {"asked for", [&] { m_pRenderer->InvalidateFrame(); }},
        {"device reset",
         [&]
         {
             // The loss takes effect at the Present of this extra frame. Its own result is
             // ignored; the frame after it is the one that must be drawn again.
             m_pRenderer->SimulateDeviceLoss();
             frame();
         }},
    };
    for (const auto& [pWhat, change] : Changes)
    {
        change();
        // The first call proves that the change was noticed, the second that it did not switch
        // skipping off for good.
        EXPECT_TRUE(frame()) << pWhat;
        EXPECT_FALSE(frame()) << pWhat << ", the second time";
    }
    // The frame read here was itself skipped, so these are the pixels of the last one drawn. The
    // tint halves red, of which the texture has none by now, and leaves green at 200.
    ExpectPixel(AtReference(38, 16), {0, 200, 0}, "the last picture: moved and green");
    ExpectPixel(AtReference(4, 4), {0, 0, 255}, "the last clear colour");
}

TEST_F(GLRendererTest, ALargeTextureKeepsOnlyTheDevicesCopyOfItsPixels)
{
    Start();
    // 300 x 2 is wider than the arrays take; 4 x 4 goes into them.
    std::vector<uint8_t> Wide;
    for (uint32_t i = 0; i < 600; ++i)
        Wide.insert(Wide.end(), {uint8_t(i), uint8_t(i / 3), uint8_t(255 - i % 256), uint8_t(255)});
    auto Large = RenderTest::MakeTexture(m_Manager, "wide.png", 300, 2, Wide);
    auto Small =
        RenderTest::MakeTexture(m_Manager, "small.png", 4, 4, RenderTest::SolidPixels(4, 4, 1, 2, 3, 255));
    auto LargeMaterial = RenderTest::MakeMaterial(m_Manager, "wide.tvkmaterial", Large);
    auto SmallMaterial = RenderTest::MakeMaterial(m_Manager, "small.tvkmaterial", Small);
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 30, 10), LargeMaterial, Maths::CColor(1, 1, 1, 1));
    m_pRenderer->DrawQuad(Maths::CRect(0, 20, 8, 28), SmallMaterial, Maths::CColor(1, 1, 1, 1));
    EndFrame();

    auto* pLarge = Base::DynamicCast<CGLTexture>(Large.Get(), true);
    auto* pSmall = Base::DynamicCast<CGLTexture>(Small.Get(), true);
    EXPECT_TRUE(pLarge->HasDroppedPixels());
    // The bytes are gone but the surface object stays, and the texture still knows its size.
    EXPECT_EQ(pLarge->GetSurface()->GetBytes().GetSize(), 0u);
    EXPECT_EQ(pLarge->GetWidth(), 300u);
    EXPECT_FALSE(pSmall->HasDroppedPixels()) << "the arrays copy from memory";
    // The pixels come back from the device.
    CMemoryTextureData Data;
    ASSERT_TRUE(Large->CopyToTextureData(0, Data));
    const Base::CBuffer& Copy = Data.GetSurface()->GetBytes();
    EXPECT_TRUE(std::equal(Wide.begin(), Wide.end(), Copy.GetData(), Copy.GetData() + Copy.GetSize()));

    // New pixels are kept until they are drawn, then drawn.
    Large->Create(RenderTest::ToBuffer(RenderTest::SolidPixels(300, 2, 200, 200, 200, 255)));
    // Create brings a copy in memory back. Dropping it before the next upload would lose the new
    // pixels, as the device still has the old ones.
    EXPECT_FALSE(pLarge->HasDroppedPixels());
    BeginFrame();
    m_pRenderer->DrawQuad(Maths::CRect(0, 0, 30, 10), LargeMaterial, Maths::CColor(1, 1, 1, 1));
    EndFrame();
    EXPECT_TRUE(pLarge->HasDroppedPixels());
    // 300 texels shrink to 30 pixels here, so a single grey is used: filtering cannot alter it.
    ExpectPixel(AtReference(15, 5), {200, 200, 200}, "the new pixels");
}

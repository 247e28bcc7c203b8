// A skin drawn by the OpenGL back end under EGL (no display): its packed
// 0xAARRGGBB vertex colours keep their channels end to end.

#include "engine/animation/Skin.h"
#include "engine/app/EngineResourceRows.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/resources/ResourceManager.h"
#include "tests/engine/animation/FigureTestSupport.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace Engine;

namespace
{
// Three coloured squares are drawn side by side into a 64 x 48 offscreen frame, and single pixels
// are read back to see that red, green and blue arrive in their own places. SetUp creates the
// renderer on an EGL context, Square builds the skin data in memory, and the test renders and
// samples the frame. TearDown shuts the renderer down before the environment variable gets its old
// value back.
class SkinGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The test main asks for windowed renderers; a full-screen one on a
        // desktop of the reference size draws without bars.
        m_Windowed.emplace("QUILLMOOR_WINDOWED", std::nullopt);
        m_pRenderer = std::make_unique<CGLRenderer>(std::make_unique<CEGLOffscreenContext>(64, 48));
        ASSERT_TRUE(m_pRenderer->Init(64, 48));
    }
    void TearDown() override
    {
        if (m_pRenderer)
            m_pRenderer->Shutdown();
        m_pRenderer.reset();
        m_Windowed.reset();
    }

    // A square of 16 pixels at x on the root joint, every vertex of the colour.
    CTypedResourceHandle<CSkinData> Square(const std::string& _strName, float _fX, uint32_t _uColor)
    {
        auto Data = m_Manager.GetResource<CSkinData>(_strName);
        // The joint sits at (_fX, 8), so a square covers rows 8 to 24 and 16 columns from _fX.
        FigureTest::AddJoints(*Data->GetSkeleton(), {{"Body", "", _fX, 8}});
        std::vector<CSkinVertex> Vertices = {
            FigureTest::Vertex(0, 0, _uColor), FigureTest::Vertex(16, 0, _uColor),
            FigureTest::Vertex(0, 16, _uColor), FigureTest::Vertex(16, 16, _uColor)};
        // Vertices point into the skeleton of the same data, so the joint has to exist before this
        // loop.
        for (CSkinVertex& Vertex : Vertices)
            Vertex.m_pJoint = Data->GetSkeleton()->GetRoot()->GetFirstChild();
        Data->SetVertices(Vertices, true, true, false);
        // Two triangles that share the edge between vertices 1 and 2.
        Data->SetIndices({0, 1, 2, 2, 1, 3});
        Data->NotifyLoaded();
        return Data;
    }

    CResourceManager m_Manager{GetEngineResourceRows()};
    std::unique_ptr<CGLRenderer> m_pRenderer;
    std::optional<TestSupport::CScopedEnv> m_Windowed;
};
} // namespace

TEST_F(SkinGLTest, ATintedSkinReadsBackInItsOwnChannels)
{
    // White vertices times the red tint give pure red, so this square tests the skin's colour and
    // the other two the vertex colours.
    CSkin Tinted(Square("tinted.tvkskin", 4, 0xFFFFFFFFu));
    Tinted.SetColor(Maths::CColor(1, 0, 0, 1));
    // Blue in 0xAARRGGBB order; with red and blue swapped it would read back as red.
    CSkin Coloured(Square("coloured.tvkskin", 24, 0xFF0000FFu));
    // Three different channel values, so any mix-up between them shows.
    CSkin Mixed(Square("mixed.tvkskin", 44, 0xFF20C040u));

    m_pRenderer->SetDefaultRenderStates();
    m_pRenderer->Clear(m_pRenderer->GetViewport());
    m_pRenderer->BeginScene(m_pRenderer->GetViewport());
    CCamera2D Camera;
    Camera.Apply(CViewport(0, 0, 64, 48), m_pRenderer.get());
    Tinted.Render(*m_pRenderer);
    Coloured.Render(*m_pRenderer);
    Mixed.Render(*m_pRenderer);
    m_pRenderer->EndScene();
    m_pRenderer->Present();
    Base::CBuffer Frame;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    ASSERT_TRUE(m_pRenderer->ReadBackBuffer(Frame, uWidth, uHeight));
    ASSERT_EQ(uWidth, 64u);

    struct SExpected
    {
        uint32_t m_uX;
        // The first three x values lie in the middle of the squares that start at 4, 24 and 44. 62
        // is past the last one, which ends at 60, and must show the cleared black.
        int m_R, m_G, m_B;
    } const Expected[] = {{12, 255, 0, 0}, {32, 0, 0, 255}, {52, 0x20, 0xC0, 0x40}, {62, 0, 0, 0}};
    for (const SExpected& Pixel : Expected)
    {
        // Four bytes per pixel, red first. Row 16 runs through the middle of the squares; for x 12
        // the offset is (16 * 64 + 12) * 4 = 4144.
        const uint8_t* p = Frame.GetData() + (size_t(16) * uWidth + Pixel.m_uX) * 4;
        // One step of tolerance allows for rounding between float and 8-bit colour.
        EXPECT_NEAR(p[0], Pixel.m_R, 1) << "x " << Pixel.m_uX;
        EXPECT_NEAR(p[1], Pixel.m_G, 1) << "x " << Pixel.m_uX;
        EXPECT_NEAR(p[2], Pixel.m_B, 1) << "x " << Pixel.m_uX;
    }
}

// The null back end: the front end's frames run on it (batches filled and
// replayed, buffers written) and nothing piles up from frame to frame.

#include "engine/app/EngineResourceRows.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/GeometryBufferManager.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <cstring>

using namespace Engine;

namespace
{
// Runs frames on the null renderer. The manager is declared before the renderer, so it is
// constructed first and destroyed last.
class NullRendererTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Renderer.Init(1024, 768)); }
    void TearDown() override { m_Renderer.Shutdown(); }

    CResourceManager m_Manager{GetEngineResourceRows()};
    CNullRenderer m_Renderer;
};

Maths::CMatrix4x4 NullRendererTranslation(float _x, float _y)
{
    Maths::CMatrix4x4 Matrix;
    Matrix.SetTranslation(Maths::CFloat3(_x, _y, 0.0f));
    return Matrix;
}
} // namespace

TEST_F(NullRendererTest, FramesOfQuadsRunWithoutGrowth)
{
    auto Texture = RenderTest::MakeTexture(m_Manager, "a.png", 4, 4, RenderTest::SolidPixels(4, 4, 1, 2, 3, 4));
    auto Material = RenderTest::MakeMaterial(m_Manager, "a.tvkmaterial", Texture);
    uint32_t uVertexBuffers = 0;
    for (int iFrame = 0; iFrame < 200; ++iFrame)
    {
        m_Renderer.SetDefaultRenderStates();
        m_Renderer.Clear(m_Renderer.GetViewport());
        // Whatever the frame before has queued must be gone once the new frame is cleared.
        EXPECT_TRUE(m_Renderer.GetBatches().empty()) << "frame " << iFrame;
        m_Renderer.BeginScene(m_Renderer.GetViewport());
        // Even quads have no material and odd ones use Material, so neighbours differ and the 50
        // quads are expected as 50 batches.
        for (int i = 0; i < 50; ++i)
            m_Renderer.DrawQuad(Maths::CRect(float(i), 0, 10, 10), i % 2 ? Material : CTypedResourceHandle<CMaterial>(),
                                Maths::CColor(1, 1, 1, 1));
        EXPECT_EQ(m_Renderer.GetBatches().size(), 50u);
        m_Renderer.EndScene();
        m_Renderer.Present();
        // The first frame sets the number of buffers that the other 199 must keep. The assertion
        // ends the test at the first growth.
        if (iFrame == 0)
            uVertexBuffers = m_Renderer.GetGeometryBufferManager()->GetVertexBufferCount();
        ASSERT_EQ(m_Renderer.GetGeometryBufferManager()->GetVertexBufferCount(), uVertexBuffers) << "frame " << iFrame;
    }
    // A count of 0 would also stay constant, so the loop alone would pass without a buffer in
    // existence.
    EXPECT_GT(uVertexBuffers, 0u) << "the batches were uploaded into memory buffers";
}

TEST_F(NullRendererTest, TheModelMatrixStackIsReal)
{
    const Maths::CMatrix4x4 Moved = NullRendererTranslation(5, 7);
    // Moved is on top when the push saves it. The (1, 1) translation then replaces it, and the pop
    // must bring Moved back.
    m_Renderer.SetModelMatrix(Moved);
    m_Renderer.PushModelMatrix();
    m_Renderer.SetModelMatrix(NullRendererTranslation(1, 1));
    m_Renderer.PopModelMatrix();
    // Compares 64 bytes, 16 floats of 4 bytes, so the restored matrix must match bit for bit.
    EXPECT_EQ(std::memcmp(m_Renderer.GetModelMatrix().GetData(), Moved.GetData(), 64), 0);
}

// The renderer front end on the recording back end: batching, state filtering,
// declarations, matrices, colour packing and the immediate quad operations.

#include "engine/app/EngineResourceRows.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/GeometryBufferManager.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <cstring>

using namespace Engine;
using Call = CRecordingRenderer::Call;

namespace
{
// Each test gets a fresh renderer of 1024 x 768. Draw functions gather batches, and EndScene turns
// them into device calls, so tests look at the log after EndFrame.
class RecordingRendererTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Renderer.Init(1024, 768)); }
    void TearDown() override { m_Renderer.Shutdown(); }

    // The log is emptied last, so that the calls of the frame's setup do not appear in the
    // sequences and counts the tests compare.
    void BeginFrame()
    {
        m_Renderer.SetDefaultRenderStates();
        m_Renderer.Clear(m_Renderer.GetViewport());
        m_Renderer.BeginScene(m_Renderer.GetViewport());
        m_Renderer.ClearCalls();
    }
    void EndFrame() { m_Renderer.EndScene(); }

    std::vector<Call> CallKinds() const
    {
        std::vector<Call> Kinds;
        for (const CRecordingRenderer::CCall& Entry : m_Renderer.GetCalls())
            Kinds.push_back(Entry.m_eCall);
        return Kinds;
    }

    // UV of vertex _uVertex of the first quad of the frame (vertex buffer 0, stride 24, UV at 16).
    Maths::CFloat2 QuadUV(uint32_t _uVertex)
    {
        // Buffer 0 must exist, so call this only after a frame that drew something. Vertices are
        // counted through the whole buffer: the last one of the second quad is 4 + 3.
        auto* pBuffer =
            dynamic_cast<CRecordingVertexBuffer*>(m_Renderer.GetGeometryBufferManager()->GetVertexBuffer(0));
        float UV[2] = {};
        std::memcpy(UV, pBuffer->GetBytes().data() + _uVertex * 24 + 16, 8);
        return Maths::CFloat2(UV[0], UV[1]);
    }
    // The packed colour lies between the 12-byte position and the UV at 16; for vertex 3 it is
    // read from byte 3 * 24 + 12 = 84.
    uint32_t QuadColor(uint32_t _uVertex)
    {
        auto* pBuffer =
            dynamic_cast<CRecordingVertexBuffer*>(m_Renderer.GetGeometryBufferManager()->GetVertexBuffer(0));
        uint32_t uColor = 0;
        std::memcpy(&uColor, pBuffer->GetBytes().data() + _uVertex * 24 + 12, 4);
        return uColor;
    }

    // Declared before the renderer and so destroyed after it, because the renderer can hold
    // material handles from its last frame.
    CResourceManager m_Manager{GetEngineResourceRows()};
    CRecordingRenderer m_Renderer;
};

Maths::CMatrix4x4 Translation(float _x, float _y)
{
    Maths::CMatrix4x4 Matrix;
    Matrix.SetTranslation(Maths::CFloat3(_x, _y, 0.0f));
    return Matrix;
}

// Compares the 16 floats bit by bit, with no tolerance, so expected matrices must come from the
// same arithmetic (0.0 and -0.0 would differ).
bool SameMatrix(const Maths::CMatrix4x4& _a, const Maths::CMatrix4x4& _b)
{
    return std::memcmp(_a.GetData(), _b.GetData(), 64) == 0;
}
} // namespace

// Equal neighbouring draws are not merged into one call, but the state they share is set once.
// Only the matrix is sent again before the second draw.
TEST_F(RecordingRendererTest, IdenticalSubmissionsGiveTwoDrawsAndOneSetOfStates)
{
    auto Texture =
        RenderTest::MakeTexture(m_Manager, "a.png", 4, 4, RenderTest::SolidPixels(4, 4, 1, 2, 3, 4));
    auto Material = RenderTest::MakeMaterial(m_Manager, "a.tvkmaterial", Texture);
    BeginFrame();
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 10, 10), Material, Maths::CColor(1, 1, 1, 1));
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 10, 10), Material, Maths::CColor(1, 1, 1, 1));
    EndFrame();

    const std::vector<Call> Expected = {
        Call::SetVertexDeclaration, Call::SetStreamSource,    Call::SetIndices,
        Call::SetMaterial,          Call::SetTexture,         Call::SetModelProjMatrix,
        Call::DrawIndexedPrimitive, Call::SetModelProjMatrix, Call::DrawIndexedPrimitive};
    EXPECT_EQ(CallKinds(), Expected);
    // Offset 0 and stride 24: position 12 bytes, colour 4, UV 8.
    EXPECT_EQ(m_Renderer.GetCalls(Call::SetStreamSource)[0].m_Args, (std::vector<int64_t>{0, 24}));
    EXPECT_EQ(m_Renderer.GetCalls(Call::SetMaterial)[0].m_pMaterial, Material.Get());
    EXPECT_EQ(m_Renderer.GetCalls(Call::SetTexture)[0].m_pObject, Texture.Get());
    // Triangle strips of 4 vertices and 4 indices; the second quad follows the first.
    const auto Draws = m_Renderer.GetCalls(Call::DrawIndexedPrimitive);
    EXPECT_EQ(Draws[0].m_Args, (std::vector<int64_t>{2, 0, 0, 4, 0, 4}));
    // Only the base vertex and the first index move on by 4; the stream itself stays at offset 0.
    EXPECT_EQ(Draws[1].m_Args, (std::vector<int64_t>{2, 4, 0, 4, 4, 4}));
}

// Four draws give four material calls: first material, second material, second with new flags, and
// none for the line.
TEST_F(RecordingRendererTest, MaterialOrFlagChangesSetTheMaterialAgain)
{
    auto Texture =
        RenderTest::MakeTexture(m_Manager, "a.png", 4, 4, RenderTest::SolidPixels(4, 4, 1, 2, 3, 4));
    auto First = RenderTest::MakeMaterial(m_Manager, "a.tvkmaterial", Texture);
    auto Second = RenderTest::MakeMaterial(m_Manager, "b.tvkmaterial", Texture);
    BeginFrame();
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 1, 1), First, Maths::CColor(1, 1, 1, 1));
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 1, 1), Second, Maths::CColor(1, 1, 1, 1));
    // Changed after the second quad was submitted but before EndScene. The quad must keep the
    // flags it was drawn with; if they were read at EndScene, both quads of this material would
    // look alike and only three calls would remain.
    Second->SetFlags(MaterialFlag::Additive);
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 1, 1), Second, Maths::CColor(1, 1, 1, 1));
    m_Renderer.DrawLine(Maths::CFloat3(0, 0, 0), Maths::CFloat3(5, 5, 0), Maths::CColor(1, 0, 0, 1));
    EndFrame();

    const auto Materials = m_Renderer.GetCalls(Call::SetMaterial);
    // Stops the test here on a mismatch, since the lines below index up to 3.
    ASSERT_EQ(Materials.size(), 4u);
    EXPECT_EQ(Materials[1].m_pMaterial, Second.Get());
    EXPECT_EQ(Materials[2].m_Args[0], 1);
    // The line has no material: the back end is told so (null), with no flags.
    EXPECT_EQ(Materials[3].m_pMaterial, nullptr);
    EXPECT_EQ(Materials[3].m_Args[0], 0);
    // The line is a 16-byte line list: a new declaration and stream stride.
    EXPECT_EQ(m_Renderer.GetCalls(Call::DrawIndexedPrimitive).back().m_Args[0], 4);
    // 16 bytes are a position and a colour, with no UV.
    EXPECT_EQ(m_Renderer.GetCalls(Call::SetStreamSource).back().m_Args, (std::vector<int64_t>{0, 16}));
}

// A batch keeps the matrix that was current when it was submitted, though the device calls come
// later.
TEST_F(RecordingRendererTest, MatrixChangeAffectsOnlyTheLaterBatch)
{
    const Maths::CMatrix4x4 Projection = Translation(3, 4);
    m_Renderer.SetProjectionMatrix(Projection); // survives the frame's reset of the cached matrix
    BeginFrame();
    // Clear has put the cached matrix back to the identity, so setting an equal projection must
    // still take effect; skipping it as unchanged would draw the first line with the identity.
    m_Renderer.SetProjectionMatrix(Projection);
    m_Renderer.DrawLine(Maths::CFloat3(0, 0, 0), Maths::CFloat3(1, 1, 0), Maths::CColor(1, 1, 1, 1));
    const Maths::CMatrix4x4 Model = Translation(10, 20);
    m_Renderer.SetModelMatrix(Model);
    m_Renderer.DrawLine(Maths::CFloat3(0, 0, 0), Maths::CFloat3(1, 1, 0), Maths::CColor(1, 1, 1, 1));
    EndFrame();

    const auto Matrices = m_Renderer.GetCalls(Call::SetModelProjMatrix);
    ASSERT_EQ(Matrices.size(), 2u);
    EXPECT_TRUE(SameMatrix(Matrices[0].m_Matrix, Projection));
    // The translations add up to (13, 24, 0). These small whole numbers are exact in floats, so
    // the bitwise comparison holds.
    EXPECT_TRUE(SameMatrix(Matrices[1].m_Matrix, Model * Projection));
}

// Checks that the cached product follows the model matrix: pushing leaves it as it is, setting
// replaces it, and popping brings back the earlier value, view included.
TEST_F(RecordingRendererTest, PushAndPopRestoreTheCachedMatrix)
{
    m_Renderer.SetViewMatrix(Translation(1, 2));
    const Maths::CMatrix4x4 Before = m_Renderer.GetModelViewProjectionMatrix();
    m_Renderer.PushModelMatrix();
    EXPECT_TRUE(SameMatrix(m_Renderer.GetModelViewProjectionMatrix(), Before));
    m_Renderer.SetModelMatrix(Translation(50, 60));
    EXPECT_FALSE(SameMatrix(m_Renderer.GetModelViewProjectionMatrix(), Before));
    m_Renderer.PopModelMatrix();
    EXPECT_TRUE(SameMatrix(m_Renderer.GetModelViewProjectionMatrix(), Before));
    // Clear starts the frame from the identity.
    m_Renderer.Clear(m_Renderer.GetViewport());
    EXPECT_TRUE(SameMatrix(m_Renderer.GetModelViewProjectionMatrix(), Maths::CMatrix4x4::GetIdentity()));
}

// The three switches of the format add colour, UV and normal. First and Second differ only in
// counts and primitive type, which are no part of the declaration, so they share one; Other has
// positions alone, hence the stride of 12.
TEST_F(RecordingRendererTest, EqualElementListsShareOneDeclaration)
{
    const uint32_t uBefore = m_Renderer.GetCreatedDeclarationCount();
    CGeometry First(CGeometryFormat(3, 3, true, true, false, PrimitiveType::TriangleList), &m_Renderer);
    CGeometry Second(CGeometryFormat(6, 6, true, true, false, PrimitiveType::TriangleStrip), &m_Renderer);
    CGeometry Other(CGeometryFormat(3, 3, false, false, false, PrimitiveType::PointList), &m_Renderer);
    EXPECT_EQ(First.GetDeclarationIndex(), Second.GetDeclarationIndex());
    EXPECT_NE(First.GetDeclarationIndex(), Other.GetDeclarationIndex());
    // Measured against the count at the start, so that declarations made earlier do not matter.
    EXPECT_EQ(m_Renderer.GetCreatedDeclarationCount() - uBefore, 2u);
    EXPECT_EQ(m_Renderer.GetVertexDeclaration(uint32_t(Other.GetDeclarationIndex()))->GetStride(), 12);
}

// The renderer starts in full screen, so asking for it again does nothing. Of the two switches to
// windowed mode only the first is a change, which gives one call in all.
TEST_F(RecordingRendererTest, FullScreenSwitchAppliesTheDisplayModeOnlyOnChange)
{
    EXPECT_TRUE(m_Renderer.IsFullscreen());
    m_Renderer.SetFullscreen(true);
    EXPECT_EQ(m_Renderer.CountCalls(Call::ApplyDisplayMode), 0u);
    m_Renderer.SetFullscreen(false);
    m_Renderer.SetFullscreen(false);
    EXPECT_EQ(m_Renderer.CountCalls(Call::ApplyDisplayMode), 1u);
    EXPECT_FALSE(m_Renderer.IsFullscreen());
}

TEST_F(RecordingRendererTest, ShaderProgramIsIgnoredWhileShadersAreOff)
{
    EXPECT_FALSE(m_Renderer.UsesVertexShaders());
    // The address is made up and must not be dereferenced. That works because the renderer drops
    // the program while shaders are off.
    m_Renderer.SetShaderProgram(reinterpret_cast<CShaderProgram*>(uintptr_t(0x1000)));
    EXPECT_EQ(m_Renderer.GetShaderProgram(), nullptr);
}

TEST(RendererColorTest, PackingTruncatesAndClampsEachChannel)
{
    struct SCase
    {
        Maths::CColor m_Color;
        uint32_t m_uPacked;
    };
    const SCase Cases[] = {
        {{0.5f, 0.5f, 0.5f, 0.5f}, 0x7F7F7F7Fu},
        {{1.0f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000u},
        {{0.0f, 0.0f, 1.0f, 0.0f}, 0x000000FFu},
        {{2.0f, 0.0f, 1.5f, 1.0f}, 0xFFFF00FFu},   // above 1: no carry into the next byte
        {{-0.5f, 1.0f, -1.0f, 1.0f}, 0xFF00FF00u}, // negative: 0, no wrap
        {{0.999f, 0.2f, 0.1f, 1.0f}, 0xFFFE3319u},
    };
    for (const SCase& Case : Cases)
        EXPECT_EQ(CRenderer::PackColor(Case.m_Color), Case.m_uPacked)
            << Case.m_Color.r << " " << Case.m_Color.g << " " << Case.m_Color.b << " " << Case.m_Color.a;
}

// Half a texel is added to both edges, so the UV rectangle is shifted, not shrunk: for a width of
// 256, u runs from 0.25 + 0.00195 to 0.75 + 0.00195. Width and height differ here so that mixing
// up the axes would show.
TEST_F(RecordingRendererTest, QuadTextureCoordinatesHaveTheHalfTexelOffset)
{
    auto Texture = RenderTest::MakeTexture(m_Manager, "wide.png", 256, 128,
                                           RenderTest::SolidPixels(256, 128, 0, 0, 0, 255));
    auto Material = RenderTest::MakeMaterial(m_Manager, "wide.tvkmaterial", Texture, 0,
                                             Maths::CFloat2(0.25f, 0.5f), Maths::CFloat2(0.75f, 1.0f));
    BeginFrame();
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 10, 10), Material, Maths::CColor(1.0f, 0.5f, 0.0f, 1.0f));
    EndFrame();
    const float fHu = 0.5f / 256.0f;
    const float fHv = 0.5f / 128.0f;
    EXPECT_FLOAT_EQ(QuadUV(0).x, 0.25f + fHu);
    EXPECT_FLOAT_EQ(QuadUV(0).y, 0.5f + fHv);
    // The vertices come in strip order: top left, top right, bottom left, bottom right.
    EXPECT_FLOAT_EQ(QuadUV(1).x, 0.75f + fHu);
    EXPECT_FLOAT_EQ(QuadUV(2).y, 1.0f + fHv);
    EXPECT_FLOAT_EQ(QuadUV(3).x, 0.75f + fHu);
    // Green 0.5 is cut to 0x7F; alpha and red are full.
    EXPECT_EQ(QuadColor(3), 0xFFFF7F00u);
}

TEST_F(RecordingRendererTest, QuadPartCropsTheTextureCoordinates)
{
    auto Texture = RenderTest::MakeTexture(m_Manager, "wide.png", 256, 128,
                                           RenderTest::SolidPixels(256, 128, 0, 0, 0, 255));
    auto Material = RenderTest::MakeMaterial(m_Manager, "wide.tvkmaterial", Texture);
    BeginFrame();
    m_Renderer.DrawQuadPart(Maths::CRect(0, 0, 100, 200), Maths::CRect(25, 50, 75, 200), Material,
                            Maths::CColor(1, 1, 1, 1));
    // A part of a zero-wide rectangle has no fraction to compute, so the call must leave no batch
    // behind.
    m_Renderer.DrawQuadPart(Maths::CRect(0, 0, 0, 200), Maths::CRect(0, 0, 0, 10), Material,
                            Maths::CColor(1, 1, 1, 1));
    EndFrame();
    // The zero-wide full rectangle drew nothing.
    EXPECT_EQ(m_Renderer.GetBatches().size(), 1u);
    const float fHu = 0.5f / 256.0f;
    const float fHv = 0.5f / 128.0f;
    EXPECT_FLOAT_EQ(QuadUV(0).x, 0.25f + fHu);
    EXPECT_FLOAT_EQ(QuadUV(0).y, 0.25f + fHv);
    EXPECT_FLOAT_EQ(QuadUV(3).x, 0.75f + fHu);
    EXPECT_FLOAT_EQ(QuadUV(3).y, 1.0f + fHv);
}

// The offset depends on the texture's size, so without a texture the material's UVs go through
// unchanged. Without a material the quad is still drawn.
TEST_F(RecordingRendererTest, QuadWithoutMaterialOrTextureUsesNoOffset)
{
    auto Untextured = m_Manager.GetResource<CMaterial>("none.tvkmaterial");
    Untextured->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
    BeginFrame();
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 4, 4), Untextured, Maths::CColor(1, 1, 1, 1));
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 4, 4), CTypedResourceHandle<CMaterial>(),
                        Maths::CColor(1, 1, 1, 1));
    EndFrame();
    EXPECT_FLOAT_EQ(QuadUV(0).x, 0.0f);
    EXPECT_FLOAT_EQ(QuadUV(3).x, 1.0f);
    // Right edge of the second quad: with no material to give a UV rectangle, u is 0 there instead
    // of 1.
    EXPECT_FLOAT_EQ(QuadUV(4 + 3).x, 0.0f);
    EXPECT_EQ(m_Renderer.CountCalls(Call::DrawIndexedPrimitive), 2u);
}

// The corners are given in the order top left, top right, bottom left, bottom right and take the
// UV corners in that same order. Since nothing is added, the values are exact and can be compared
// with EXPECT_EQ.
TEST_F(RecordingRendererTest, QuadrilateralUsesTheWholeUVRectangleWithoutOffset)
{
    auto Texture =
        RenderTest::MakeTexture(m_Manager, "a.png", 4, 4, RenderTest::SolidPixels(4, 4, 0, 0, 0, 255));
    auto Material = RenderTest::MakeMaterial(m_Manager, "a.tvkmaterial", Texture);
    BeginFrame();
    m_Renderer.DrawQuadrilateral(Maths::CFloat2(0, 0), Maths::CFloat2(5, 0), Maths::CFloat2(0, 5),
                                 Maths::CFloat2(5, 5), Material, Maths::CColor(1, 1, 1, 1));
    EndFrame();
    EXPECT_EQ(QuadUV(0), Maths::CFloat2(0, 0));
    EXPECT_EQ(QuadUV(1), Maths::CFloat2(1, 0));
    EXPECT_EQ(QuadUV(2), Maths::CFloat2(0, 1));
    // Unlike DrawQuad this is a triangle list: 4 shared vertices and 6 indices for two triangles.
    EXPECT_EQ(m_Renderer.GetCalls(Call::DrawIndexedPrimitive)[0].m_Args,
              (std::vector<int64_t>{1, 0, 0, 4, 0, 6}));
}

// State is sent only on behalf of a batch, so a frame without any sets no material, while Present
// is still passed on.
TEST_F(RecordingRendererTest, EmptyFrameDrawsNothing)
{
    BeginFrame();
    EndFrame();
    m_Renderer.Present();
    EXPECT_EQ(m_Renderer.CountCalls(Call::DrawIndexedPrimitive), 0u);
    EXPECT_EQ(m_Renderer.CountCalls(Call::SetMaterial), 0u);
    EXPECT_EQ(m_Renderer.CountCalls(Call::Present), 1u);
}

// A draw finds its data by vertex number from stream offset 0, so each block must start at a
// multiple of its own stride. After 24 bytes the next multiple of 20 is 40; that block ends at 60,
// and the next multiple of 36 is 72.
TEST_F(RecordingRendererTest, MixedStridesShareABufferAtAlignedOffsets)
{
    CGeometry Quad(CGeometryFormat(1, 1, true, true, false, PrimitiveType::PointList), &m_Renderer);  // 24
    CGeometry Skin(CGeometryFormat(1, 1, false, true, false, PrimitiveType::PointList), &m_Renderer); // 20
    CGeometry Normal(CGeometryFormat(1, 1, true, true, true, PrimitiveType::PointList), &m_Renderer); // 36
    BeginFrame();
    m_Renderer.DrawGeometry(Quad, CTypedResourceHandle<CMaterial>());   // bytes 0..24
    m_Renderer.DrawGeometry(Skin, CTypedResourceHandle<CMaterial>());   // padded to 40: vertex 2
    m_Renderer.DrawGeometry(Normal, CTypedResourceHandle<CMaterial>()); // padded to 72: vertex 2
    EndFrame();
    const auto Draws = m_Renderer.GetCalls(Call::DrawIndexedPrimitive);
    ASSERT_EQ(Draws.size(), 3u);
    EXPECT_EQ(Draws[1].m_Args[1], 2);
    EXPECT_EQ(Draws[2].m_Args[1], 2);
    // Same buffer, but every stride change re-issues the stream source.
    const auto Streams = m_Renderer.GetCalls(Call::SetStreamSource);
    ASSERT_EQ(Streams.size(), 3u);
    EXPECT_EQ(Streams[1].m_Args[1], 20);
    EXPECT_EQ(Streams[2].m_Args[1], 36);
    // The padding counts as used: the last block starts at 72 and is 36 bytes long.
    EXPECT_EQ(m_Renderer.GetGeometryBufferManager()->GetVertexBytesUsed(0), 72u + 36u);
}

// Without a buffer the line is dropped when it is submitted, so no batch exists that EndScene
// could draw from missing memory. The frame itself still runs to its end.
TEST_F(RecordingRendererTest, GeometryIsDroppedWhenNoBufferCanBeMade)
{
    m_Renderer.SetBufferCreationAllowed(false);
    BeginFrame();
    m_Renderer.DrawLine(Maths::CFloat3(0, 0, 0), Maths::CFloat3(1, 1, 0), Maths::CColor(1, 1, 1, 1));
    EndFrame();
    EXPECT_TRUE(m_Renderer.GetBatches().empty());
    EXPECT_EQ(m_Renderer.CountCalls(Call::DrawIndexedPrimitive), 0u);
}

// Does without the fixture, whose SetUp would initialise a renderer of its own. After a failed
// Init there is no buffer manager and no active renderer, and Shutdown may still be called.
TEST(RecordingRendererInitTest, InitFailsWhenTheDeviceCannotBeMade)
{
    CRecordingRenderer Renderer;
    Renderer.SetDeviceAvailable(false);
    EXPECT_FALSE(Renderer.Init(1024, 768));
    EXPECT_EQ(Renderer.GetGeometryBufferManager(), nullptr);
    EXPECT_EQ(CRenderer::GetActive(), nullptr);
    Renderer.Shutdown();
}

// A cover hides all that was drawn before it, so the batches gathered so far are thrown away and
// only the colour is kept. Matrices are state, not drawing, and must outlast it.
TEST_F(RecordingRendererTest, CoverViewportDropsTheFrameSoFarAndKeepsTheMatrix)
{
    auto Texture =
        RenderTest::MakeTexture(m_Manager, "a.png", 4, 4, RenderTest::SolidPixels(4, 4, 0, 0, 0, 255));
    auto Material = RenderTest::MakeMaterial(m_Manager, "a.tvkmaterial", Texture);
    BeginFrame();
    const Maths::CMatrix4x4 Moved = Translation(7, 9);
    m_Renderer.SetModelMatrix(Moved);
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 10, 10), Material, Maths::CColor(1, 1, 1, 1));
    m_Renderer.DrawLine(Maths::CFloat3(0, 0, 0), Maths::CFloat3(5, 5, 0), Maths::CColor(1, 0, 0, 1));
    EXPECT_FALSE(m_Renderer.IsViewportCovered());
    m_Renderer.CoverViewport(Maths::CColor(1.0f, 0.5f, 0.0f, 0.25f));
    EXPECT_TRUE(m_Renderer.GetBatches().empty());
    EXPECT_TRUE(m_Renderer.IsViewportCovered());
    // Red 1, green 0.5 and blue 0 pack to FF7F00; the alpha of 0.25 is replaced by FF.
    EXPECT_EQ(m_Renderer.GetViewportCoverColor(), 0xFFFF7F00u) << "opaque whatever the alpha";
    m_Renderer.DrawQuad(Maths::CRect(0, 0, 10, 10), Material, Maths::CColor(1, 1, 1, 1));
    EndFrame();

    // Only the quad drawn over the cover reaches the device, from the start
    // of the buffers and with the matrix set before the cover.
    const auto Draws = m_Renderer.GetCalls(Call::DrawIndexedPrimitive);
    ASSERT_EQ(Draws.size(), 1u);
    // Base vertex and first index are 0 again, so the dropped quad and line no longer take up room
    // in the buffers.
    EXPECT_EQ(Draws[0].m_Args, (std::vector<int64_t>{2, 0, 0, 4, 0, 4}));
    const auto Matrices = m_Renderer.GetCalls(Call::SetModelProjMatrix);
    ASSERT_EQ(Matrices.size(), 1u);
    EXPECT_TRUE(SameMatrix(Matrices[0].m_Matrix, Moved));
    BeginFrame();
    EXPECT_FALSE(m_Renderer.IsViewportCovered()) << "until the next Clear";
}

// Batches reach the device only at EndScene, so the frame itself must hold the materials they
// name; otherwise the recorded pointers would dangle.
TEST_F(RecordingRendererTest, AMaterialLetGoDuringTheFrameLivesUntilTheNextClear)
{
    auto Texture =
        RenderTest::MakeTexture(m_Manager, "a.png", 4, 4, RenderTest::SolidPixels(4, 4, 0, 0, 0, 255));
    const size_t uBefore = m_Manager.GetResourceCount();
    BeginFrame();
    for (const char* pName : {"first.tvkmaterial", "second.tvkmaterial"})
    {
        // This handle goes at the end of each pass, which leaves the renderer as the one that
        // keeps the material alive.
        auto Material = RenderTest::MakeMaterial(m_Manager, pName, Texture);
        m_Renderer.DrawQuad(Maths::CRect(0, 0, 10, 10), Material, Maths::CColor(1, 1, 1, 1));
        m_Renderer.DrawQuad(Maths::CRect(0, 0, 10, 10), Material, Maths::CColor(1, 1, 1, 1));
    }
    EXPECT_EQ(m_Manager.GetResourceCount(), uBefore + 2) << "the frame holds both materials";
    EndFrame();
    const auto Materials = m_Renderer.GetCalls(Call::SetMaterial);
    // Four quads but two calls: the second quad of each pair has the material already set.
    ASSERT_EQ(Materials.size(), 2u);
    EXPECT_EQ(Materials[1].m_pMaterial->GetTexture().Get(), Texture.Get()) << "still alive";
    BeginFrame();
    // The Clear in BeginFrame lets go of both materials. The texture was counted in uBefore and is
    // still held by the test.
    EXPECT_EQ(m_Manager.GetResourceCount(), uBefore);
}

// Vertex layouts of geometries and the dynamic buffer manager.

#include "engine/render/Geometry.h"
#include "engine/render/GeometryBufferManager.h"
#include "engine/render/RecordingRenderer.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Engine;

// Builds one geometry per set of wanted elements and checks that its layout is packed without
// gaps: an element's offset is the sum of the sizes of the elements before it.
TEST(GeometryTest, LayoutsFollowTheWantedElements)
{
    struct SCase
    {
        bool m_bColor, m_bUVs, m_bNormals;
        uint32_t m_uStride;
        VertexElementList m_Elements;
    };
    // Every layout starts with the position, 12 bytes at offset 0, whatever else is wanted.
    const CVertexElement Position(0, VertexElementType::Float3, VertexElementUsage::Position);
    // Sizes add up as position 12, colour 4, UVs 8, normal 12. All four give 36 bytes with the
    // normal at 24; without a colour the UVs move up from 16 to 12 and the stride is 20.
    const SCase Cases[] = {
        {true,
         true,
         false,
         24,
         {Position,
          {12, VertexElementType::Color, VertexElementUsage::Color},
          {16, VertexElementType::Float2, VertexElementUsage::TexCoord}}},
        {true, false, false, 16, {Position, {12, VertexElementType::Color, VertexElementUsage::Color}}},
        {false, false, false, 12, {Position}},
        {false, true, false, 20, {Position, {12, VertexElementType::Float2, VertexElementUsage::TexCoord}}},
        {true,
         true,
         true,
         36,
         {Position,
          {12, VertexElementType::Color, VertexElementUsage::Color},
          {16, VertexElementType::Float2, VertexElementUsage::TexCoord},
          {24, VertexElementType::Float3, VertexElementUsage::Normal}}},
    };
    for (const SCase& Case : Cases)
    {
        // Five indices are no whole number of triangles, yet the count is expected back as given.
        CGeometry Geometry(
            CGeometryFormat(3, 5, Case.m_bColor, Case.m_bUVs, Case.m_bNormals, PrimitiveType::TriangleList));
        EXPECT_EQ(Geometry.GetStride(), Case.m_uStride);
        EXPECT_EQ(Geometry.GetElements(), Case.m_Elements);
        // The declaration works out its stride from the element list alone, so it must agree with
        // the geometry's own.
        EXPECT_EQ(CVertexDeclaration(Case.m_Elements).GetStride(), Case.m_uStride);
        EXPECT_EQ(Geometry.GetVertexCount(), 3u);
        EXPECT_EQ(Geometry.GetVertexData().GetSize(), 3 * Case.m_uStride);
        EXPECT_EQ(Geometry.GetIndexCount(), 5u); // always 32-bit: bytes / 4
        EXPECT_EQ(Geometry.HasNormals(), Case.m_bNormals);
        // Without a renderer the format is not registered.
        EXPECT_EQ(Geometry.GetDeclarationIndex(), -1);
    }
}

// With position, colour and UVs the stride is 24, so vertex 1 has its position at 24, its colour
// at 24 + 12 = 36 and its UVs at 24 + 16 = 40.
TEST(GeometryTest, ElementAddressesAreInsideTheVertex)
{
    CGeometry Geometry(CGeometryFormat(2, 2, true, true, false, PrimitiveType::LineList));
    const uint8_t* pBase = Geometry.GetVertexData().GetData();
    EXPECT_EQ(reinterpret_cast<uint8_t*>(Geometry.GetPosition(1)) - pBase, 24);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(Geometry.GetColor(1)) - pBase, 36);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(Geometry.GetUV(1)) - pBase, 40);
    // Index 2 is the first one past the two vertices.
    EXPECT_CHECK_FAILS(Geometry.GetPosition(2), "Vertex index out of range");
    // Vertex 0 exists, so this check can fail only because the format has no normals.
    EXPECT_CHECK_FAILS(Geometry.GetNormal(0), "no normals");
}

namespace
{
// Each test gets a new renderer, so buffer numbers and creation counts start from nothing. A
// failed Init is fatal in SetUp and keeps the test body from running.
class GeometryBufferManagerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Renderer.Init(1024, 768)); }
    void TearDown() override { m_Renderer.Shutdown(); }

    CGeometryBufferManager& Manager() { return *m_Renderer.GetGeometryBufferManager(); }
    // Appends _uCount vertices of _uSize bytes each. The bytes sit in a member, so they stay valid
    // after the call until the next AppendBytes refills them.
    CGeometryBufferManager::SAppendResult AppendBytes(uint32_t _uCount, uint32_t _uSize)
    {
        // Widened before multiplying, so the product is not limited to 32 bits.
        m_Data.assign(size_t(_uCount) * _uSize, 0x5A);
        return Manager().AppendVertices(m_Data.data(), _uCount, _uSize);
    }

    CRecordingRenderer m_Renderer;
    std::vector<uint8_t> m_Data;
};
} // namespace

TEST_F(GeometryBufferManagerTest, ExactFillStaysAndOneMoreByteMovesOn)
{
    const uint32_t uSize = CGeometryBufferManager::VertexBufferSize;
    // One huge vertex leaves exactly 16 bytes free in buffer 0.
    auto First = AppendBytes(1, uSize - 16);
    auto Fits = AppendBytes(4, 4); // exactly the 16 bytes left
    EXPECT_EQ(First.m_iBuffer, 0);
    EXPECT_EQ(Fits.m_iBuffer, 0);
    // The first vertex is counted in units of the appended vertex size, not in bytes: byte offset
    // uSize - 16 divided by 4.
    EXPECT_EQ(Fits.m_uFirst, (uSize - 16) / 4);
    // Buffer 0 is now full, so even a single byte must open buffer 1 at its start.
    auto Next = AppendBytes(1, 1);
    EXPECT_EQ(Next.m_iBuffer, 1);
    EXPECT_EQ(Next.m_uFirst, 0u);

    // The next frame starts in buffer 0 again and makes no new buffer.
    Manager().ResetIndexBuffers();
    Manager().ResetVertexBuffers();
    EXPECT_EQ(AppendBytes(3, 4).m_iBuffer, 0);
    // Buffer 1 outlives the reset, but nothing in it counts as used.
    EXPECT_EQ(Manager().GetVertexBytesUsed(1), 0u);
    EXPECT_EQ(m_Renderer.GetCreatedVertexBufferCount(), 2u);

    // After a release the first geometry makes buffer 0 anew.
    Manager().ReleaseAll();
    EXPECT_EQ(m_Renderer.GetLiveBufferCount(), 0u);
    EXPECT_EQ(Manager().GetCurrentVertexBuffer(), -1);
    EXPECT_EQ(AppendBytes(1, 12).m_iBuffer, 0);
    // The created count keeps growing across a release, 2 + 1 = 3, while the live count fell to 0.
    EXPECT_EQ(m_Renderer.GetCreatedVertexBufferCount(), 3u);
}

TEST_F(GeometryBufferManagerTest, OversizedGeometryGetsABufferOfItsOwn)
{
    const uint32_t uSize = CGeometryBufferManager::VertexBufferSize;
    // Puts something in buffer 0 first, so the large geometry has to go to another one.
    AppendBytes(1, 24);
    // Two vertices of uSize / 2 + 12 bytes make uSize + 24 bytes, 24 more than an ordinary buffer
    // holds.
    auto Large = AppendBytes(2, uSize / 2 + 12); // more than one buffer
    EXPECT_EQ(Large.m_iBuffer, 1);
    EXPECT_EQ(Large.m_uFirst, 0u);
    // The buffer may be larger than the geometry, but the used bytes must match exactly.
    EXPECT_GE(Manager().GetVertexBuffer(1)->GetSize(), uSize + 24);
    EXPECT_EQ(Manager().GetVertexBytesUsed(1), uSize + 24);
    // The next frame: an ordinary geometry still starts in buffer 0.
    Manager().ResetVertexBuffers();
    EXPECT_EQ(AppendBytes(1, 24).m_iBuffer, 0);
}

TEST_F(GeometryBufferManagerTest, IndicesAndUploadReachTheDeviceBuffers)
{
    const uint32_t Indices[3] = {0, 1, 2};
    auto First = Manager().AppendIndices(Indices, 3, 4);
    auto Second = Manager().AppendIndices(Indices, 3, 4);
    EXPECT_EQ(First.m_iBuffer, 0);
    // The second run starts right behind the first one's three indices.
    EXPECT_EQ(Second.m_uFirst, 3u);
    Manager().Upload();
    Base::CBuffer Read;
    Manager().GetIndexBuffer(0)->Read(Read);
    // Read hands back the whole device buffer, not just the used part. The size must hold before
    // the copy below, hence the ASSERT.
    ASSERT_EQ(Read.GetSize(), CGeometryBufferManager::IndexBufferSize);
    uint32_t Uploaded[6] = {};
    std::memcpy(Uploaded, Read.GetData(), sizeof(Uploaded));
    // Slot 4 is the second run's middle index. It is still 1, so the appended values are stored as
    // given and not shifted by the run's start.
    EXPECT_EQ(Uploaded[4], 1u);
}

// When the renderer refuses to create a buffer, the append reports -1 and the manager is left with
// no current buffer.
TEST_F(GeometryBufferManagerTest, RefusedBufferAnswersNoBuffer)
{
    m_Renderer.SetBufferCreationAllowed(false);
    EXPECT_EQ(AppendBytes(1, 12).m_iBuffer, -1);
    EXPECT_EQ(Manager().GetCurrentVertexBuffer(), -1);
}

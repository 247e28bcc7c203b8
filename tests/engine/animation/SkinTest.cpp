// Skins drawn into the recording renderer: vertex colours and the skin and
// joint tints, the scale, waiting for data and animations, vertices without
// joint, broken indices and data without vertex colours.

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Skin.h"
#include "tests/engine/animation/FigureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using namespace FigureTest;

namespace
{
// Renders CSkin objects into a recording renderer and compares the recorded draws with values
// worked out by hand. A test builds skin data with the fixture's helpers, makes one or two skins
// on it and runs Render inside Frame, which hands back what that frame drew. Tests about loading
// create the data unloaded, look at the skin, then call NotifyLoaded on the data and look at the
// same skin again. The order matters: what the data's own skeleton should pass on is set before
// NotifyLoaded, and drawn results are read after Frame.
class SkinTest : public CFigureTest
{
protected:
    // The three vertices of one triangle, on the joint "Body" at (10, 20).
    CTypedResourceHandle<CSkinData> Triangle(bool _bLoaded = true)
    {
        // With an untouched root the corners are drawn at (10, 20), (11, 20) and (10, 21). All
        // three name Body, so a test on joints sees each vertex move with it.
        return SkinData("triangle.tvkskin", {{"Body", "", 10, 20}}, {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)},
                        {"Body", "Body", "Body"}, {0, 1, 2}, _bLoaded);
    }
};
} // namespace

TEST_F(SkinTest, EveryChannelValueSurvivesUnpackAndPackAndTheSkinAlphaHalvesIt)
{
    // Vertex i carries i in every channel, blue and green mirrored, so a swapped byte order shows.
    std::vector<CSkinVertex> Vertices;
    // For i = 1 this packs 0x0101FE5B: alpha 1, red 1, green 254 and blue 1 ^ 0x5A = 0x5B. Each
    // channel runs through all 256 values over the loop.
    for (uint32_t i = 0; i < 256; ++i)
        Vertices.push_back(Vertex(float(i), 0, (i << 24) | (i << 16) | ((255 - i) << 8) | (i ^ 0x5Au)));
    // The indices use three vertices only, yet 256 are expected in the draw: the whole vertex list
    // is recorded, whether indexed or not.
    auto Data = SkinData("colours.tvkskin", {{"Body", "", 0, 0}}, Vertices, std::vector<std::string>(256, "Body"),
                         {0, 1, 2});
    CSkin Skin(Data);
    std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { Skin.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    // Fatal on purpose, because the loop and the checks below index up to vertex 255.
    ASSERT_EQ(Draws[0].m_Vertices.size(), 256u);
    EXPECT_EQ(Draws[0].m_strMaterialName, "skin.tvkmaterial");
    EXPECT_EQ(Draws[0].m_uPrimitiveType, uint32_t(PrimitiveType::TriangleList));
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_EQ(Draws[0].m_Vertices[i].m_uColor, Vertices[i].m_uColor) << "vertex " << i;

    Skin.SetColor(Maths::CColor(1, 1, 1, 0.5f));
    Draws = Frame([&](CRenderer& _r) { Skin.Render(_r); });
    // 255 x 0.5 is 127.5 and is stored as 127, so packing cuts the fraction off; rounding would
    // give 128. Vertex 128 halves to exactly 64.
    EXPECT_EQ(Draws[0].m_Vertices[255].m_uColor >> 24, 127u);
    EXPECT_EQ(Draws[0].m_Vertices[128].m_uColor >> 24, 64u);
    // The mask drops the alpha byte: red, green and blue must stay as they were and not be
    // multiplied by the alpha.
    EXPECT_EQ(Draws[0].m_Vertices[255].m_uColor & 0xFFFFFFu, Vertices[255].m_uColor & 0xFFFFFFu);
}

TEST_F(SkinTest, JointTransformAndColourAndTheSkinColourTintEveryVertex)
{
    auto Data = Triangle();
    CSkin Skin(Data);
    // Body was declared with an empty parent name, which hangs it directly under the root.
    CJoint* pBody = Skin.GetSkeleton()->GetRoot()->GetFirstChild();
    pBody->SetColor(Maths::CColor(0.5f, 1, 1, 1));
    Skin.SetColor(Maths::CColor(1, 0.5f, 1, 1));
    const std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { Skin.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    ASSERT_EQ(Draws[0].m_Vertices.size(), 3u);
    EXPECT_EQ(Draws[0].m_Indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(Draws[0].m_Vertices[1].m_Position.x, 11.0f);
    EXPECT_EQ(Draws[0].m_Vertices[1].m_Position.y, 20.0f);
    EXPECT_EQ(Draws[0].m_Vertices[2].m_Position.y, 21.0f);
    // The joint halves red and the skin halves green, each 127.5 cut to 0x7F. Using a different
    // channel for each shows that both tints apply together.
    EXPECT_EQ(Draws[0].m_Vertices[0].m_uColor, 0xFF7F7FFFu);
    const Maths::CRect Bounds = Skin.GetBoundingRect();
    EXPECT_EQ(Bounds.m_Min.x, 10.0f);
    EXPECT_EQ(Bounds.m_Max.x, 11.0f);
    EXPECT_EQ(Bounds.m_Max.y, 21.0f);
}

// A hit test asks for the picture before the skin is first drawn, and
// between frames: the pose rectangle is where a Render would draw now.
TEST_F(SkinTest, ThePoseRectIsWhereTheSkinWouldDrawNowDrawnYetOrNot)
{
    auto Data = Triangle(false);
    CSkin Skin(Data);
    // Without a mesh the pose rectangle is still answerable, and it is zero.
    EXPECT_EQ(Skin.GetPoseRect().m_Max.x, 0.0f) << "no mesh yet";
    Data->NotifyLoaded();
    Skin.Scale(2.0f);
    // (0, 0), (1, 0), (0, 1) on Body (10, 20), under a root scaled by 2.
    Maths::CRect Pose = Skin.GetPoseRect();
    // The joint is applied before the root's scale: (10 + 0) x 2 = 20 and (20 + 0) x 2 = 40, then
    // (10 + 1) x 2 = 22 and (20 + 1) x 2 = 42.
    EXPECT_EQ(Pose.m_Min.x, 20.0f);
    EXPECT_EQ(Pose.m_Min.y, 40.0f);
    EXPECT_EQ(Pose.m_Max.x, 22.0f);
    EXPECT_EQ(Pose.m_Max.y, 42.0f);

    // The draws are dropped; this frame is only here to fix the drawn rectangle at 20 before Body
    // moves.
    Frame([&](CRenderer& _r) { Skin.Render(_r); });
    Skin.GetSkeleton()->GetRoot()->GetFirstChild()->SetPosition(Maths::CFloat3(-5, 0, 0));
    // No Render and no update lie between the move and this call. Body now sits at (-5, 0), so the
    // left edge is -5 x 2 = -10 and the lower limit (0 + 1) x 2 = 2.
    Pose = Skin.GetPoseRect();
    EXPECT_EQ(Pose.m_Min.x, -10.0f);
    EXPECT_EQ(Pose.m_Max.y, 2.0f);
    EXPECT_EQ(Skin.GetBoundingRect().m_Min.x, 20.0f) << "the drawn rectangle waits for the next Render";
}

TEST_F(SkinTest, ScaleMultipliesTheRootAndAScaleSetBeforeLoadingAppliesAtLoad)
{
    auto Data = Triangle(false);
    CSkin Skin(Data);
    EXPECT_EQ(Skin.GetBoundingRect().m_Max.x, 0.0f) << "no mesh yet";
    // Calls multiply instead of replacing each other, 2 x 2 = 4, and the product is kept although
    // there is no root of the skin's to apply it to yet.
    Skin.Scale(2.0f);
    Skin.Scale(2.0f);
    EXPECT_EQ(Skin.GetScale(), 4.0f);
    EXPECT_TRUE(Frame([&](CRenderer& _r) { Skin.Render(_r); }).empty()) << "nothing while the data loads";

    Data->GetSkeleton()->GetRoot()->SetTransformation(Translation(1, 0));
    Data->NotifyLoaded();
    // Kept as a reference on purpose: the last two checks read the matrix again through it after
    // another Scale. A copy would still hold 4.
    const Maths::CMatrix4x4& Root = Skin.GetSkeleton()->GetRoot()->GetTransformation();
    EXPECT_EQ(Root[0], 4.0f);
    EXPECT_EQ(Root[5], 4.0f);
    // The third diagonal element stays 1, so the scale touches x and y only.
    EXPECT_EQ(Root[10], 1.0f);
    std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { Skin.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    // (1, 0) on Body (10, 20) on a root scaled by 4 at (1, 0).
    EXPECT_EQ(Draws[0].m_Vertices[1].m_Position.x, 45.0f);
    // Here x is (10 + 1) x 4 + 1 = 45 and y is 20 x 4 + 0 = 80: the root's own translation is not
    // scaled.
    EXPECT_EQ(Draws[0].m_Vertices[1].m_Position.y, 80.0f);

    Skin.Scale(0.5f);
    EXPECT_EQ(Root[0], 2.0f);
    EXPECT_EQ(Root[5], 2.0f);
}

TEST_F(SkinTest, NothingIsDrawnWhileTheTracksAnimationLoads)
{
    auto Data = Triangle();
    auto Walk = Animation("walk.tvkanimation", 1.0f, {Key(0, "Body", 50)}, {}, false);
    CSkin Skin(Data);
    Skin.SetAnimation(Walk, true);
    Animate(0.1f);
    // The skin data is loaded, so it is the animation alone that holds the drawing back; otherwise
    // the triangle would show at Body's own x of 10.
    EXPECT_TRUE(Frame([&](CRenderer& _r) { Skin.Render(_r); }).empty());
    Walk->NotifyLoaded();
    Animate(0.1f);
    const std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { Skin.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    // The key's 50 replaces Body's 10 and is not added to it, which would give 60.
    EXPECT_EQ(Draws[0].m_Vertices[0].m_Position.x, 50.0f);
}

TEST_F(SkinTest, AVertexWithoutJointDrawsOnTheRootWithOneWarningPerData)
{
    CWarnings Warnings;
    // The second vertex has an empty joint name and the third one that no joint has. Both count as
    // vertices without joint, hence 2 in the warning.
    auto Data = SkinData("orphans.tvkskin", {{"Body", "", 10, 20}}, {Vertex(0, 0), Vertex(1, 1), Vertex(2, 2)},
                         {"Body", "", "Unknown"}, {0, 1, 2}, false);
    // Moving the root away from zero tells a vertex on the root from one that was not transformed:
    // 100 + 1 = 101 against a bare 1. The vertex on Body gets 100 + 10 = 110.
    Data->GetSkeleton()->GetRoot()->SetTransformation(Translation(100, 200));
    Data->NotifyLoaded();
    CSkin First(Data);
    CSkin Second(Data);
    const std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { Second.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    EXPECT_EQ(Draws[0].m_Vertices[0].m_Position.x, 110.0f);
    EXPECT_EQ(Draws[0].m_Vertices[1].m_Position.x, 101.0f);
    EXPECT_EQ(Draws[0].m_Vertices[1].m_Position.y, 201.0f);
    EXPECT_EQ(Draws[0].m_Vertices[2].m_Position.x, 102.0f);
    // Two skins were built on the data, but the warning is counted once.
    EXPECT_EQ(Warnings.Count("2 vertex(es) without joint"), 1);
}

TEST_F(SkinTest, IndicesSetInCodeBeyondTheVerticesAreNeverDrawn)
{
    CWarnings Warnings;
    // In threes the list reads (0, 1, 2), (2, 1, 3), (1, 2, 0), (1000000, 0, 1) and a leftover 2,
    // 1. Index 3 is the first one past three vertices.
    auto Data = SkinData("broken.tvkskin", {{"Body", "", 0, 0}}, {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)},
                         {"Body", "Body", "Body"}, {0, 1, 2, 2, 1, 3, 1, 2, 0, 1000000, 0, 1, 2, 1});
    CSkin First(Data);
    CSkin Second(Data);
    const std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) {
        First.Render(_r);
        Second.Render(_r);
    });
    ASSERT_EQ(Draws.size(), 2u);
    EXPECT_EQ(Draws[1].m_Indices, (std::vector<uint32_t>{0, 1, 2, 1, 2, 0}));
    // Two triangles hold an index too large and the incomplete tail is counted as the third. The
    // second skin adds no further warning.
    EXPECT_EQ(Warnings.Count("3 triangle(s) with an index beyond the 3 vertices"), 1);
}

TEST_F(SkinTest, DataWithoutVertexColoursOrUVsIsStillTintedByTheSkin)
{
    // The last two arguments leave colours and UVs out of the data, while the first vertex still
    // carries values for both. They must not show up in the draw.
    auto Data = SkinData("plain.tvkskin", {{"Body", "", 0, 0}},
                         {Vertex(0, 0, 0x10203040u, 0.5f, 0.5f), Vertex(1, 0), Vertex(0, 1)}, {"Body", "Body", "Body"},
                         {0, 1, 2}, true, false, false);
    EXPECT_EQ(Data->GetFlags(), 0u);
    CSkin Skin(Data);
    // The skin's geometry has both streams even though the data has neither, which gives the tint
    // a place to go.
    ASSERT_TRUE(Skin.GetGeometry()->HasColor() && Skin.GetGeometry()->HasUVs());
    Skin.SetColor(Maths::CColor(1, 0, 0, 1));
    const std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](CRenderer& _r) { Skin.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    // The missing colour counts as white, so the result is the skin's red itself and nothing of
    // 0x10203040.
    EXPECT_EQ(Draws[0].m_Vertices[0].m_uColor, 0xFFFF0000u);
    EXPECT_EQ(Draws[0].m_Vertices[0].m_UV.x, 0.0f);
    EXPECT_EQ(Draws[0].m_Vertices[0].m_UV.y, 0.0f);
}

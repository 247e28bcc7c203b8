// The art toolkit: a family of a small SVG rig read back through the real
// loaders (PNG, material, skin, collision), its atlas rules, byte-identical
// output, a missing id, and a kind's Pivot or part moved away.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/art/Art.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/SkinData.h"
#include "engine/render/Material.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/FileName.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace ToolTest
{
namespace
{
// Builds art families from a small SVG and reads the written files back, partly through the
// engine's loaders and partly as raw bytes. RigFamily describes the outputs, BuildRig writes them
// under the working folder, and Texel samples the decoded atlas at UVs taken from the materials
// and skins. This ties geometry, UVs and pixels together: a wrong rectangle in the atlas shows up
// as a wrong colour. The failure tests change one thing in the family or the SVG and read the
// message from stderr.
class ArtTest : public CContentToolTest
{
protected:
    // The family yields five files: the atlas, the icon's material, the skin, the skin's own
    // material Rig.tvkmaterial and the collision. Tests that need a fault or another scale take
    // this value and change their copy.
    static Tools::Art::CFamily RigFamily()
    {
        Tools::Art::CFamily family("Rig.svg", "Data/Rig/Rig.png");
        family.AddPicture("Rig.Icon", "Data/Rig/Icon.tvkmaterial");
        family.AddSkin("Data/Rig/Rig.tvkskin")
            .Part("Rig.Body")
            .Part("Rig.Head", "Rig.Neck")
            .Marker("Rig.Pivot");
        // The second argument is the origin of the shapes, so the disk's 0, -10 is counted from
        // the pivot, as is the rectangle read from the SVG.
        family.AddCollision("Data/Rig/Rig.tvk2dcollision", "Rig.Pivot").RectOf("Rig.Hit").Disk(0, -10, 12);
        return family;
    }
    bool BuildRig(const Tools::Art::CFamily& _Family)
    {
        // The SVG's name in the family is looked up in this folder, while the output paths are
        // relative to the working folder, where the tests read them.
        return Tools::Art::Build(_Family, std::filesystem::path(TestSupport::DataPath("tools")), Manager());
    }

    // The RGBA texel of the atlas at a UV point.
    static std::vector<uint8_t> Texel(const Engine::CPngImage& _Image, float _fU, float _fV)
    {
        // Truncation picks the texel that contains the point: at U 0.5 in an atlas 64 wide it is
        // column 32. U and V must stay below 1, since 1 would give a column or row past the last
        // one.
        const uint32_t uX = uint32_t(_fU * float(_Image.m_uWidth));
        const uint32_t uY = uint32_t(_fV * float(_Image.m_uHeight));
        // Rows follow each other without padding, four bytes a texel, so the offset is (row *
        // width + column) * 4.
        const uint8_t* pPixel = _Image.m_Pixels.GetData() + (size_t(uY) * _Image.m_uWidth + uX) * 4;
        return std::vector<uint8_t>(pPixel, pPixel + 4);
    }
};
} // namespace

TEST_F(ArtTest, ARigReadsBackThroughTheLoaders)
{
    ASSERT_TRUE(BuildRig(RigFamily()));

    // The atlas: straight RGBA, texel (0, 0) transparent.
    const std::string strPng = ReadFile("Data/Rig/Rig.png");
    // The decoder takes a buffer and not a string, so the bytes of the file are copied over.
    Base::CBuffer pngBytes;
    pngBytes.Append(reinterpret_cast<const uint8_t*>(strPng.data()), strPng.size());
    Engine::CPngImage image;
    // Asserted, not expected: the rest of the test samples this image, which would hold nothing
    // useful after a failed decode.
    ASSERT_EQ(Engine::CPngDecoder::Decode(pngBytes, image), Engine::PngResult::Ok);
    // Texel steps four bytes a pixel, so the format has to be settled before a texel is read.
    ASSERT_EQ(image.m_uFormat, 3u);
    EXPECT_EQ(Texel(image, 0, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    {
        Engine::CTypedResourceHandle<Engine::CTexture> texture(
            Manager().LoadResource(Base::CFileName("Data/Rig/Rig.png")));
        EXPECT_EQ(texture->GetWidth(), image.m_uWidth);
    }

    // The picture's material covers the green square exactly.
    {
        Engine::CTypedResourceHandle<Engine::CMaterial> icon(
            Manager().LoadResource(Base::CFileName("Data/Rig/Icon.tvkmaterial")));
        ASSERT_TRUE(icon->IsValid());
        EXPECT_NE(ReadFile("Data/Rig/Icon.tvkmaterial").find("\tDiffuse Data/Rig/Rig.png\r\n"),
                  std::string::npos);
        const Maths::CFloat2 topLeft = icon->GetUVTopLeft();
        const Maths::CFloat2 bottomRight = icon->GetUVBottomRight();
        // A UV span times the atlas size gives texels: 10 by 10 here, so no neighbouring or
        // padding texel is drawn with the icon.
        EXPECT_FLOAT_EQ((bottomRight.x - topLeft.x) * float(image.m_uWidth), 10.0f);
        EXPECT_FLOAT_EQ((bottomRight.y - topLeft.y) * float(image.m_uHeight), 10.0f);
        // The middle of the rectangle is sampled, away from edges that may be blended. Opaque pure
        // green shows that the UVs point at the right picture.
        EXPECT_EQ(Texel(image, (topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2),
                  (std::vector<uint8_t>{0, 255, 0, 255}));
    }

    // The skin: a quad per part on its own joint under ROOT, the pivot at the origin.
    {
        Engine::CTypedResourceHandle<Engine::CSkinData> skin(
            Manager().LoadResource(Base::CFileName("Data/Rig/Rig.tvkskin")));
        const Engine::CJoint* pRoot = skin->GetSkeleton()->GetRoot();
        EXPECT_EQ(pRoot->GetName().GetString(), "ROOT");
        // The joints are expected in the order the family adds them, parts first and then the
        // marker. The body's joint is at -15, the middle of a part 30 units high that stands on
        // the pivot; the head names Rig.Neck, so its joint is at the neck, at -30.
        struct SJoint
        {
            const char* m_pName;
            float m_fX, m_fY;
        } const Joints[] = {{"ROOT/Body", 0, -15}, {"ROOT/Head", 0, -30}, {"ROOT/Pivot", 0, 0}};
        // Walks the siblings in step with the table. A joint too few stops at the null assertion,
        // and the null check after the loop catches one too many.
        const Engine::CJoint* pJoint = pRoot->GetFirstChild();
        for (const SJoint& expected : Joints)
        {
            ASSERT_NE(pJoint, nullptr) << expected.m_pName;
            EXPECT_EQ(pJoint->GetName().GetString(), expected.m_pName);
            EXPECT_FLOAT_EQ(pJoint->GetPosition().x, expected.m_fX) << expected.m_pName;
            EXPECT_FLOAT_EQ(pJoint->GetPosition().y, expected.m_fY) << expected.m_pName;
            // The skeleton is flat: the head is not a child of the body, so moving the body's
            // joint does not carry the head along.
            EXPECT_EQ(pJoint->GetFirstChild(), nullptr);
            pJoint = pJoint->GetNextSibling();
        }
        EXPECT_EQ(pJoint, nullptr);
        EXPECT_TRUE(skin->GetMaterial()->IsValid());
        EXPECT_NE(ReadFile("Data/Rig/Rig.tvkskin").find("\tDiffuse Data/Rig/Rig.tvkmaterial\r\n"),
                  std::string::npos);

        const std::vector<Engine::CSkinVertex>& vertices = skin->GetVertices();
        // Two parts of four corners make 8 vertices, and two triangles for each quad make 12
        // indices. The marker gives a joint but no quad.
        ASSERT_EQ(vertices.size(), 8u);
        EXPECT_EQ(skin->GetIndices().size(), 12u);
        for (const Engine::CSkinVertex& vertex : vertices)
        {
            ASSERT_NE(vertex.m_pJoint, nullptr);
            // A vertex bound to ROOT would ignore the animation of its part's joint.
            EXPECT_NE(vertex.m_pJoint, pRoot);
        }
        // The body's corners in its joint's space; its texels are red.
        EXPECT_FLOAT_EQ(vertices[0].m_vPosition.x, -20.0f);
        EXPECT_FLOAT_EQ(vertices[0].m_vPosition.y, -15.0f);
        // Vertices 0 and 2 are opposite corners of the quad: from (-20, -15) to (20, 15) is the
        // body's 40 by 30 units, centred on its joint.
        EXPECT_FLOAT_EQ(vertices[2].m_vPosition.x, 20.0f);
        EXPECT_FLOAT_EQ(vertices[2].m_vPosition.y, 15.0f);
        // The mean of two opposite corners' UVs is the centre of the part's picture in the atlas.
        EXPECT_EQ(Texel(image, (vertices[0].m_vUV.x + vertices[2].m_vUV.x) / 2,
                        (vertices[0].m_vUV.y + vertices[2].m_vUV.y) / 2),
                  (std::vector<uint8_t>{255, 0, 0, 255}));
        // The half-transparent head comes out straight, not premultiplied.
        const std::vector<uint8_t> head = Texel(image, (vertices[4].m_vUV.x + vertices[6].m_vUV.x) / 2,
                                                (vertices[4].m_vUV.y + vertices[6].m_vUV.y) / 2);
        // Vertices 4 to 7 are the head's. Its blue stays 255 at half opacity; premultiplied it
        // would be about 128.
        EXPECT_EQ(head[2], 255);
        // Half of 255 is 127.5, which may be rounded either way, hence the tolerance of 1.
        EXPECT_NEAR(head[3], 128, 1);
        // The head hangs from the neck marker: its quad's bottom edge lies on the joint.
        EXPECT_FLOAT_EQ(vertices[6].m_vPosition.y, 0.0f);
    }

    // Collision relative to the pivot.
    {
        Engine::CTypedResourceHandle<Engine::C2DCollisionData> collision(
            Manager().LoadResource(Base::CFileName("Data/Rig/Rig.tvk2dcollision")));
        // The counts are asserted first because the shapes are then read by index.
        ASSERT_EQ(collision->GetRectCount(), 1u);
        ASSERT_EQ(collision->GetDiskCount(), 1u);
        // The rectangle is 30 wide and 28 high and stands on the pivot: its lower edge is at 0 and
        // its top at -28, as up is negative.
        EXPECT_FLOAT_EQ(collision->GetRect(0).m_Min.x, -15.0f);
        EXPECT_FLOAT_EQ(collision->GetRect(0).m_Min.y, -28.0f);
        EXPECT_FLOAT_EQ(collision->GetRect(0).m_Max.x, 15.0f);
        EXPECT_FLOAT_EQ(collision->GetRect(0).m_Max.y, 0.0f);
        EXPECT_FLOAT_EQ(collision->GetDisk(0).m_fRadius, 12.0f);
    }
}

TEST_F(ArtTest, AFamilyAtTwoTexelsAUnitKeepsItsGeometryAndDrawsItsPictures)
{
    Tools::Art::CFamily family = RigFamily();
    // The scale changes how many texels a unit gets, not the units, so the skin's positions must
    // come out as they do without it.
    family.SetScale(2.0);
    ASSERT_TRUE(BuildRig(family));
    const std::string strPng = ReadFile("Data/Rig/Rig.png");
    Base::CBuffer pngBytes;
    pngBytes.Append(reinterpret_cast<const uint8_t*>(strPng.data()), strPng.size());
    Engine::CPngImage image;
    ASSERT_EQ(Engine::CPngDecoder::Decode(pngBytes, image), Engine::PngResult::Ok);
    Engine::CTypedResourceHandle<Engine::CSkinData> skin(
        Manager().LoadResource(Base::CFileName("Data/Rig/Rig.tvkskin")));
    const std::vector<Engine::CSkinVertex>& vertices = skin->GetVertices();
    ASSERT_EQ(vertices.size(), 8u);
    // The body keeps its 40 x 30 units and is drawn over twice as many texels.
    EXPECT_FLOAT_EQ(vertices[2].m_vPosition.x - vertices[0].m_vPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(vertices[2].m_vPosition.y - vertices[0].m_vPosition.y, 30.0f);
    // 40 units at 2 texels a unit are 80 texels. The UV span is turned into texels with the atlas
    // width read back, since a larger scale may also change the atlas size.
    EXPECT_NEAR((vertices[2].m_vUV.x - vertices[0].m_vUV.x) * float(image.m_uWidth), 80.0f, 1.0f);
    EXPECT_EQ(Texel(image, (vertices[0].m_vUV.x + vertices[2].m_vUV.x) / 2,
                    (vertices[0].m_vUV.y + vertices[2].m_vUV.y) / 2),
              (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(ArtTest, TheSameFamilyGivesTheSameBytes)
{
    ASSERT_TRUE(BuildRig(RigFamily()));
    // Keyed by file name, since the order in which a directory is listed is not specified.
    std::map<std::string, std::string> first;
    for (const auto& entry : std::filesystem::directory_iterator("Data/Rig"))
        first[entry.path().filename().string()] = ReadFile(entry.path());
    // Removing the outputs makes the second build write them anew; files left in place would
    // compare equal without proving anything.
    std::filesystem::remove_all("Data");
    ASSERT_TRUE(BuildRig(RigFamily()));
    for (const auto& [strName, strBytes] : first)
        EXPECT_EQ(ReadFile("Data/Rig/" + strName), strBytes) << strName;
    // Without this count the loop would pass over an empty or incomplete folder.
    EXPECT_EQ(first.size(), 5u);
}

TEST_F(ArtTest, AMissingIdFailsNamingTheFileAndTheId)
{
    Tools::Art::CFamily missingPart("Rig.svg", "Data/Rig/Rig.png");
    // The three families fail at three kinds of lookup: a part's picture, a marker, and the origin
    // of a collision. The last two start from the valid rig and add one output with a bad id, so
    // the rest of the family resolves.
    missingPart.AddSkin("Data/Rig/Rig.tvkskin").Part("Rig.Tail");
    Tools::Art::CFamily missingMarker = RigFamily();
    missingMarker.AddSkin("Data/Rig/Other.tvkskin").Part("Rig.Body").Marker("Rig.DUMMY_FIRE");
    Tools::Art::CFamily missingAnchor = RigFamily();
    missingAnchor.AddCollision("Data/Rig/Other.tvk2dcollision", "Rig.Foot");
    // The string literals decay to const char* in the tuples, which gives the three the same type,
    // as the braced list needs.
    for (const auto& [pWhat, family, pId] :
         {std::tuple{"part", missingPart, "Rig.Tail"}, std::tuple{"marker", missingMarker, "Rig.DUMMY_FIRE"},
          std::tuple{"origin", missingAnchor, "Rig.Foot"}})
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(BuildRig(family)) << pWhat;
        const std::string strError = testing::internal::GetCapturedStderr();
        EXPECT_NE(strError.find("Rig.svg"), std::string::npos) << strError;
        EXPECT_NE(strError.find(pId), std::string::npos) << strError;
    }
}

// A skin that stands on its Pivot (a kind's): a Pivot moved off its parts
// (every actor of the kind drawn off its place) or a part moved far from the
// Pivot (the kind's picture as large as the field) fails at the SVG's line
// of what moved; a Pivot a little beside its parts builds.
TEST_F(ArtTest, AKindsPivotOrPartMovedAwayFailsAtItsLine)
{
    // The test data is read as text and stays as it is; the edited SVG is written to a folder of
    // the test.
    const std::string strRig = ReadFile(TestSupport::DataPath("tools/Rig.svg"));
    struct SCase
    {
        const char* m_pMistake;
        const char* m_pFrom;
        const char* m_pTo;
        // The message's start after the file; empty: it builds.
        const char* m_pMessage;
    } const Cases[] = {
        {"the Pivot moved off its parts", "id=\"Rig.Pivot\" cx=\"60\"", "id=\"Rig.Pivot\" cx=\"360\"",
         "Rig.svg:5: the marker Rig.Pivot lies 280 units from the nearest of its parts (Rig.Body)"},
        {"a part moved 4000 units away", "<g id=\"Rig.Head\">", "<g id=\"Rig.Head\" transform=\"translate(4000,0)\">",
         "Rig.svg:4: the part Rig.Head lies 3990 units from Rig.Pivot"},
        {"the Pivot a little beside its parts", "id=\"Rig.Pivot\" cx=\"60\"", "id=\"Rig.Pivot\" cx=\"100\"", ""},
    };
    // The body spans x 40 to 80 in the SVG, 20 to either side of the Pivot at 60. With the Pivot
    // at 360 the gap to its nearest edge is 360 - 80 = 280, as the message says; at 100 the gap is
    // 20, which is accepted.
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pMistake);
        std::string strPlanted = strRig;
        const size_t uAt = strPlanted.find(Case.m_pFrom);
        // An edit whose text is not in the SVG would otherwise throw in replace, or test nothing.
        ASSERT_NE(uAt, std::string::npos);
        strPlanted.replace(uAt, std::string(Case.m_pFrom).size(), Case.m_pTo);
        WriteFile(m_Dir / "Art" / "Rig.svg", strPlanted);
        // Like RigFamily's skin but with StandsOnPivot, which asks for the distance check; the
        // other outputs are left out, so they cannot add messages.
        Tools::Art::CFamily family("Rig.svg", "Data/Rig/Rig.png");
        family.AddSkin("Data/Rig/Rig.tvkskin")
            .StandsOnPivot()
            .Part("Rig.Body")
            .Part("Rig.Head", "Rig.Neck")
            .Marker("Rig.Pivot");
        testing::internal::CaptureStderr();
        const bool bBuilt = Tools::Art::Build(family, m_Dir / "Art", Manager());
        const std::string strError = testing::internal::GetCapturedStderr();
        // An empty expected message stands for a build that succeeds, so the result has to equal
        // that condition in both directions.
        EXPECT_EQ(bBuilt, *Case.m_pMessage == '\0') << strError;
        if (*Case.m_pMessage)
        {
            EXPECT_NE(strError.find(Case.m_pMessage), std::string::npos) << strError;
            // One line break means one message: a single moved element must not be reported again
            // by a later step.
            EXPECT_EQ(std::count(strError.begin(), strError.end(), '\n'), 1) << strError;
        }
    }
}
} // namespace ToolTest

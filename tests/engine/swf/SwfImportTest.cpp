/*
 * Runs whole SWF imports through the resource manager, from a file written into the fixture's
 * fresh folder to the skin, skeleton, collision data, atlas image and material that come back. The
 * class of the options passed in chooses what is made, and the options also carry results out,
 * such as the collision data handle. Most tests share the file from SkinWriter; the last one
 * varies a small file of its own to cover skipped parts and refusals. The atlas is decoded with
 * libpng as well, so the engine's PNG code is not checked only against itself.
 */
#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceImporterManager.h"

#include "tests/engine/render/LibpngOracle.h"
#include "tests/engine/swf/SwfImportTestSupport.h"

#include <cmath>
#include <functional>

using namespace SwfImportTest;

namespace
{
using SwfImporterTest = CSwfAppTest;

// "name: e0 e5 e12 e13" (scale elements in hundredths) for each joint, depth first.
void DescribeJoints(const Engine::CJoint& _Joint, std::vector<std::string>& _Lines)
{
    // Elements 0 and 5 are the scale, 12 and 13 the translation in pixels. The cast to int cuts
    // fractions off, which scales such as 0.5 (printed as 50) survive exactly.
    const Maths::CMatrix4x4& m = _Joint.GetTransformation();
    _Lines.push_back(std::string(_Joint.GetName().GetString()) + ": " + std::to_string(int(m[0] * 100)) +
                     " " + std::to_string(int(m[5] * 100)) + " " + std::to_string(int(m[12])) + " " +
                     std::to_string(int(m[13])));
    for (const Engine::CJoint* pChild = _Joint.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        DescribeJoints(*pChild, _Lines);
}

std::vector<std::string> Joints(const Engine::CCompositeControllerData& _Data)
{
    std::vector<std::string> lines;
    DescribeJoints(*_Data.GetSkeleton()->GetRoot(), lines);
    return lines;
}

// Transforms are relative to the parent joint, so body/arm shows its own 10 5 and not body's scale
// or position. The 2 x 2 part of DUMMY_hat at (60, 70) becomes four joints at its corners, 60 or
// 62 across and 70 or 72 down; the first stands where the skeleton import has DUMMY_hat, the other
// three come last.
const std::vector<std::string> SkinJoints = {"Root: 100 100 0 0",           "DUMMY_hat_0: 100 100 60 70",
                                             "COL_BOX_head: 300 200 30 40", "body: 200 50 100 50",
                                             "body/arm: 100 100 10 5",      "DUMMY_hat_1: 100 100 62 70",
                                             "DUMMY_hat_2: 100 100 60 72",  "DUMMY_hat_3: 100 100 62 72"};
} // namespace

TEST_F(SwfImporterTest, OptionsChooseWhatIsMade)
{
    Engine::CSwfImporter importer;
    // These options name a .swf file but are not of a SWF options class; null and these meet the
    // same check.
    Engine::CResourceImporterOptions foreign(Base::CFileName("skin.swf"));
    EXPECT_CHECK_FAILS(importer.Import(nullptr),
                       "Cannot import resource, resource option given is not a swf one");
    EXPECT_CHECK_FAILS(importer.Import(foreign),
                       "Cannot import resource, resource option given is not a swf one");

    // These are SWF options, but of classes that name no result to make. No skin.swf exists in the
    // folder, so the refusal does not depend on the file.
    Engine::CSwfImporterOptions bare(Base::CFileName("skin.swf"));
    Engine::CSwfTexturedImporterOptions textured;
    textured.m_FileName = Base::CFileName("skin.swf");
    EXPECT_CHECK_FAILS(Manager().ImportResource(bare), "Unkown swf resource type");
    EXPECT_CHECK_FAILS(Manager().ImportResource(textured), "Unkown swf resource type");

    // The file exists under this very name, so the failure comes from the extension: importers are
    // looked up with its case kept.
    WriteBytes("SKIN.SWF", SkinWriter().Finish());
    Engine::CSwfSkinImporterOptions upper = SkinOptions("SKIN.SWF");
    EXPECT_CHECK_FAILS(Manager().ImportResource(upper), "No Importer for this type of file");
}

// The skin of SkinWriter, uncompressed and compressed.
TEST_F(SwfImporterTest, SkinImport)
{
    for (const bool bCompressed : {false, true})
    {
        SCOPED_TRACE(bCompressed ? "CWS" : "FWS");
        // Separate names keep the second round from reusing the first round's resources, which are
        // found by name.
        const std::string strName = bCompressed ? "packed.swf" : "skin.swf";
        WriteBytes(strName, bCompressed ? SkinWriter().FinishCompressed() : SkinWriter().Finish());
        Engine::CSwfSkinImporterOptions options = SkinOptions(strName.c_str());
        const Engine::CTypedResourceHandle<Engine::CSkinData> skin = Manager().ImportResource(options);
        ASSERT_TRUE(skin.IsValid());
        EXPECT_EQ(skin->GetName(), strName);
        EXPECT_EQ(Manager().GetResource(strName).Get(), skin.Get());

        EXPECT_EQ(Joints(*skin), SkinJoints);

        ASSERT_TRUE(options.m_CollisionData.IsValid());
        EXPECT_EQ(options.m_CollisionData->GetName(),
                  (bCompressed ? "packed" : "skin") + std::string(".tvk2dcollision"));
        ASSERT_EQ(options.m_CollisionData->GetRectCount(), 1u);
        // The box is the 2 x 2 shape of COL_BOX_head scaled (3, 2) and moved to (30, 40): 30 + 2 *
        // 3 = 36 and 40 + 2 * 2 = 44.
        const Engine::CCollisionRect& box = options.m_CollisionData->GetRect(0);
        EXPECT_EQ(std::vector<float>({box.m_Min.x, box.m_Min.y, box.m_Max.x, box.m_Max.y}),
                  std::vector<float>({30, 40, 36, 44}));

        // Parts body/arm, body and the one on the main timeline: four corners
        // each, on the part's joint, with the part's rectangle.
        const std::vector<Engine::CSkinVertex>& vertices = skin->GetVertices();
        // Only three of the five parts become geometry: the COL_BOX_ part went to the collision
        // data and the DUMMY_ part to joints.
        ASSERT_EQ(vertices.size(), 12u);
        EXPECT_EQ(skin->GetIndices(),
                  (std::vector<uint32_t>{0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6, 8, 9, 10, 9, 11, 10}));
        EXPECT_EQ(skin->GetFlags(),
                  uint32_t(Engine::SkinDataFlag::UsesVertexColor | Engine::SkinDataFlag::UsesUVs));
        const Engine::CJoint* pRoot = skin->GetSkeleton()->GetRoot();
        // In part order: 0 is shape 12 in the clip arm, 1 is shape 10 in body, 2 is shape 11,
        // which has no named clip and so hangs on the root.
        const Engine::CJoint* partJoints[3] = {pRoot->FindDescendant("body/arm"),
                                               pRoot->FindDescendant("body"), pRoot};
        const float partSizes[3][2] = {{4, 2}, {4, 2}, {3, 3}};
        for (size_t k = 0; k < vertices.size(); ++k)
        {
            // Vertex k belongs to part k / 4 and is corner k % 4, in the order top left, top
            // right, bottom left, bottom right: vertex 7 is corner 3 of part 1, at (4, 2).
            // Positions are those of the shape itself; the (7, 9) at which shape 11 is placed does
            // not show in them.
            const Engine::CSkinVertex& vertex = vertices[k];
            EXPECT_EQ(vertex.m_pJoint, partJoints[k / 4]) << k;
            EXPECT_FLOAT_EQ(vertex.m_vPosition.x, (k % 2) ? partSizes[k / 4][0] : 0.0f) << k;
            EXPECT_FLOAT_EQ(vertex.m_vPosition.y, (k % 4 >= 2) ? partSizes[k / 4][1] : 0.0f) << k;
            EXPECT_EQ(vertex.m_uColor, 0xFFFFFFFFu);
            EXPECT_FLOAT_EQ(vertex.m_fExtra, 1.0f);
        }

        // Each part's texture rectangle covers an image of its own bitmap's
        // size; the two parts that share a bitmap share the rectangle.
        const Engine::CTypedResourceHandle<Engine::CMaterial>& material = skin->GetMaterial();
        ASSERT_TRUE(material.IsValid());
        EXPECT_TRUE(material->IsLoaded());
        const Engine::CTexture* pTexture = material->GetTexture().Get();
        ASSERT_NE(pTexture, nullptr);
        // No directories are set in these options, so the image lands in the current folder under
        // the file's base name.
        TestSupport::SLibpngImage atlas;
        const std::vector<uint8_t> png =
            TestSupport::ReadFileBytes(m_strDir + "/" + (bCompressed ? "packed" : "skin") + ".png");
        ASSERT_TRUE(TestSupport::DecodeWithLibpng(png.data(), png.size(), atlas)) << atlas.m_strError;
        for (size_t p = 0; p < 3; ++p)
        {
            // Corner 3 minus corner 0 is the part's extent in UV units; times the atlas size it
            // must give the bitmap's pixels, whatever size the atlas has.
            EXPECT_FLOAT_EQ((vertices[4 * p + 3].m_vUV.x - vertices[4 * p].m_vUV.x) * float(atlas.m_uWidth),
                            partSizes[p][0]);
            EXPECT_FLOAT_EQ((vertices[4 * p + 3].m_vUV.y - vertices[4 * p].m_vUV.y) * float(atlas.m_uHeight),
                            partSizes[p][1]);
            EXPECT_FLOAT_EQ(vertices[4 * p + 1].m_vUV.x, vertices[4 * p + 3].m_vUV.x);
            EXPECT_FLOAT_EQ(vertices[4 * p + 2].m_vUV.y, vertices[4 * p + 3].m_vUV.y);
        }
        EXPECT_EQ(vertices[0].m_vUV, vertices[4].m_vUV);
    }
}

// The atlas image: as large as the bin, 0 outside the images, each image's
// pixels as the bitmap's straight-alpha source; and the material file.
TEST_F(SwfImporterTest, AtlasImageAndMaterial)
{
    WriteBytes("skin.swf", SkinWriter().Finish());
    Engine::CSwfSkinImporterOptions options = SkinOptions("skin.swf");
    options.m_TextureDirectory = "Textures";
    options.m_MaterialDirectory = "Materials";
    std::filesystem::create_directory("Textures");
    std::filesystem::create_directory("Materials");
    const Engine::CTypedResourceHandle<Engine::CSkinData> skin = Manager().ImportResource(options);
    ASSERT_TRUE(skin.IsValid());

    const std::vector<uint8_t> file = TestSupport::ReadFileBytes(m_strDir + "/Textures/skin.png");
    Engine::CPngImage ours;
    ASSERT_EQ(Engine::CPngDecoder::Decode(file.data(), file.size(), ours), Engine::PngResult::Ok);
    TestSupport::SLibpngImage oracle;
    ASSERT_TRUE(TestSupport::DecodeWithLibpng(file.data(), file.size(), oracle)) << oracle.m_strError;
    EXPECT_EQ(
        std::vector<uint8_t>(ours.m_Pixels.GetData(), ours.m_Pixels.GetData() + ours.m_Pixels.GetSize()),
        oracle.m_Pixels);
    // 16 x 16 grows to hold 4 x 2 and 3 x 3 with their padding: 16 x 16.
    EXPECT_EQ(oracle.m_uWidth, 16u);
    EXPECT_EQ(oracle.m_uHeight, 16u);
    EXPECT_EQ(oracle.m_iColorType, 6);
    if (HasProgram("pngcheck"))
    {
        EXPECT_EQ(RunProgram({"pngcheck", "-q", m_strDir + "/Textures/skin.png"}), 0);
    }

    // Parts 1 (bitmap 1, 4 x 2) and 2 (bitmap 2, 3 x 3), by their UVs.
    const std::vector<Engine::CSkinVertex>& vertices = skin->GetVertices();
    // One flag per atlas pixel, set while the images are compared, so that the last loop can tell
    // padding and empty space from image pixels.
    std::vector<bool> covered(size_t(oracle.m_uWidth) * oracle.m_uHeight, false);
    const struct
    {
        size_t m_uPart;
        uint16_t m_uWidth;
        uint16_t m_uHeight;
    } images[2] = {{1, 4, 2}, {2, 3, 3}};
    for (const auto& image : images)
    {
        SCOPED_TRACE(image.m_uPart);
        const Base::CBuffer source = StraightPixels(image.m_uWidth, image.m_uHeight);
        // The product with the atlas size can miss the whole pixel by a rounding error, and a
        // plain cast would then cut to the pixel before; lround does not.
        const uint32_t uLeft =
            uint32_t(std::lround(vertices[4 * image.m_uPart].m_vUV.x * float(oracle.m_uWidth)));
        const uint32_t uTop =
            uint32_t(std::lround(vertices[4 * image.m_uPart].m_vUV.y * float(oracle.m_uHeight)));
        for (uint32_t y = 0; y < image.m_uHeight; ++y)
        {
            for (uint32_t x = 0; x < image.m_uWidth; ++x)
            {
                const size_t uAtlas = (size_t(uTop + y) * oracle.m_uWidth + uLeft + x);
                // The source is tightly packed with A, R, G, B per pixel, the PNG with R, G, B, A,
                // hence the reordering 1, 2, 3, 0 below.
                const uint8_t* pSource = source.GetData() + (y * image.m_uWidth + x) * 4;
                const uint8_t* pAtlas = oracle.m_Pixels.data() + uAtlas * 4;
                EXPECT_EQ(std::vector<uint8_t>(pAtlas, pAtlas + 4),
                          (std::vector<uint8_t>{pSource[1], pSource[2], pSource[3], pSource[0]}))
                    << x << "," << y;
                covered[uAtlas] = true;
            }
        }
    }
    // The images cover 4 * 2 + 3 * 3 = 17 of the 256 pixels; the other 239 must be fully 0. Bitmap
    // 3 serves only the COL_BOX_ and DUMMY_ clips, so it may leave no coloured pixel.
    for (size_t i = 0; i < covered.size(); ++i)
    {
        if (!covered[i])
        {
            const auto pixel = oracle.m_Pixels.begin() + long(i * 4);
            EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), std::vector<uint8_t>(4, 0)) << i;
        }
    }

    // The material file read back onto the material: full UVs, the atlas.
    const Engine::CMaterial& material = *skin->GetMaterial();
    EXPECT_EQ(material.GetFileName().GetFullFileName(), "Materials\\skin.tvkmaterial");
    EXPECT_TRUE(material.IsLoaded());
    EXPECT_EQ(material.GetUVTopLeft(), Maths::CFloat2(0.0f, 0.0f));
    EXPECT_EQ(material.GetUVBottomRight(), Maths::CFloat2(1.0f, 1.0f));
    ASSERT_TRUE(material.GetTexture().IsValid());
    EXPECT_EQ(material.GetTexture()->GetName(), "Textures\\skin.png");
    EXPECT_TRUE(std::filesystem::exists(m_strDir + "/Materials/skin.tvkmaterial"));
}

// The skeleton import keeps the "DUMMY_" clip as a joint; imported again, it
// reuses the joints in place.
TEST_F(SwfImporterTest, SkeletonImport)
{
    WriteBytes("skin.swf", SkinWriter().Finish());
    Engine::CSwfSkeletonImporterOptions options;
    options.m_FileName = Base::CFileName("skin.swf");
    const Engine::CTypedResourceHandle<Engine::CCompositeControllerData> data =
        Manager().ImportResource(options);
    ASSERT_TRUE(data.IsValid());
    // Later placements come first among siblings: body is placed first in the file and is listed
    // last.
    const std::vector<std::string> expected = {"Root: 100 100 0 0", "DUMMY_hat: 100 100 60 70",
                                               "COL_BOX_head: 300 200 30 40", "body: 200 50 100 50",
                                               "body/arm: 100 100 10 5"};
    EXPECT_EQ(Joints(*data), expected);

    // Kept from before the second import: the same address afterwards shows that the joint was
    // reused, not rebuilt with equal values.
    const Engine::CJoint* pArm = data->GetSkeleton()->GetRoot()->FindDescendant("body/arm");
    const Engine::CTypedResourceHandle<Engine::CCompositeControllerData> again =
        Manager().ImportResource(options);
    EXPECT_EQ(again.Get(), data.Get());
    EXPECT_EQ(Joints(*again), expected);
    EXPECT_EQ(data->GetSkeleton()->GetRoot()->FindDescendant("body/arm"), pArm);
}

// Importing a skin again reuses its resources: the collision data gets its
// rectangle a second time.
TEST_F(SwfImporterTest, SkinImportedTwice)
{
    WriteBytes("skin.swf", SkinWriter().Finish());
    Engine::CSwfSkinImporterOptions options = SkinOptions("skin.swf");
    const Engine::CResourceHandle first = Manager().ImportResource(options);
    const Engine::CTypedResourceHandle<Engine::CSkinData> second = Manager().ImportResource(options);
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(options.m_CollisionData->GetRectCount(), 2u);
    // Vertices and indices are filled anew, not added to: still 3 parts with 4 vertices and 6
    // indices each.
    EXPECT_EQ(second->GetVertices().size(), 12u);
    EXPECT_EQ(second->GetIndices().size(), 18u);
}

// Skin files the import skips parts of, or refuses.
TEST_F(SwfImporterTest, SkinFilesWithMistakes)
{
    struct SCase
    {
        const char* m_pName;
        std::function<void(CSwfTestWriter&, SHeader&)> m_Build;
        const char* m_pMessage; // failed check; null: imported
        const char* m_pWarning; // a Warning that must be logged
        uint32_t m_uAtlasStart = 16;
    };
    // A skin of one 2 x 2 part placed in clip "arm", around what each case adds.
    const auto basics = [](CSwfTestWriter& _Writer)
    {
        // Takes ids 1 to 3 and depth 1 of the main timeline, so a case that adds to it must use
        // others. A case where the import goes through must end with just this part's 4 vertices.
        _Writer.DefineBitsLossless2(1, 2, 2, BitmapPixels(2, 2));
        BitmapShape(_Writer, 2, 1, 2, 2);
        _Writer.BeginSprite(3, 1);
        _Writer.PlaceObject2(Place(1, 2));
        _Writer.ShowFrame();
        _Writer.EndSprite();
        _Writer.PlaceObject2(Place(1, 3, "arm"));
    };
    const std::vector<SCase> cases = {
        {"undefined character",
         [&](CSwfTestWriter& _Writer, SHeader&)
         {
             basics(_Writer);
             _Writer.PlaceObject2(Place(2, 99, "ghost"));
         },
         nullptr, "the placement of character 99 at depth 2 is skipped: no tag defines the character"},
        {"never-placed clip",
         [&](CSwfTestWriter& _Writer, SHeader&)
         {
             // Sprite 50 uses shape 2 before basics defines it, but nothing places the sprite, so
             // the import still goes through.
             _Writer.BeginSprite(50, 1);
             _Writer.PlaceObject2(Place(1, 2));
             _Writer.ShowFrame();
             _Writer.EndSprite();
             basics(_Writer);
         },
         nullptr, nullptr},
        {"second part of a replaced DUMMY_ clip",
         [&](CSwfTestWriter& _Writer, SHeader&)
         {
             basics(_Writer);
             // Both parts lie in the one clip DUMMY_x. The first turns the clip into corner
             // joints, so the second finds no clip left to replace.
             _Writer.BeginSprite(4, 1);
             _Writer.PlaceObject2(Place(1, 2));
             _Writer.PlaceObject2(Place(2, 2, nullptr, 1, 1));
             _Writer.ShowFrame();
             _Writer.EndSprite();
             _Writer.PlaceObject2(Place(2, 4, "DUMMY_x"));
         },
         nullptr, "part 'DUMMY_x' is skipped: its clip was already replaced by corner joints"},
        {"sprite cycle",
         [&](CSwfTestWriter& _Writer, SHeader&)
         {
             basics(_Writer);
             // Sprite 5 is never put on the main timeline, yet its cycle fails the import, where
             // the unplaced sprite 50 above did no harm.
             _Writer.BeginSprite(5, 1);
             _Writer.PlaceObject2(Place(1, 5, "loop"));
             _Writer.ShowFrame();
             _Writer.EndSprite();
         },
         "clip nesting of sprite 5 forms a cycle", nullptr},
        {"part without bitmap fill",
         [&](CSwfTestWriter& _Writer, SHeader&)
         {
             basics(_Writer);
             // The solid fill gives the part no image; beside the arm part that is a warning,
             // while in the next case, with nothing else to import, it is a failure.
             _Writer.DefineShape(6, SRect{0, 20, 0, 20}, SShape::Rectangle(20, 20, SFillStyle::Solid({})));
             _Writer.PlaceObject2(Place(2, 6));
         },
         nullptr, "part '' has no bitmap fill: it contributes no image"},
        {"nothing with a bitmap fill",
         [&](CSwfTestWriter& _Writer, SHeader&)
         {
             _Writer.DefineShape(6, SRect{0, 20, 0, 20}, SShape::Rectangle(20, 20, SFillStyle::Solid({})));
             _Writer.PlaceObject2(Place(1, 6));
         },
         "nothing to import: no placed part has a bitmap fill", nullptr},
        {"damaged bitmap",
         [&](CSwfTestWriter& _Writer, SHeader&)
         {
             basics(_Writer);
             _Writer.DefineBitsLossless2(7, 4, 4, BitmapPixels(1, 1));
             BitmapShape(_Writer, 8, 7, 4, 4);
             _Writer.PlaceObject2(Place(2, 8));
         },
         "The image 7 used in part '' is damaged or larger than 1024 \u00d7 1024", nullptr},
        {"images for two bins",
         [&](CSwfTestWriter& _Writer, SHeader&)
         {
             // Each image fits into 1024 x 1024 alone, but 600 + 500 = 1100 is too much side by
             // side or one above the other, so a second bin would be needed.
             _Writer.DefineBitsLossless2(1, 600, 600, Bytes(600 * 600 * 4, 0xFF));
             _Writer.DefineBitsLossless2(2, 500, 500, Bytes(500 * 500 * 4, 0xFF));
             BitmapShape(_Writer, 3, 1, 600, 600);
             BitmapShape(_Writer, 4, 2, 500, 500);
             _Writer.PlaceObject2(Place(1, 3));
             _Writer.PlaceObject2(Place(2, 4));
         },
         "More than one (or none) 1024 has been created on import, this case is not handled", nullptr},
        {"two frames",
         [&](CSwfTestWriter& _Writer, SHeader& _Header)
         {
             basics(_Writer);
             // Only the header says 2; the file has one ShowFrame on its main timeline, so the
             // header's count is what is checked.
             _Header.m_uFrameCount = 2;
         },
         "Meshes file should have only one frame.", nullptr},
        {"atlas the renderer cannot make", [&](CSwfTestWriter& _Writer, SHeader&) { basics(_Writer); },
         "cannot create atlas 20000\u00d720000", nullptr, 20000},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const SCase& test = cases[i];
        SCOPED_TRACE(test.m_pName);
        CSwfTestWriter writer;
        SHeader header;
        test.m_Build(writer, header);
        writer.ShowFrame();
        writer.End();
        // A name per case, because importing a name again would reuse the resources of the case
        // before.
        const std::string strName = "case" + std::to_string(i) + ".swf";
        WriteBytes(strName, writer.Finish(header));
        Engine::CSwfSkinImporterOptions options = SkinOptions(strName.c_str());
        options.m_AtlasStartSize[0] = options.m_AtlasStartSize[1] = test.m_uAtlasStart;
        CLogLines warnings("Warning");
        if (test.m_pMessage)
        {
            EXPECT_CHECK_FAILS(Manager().ImportResource(options), test.m_pMessage);
        }
        else
        {
            Engine::CTypedResourceHandle<Engine::CSkinData> skin;
            EXPECT_NO_CHECK_FAILURE(skin = Manager().ImportResource(options));
            ASSERT_TRUE(skin.IsValid());
            EXPECT_EQ(skin->GetVertices().size(), 4u);
            EXPECT_EQ(skin->GetVertices()[0].m_pJoint, skin->GetSkeleton()->GetRoot()->FindDescendant("arm"));
        }
        if (test.m_pWarning)
        {
            // The lines are joined so that the text may stand in any of the warnings; others
            // beside it are allowed. A case with a null m_pWarning checks nothing about warnings.
            std::string strAll;
            for (const std::string& strLine : warnings.m_Lines)
                strAll += strLine;
            EXPECT_NE(strAll.find(test.m_pWarning), std::string::npos) << strAll;
        }
    }
}

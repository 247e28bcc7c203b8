/*
 * Feeds small SWF files, built in memory by the test writer, to CSwfMeshParser and compares what
 * its queries report with hand-computed values. Each test writes definitions first, then
 * placements, a ShowFrame and an End, then parses the bytes and asks for parts, names, trees or
 * images. Some bad input already fails in the parse; unusable bitmaps and looping clips pass it
 * and fail only in the query that needs them. The helpers flatten query results into strings and
 * ids so that a whole result is compared at once.
 */
#include "engine/swf/SwfMeshParser.h"

#include "tests/engine/swf/SwfImportTestSupport.h"

#include <functional>

using namespace Engine::Swf;
using namespace SwfImportTest;

namespace
{
// One clip path per shape placement, as plain strings. A shape placed straight on the main
// timeline gives an empty string, so the number of entries still matches the number of placements.
std::vector<std::string> Names(const CSwfMeshParser& _Parser)
{
    std::vector<Base::CHierarchicalName> names;
    _Parser.GetShapeNames(names);
    std::vector<std::string> texts;
    for (const Base::CHierarchicalName& name : names)
        texts.push_back(name.GetString());
    return texts;
}

// One id per placement and not per shape: a shape placed three times is listed three times.
std::vector<int32_t> ShapeIDs(const CSwfMeshParser& _Parser)
{
    std::vector<int32_t> ids;
    _Parser.GetShapeIDs(ids);
    return ids;
}

// "name: e0 e5 e12 e13" for each node, depth first.
void DescribeTrees(const Base::CDataNode<Base::CHierarchicalName>& _Name,
                   const Base::CDataNode<Maths::CMatrix4x4>& _Transform, std::vector<std::string>& _Lines)
{
    const Maths::CMatrix4x4& m = _Transform.GetValue();
    // Scales are printed as whole hundredths and translations as whole units, both cut off by the
    // int conversion: a scale of 0.5 prints as 50, a translation of 10.0 as 10.
    _Lines.push_back(std::string(_Name.GetValue().GetString()) + ": " + std::to_string(int(m[0] * 100)) +
                     " " + std::to_string(int(m[5] * 100)) + " " + std::to_string(int(m[12])) + " " +
                     std::to_string(int(m[13])));
    // The two trees must have the same form, as a name finds its matrix only by its position. Both
    // child lists are therefore walked in step.
    const auto* pTransform = _Transform.GetFirstChild();
    for (const auto* pName = _Name.GetFirstChild(); pName; pName = pName->GetNextSibling())
    {
        // ASSERT_NE leaves only this call, which is why the function returns void and fills _Lines
        // instead of returning it.
        ASSERT_NE(pTransform, nullptr);
        DescribeTrees(*pName, *pTransform, _Lines);
        pTransform = pTransform->GetNextSibling();
    }
}

std::vector<std::string> Hierarchy(const CSwfMeshParser& _Parser)
{
    Base::CDataNode<Base::CHierarchicalName> names;
    Base::CDataNode<Maths::CMatrix4x4> transforms;
    _Parser.BuildHierarchy(names, transforms);
    std::vector<std::string> lines;
    DescribeTrees(names, transforms, lines);
    // Both roots live on the stack. Their children go once the lines hold their own copies of the
    // text.
    names.DeleteAllChildren();
    transforms.DeleteAllChildren();
    return lines;
}
} // namespace

TEST(SwfMeshParserTest, MoreThanOneFrameFailsBeforeAnyTag)
{
    CSwfTestWriter writer;
    writer.ShowFrame();
    writer.End();
    SHeader header;
    // The tags hold a single ShowFrame, so the count in the header alone must trigger the failure.
    header.m_uFrameCount = 2;
    CSwfMeshParser parser;
    EXPECT_CHECK_FAILS(
        ParseBytes(parser, writer.Finish(header)),
        "You try to parse a swf with more than one frame as a mesh. Meshes file should have only "
        "one frame.");
    // An empty tag list shows that the frame count is checked before the first tag is stored.
    EXPECT_TRUE(parser.GetTags().empty());
}

TEST(SwfMeshParserTest, ShapePlacementsKeepBoundsOffsetTranslationAndScale)
{
    CSwfTestWriter writer;
    // Bounds are given as x min, x max, y min, y max in twentieths of a pixel: 200 to 2200 is 10
    // to 110 pixels across, 400 to 1400 is 20 to 70 pixels down.
    writer.DefineShape(2, SRect{200, 2200, 400, 1400}, SShape::Rectangle(2000, 1000, SFillStyle::Bitmap(1)));
    SPlaceObject2 scaled = Place(1, 2);
    scaled.m_Matrix = ScaledMatrix(2.0, 0.5, 100, 100);
    writer.PlaceObject2(scaled);
    writer.PlaceObject2(Place(2, 2, nullptr, 0, 0));
    writer.ShowFrame();
    writer.End();
    CSwfMeshParser parser;
    ParseBytes(parser, writer.Finish());

    const CSwfMeshPart& part = parser.GetParts().at(2);
    ASSERT_EQ(part.m_Transforms.size(), 2u);
    const Maths::CMatrix4x4& m = part.m_Transforms[0];
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[5], 0.5f);
    // The placement moves by 100 / 20 = 5 and the bounds start at 200 / 20 = 10, which makes 15.
    // The bounds offset is added unscaled; with the scale of 2 applied to it the result would be
    // 25.
    EXPECT_FLOAT_EQ(m[12], 15.0f);
    EXPECT_FLOAT_EQ(m[13], 25.0f);
    EXPECT_FLOAT_EQ(m[14], 0.0f);
    EXPECT_FLOAT_EQ(part.m_Transforms[1][0], 1.0f);
    // This placement has no translation of its own, so only the bounds offset of 10 is left.
    EXPECT_FLOAT_EQ(part.m_Transforms[1][12], 10.0f);
    // A parent of -1 stands for the main timeline.
    EXPECT_EQ(part.m_ParentIDs, (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(parser.GetPlacements(), (std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {2, 1}}));

    std::vector<Maths::CRect> rects;
    parser.GetShapeRects(rects);
    ASSERT_EQ(rects.size(), 2u);
    // The rects are moved to the origin and ignore the placement's scale: 2000 / 20 = 100 wide and
    // 1000 / 20 = 50 high for both placements.
    for (const Maths::CRect& rect : rects)
    {
        EXPECT_FLOAT_EQ(rect.m_Min.x, 0.0f);
        EXPECT_FLOAT_EQ(rect.m_Min.y, 0.0f);
        EXPECT_FLOAT_EQ(rect.m_Max.x, 100.0f);
        EXPECT_FLOAT_EQ(rect.m_Max.y, 50.0f);
    }
}

// Shapes may be placed many times, clips may not: a different depth and name do not make the
// second placement of sprite 3 acceptable.
TEST(SwfMeshParserTest, ASpritePlacedTwiceFails)
{
    CSwfTestWriter writer;
    writer.BeginSprite(3, 1);
    writer.ShowFrame();
    writer.EndSprite();
    writer.PlaceObject2(Place(1, 3, "a"));
    writer.PlaceObject2(Place(2, 3, "b"));
    writer.ShowFrame();
    writer.End();
    CSwfMeshParser parser;
    EXPECT_CHECK_FAILS(ParseBytes(parser, writer.Finish()),
                       "Same clip is present multiple times in your skin: it's illegal!");
}

// Clip paths of the shapes, and the clip tree: sprite 3 (body) on the main
// timeline holds sprite 4 (left\hand) and a shape; sprite 8 (tail) is on the
// main timeline too, as is a shape of its own.
TEST(SwfMeshParserTest, ClipPathsAndTheClipTree)
{
    CSwfTestWriter writer;
    writer.DefineShape(1, SRect{0, 20, 0, 20}, SShape::Rectangle(20, 20, SFillStyle::Solid({})));
    writer.BeginSprite(4, 1);
    writer.PlaceObject2(Place(1, 1));
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(3, 1);
    // The backslash in the instance name comes out as a path separator, so this one name adds two
    // levels to the path: "body/left/hand".
    writer.PlaceObject2(Place(1, 4, "left\\hand", 5, 6));
    writer.PlaceObject2(Place(2, 1));
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(8, 1);
    writer.ShowFrame();
    writer.EndSprite();
    SPlaceObject2 body = Place(1, 3, "body");
    // ScaledMatrix takes its translation in twentieths of a pixel, Place in whole pixels: 200 and
    // 400 here become 10 and 20 in the tree.
    body.m_Matrix = ScaledMatrix(2.0, 0.5, 200, 400);
    writer.PlaceObject2(body);
    writer.PlaceObject2(Place(2, 8, "tail", 1, 2));
    writer.PlaceObject2(Place(3, 1));
    writer.ShowFrame();
    writer.End();
    CSwfMeshParser parser;
    ParseBytes(parser, writer.Finish());

    // The order is that of the placements in the file: the shape in sprite 4 comes first, then the
    // one in sprite 3, then the one on the main timeline.
    EXPECT_EQ(Names(parser), (std::vector<std::string>{"body/left/hand", "body", ""}));
    EXPECT_EQ(ShapeIDs(parser), (std::vector<int32_t>{1, 1, 1}));
    // Matrices stay relative to the parent clip: the hand keeps 5 6 although its parent scales by
    // 2 and moves by 10. The tail is listed before the body, though it is placed after it.
    EXPECT_EQ(Hierarchy(parser),
              (std::vector<std::string>{"Root: 100 100 0 0", "tail: 100 100 1 2", "body: 200 50 10 20",
                                        "body/left/hand: 100 100 5 6"}));
}

// Images: one per bitmap, found by the lowest shape id, counted per placement.
TEST(SwfMeshParserTest, SharedBitmapsGiveOneImage)
{
    CSwfTestWriter writer;
    writer.DefineBitsLossless2(5, 4, 2, BitmapPixels(4, 2));
    writer.DefineBitsLossless2(6, 2, 2, BitmapPixels(2, 2));
    BitmapShape(writer, 12, 5, 4, 2);
    BitmapShape(writer, 10, 5, 4, 2);
    BitmapShape(writer, 11, 6, 2, 2);
    writer.DefineShape(14, SRect{0, 20, 0, 20}, SShape::Rectangle(20, 20, SFillStyle::Solid({})));
    // Shape 12 comes up twice, both times at depth 12 + 10 = 22. The second placement does not
    // replace the first, and both are counted.
    for (uint16_t uId : {12, 10, 12, 11, 14})
        writer.PlaceObject2(Place(uint16_t(uId + 10), uId));
    writer.ShowFrame();
    writer.End();
    CSwfMeshParser parser;
    ParseBytes(parser, writer.Finish());

    std::vector<CSwfImageData> images;
    parser.CollectImages(images);
    ASSERT_EQ(images.size(), 2u);
    // Shape 12 is defined and placed before shape 10, yet the lower id represents bitmap 5.
    EXPECT_EQ(images[0].m_ShapeID, 10);
    EXPECT_EQ(images[0].m_BitmapID, 5);
    // Two placements of shape 12 and one of shape 10 share the bitmap.
    EXPECT_EQ(images[0].m_UseCount, 3);
    EXPECT_EQ(images[0].m_Width, 4u);
    EXPECT_EQ(images[0].m_Height, 2u);
    EXPECT_EQ(images[0].m_Format, 3);
    EXPECT_EQ(images[0].m_Pixels, StraightPixels(4, 2));
    EXPECT_EQ(images[1].m_ShapeID, 11);
    EXPECT_EQ(images[1].m_UseCount, 1);

    std::vector<int32_t> bitmaps;
    parser.GetShapeBitmapIDs(bitmaps);
    // One entry per placement in placing order, with -1 for shape 14, whose fill is a plain
    // colour.
    EXPECT_EQ(bitmaps, (std::vector<int32_t>{5, 5, 5, 6, -1}));
}

// Bitmaps the atlas cannot use, each used by a shape in the clip "arm".
TEST(SwfMeshParserTest, UnusableBitmapsFail)
{
    // Each case writes its own version of bitmap 5, or none; the shape and the clip around it are
    // the same for all.
    struct SCase
    {
        const char* m_pName;
        std::function<void(CSwfTestWriter&)> m_Bitmap;
        const char* m_pMessage;
    };
    const std::vector<SCase> cases = {
        {"missing", [](CSwfTestWriter&) {},
         "A clip makes a reference to an unexported image. Check if all images have the right format."},
        {"jpeg",
         [](CSwfTestWriter& _Writer) {
             // Tag 35 is DefineBitsJPEG3. The body starts with the bitmap id, low byte first, so
             // the shape's reference to 5 does find a tag, but not one of the lossless kind.
             _Writer.Tag(35, {5, 0, 0, 0, 0, 0});
         },
         "The image used in part named 'arm' is either compressed (choose lossless) or without alpha (use "
         "images "
         "with alpha channels)."},
        {"damaged", [](CSwfTestWriter& _Writer) { _Writer.DefineBitsLossless2(5, 4, 4, BitmapPixels(2, 2)); },
         "The image 5 used in part 'arm' is damaged or larger than 1024 \u00d7 1024"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_pName);
        CSwfTestWriter writer;
        test.m_Bitmap(writer);
        BitmapShape(writer, 1, 5, 2, 2);
        writer.BeginSprite(2, 1);
        writer.PlaceObject2(Place(1, 1));
        writer.ShowFrame();
        writer.EndSprite();
        writer.PlaceObject2(Place(1, 2, "arm"));
        writer.ShowFrame();
        writer.End();
        CSwfMeshParser parser;
        // The parse stands outside the failure check because it has to succeed: a bitmap is judged
        // only when images are collected.
        ParseBytes(parser, writer.Finish());
        std::vector<CSwfImageData> images;
        EXPECT_CHECK_FAILS(parser.CollectImages(images), test.m_pMessage);
    }
}

// Placements that are not on stage are skipped or left out, and nesting that
// loops fails instead of walking for ever.
TEST(SwfMeshParserTest, WhatIsNotOnStageIsLeftOut)
{
    CSwfTestWriter writer;
    writer.DefineBitsLossless2(5, 2, 2, BitmapPixels(2, 2));
    writer.DefineBitsLossless2(6, 2, 2, BitmapPixels(2, 2));
    BitmapShape(writer, 1, 5, 2, 2);
    BitmapShape(writer, 2, 6, 2, 2);
    // Sprite 3 is never placed; sprite 4 is placed only inside it.
    writer.BeginSprite(4, 1);
    writer.PlaceObject2(Place(1, 2));
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(3, 1);
    writer.PlaceObject2(Place(1, 4, "inner"));
    writer.ShowFrame();
    writer.EndSprite();
    writer.PlaceObject2(Place(1, 1));
    // Nothing defines character 77, whereas 5 on the next line is defined, but as a bitmap, which
    // cannot be placed. Each gets a warning of its own.
    writer.PlaceObject2(Place(2, 77, "ghost"));
    writer.PlaceObject2(Place(3, 5, "bitmap"));
    writer.ShowFrame();
    writer.End();

    // The collector has to exist before the parse, since the warnings are logged during it.
    CLogLines warnings("Warning");
    CSwfMeshParser parser;
    ParseBytes(parser, writer.Finish());
    // Exactly two: the sprites that never reach the stage are dropped without a warning.
    ASSERT_EQ(warnings.m_Lines.size(), 2u);
    EXPECT_NE(
        warnings.m_Lines[0].find("SWF file test.swf: the placement of character 77 at depth 2 is skipped: "
                                 "no tag defines the character"),
        std::string::npos);
    EXPECT_NE(warnings.m_Lines[1].find("character 5 at depth 3 is skipped: it is neither a shape nor a clip"),
              std::string::npos);

    // Shape 2 is reachable only through sprite 4, which sits in the unplaced sprite 3, so it is
    // missing here and its bitmap 6 is missing from the images below.
    EXPECT_EQ(ShapeIDs(parser), (std::vector<int32_t>{1}));
    EXPECT_EQ(Names(parser), (std::vector<std::string>{""}));
    EXPECT_EQ(Hierarchy(parser), (std::vector<std::string>{"Root: 100 100 0 0"}));
    std::vector<CSwfImageData> images;
    parser.CollectImages(images);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].m_BitmapID, 5);
}

TEST(SwfMeshParserTest, ASpritePlacedInItsOwnTimelineFails)
{
    CSwfTestWriter writer;
    BitmapShape(writer, 1, 5, 2, 2);
    writer.BeginSprite(3, 1);
    // Sprite 3's only placement is inside itself, so following its parents leads from 3 back to 3.
    writer.PlaceObject2(Place(1, 3, "self"));
    // Gives the name query a shape whose path has to run through the loop. Bitmap 5 may stay
    // undefined, as no images are collected here.
    writer.PlaceObject2(Place(2, 1));
    writer.ShowFrame();
    writer.EndSprite();
    writer.ShowFrame();
    writer.End();
    CSwfMeshParser parser;
    ParseBytes(parser, writer.Finish());
    // The parse accepts the loop, so each of the two queries must detect it for itself.
    EXPECT_CHECK_FAILS(Names(parser), "SWF file test.swf: clip nesting of sprite 3 forms a cycle");
    EXPECT_CHECK_FAILS(Hierarchy(parser), "clip nesting of sprite 3 forms a cycle");
}

/*
 * Builds small SWF files in memory with the test writer, parses them with the animation parser and
 * checks the keys, messages, frame counts, warnings and failures that come out. A test records
 * tags in file order, closes the file with End and hands the finished bytes to ParseBytes. A tag's
 * time is the number of ShowFrame tags before it in its timeline, divided by the header's frame
 * rate. The application fixture is needed because frame labels become messages through the
 * animation player's message types.
 */
#include "engine/swf/SwfAnimationParser.h"

#include "tests/engine/swf/SwfImportTestSupport.h"

#include <functional>

using namespace Engine::Swf;
using namespace SwfImportTest;

namespace
{
using SwfAnimationParserTest = CSwfAppTest;

// A PlaceObject2 tag that changes what already stands at the depth: the move flag is set and no
// character id is given. Without a matrix the tag carries none, which the parser must tell apart
// from an identity matrix.
SPlaceObject2 Move(uint16_t _uDepth, std::optional<SMatrix> _Matrix = std::nullopt)
{
    SPlaceObject2 move;
    move.m_uDepth = _uDepth;
    move.m_bMove = true;
    move.m_Matrix = _Matrix;
    return move;
}

// SWF stores translations in twips, 20 to a pixel, so Translation(5, 6) writes 100 and 120 and the
// key shows 5 and 6 again.
SMatrix Translation(int32_t _iX, int32_t _iY)
{
    SMatrix matrix;
    matrix.m_iTranslateX = _iX * 20;
    matrix.m_iTranslateY = _iY * 20;
    return matrix;
}

void ShowFrames(CSwfTestWriter& _Writer, int _iCount)
{
    for (int i = 0; i < _iCount; ++i)
        _Writer.ShowFrame();
}

std::vector<Engine::CAnimationKey> Keys(const CSwfAnimationParser& _Parser)
{
    std::vector<Engine::CAnimationKey> keys;
    _Parser.GetKeys(keys);
    return keys;
}

// Times are cut to whole milliseconds, not rounded: at 24 frames a second frame 1 is 0.04166 s and
// reads 41, frame 5 is 0.20833 s and reads 208.
std::vector<std::string> KeyLines(const CSwfAnimationParser& _Parser)
{
    std::vector<std::string> lines;
    for (const Engine::CAnimationKey& key : Keys(_Parser))
        lines.push_back(std::string(key.m_JointName.GetString()) + " @" +
                        std::to_string(int(key.m_fTime * 1000)));
    return lines;
}
} // namespace

// Clips "arm" (sprite 2) on the main timeline and "hand" (sprite 1) inside
// it, an unnamed clip (sprite 3) inside "arm", an unnamed one on the main
// timeline; arm moves after the third and the fifth frame.
TEST_F(SwfAnimationParserTest, KeysAreTimedByFrameAndNamedByClipPath)
{
    CSwfTestWriter writer;
    writer.BeginSprite(1, 1);
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(3, 1);
    writer.ShowFrame();
    writer.EndSprite();
    // Sprite 2 uses sprites 1 and 3, so their definitions come first. Its second frame places the
    // unnamed sprite 3, whose key takes the name of the nearest named clip, arm.
    writer.BeginSprite(2, 2);
    writer.PlaceObject2(Place(1, 1, "hand"));
    writer.ShowFrame();
    writer.PlaceObject2(Place(2, 3));
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(4, 1);
    writer.ShowFrame();
    writer.EndSprite();
    writer.PlaceObject2(Place(1, 2, "arm"));
    writer.PlaceObject2(Place(2, 4));
    ShowFrames(writer, 3);
    writer.PlaceObject2(Move(1, Translation(5, 6)));
    ShowFrames(writer, 2);
    writer.PlaceObject2(Move(1, Translation(7, 8)));
    writer.ShowFrame();
    writer.End();
    SHeader header;
    header.m_uFrameCount = 6;
    CSwfAnimationParser parser;
    ParseBytes(parser, writer.Finish(header));

    EXPECT_EQ(parser.GetFrameCount(), 6u);
    EXPECT_FLOAT_EQ(parser.GetFrameRate(), 24.0f);
    // Time order wins over file order: the key from arm's own second frame stands at 41, after the
    // main timeline's keys at 0, though its tag comes earlier in the file. The unnamed clip on the
    // main timeline has no named parent, so its key name is empty. The moves fall at 3 / 24 =
    // 0.125 s and 5 / 24 = 0.208 s.
    EXPECT_EQ(KeyLines(parser),
              (std::vector<std::string>{"arm/hand @0", "arm @0", " @0", "arm @41", "arm @125", "arm @208"}));
}

TEST_F(SwfAnimationParserTest, MovesReplaceTheMatrixAndKeepTheColour)
{
    CSwfTestWriter writer;
    writer.BeginSprite(1, 1);
    writer.ShowFrame();
    writer.EndSprite();
    SPlaceObject2 place = Place(1, 1, "arm");
    SMatrix full;
    // Scale lands in elements 0 and 5, the rotate pair in 1 and 4, the translation in 12 and 13;
    // distinct values show a swapped pair.
    full.m_Scale = std::make_pair(2.0, 3.0);
    full.m_Rotate = std::make_pair(0.25, -0.5);
    full.m_iTranslateX = 20;
    full.m_iTranslateY = 40;
    place.m_Matrix = full;
    // Multipliers are in 256ths, so 128 gives an alpha of 0.5.
    place.m_ColorTransform = SColorTransform{std::vector<int32_t>{256, 256, 256, 128}, std::nullopt};
    writer.PlaceObject2(place);
    writer.ShowFrame();
    writer.PlaceObject2(Move(1, Translation(5, 6)));
    writer.ShowFrame();
    SPlaceObject2 tint = Move(1);
    tint.m_ColorTransform =
        SColorTransform{std::vector<int32_t>{256, 0, 256, 256}, std::vector<int32_t>{128, -64, 200, 0}};
    writer.PlaceObject2(tint);
    writer.ShowFrame();
    writer.End();
    SHeader header;
    header.m_uFrameCount = 3;
    CSwfAnimationParser parser;
    ParseBytes(parser, writer.Finish(header));

    const std::vector<Engine::CAnimationKey> keys = Keys(parser);
    ASSERT_EQ(keys.size(), 3u);
    const Maths::CMatrix4x4& first = keys[0].m_Transformation;
    EXPECT_FLOAT_EQ(first[0], 2.0f);
    EXPECT_FLOAT_EQ(first[5], 3.0f);
    EXPECT_FLOAT_EQ(first[1], 0.25f);
    EXPECT_FLOAT_EQ(first[4], -0.5f);
    EXPECT_FLOAT_EQ(first[12], 1.0f);
    EXPECT_FLOAT_EQ(first[13], 2.0f);
    EXPECT_FLOAT_EQ(keys[0].m_Color.a, 0.5f);
    EXPECT_FLOAT_EQ(keys[0].m_Color.r, 1.0f);

    // The move's matrix holds a translation only, so scale and rotation go back to identity
    // instead of staying at 2, 3, 0.25 and -0.5. The alpha of 0.5 survives because the tag has no
    // colour transform.
    const Maths::CMatrix4x4& moved = keys[1].m_Transformation;
    EXPECT_FLOAT_EQ(moved[0], 1.0f);
    EXPECT_FLOAT_EQ(moved[5], 1.0f);
    EXPECT_FLOAT_EQ(moved[1], 0.0f);
    EXPECT_FLOAT_EQ(moved[4], 0.0f);
    EXPECT_FLOAT_EQ(moved[12], 5.0f);
    EXPECT_FLOAT_EQ(moved[13], 6.0f);
    EXPECT_FLOAT_EQ(keys[1].m_Color.a, 0.5f);

    // No matrix: the matrix stays; the colour is clamped to 0..1.
    EXPECT_FLOAT_EQ(keys[2].m_Transformation[12], 5.0f);
    // Red is about 1 + 0.5 and is cut to 1, green is 0 minus a quarter and is cut to 0, blue is
    // above 1 again. Alpha returns to 1 because the new transform replaces the old one instead of
    // being multiplied with its 0.5.
    EXPECT_FLOAT_EQ(keys[2].m_Color.r, 1.0f);
    EXPECT_FLOAT_EQ(keys[2].m_Color.g, 0.0f);
    EXPECT_FLOAT_EQ(keys[2].m_Color.b, 1.0f);
    EXPECT_FLOAT_EQ(keys[2].m_Color.a, 1.0f);
}

TEST_F(SwfAnimationParserTest, FrameLabelsBecomeMessages)
{
    CSwfTestWriter writer;
    writer.FrameLabel("DoEvent open now");
    writer.ShowFrame();
    writer.FrameLabel("Destroy");
    // The two spaces enclose an empty word, which must stay as an empty parameter.
    writer.FrameLabel("DoEvent a  b");
    writer.ShowFrame();
    writer.FrameLabel("SetAnimation Walk.Swf");
    writer.ShowFrame();
    writer.End();
    SHeader header;
    header.m_uFrameCount = 3;
    // The rate is 8.8 fixed point: 0x0C80 is 12 + 128 / 256, so a frame lasts 0.08 s.
    header.m_uFrameRate = 0x0C80; // 12.5
    CSwfAnimationParser parser;
    ParseBytes(parser, writer.Finish(header));

    std::vector<Engine::CAnimationMessage> messages;
    parser.GetMessages(messages);
    ASSERT_EQ(messages.size(), 4u);
    const int32_t iDoEvent = m_pApplication->GetAnimationPlayer()->GetMessageTypeID("DoEvent");
    EXPECT_EQ(messages[0].m_iMessageTypeID, iDoEvent);
    EXPECT_FLOAT_EQ(messages[0].m_fTime, 0.0f);
    EXPECT_EQ(messages[0].m_ParamArray, (std::vector<Base::CString>{"open", "now"}));
    EXPECT_TRUE(messages[1].m_ParamArray.empty());
    EXPECT_FLOAT_EQ(messages[1].m_fTime, 0.08f);
    EXPECT_EQ(messages[2].m_ParamArray, (std::vector<Base::CString>{"a", "", "b"}));
    // Prepared by its handler, without loading the SWF file it names.
    EXPECT_EQ(messages[3].m_ParamArray, (std::vector<Base::CString>{"Walk.Swf", "false", "true", ""}));
    EXPECT_FALSE(messages[3].m_ResourceUsed.IsValid());
}

TEST_F(SwfAnimationParserTest, SpriteTimelinesCountTowardsTheFrameCount)
{
    CSwfTestWriter writer;
    writer.BeginSprite(1, 40);
    ShowFrames(writer, 40);
    writer.EndSprite();
    writer.PlaceObject2(Place(1, 1, "loop"));
    ShowFrames(writer, 10);
    writer.End();
    SHeader header;
    header.m_uFrameCount = 10;
    CSwfAnimationParser parser;
    ParseBytes(parser, writer.Finish(header));
    // The longer timeline decides: 40 from the sprite, neither the header's 10 nor the sum 50.
    EXPECT_EQ(parser.GetFrameCount(), 40u);
}

// Files the animation parser refuses.
TEST_F(SwfAnimationParserTest, FailuresNameTheFileAndTheFrame)
{
    struct SCase
    {
        const char* m_pName;
        std::function<void(CSwfTestWriter&, SHeader&)> m_Build;
        const char* m_pMessage;
    };
    const std::vector<SCase> cases = {
        {"removal",
         [](CSwfTestWriter& _Writer, SHeader&)
         {
             // Tag 28 is RemoveObject2, here with depth 1 as a little-endian 16-bit number. Five
             // frames are already shown and frames count from 0, so the message says #5.
             ShowFrames(_Writer, 5);
             _Writer.Tag(28, {1, 0});
         },
         "SWF file test.swf: An object has been removed, or its name changed in frame #5"},
        {"empty label",
         [](CSwfTestWriter& _Writer, SHeader&)
         {
             ShowFrames(_Writer, 2);
             _Writer.FrameLabel("");
         },
         "Found an empty Frame Label Frame #2"},
        {"unknown message", [](CSwfTestWriter& _Writer, SHeader&) { _Writer.FrameLabel("Dance now"); },
         "SWF file test.swf: 'Dance' is an unknown messageType"},
        {"frame rate 0", [](CSwfTestWriter&, SHeader& _Header) { _Header.m_uFrameRate = 0; },
         "SWF file test.swf: SWF frame rate is 0"},
        {"unnamed shape moved",
         [](CSwfTestWriter& _Writer, SHeader&)
         {
             // The shape has no name and no named clip around it, so a key for it would have
             // nothing to refer to.
             _Writer.DefineShape(1, SRect{0, 20, 0, 20}, SShape::Rectangle(20, 20, SFillStyle::Solid({})));
             _Writer.PlaceObject2(Place(1, 1));
             _Writer.ShowFrame();
             _Writer.PlaceObject2(Move(1, Translation(1, 1)));
         },
         "A clip has changed names between frames or you are trying to animate a clip that has no parent"},
        {"sprite in its own timeline",
         [](CSwfTestWriter& _Writer, SHeader&)
         {
             // Sprite 3 places itself, the shortest possible cycle; the main timeline need not
             // place it for the file to be refused.
             _Writer.BeginSprite(3, 1);
             _Writer.PlaceObject2(Place(1, 3, "self"));
             _Writer.ShowFrame();
             _Writer.EndSprite();
         },
         "SWF file test.swf: clip nesting of sprite 3 forms a cycle"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_pName);
        CSwfTestWriter writer;
        SHeader header;
        test.m_Build(writer, header);
        writer.ShowFrame();
        writer.End();
        CSwfAnimationParser parser;
        EXPECT_CHECK_FAILS(ParseBytes(parser, writer.Finish(header)), test.m_pMessage);
    }
}

// Placements of undefined characters and moves of empty depths make no key.
TEST_F(SwfAnimationParserTest, PlacementsOfNothingAreSkippedWithAWarning)
{
    CSwfTestWriter writer;
    writer.PlaceObject2(Place(1, 9, "video"));
    writer.ShowFrame();
    // Depth 1 still knows character 9 although its placement was skipped, so this move is reported
    // with the character, while depth 4 never held anything and gets a different message.
    writer.PlaceObject2(Move(1, Translation(1, 1)));
    writer.PlaceObject2(Move(4, Translation(1, 1)));
    writer.ShowFrame();
    writer.End();
    SHeader header;
    header.m_uFrameCount = 2;
    CLogLines warnings("Warning");
    CSwfAnimationParser parser;
    ParseBytes(parser, writer.Finish(header));
    EXPECT_TRUE(Keys(parser).empty());
    ASSERT_EQ(warnings.m_Lines.size(), 3u);
    EXPECT_NE(
        warnings.m_Lines[0].find("SWF file test.swf: the placement of character 9 at depth 1 is skipped"),
        std::string::npos);
    EXPECT_NE(warnings.m_Lines[1].find("the move of character 9 at depth 1 is skipped"), std::string::npos);
    EXPECT_NE(
        warnings.m_Lines[2].find("SWF file test.swf: the move of depth 4 is skipped: no placement filled "
                                 "the depth"),
        std::string::npos);
}

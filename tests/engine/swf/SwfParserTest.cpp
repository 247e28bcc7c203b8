/*
 * Drives the SWF tag loop through a recording parser that keeps the header, the tags and the hook
 * calls it receives. The files come from a test writer or from shared fixtures and are often
 * altered afterwards, for instance in their length field. Good files are checked by the order of
 * the recorded tag codes and by the values read. Bad ones are checked by a part of the failure
 * message and by how far the recording got before the failure.
 */
#include "engine/swf/SwfParser.h"

#include "foundation/File.h"

#include "tests/engine/swf/SwfTestSupport.h"
#include "tests/engine/swf/support/SwfFixtures.h"
#include "tests/support/CheckFailure.h"

#include <fstream>

using namespace Engine::Swf;
using namespace SwfTest;

namespace
{
// A placement that leaves the matrix out (the identity).
SPlaceObject2 PlaceWithoutMatrix(uint16_t _uDepth, uint16_t _uCharacter, const char* _pName = nullptr)
{
    SPlaceObject2 place;
    place.m_uDepth = _uDepth;
    place.m_CharacterId = _uCharacter;
    // Without a name the optional field stays unset, so the placement is written as unnamed.
    if (_pName)
        place.m_Name = _pName;
    return place;
}

// Overwrites bytes 4 to 7, where the header keeps FileLength with its low byte first: 0x04000001
// becomes 01 00 00 04. The file must have at least 8 bytes. It is taken by value, so the caller's
// copy stays as it was.
Bytes WithFileLength(Bytes _File, uint32_t _uLength)
{
    for (uint32_t i = 0; i < 4; ++i)
        _File[4 + i] = uint8_t(_uLength >> (8 * i));
    return _File;
}

// The tag codes in the order in which the hook saw them, which shows at once where a parse stopped
// or lost its place.
std::vector<int32_t> Codes(const CRecordingParser& _Parser)
{
    std::vector<int32_t> codes;
    for (const SHookCall& call : _Parser.m_Calls)
        codes.push_back(call.m_iCode);
    return codes;
}
} // namespace

TEST(SwfParserTest, HeaderAndASingleEnd)
{
    CSwfTestWriter writer;
    writer.End();
    SHeader header;
    header.m_uVersion = 8;
    // Twentieths of a pixel in the order x min, x max, y min, y max: 11000 / 20 gives the 550 and
    // -20 / 20 the -1 expected below.
    header.m_FrameSize = SRect{0, 11000, -20, 8000};
    header.m_uFrameCount = 3;
    const Bytes file = writer.Finish(header);

    CRecordingParser parser;
    Parse(parser, file);
    const CSwfFileHeader& read = parser.GetFileHeader();
    EXPECT_STREQ(read.m_Signature, "FWS");
    EXPECT_EQ(read.m_Version, 8);
    EXPECT_EQ(read.m_FileLength, file.size());
    EXPECT_FLOAT_EQ(read.m_FrameSize.m_fXmax, 550.0f);
    EXPECT_FLOAT_EQ(read.m_FrameSize.m_fYmin, -1.0f);
    EXPECT_EQ(read.m_FrameRate, 24.0f);
    EXPECT_EQ(read.m_FrameCount, 3);
    EXPECT_EQ(parser.m_iHeaderCalls, 1);
    EXPECT_EQ(parser.m_iEndCalls, 1);
    ASSERT_EQ(parser.m_Tags.size(), 1u);
    // An End has no class of its own and is stored as a plain CTag.
    EXPECT_EQ(parser.m_Tags[0]->GetTypeId(), CTag::StaticTypeId());
    EXPECT_EQ(Codes(parser), std::vector<int32_t>{0});

    // The rate is 8.8 fixed point: 0x0C80 is 12 + 128 / 256 = 12.5. 0x8000 must give 128, which a
    // signed read would turn into -128.
    for (const auto& [uRate, fExpected] : {std::pair<uint16_t, float>{0x1800, 24.0f}, {0x0C80, 12.5f}, {0x8000, 128.0f}})
    {
        header.m_uFrameRate = uRate;
        CRecordingParser rated;
        Parse(rated, writer.Finish(header));
        EXPECT_EQ(rated.GetFileHeader().m_FrameRate, fExpected);
    }
}

TEST(SwfParserTest, SignaturesOtherThanCompressedReadAsUncompressed)
{
    CSwfTestWriter writer;
    writer.ShowFrame();
    writer.End();
    Bytes file = writer.Finish();
    // Only the first letter changes, the body stays uncompressed. The tags still read correctly,
    // so the signature alone does not cause a failure.
    file[0] = 'Z';
    CRecordingParser parser;
    Parse(parser, file);
    EXPECT_EQ(Codes(parser), (std::vector<int32_t>{1, 0}));

    // A real LZMA file (its compressed data read as tags) ends in a failed check.
    Bytes lzma = {'Z', 'W', 'S', 13};
    const uint32_t uLength = 5000;
    for (int i = 0; i < 4; ++i)
        lzma.push_back(uint8_t(uLength >> (8 * i)));
    // A fixed sequence instead of random bytes keeps the test repeatable. With the 8 header bytes
    // the file has 408 bytes, far fewer than the 5000 it announces.
    for (int i = 0; i < 400; ++i)
        lzma.push_back(uint8_t(i * 97 + 13));
    CRecordingParser lzmaParser;
    EXPECT_CHECK_FAILS(Parse(lzmaParser, lzma), "");
}

TEST(SwfParserTest, CompressedFilesReadAsTheirInflatedForm)
{
    const CSwfTestWriter skin = SkinFixture();
    CRecordingParser plain;
    Parse(plain, skin.Finish());
    CRecordingParser compressed;
    Parse(compressed, skin.FinishCompressed());
    EXPECT_STREQ(compressed.GetFileHeader().m_Signature, "CWS");
    // FileLength counts the inflated bytes in both forms, so compressing a file does not change
    // it.
    EXPECT_EQ(compressed.GetFileHeader().m_FileLength, plain.GetFileHeader().m_FileLength);
    ASSERT_EQ(compressed.m_Tags.size(), plain.m_Tags.size());
    for (size_t i = 0; i < plain.m_Tags.size(); ++i)
    {
        // Tag offsets also refer to the inflated bytes, so a message such as "tag 26 at byte 46"
        // means the same place in both forms.
        EXPECT_EQ(compressed.m_Tags[i]->GetHeader().GetOffset(), plain.m_Tags[i]->GetHeader().GetOffset());
        EXPECT_EQ(compressed.m_Tags[i]->GetCode(), plain.m_Tags[i]->GetCode());
    }
    EXPECT_EQ(compressed.m_Characters.size(), 5u);
    const auto bitmaps = compressed.TagsOf<CDefineBitsLossLess2Tag>(36);
    ASSERT_EQ(bitmaps.size(), 1u);
    // 4 x 2 pixels of 4 bytes each.
    EXPECT_EQ(bitmaps[0]->GetPixels().GetSize(), 4u * 2 * 4);
}

TEST(SwfParserTest, CompressedFilesThatCannotBeRead)
{
    const Bytes good = SkinFixture().FinishCompressed();
    Bytes broken = good;
    // Starting at 10 leaves the 8 plain header bytes and the 2-byte zlib header intact, so the
    // damage lies in the deflated data itself.
    for (size_t i = 10; i < broken.size(); i += 7)
        broken[i] ^= 0x5A;
    struct SCase
    {
        const char* m_pName;
        Bytes m_File;
        const char* m_pMessage;
    };
    // (64u << 20) + 1 is 67108865, one byte above 64 MiB. A length of 7 cannot even cover the 8
    // header bytes and is refused with the same words. The other cases keep an acceptable length
    // but run out of data.
    const SCase cases[] = {
        {"4 GiB", WithFileLength(good, 0xFFFFFFFFu), "SWF file test.swf is too large (4294967295 bytes)"},
        {"above 64 MiB", WithFileLength(good, (64u << 20) + 1), "is too large (67108865 bytes)"},
        {"below 8", WithFileLength(good, 7), "is too large (7 bytes)"},
        {"stream ends short", Bytes(good.begin(), good.end() - 30), "SWF file test.swf is truncated ("},
        {"longer than its stream", WithFileLength(good, uint32_t(good.size() + 5000)), "is truncated"},
        {"broken stream", broken, "is truncated"},
        {"no stream", Bytes(good.begin(), good.begin() + 8), "is truncated (8 of"},
    };
    for (const SCase& c : cases)
    {
        CRecordingParser parser;
        EXPECT_CHECK_FAILS(Parse(parser, c.m_File), c.m_pMessage);
        // The file is refused before the header hook runs, so a derived parser sees nothing of it.
        EXPECT_EQ(parser.m_iHeaderCalls, 0) << c.m_pName;
    }
}

TEST(SwfParserTest, SpritesNestAndDepthsKeepTheLaterPlacement)
{
    CSwfTestWriter writer;
    writer.DefineShape(1, SRect{0, 20, 0, 20}, SShape::Rectangle(20, 20, SFillStyle::Solid({})));
    writer.BeginSprite(7, 1);
    // Depth 3 is used here inside sprite 7 and again on the main timeline further down, to show
    // which entry remains.
    writer.PlaceObject2(PlaceWithoutMatrix(3, 1));
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(5, 1);
    writer.PlaceObject2(PlaceWithoutMatrix(1, 7));
    writer.ShowFrame();
    writer.EndSprite();
    // Sprite 5 is placed twice. This parser accepts that, and both placements name the same
    // parent.
    writer.PlaceObject2(PlaceWithoutMatrix(2, 5));
    writer.PlaceObject2(PlaceWithoutMatrix(3, 5));
    writer.ShowFrame();
    writer.End();

    CRecordingParser parser;
    Parse(parser, writer.Finish());
    // Code and current sprite after each tag: the current sprite is the
    // sprite's own id during its control tags, and the holder's after its End.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {2, -1}, {39, 7}, {26, 7}, {1, 7}, {0, -1}, {39, 5}, {26, 5}, {1, 5},
        {0, -1}, {26, -1}, {26, -1}, {1, -1}, {0, 0}};
    // Stops the test on a count mismatch, as the loop below indexes both lists by the same number.
    ASSERT_EQ(parser.m_Calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(parser.m_Calls[i].m_iCode, expected[i].first) << i;
        EXPECT_EQ(parser.m_Calls[i].m_iCurrentSprite, expected[i].second) << i;
    }
    EXPECT_EQ(parser.m_SpriteParents.at(7), 5);
    EXPECT_EQ(parser.m_SpriteParents.at(5), -1);
    // The End of the main timeline finds no entry for it and reads 0.
    EXPECT_EQ(parser.m_SpriteParents.at(-1), 0);
    // One map serves all timelines: depth 3 first holds shape 1 from sprite 7, then sprite 5 from
    // the main timeline takes its place.
    EXPECT_EQ(parser.m_DepthCharacters, (std::map<uint16_t, uint16_t>{{1, 7}, {2, 5}, {3, 5}}));
    // Shapes and sprites share one id space: 1, 7 and 5.
    EXPECT_EQ(parser.m_Characters.size(), 3u);
    EXPECT_EQ(parser.m_Characters.at(5)->GetCode(), 39);
}

TEST(SwfParserTest, UnknownTagsAreSkippedByTheirLength)
{
    CSwfTestWriter writer;
    writer.Tag(9, {1, 2, 3});
    // A body of 70 bytes does not fit the short tag header, whose length field ends at 62, so this
    // also covers skipping with the long form. Its 0xFF bytes would spoil the tags after it if any
    // were read as a header.
    writer.Tag(777, Bytes(70, 0xFF));
    writer.FrameLabel("next");
    writer.End();
    CRecordingParser parser;
    Parse(parser, writer.Finish());
    EXPECT_EQ(Codes(parser), (std::vector<int32_t>{9, 777, 43, 0}));
    // The label comes out whole only if the reader landed exactly on the tag after the skipped
    // ones.
    EXPECT_EQ(parser.TagsOf<CFrameLabelTag>(43).at(0)->GetLabel().m_strString, "next");
}

TEST(SwfParserTest, LosslessBitmapWithoutAlphaFails)
{
    CSwfTestWriter writer;
    writer.ShowFrame();
    // Tag 20 is DefineBitsLossless, the variant without alpha: id 1, format 5, width 1, height 1.
    writer.Tag(20, {1, 0, 5, 1, 0, 1, 0});
    writer.End();
    CRecordingParser parser;
    EXPECT_CHECK_FAILS(Parse(parser, writer.Finish()), "You used textures with no alpha");
    // The offending tag is already recorded when the check fails, hence two tags and not one.
    EXPECT_EQ(parser.m_Tags.size(), 2u);
}

// Bodies that hold more than their tag reads do not shift the next tag.
TEST(SwfParserTest, TagsRealignToTheirLength)
{
    CRecordingParser parser;
    Parse(parser, ExtrasFixture());
    // Every tag after an oversized body is still found. Without the jump to the tag's end, the
    // left-over bytes would be taken for the next header.
    EXPECT_EQ(Codes(parser), (std::vector<int32_t>{2, 26, 43, 1, 0}));
    EXPECT_TRUE(parser.TagsOf<CPlaceObject2Tag>(26).at(0)->m_bPlaceFlagHasClipActions);
    EXPECT_EQ(parser.TagsOf<CFrameLabelTag>(43).at(0)->GetLabel().m_strString, "anchor");
}

TEST(SwfParserTest, TagsThatReadPastTheirLengthFail)
{
    CRecordingParser parser;
    EXPECT_CHECK_FAILS(Parse(parser, OverrunFixture()), "SWF file test.swf: tag 26 at byte 46 overran its length");
    // The overrunning placement never reaches the hook; only the shape before it does.
    EXPECT_EQ(Codes(parser), std::vector<int32_t>{2});

    // 65535 fill styles announced in a 20-byte shape: the read stops at the
    // tag's end.
    CBitWriter body;
    body.WriteUI16(1);
    WriteRect(body, SRect{0, 20, 0, 20});
    // 0xFF announces that the real style count follows in 16 bits.
    body.WriteUI8(0xFF);
    body.WriteUI16(0xFFFF);
    while (body.GetBytes().size() < 20)
        body.WriteUI8(0x00);
    CSwfTestWriter writer;
    writer.Tag(2, body.GetBytes());
    // Puts 2000 readable bytes behind the shape, so the failure must come from the tag's own end
    // and not from the end of the file.
    writer.Tag(1, Bytes(2000, 0));
    writer.End();
    CRecordingParser counted;
    // Byte 21 is where the first tag starts here: 8 header bytes, 9 for the frame rectangle, 2 for
    // the rate and 2 for the frame count.
    EXPECT_CHECK_FAILS(Parse(counted, writer.Finish()), "tag 2 at byte 21 overran its length");

    // A sprite whose length cannot hold its id and frame count.
    CSwfTestWriter sprite;
    // The declared length is 2 although an id and a frame count need 4 bytes.
    sprite.TagWithLength(39, 2, {1, 0, 1, 0});
    sprite.End();
    CRecordingParser spriteParser;
    EXPECT_CHECK_FAILS(Parse(spriteParser, sprite.Finish()), "tag 39 at byte 21 overran its length");
}

TEST(SwfParserTest, FilesShorterThanTheirLengthFail)
{
    CSwfTestWriter writer;
    writer.ShowFrame();
    writer.End();
    const Bytes file = writer.Finish();
    const uint32_t uSize = uint32_t(file.size());
    struct SCase
    {
        Bytes m_File;
        std::string m_strMessage;
    };
    // The total in the message depends on how far the read came: with 12 bytes FileLength is known
    // and is quoted, with none at all only the 8 header bytes can be asked for.
    const SCase cases[] = {
        {WithFileLength(file, uSize + 10), "is truncated (" + std::to_string(uSize) + " of " + std::to_string(uSize + 10)},
        {Bytes(file.begin(), file.begin() + 5), "is truncated (5 of"},
        {Bytes(file.begin(), file.begin() + 12), "is truncated (12 of " + std::to_string(uSize)},
        {Bytes(file.begin(), file.end() - 1), "is truncated (" + std::to_string(uSize - 1)},
        {{}, "SWF file test.swf is truncated (0 of 8 bytes)"},
    };
    for (const SCase& c : cases)
    {
        CRecordingParser parser;
        EXPECT_CHECK_FAILS(Parse(parser, c.m_File), c.m_strMessage);
        EXPECT_EQ(parser.m_iEndCalls, 0);
    }

    // A tag whose body runs past the end of the file.
    CSwfTestWriter longTag;
    // 100 bytes announced and 3 written leave 97 missing, which is the difference between the two
    // numbers in the message.
    longTag.TagWithLength(9, 100, {1, 2, 3});
    const Bytes cut = longTag.Finish();
    CRecordingParser parser;
    EXPECT_CHECK_FAILS(Parse(parser, cut), "is truncated (" + std::to_string(cut.size()) + " of " +
                                               std::to_string(cut.size() + 97) + " bytes)");

    // A FileLength shorter than the file ends the loop early.
    CRecordingParser early;
    // The last 2 bytes are the End tag, so the loop stops after ShowFrame without a failure and
    // without seeing an End.
    Parse(early, WithFileLength(file, uSize - 2));
    EXPECT_EQ(Codes(early), std::vector<int32_t>{1});
}

TEST(SwfParserTest, OneWarningNamesTheSkippedVariants)
{
    CSwfTestWriter writer;
    // Code 4 appears twice and the codes are out of order, while the warning lists each once and
    // in ascending order. Code 9 is not named in it.
    for (uint16_t uCode : {4, 21, 22, 4, 32, 83, 70, 6, 9})
        writer.Tag(uCode, {0, 0});
    writer.End();
    CLogLines warnings("Warning");
    CRecordingParser parser;
    Parse(parser, writer.Finish());
    ASSERT_EQ(warnings.m_Lines.size(), 1u);
    const std::string& strLine = warnings.m_Lines[0];
    EXPECT_NE(strLine.find("SWF file test.swf holds tags that are skipped: PlaceObject (4), DefineBits (6), "
                           "DefineBitsJPEG2 (21), DefineShape2 (22), DefineShape3 (32), PlaceObject3 (70), "
                           "DefineShape4 (83)."),
              std::string::npos)
        << strLine;

    // The opposite case: a skin with supported tags only must not log a warning.
    CLogLines none("Warning");
    CRecordingParser skin;
    Parse(skin, SkinFixture().Finish());
    EXPECT_TRUE(none.m_Lines.empty());
}

TEST(SwfParserTest, ReadsAFileByItsName)
{
    const std::string strPath = TestSupport::MakeTempDir("swf") + "/skin.swf";
    const Bytes file = SkinFixture().Finish();
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before it is opened for reading. Binary mode keeps newline bytes unchanged.
    std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    Base::CFile stream;
    stream.OpenForRead(Base::CFileName(strPath.c_str()));
    CSwfStreamReader reader(stream);
    CRecordingParser parser;
    parser.Parse(reader);
    EXPECT_EQ(parser.m_Tags.size(), 20u);
    // Only the end of the name is looked for, since the directory is a temporary one.
    EXPECT_NE(parser.GetFileName().find("skin.swf"), std::string::npos);
}

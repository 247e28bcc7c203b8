/*
 * Checks a PNG decoder's result codes and pixel bytes against files from three sources: small ones
 * assembled chunk by chunk, images written by libpng, and the PNGs of the installed icon themes.
 * Decode passes a byte vector to the decoder and Pixels copies the result out, so the tests
 * compare plain vectors. Where libpng is the reference, both decoders get the same bytes. A
 * refused file must give a result code other than Ok and leave the pixel buffer empty, even when
 * the image object held pixels from an earlier call. Format 3 stands for four bytes a pixel and
 * format 1 for three.
 */
#include "engine/render/PngDecoder.h"

#include "tests/engine/render/LibpngOracle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using Engine::CPngDecoder;
using Engine::CPngImage;
namespace PngResult = Engine::PngResult;
using TestSupport::CPngBuilder;

namespace
{
PngResult::Type Decode(const std::vector<uint8_t>& _File, CPngImage& _Image)
{
    return CPngDecoder::Decode(_File.data(), _File.size(), _Image);
}

// Copies the bytes into a vector, so that a mismatch is printed by value and the result does not
// depend on the image's lifetime.
std::vector<uint8_t> Pixels(const CPngImage& _Image)
{
    return std::vector<uint8_t>(_Image.m_Pixels.GetData(), _Image.m_Pixels.GetData() + _Image.m_Pixels.GetSize());
}

// The same seed gives the same bytes on each run, so a failure can be repeated. After the random
// fill, the 7 bytes behind positions 0, 23, 46 and so on count up from the byte there, wrapping at
// 256. With 8 bytes or fewer the bound i + 8 < _uCount fails at once and the data stays purely
// random.
std::vector<uint8_t> RandomBytes(size_t _uCount, uint32_t _uSeed)
{
    std::mt19937 random(_uSeed);
    std::vector<uint8_t> bytes(_uCount);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random() >> 24);
    // Runs of equal and slowly changing bytes, so that every filter has work
    // with small and large differences.
    for (size_t i = 0; i + 8 < _uCount; i += 23)
        for (size_t j = 1; j < 8; ++j)
            bytes[i + j] = uint8_t(bytes[i] + j);
    return bytes;
}

// A valid 4 x 3 RGBA file with filter 0 rows.
std::vector<uint8_t> SmallRgbaFile()
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < 3; ++y)
    {
        // A PNG row starts with its filter byte. Four RGBA pixels follow as 16 bytes, so a row
        // takes 17 bytes and the three rows 51. The values y * 16 + x run from 0 to 47 without a
        // repeat, so a misplaced byte would show.
        raw.push_back(0);
        for (int x = 0; x < 16; ++x)
            raw.push_back(uint8_t(y * 16 + x));
    }
    // Header takes width, height, bit depth and colour type. Colour type 6 is RGBA.
    return CPngBuilder().Header(4, 3, 8, 6).ImageData(raw).End().GetBytes();
}
} // namespace

TEST(PngDecoderTest, DecodesTwoByTwoRgbaInFileOrder)
{
    // Two rows of 1 + 2 * 4 = 9 bytes. The zeros at index 0 and 9 are filter bytes, which must not
    // turn up among the 16 pixel bytes.
    const std::vector<uint8_t> raw = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16};
    CPngImage image;
    ASSERT_EQ(Decode(CPngBuilder().Header(2, 2, 8, 6).ImageData(raw).End().GetBytes(), image), PngResult::Ok);
    EXPECT_EQ(image.m_uWidth, 2u);
    EXPECT_EQ(image.m_uHeight, 2u);
    EXPECT_EQ(image.m_uFormat, 3u);
    EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(PngDecoderTest, FiltersOnTheFirstRowSeeZeroAbove)
{
    // Row 0 of a 2 x 1 RGB image under each filter, and the expected result.
    struct SCase
    {
        uint8_t m_uFilter;
        std::vector<uint8_t> m_Expected;
    };
    // Two RGB pixels. The first has no left neighbour and the row has none above, so both count as
    // 0 and the first pixel comes out unchanged under each filter.
    const std::vector<uint8_t> row = {10, 20, 30, 1, 2, 3};
    // The second pixel shows the difference. Sub adds the pixel to the left: 1 + 10, 2 + 20, 3 +
    // 30. Average adds half of the left byte, as the one above is 0: 1 + 5, 2 + 10, 3 + 15. Paeth
    // with zeros above picks the left byte, so it equals Sub here.
    const SCase cases[] = {
        {0, {10, 20, 30, 1, 2, 3}},
        {1, {10, 20, 30, 11, 22, 33}},
        {2, {10, 20, 30, 1, 2, 3}},     // Up adds 0
        {3, {10, 20, 30, 6, 12, 18}},   // left / 2
        {4, {10, 20, 30, 11, 22, 33}},  // Paeth predicts the left byte
        {7, {10, 20, 30, 1, 2, 3}},     // unknown filter: unchanged
    };
    for (const SCase& test : cases)
    {
        std::vector<uint8_t> raw = {test.m_uFilter};
        raw.insert(raw.end(), row.begin(), row.end());
        CPngImage image;
        ASSERT_EQ(Decode(CPngBuilder().Header(2, 1, 8, 2).ImageData(raw).End().GetBytes(), image), PngResult::Ok);
        EXPECT_EQ(image.m_uFormat, 1u);
        EXPECT_EQ(Pixels(image), test.m_Expected) << "filter " << int(test.m_uFilter);
    }
}

TEST(PngDecoderTest, AncillaryChunkBetweenImageDataChunksIsSkipped)
{
    std::vector<uint8_t> raw = {0, 1, 2, 3, 0, 4, 5, 6};
    const std::vector<uint8_t> stream = CPngBuilder::Compress(raw);
    // One zlib stream is cut in the middle and spread over two IDAT chunks, with a text chunk and
    // an empty IDAT between them. The decoder has to carry its inflate state across the gap:
    // starting afresh at the second half, or taking the empty chunk for the end, would lose the
    // image.
    const size_t uHalf = stream.size() / 2;
    const std::vector<uint8_t> file =
        CPngBuilder()
            .Header(1, 2, 8, 2)
            .Chunk("IDAT", std::vector<uint8_t>(stream.begin(), stream.begin() + uHalf))
            .Chunk("tEXt", {'K', 'e', 'y', 0, 'v', 'a', 'l', 'u', 'e'})
            .Chunk("IDAT", {})
            .Chunk("IDAT", std::vector<uint8_t>(stream.begin() + uHalf, stream.end()))
            .End()
            .GetBytes();
    CPngImage image;
    ASSERT_EQ(Decode(file, image), PngResult::Ok);
    EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(PngDecoderTest, RefusesUnhandledFormatsInTheirOrder)
{
    // Gives 8 zero bytes. An 8-bit RGB row of two pixels takes 7 of them: the filter byte and 2 *
    // 3 colour bytes.
    const std::vector<uint8_t> raw(2 * 3 + 2, 0);
    struct SCase
    {
        const char* m_pName;
        std::vector<uint8_t> m_File;
        PngResult::Type m_eExpected;
    };
    // The last three Header arguments are compression method, filter method and interlace method.
    // The second case breaks two rules at once and fixes their order: the depth is reported before
    // the interlacing. Colour type 3 gives Indexed when a PLTE chunk is present and
    // UnhandledColorType when it is not.
    const SCase cases[] = {
        {"palette", CPngBuilder().Header(2, 1, 8, 3).Chunk("PLTE", {0, 0, 0}).ImageData({0, 0, 0}).End().GetBytes(),
         PngResult::Indexed},
        {"16-bit and interlaced", CPngBuilder().Header(2, 1, 16, 2, 0, 0, 1).ImageData(raw).End().GetBytes(),
         PngResult::UnhandledDepth},
        {"interlaced", CPngBuilder().Header(2, 1, 8, 2, 0, 0, 1).ImageData(raw).End().GetBytes(),
         PngResult::Interlaced},
        {"filter method", CPngBuilder().Header(2, 1, 8, 2, 0, 1, 0).ImageData(raw).End().GetBytes(),
         PngResult::BadFilterMethod},
        {"compression method", CPngBuilder().Header(2, 1, 8, 2, 1, 0, 0).ImageData(raw).End().GetBytes(),
         PngResult::BadCompressionMethod},
        {"colour type 5", CPngBuilder().Header(2, 1, 8, 5).ImageData(raw).End().GetBytes(),
         PngResult::UnhandledColorType},
        {"palette type without PLTE", CPngBuilder().Header(2, 1, 8, 3).ImageData({0, 0, 0}).End().GetBytes(),
         PngResult::UnhandledColorType},
    };
    for (const SCase& test : cases)
    {
        CPngImage image;
        EXPECT_EQ(Decode(test.m_File, image), test.m_eExpected) << test.m_pName;
        // The size must stay 0 as well, so a caller cannot take the header's size from an image
        // that was refused.
        EXPECT_EQ(image.m_uWidth, 0u) << test.m_pName;
        EXPECT_TRUE(image.m_Pixels.IsEmpty()) << test.m_pName;
    }
}

// Every colour type, every forced filter, sizes from 1 x 1 up: libpng writes,
// our decoder reads back exactly the pixels (grey expanded), as libpng does.
TEST(PngDecoderTest, DecodesImagesWrittenByLibpngWithEachFilterForced)
{
    // These are the PNG colour types grey, RGB, grey with alpha, and RGBA. The 1 x 1 size has
    // neither a left nor an upper neighbour for the filters to use.
    const int colorTypes[] = {0, 2, 4, 6};
    const uint32_t sizes[][2] = {{1, 1}, {3, 2}, {17, 9}, {64, 33}};
    uint32_t uSeed = 1;
    for (int iColorType : colorTypes)
    {
        // Maps colour types 0, 4, 2 and 6 to 1, 2, 3 and 4 bytes a pixel.
        const uint32_t uChannels = iColorType == 0 ? 1 : iColorType == 4 ? 2 : iColorType == 2 ? 3 : 4;
        for (const auto& size : sizes)
        {
            // The seed goes up with each image, so no two combinations of colour type and size
            // share a random sequence. The five filters of one combination do share their source.
            const std::vector<uint8_t> source = RandomBytes(size_t(size[0]) * size[1] * uChannels, uSeed++);
            std::vector<uint8_t> expected;
            for (size_t i = 0; i < source.size(); i += uChannels)
            {
                // Grey is expected as three equal bytes, because the decoder has no grey output
                // format. A grey and alpha pair {9, 200} becomes {9, 9, 9, 200}.
                if (uChannels <= 2)
                    expected.insert(expected.end(), {source[i], source[i], source[i]});
                else
                    expected.insert(expected.end(), source.begin() + long(i), source.begin() + long(i) + 3);
                // Alpha is the last channel of a pixel: offset 1 for grey with alpha, offset 3 for
                // RGBA.
                if (uChannels == 2 || uChannels == 4)
                    expected.push_back(source[i + uChannels - 1]);
            }
            // 0 to 4 are the five filters that PNG defines: None, Sub, Up, Average and Paeth.
            for (int iFilter = 0; iFilter <= 4; ++iFilter)
            {
                const std::vector<uint8_t> file =
                    TestSupport::EncodeWithLibpng(size[0], size[1], iColorType, source, iFilter);
                ASSERT_FALSE(file.empty());
                CPngImage image;
                ASSERT_EQ(Decode(file, image), PngResult::Ok) << "type " << iColorType << " filter " << iFilter;
                // An even channel count means that there is alpha, hence four output bytes and
                // format 3. Odd counts give format 1.
                EXPECT_EQ(image.m_uFormat, uChannels % 2 == 0 ? 3u : 1u);
                EXPECT_EQ(Pixels(image), expected) << "type " << iColorType << " filter " << iFilter << " size "
                                                   << size[0] << "x" << size[1];
                TestSupport::SLibpngImage reference;
                ASSERT_TRUE(TestSupport::DecodeWithLibpng(file.data(), file.size(), reference));
                // Checks the test's own expectation. If the grey expansion above were wrong,
                // libpng would disagree with it here.
                EXPECT_EQ(reference.m_Pixels, expected);
            }
        }
    }
}

// Truncated and corrupted files: each fails with a result code (never reads
// or writes out of bounds, which ASan would report).
TEST(PngDecoderTest, TruncatedAndCorruptedFilesFailCleanly)
{
    const std::vector<uint8_t> valid = SmallRgbaFile();
    CPngImage image;
    // Besides proving the file valid, this leaves pixels in image, so the first truncated decode
    // has something to clear.
    ASSERT_EQ(Decode(valid, image), PngResult::Ok);

    // Every truncation.
    for (size_t uLength = 0; uLength < valid.size(); ++uLength)
    {
        // The cut is copied into a vector of its own length. Passing the full buffer with a
        // smaller size would hide a read past the cut, as those bytes would still be valid memory.
        const std::vector<uint8_t> cut(valid.begin(), valid.begin() + long(uLength));
        const PngResult::Type eResult = Decode(cut, image);
        EXPECT_NE(eResult, PngResult::Ok) << "length " << uLength;
        EXPECT_TRUE(image.m_Pixels.IsEmpty());
    }

    // Three rows of 1 + 4 * 4 = 17 zero bytes, 51 in all, which is just what a 4 x 3 RGBA image
    // needs.
    const std::vector<uint8_t> rowsOf4x3(3 * 17, 0);
    struct SCase
    {
        const char* m_pName;
        std::vector<uint8_t> m_File;
        PngResult::Type m_eExpected;
    };
    std::vector<uint8_t> badSignature = valid;
    badSignature[3] = 'X';
    std::vector<uint8_t> hugeLength = valid;
    // The IDAT's length field (after the signature and the 25-byte IHDR chunk).
    hugeLength[33] = 0x7F;
    // The first deflate block's type (after the 2-byte zlib header) made the
    // reserved type 3: the stream breaks before any row.
    std::vector<uint8_t> corruptStream = valid;
    // The IDAT data starts 8 bytes after 33, behind the length and the type, and the zlib header
    // takes 2 more. In the first deflate byte bit 0 marks the last block and bits 1 and 2 hold the
    // type, so 0x06 sets both type bits.
    corruptStream[33 + 8 + 2] |= 0x06;
    // Filler for text chunks. As IDAT content the zeros are not a zlib stream either, because the
    // header's method field would have to be 8 for deflate.
    const std::vector<uint8_t> padding(40, 0);
    const std::vector<uint8_t> fullStream = CPngBuilder::Compress(rowsOf4x3);
    // The size cases mark the limit: a width of 16385 is refused for its size, while 16384 x 16384
    // passes that check and fails on its data, although its pixels would need 1 GiB. An IHDR has
    // 13 bytes, so 12 are no header. In the short cases 17 bytes are one row of three, and 50 are
    // one less than the 51 needed.
    const SCase cases[] = {
        {"bad signature", badSignature, PngResult::BadSignature},
        {"chunk length past the end", hugeLength, PngResult::Truncated},
        {"first chunk not IHDR",
         CPngBuilder().Chunk("tEXt", padding).Header(4, 3, 8, 6).ImageData(rowsOf4x3).End().GetBytes(),
         PngResult::NoHeader},
        {"IHDR of 12 bytes", CPngBuilder().Chunk("IHDR", std::vector<uint8_t>(12, 1)).Chunk("tEXt", padding).GetBytes(),
         PngResult::NoHeader},
        {"width 0", CPngBuilder().Header(0, 3, 8, 6).ImageData(rowsOf4x3).End().GetBytes(), PngResult::BadSize},
        {"height 0", CPngBuilder().Header(4, 0, 8, 6).ImageData(rowsOf4x3).End().GetBytes(), PngResult::BadSize},
        {"width 16385", CPngBuilder().Header(16385, 1, 8, 6).ImageData(rowsOf4x3).End().GetBytes(),
         PngResult::BadSize},
        {"height 2^31", CPngBuilder().Header(1, 0x80000000u, 8, 2).ImageData(rowsOf4x3).End().GetBytes(),
         PngResult::BadSize},
        {"16384 x 16384 from a few bytes", CPngBuilder().Header(16384, 16384, 8, 6).ImageData(rowsOf4x3).End().GetBytes(),
         PngResult::NoImageData},
        {"no IEND", CPngBuilder().Header(4, 3, 8, 6).ImageData(rowsOf4x3).GetBytes(), PngResult::Truncated},
        {"no IDAT", CPngBuilder().Header(4, 3, 8, 6).Chunk("tEXt", padding).End().GetBytes(), PngResult::NoImageData},
        {"empty IDAT", CPngBuilder().Header(4, 3, 8, 6).Chunk("IDAT", {}).Chunk("tEXt", padding).End().GetBytes(),
         PngResult::NoImageData},
        {"corrupt zlib stream", corruptStream, PngResult::BadImageData},
        {"not a zlib stream", CPngBuilder().Header(4, 3, 8, 6).Chunk("IDAT", padding).End().GetBytes(),
         PngResult::BadImageData},
        {"two rows short", CPngBuilder().Header(4, 3, 8, 6).ImageData(std::vector<uint8_t>(17, 0)).End().GetBytes(),
         PngResult::BadImageData},
        {"one byte short", CPngBuilder().Header(4, 3, 8, 6).ImageData(std::vector<uint8_t>(50, 0)).End().GetBytes(),
         PngResult::BadImageData},
        {"stream cut inside the last row",
         CPngBuilder()
             .Header(4, 3, 8, 6)
             .Chunk("IDAT", std::vector<uint8_t>(fullStream.begin(), fullStream.begin() + 6))
             .End()
             .GetBytes(),
         PngResult::BadImageData},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(Decode(test.m_File, image), test.m_eExpected) << test.m_pName;
        // image is shared by the cases and the truncations before them, so a pixel left over from
        // an earlier decode would be caught here.
        EXPECT_TRUE(image.m_Pixels.IsEmpty()) << test.m_pName;
    }

    // Random corruption of a filtered image: whatever the result, a decoded
    // image has exactly its size in bytes, and an image libpng reads whole is
    // never refused.
    const std::vector<uint8_t> source = RandomBytes(16 * 8 * 4, 99);
    const std::vector<uint8_t> encoded = TestSupport::EncodeWithLibpng(16, 8, 6, source, 4);
    // The fixed seed makes the 2000 rounds the same on each run, so the round number in a failure
    // message is enough to find the file again.
    std::mt19937 random(7);
    for (int iRound = 0; iRound < 2000; ++iRound)
    {
        std::vector<uint8_t> file = encoded;
        // One to four single bits are flipped. Offsets start at 8 to leave the signature intact,
        // as otherwise some rounds would end at the first check. Two flips may hit the same bit
        // and cancel out, which the checks below allow for.
        const int iFlips = 1 + int(random() % 4);
        for (int i = 0; i < iFlips; ++i)
            file[8 + random() % (file.size() - 8)] ^= uint8_t(1u << (random() % 8));
        const PngResult::Type eResult = Decode(file, image);
        if (eResult == PngResult::Ok)
        {
            // A flip may change the size or the colour type, so the expected length is worked out
            // from the decoded header. The unchanged file would give 16 * 8 * 4 = 512.
            EXPECT_EQ(image.m_Pixels.GetSize(), image.m_uWidth * image.m_uHeight * (image.m_uFormat == 3 ? 4u : 3u));
        }
        else
        {
            EXPECT_TRUE(image.m_Pixels.IsEmpty());
        }
        TestSupport::SLibpngImage reference;
        // The comparison goes one way: what libpng reads must decode. The exceptions are formats
        // and sizes that this decoder refuses by design and libpng may accept, and a flipped
        // header bit can produce those. A file that libpng refuses says nothing about the expected
        // result.
        if (TestSupport::DecodeWithLibpng(file.data(), file.size(), reference) && !reference.m_Pixels.empty() &&
            eResult != PngResult::BadSize && eResult != PngResult::UnhandledColorType &&
            eResult != PngResult::UnhandledDepth && eResult != PngResult::Interlaced)
        {
            EXPECT_EQ(eResult, PngResult::Ok) << "round " << iRound << ": libpng reads it whole";
        }
    }
}

// Once every row has arrived, what follows in the image data is not looked
// at: more data, a missing, cut or wrong checksum (as libpng reads them).
TEST(PngDecoderTest, ACompleteImageIgnoresWhatFollowsItsLastRow)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < 3; ++y)
    {
        raw.push_back(uint8_t(y)); // None, Sub, Up
        for (int x = 0; x < 16; ++x)
            raw.push_back(uint8_t(y * 40 + x * 3));
    }
    const std::vector<uint8_t> stream = CPngBuilder::Compress(raw);
    std::vector<uint8_t> withExtra = raw;
    withExtra.insert(withExtra.end(), {1, 2, 3, 4, 5});
    std::vector<uint8_t> badChecksum = stream;
    // The last byte of a zlib stream belongs to its Adler-32 checksum, so the rows themselves
    // still inflate correctly.
    badChecksum.back() ^= 0xFF;
    std::vector<uint8_t> damagedTrailer = stream;
    // These bytes lie inside the IDAT chunk but behind the end of the zlib stream, unlike
    // withExtra, whose additional bytes are compressed as part of it.
    damagedTrailer.insert(damagedTrailer.end(), {0xFF, 0xFF, 0xFF});
    // Whether libpng reads the file too: it refuses a missing or wrong
    // checksum of a stream whose rows are all there, which the decoder
    // ignores (what the inflate reports after the last row is not looked at).
    struct SCase
    {
        const char* m_pName;
        std::vector<uint8_t> m_Stream;
        bool m_bLibpngReads;
    };
    // The checksum takes the last 4 bytes of the stream, so cutting 4 removes it whole and cutting
    // 2 leaves half. In each case the compressed rows in front stay complete.
    const SCase cases[] = {
        {"data after the last row", CPngBuilder::Compress(withExtra), true},
        {"bytes after the stream", damagedTrailer, true},
        {"no checksum", std::vector<uint8_t>(stream.begin(), stream.end() - 4), false},
        {"half a checksum", std::vector<uint8_t>(stream.begin(), stream.end() - 2), false},
        {"wrong checksum", badChecksum, false},
    };
    CPngImage expected;
    // The undamaged file sets the pixels that the five variants must reproduce.
    ASSERT_EQ(Decode(CPngBuilder().Header(4, 3, 8, 6).ImageData(raw).End().GetBytes(), expected), PngResult::Ok);
    for (const SCase& test : cases)
    {
        const std::vector<uint8_t> file = CPngBuilder().Header(4, 3, 8, 6).Chunk("IDAT", test.m_Stream).End().GetBytes();
        CPngImage image;
        EXPECT_EQ(Decode(file, image), PngResult::Ok) << test.m_pName;
        EXPECT_TRUE(image.m_Pixels == expected.m_Pixels) << test.m_pName;
        TestSupport::SLibpngImage reference;
        // For streams that libpng refuses there is no reference image, so the decoder's own
        // result, checked above, has to do.
        if (!test.m_bLibpngReads)
            continue;
        EXPECT_TRUE(TestSupport::DecodeWithLibpng(file.data(), file.size(), reference))
            << test.m_pName << ": " << reference.m_strError;
        EXPECT_EQ(reference.m_Pixels, std::vector<uint8_t>(image.m_Pixels.GetData(),
                                                           image.m_Pixels.GetData() + image.m_Pixels.GetSize()))
            << test.m_pName;
    }
}

// Every PNG of the icon themes that the decoder handles decodes exactly as
// libpng decodes it; the palette files are refused.
TEST(PngDecoderTest, MatchesLibpngOnTheIconThemes)
{
    // Adwaita decides whether the test runs, but the walk covers the whole icon directory,
    // including other themes that are installed.
    const std::filesystem::path root = "/usr/share/icons";
    if (!std::filesystem::exists(root / "Adwaita"))
        GTEST_SKIP() << "adwaita-icon-theme is not installed";

    size_t uCompared = 0;
    size_t uGrey = 0;
    size_t uRefused = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        // is_regular_file follows symbolic links, so linked icons are compared too. The iterator
        // does not enter linked directories by default, so a theme linked to another one is not
        // walked twice.
        if (!entry.is_regular_file() || entry.path().extension() != ".png")
            continue;
        const std::vector<uint8_t> file = TestSupport::ReadFileBytes(entry.path().string());
        TestSupport::SLibpngImage reference;
        // A file that libpng cannot read offers nothing to compare with, so it is passed over and
        // not counted.
        if (!TestSupport::DecodeWithLibpng(file.data(), file.size(), reference))
            continue;
        CPngImage image;
        const PngResult::Type eResult = CPngDecoder::Decode(file.data(), file.size(), image);
        const std::string strPath = entry.path().string();
        // The branches follow the decoder's own order of refusal. A 4-bit palette file meets two
        // of the conditions and is expected as UnhandledDepth; testing for the palette first would
        // expect the wrong code.
        if (reference.m_iBitDepth != 8)
        {
            EXPECT_EQ(eResult, PngResult::UnhandledDepth) << strPath;
            ++uRefused;
        }
        else if (reference.m_iInterlace != 0)
        {
            EXPECT_EQ(eResult, PngResult::Interlaced) << strPath;
            ++uRefused;
        }
        else if (reference.m_iColorType == 3)
        {
            EXPECT_EQ(eResult, PngResult::Indexed) << strPath;
            ++uRefused;
        }
        else
        {
            // An assertion, because the size and pixel checks below mean nothing for an image that
            // was not decoded.
            ASSERT_EQ(eResult, PngResult::Ok) << strPath;
            EXPECT_EQ(image.m_uWidth, reference.m_uWidth) << strPath;
            EXPECT_EQ(image.m_uHeight, reference.m_uHeight) << strPath;
            // Bit 1 of the colour type, value 2, means colour, so types 2 and 6 go to uCompared
            // and types 0 and 4 to uGrey.
            ASSERT_EQ(Pixels(image), reference.m_Pixels) << strPath;
            (reference.m_iColorType & 2) ? ++uCompared : ++uGrey;
        }
    }
    RecordProperty("compared", int(uCompared));
    std::printf("compared %zu RGB/RGBA and %zu grey files with libpng; %zu refused\n", uCompared, uGrey, uRefused);
    // Guards against passing with next to nothing compared, say when most files are skipped or
    // refused. Grey files do not count towards the 1000.
    EXPECT_GT(uCompared, 1000u);
}

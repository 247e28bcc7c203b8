/*
 * Checks how the SWF stream reader turns bytes into values: bit fields taken from the high bit
 * down, little-endian integers, strings, skips and buffer reads. Reads within a test follow one
 * another on the same reader, so an expected value depends on the position and the pending bits
 * that earlier reads left. The later tests run into the end of the data, or into an end set inside
 * it, where missing data must come out as zero and the position must stop.
 */
#include "engine/swf/SwfStreamReader.h"

#include "foundation/Buffer.h"

#include "tests/engine/swf/SwfTestSupport.h"
#include "tests/support/CheckFailure.h"

using Engine::Swf::CSwfStreamReader;
using SwfTest::Bytes;
using SwfTest::CBytesReader;

TEST(SwfStreamReaderTest, BitFields)
{
    struct SCase
    {
        Bytes m_Bytes;
        char m_cKind; // 'U', 'S' or 'F' (16.16), 'H' (8.8)
        uint32_t m_uBits;
        double m_fExpected;
    };
    // 'S' extends the sign from the field's own top bit: 0xF0 over 5 bits is 11110, which is 30
    // unsigned and -2 signed. 'F' divides by 65536, so 0xA0 over 18 bits is -98304, or -1.5.
    const SCase cases[] = {
        {{0xF0}, 'U', 5, 30},      {{0xF0}, 'S', 5, -2},         {{0x80}, 'S', 5, -16},
        {{0x78}, 'S', 5, 15},      {{0x40, 0, 0}, 'F', 18, 1.0}, {{0xE0, 0, 0}, 'F', 18, -0.5},
        {{0xA0, 0, 0}, 'F', 18, -1.5}, {{0x01, 0x80}, 'H', 16, 1.5}, {{0xFE, 0x80}, 'H', 16, -1.5},
        {{0xFF}, 'S', 0, 0},       {{0xFF, 0xFF, 0xFF, 0xFF}, 'U', 32, 4294967295.0},
        {{0x80, 0, 0, 0}, 'S', 32, -2147483648.0},
    };
    for (const SCase& c : cases)
    {
        CBytesReader reader(c.m_Bytes);
        double fValue = 0;
        switch (c.m_cKind)
        {
        case 'U':
            fValue = reader->ReadBits(c.m_uBits);
            break;
        case 'S':
            fValue = reader->ReadSignedBits(c.m_uBits);
            break;
        case 'F':
            fValue = reader->ReadFixedBits(c.m_uBits, 1);
            break;
        default:
            fValue = reader->ReadFixedBits(c.m_uBits, 0);
            break;
        }
        EXPECT_DOUBLE_EQ(fValue, c.m_fExpected) << c.m_cKind << c.m_uBits << " of byte " << int(c.m_Bytes[0]);
    }
}

TEST(SwfStreamReaderTest, BitsTakeABytePerEightAndAlignDropsTheRest)
{
    CBytesReader reader({0x78, 0xAB, 0xCD});
    EXPECT_EQ(reader->GetPosition(), 0u);
    EXPECT_EQ(reader->ReadBits(5), 15u);
    // A byte counts as taken once its first bit is read, so the 3 bits left in it do not move the
    // position.
    EXPECT_EQ(reader->GetPosition(), 1u);
    EXPECT_EQ(reader->ReadBits(3), 0u);
    EXPECT_EQ(reader->GetPosition(), 1u);

    CBytesReader aligned({0xFF, 0xAB});
    aligned->ReadBits(3);
    aligned->AlignToByte();
    // Without the align these 8 bits would be the five ones left of 0xFF and the top 101 of 0xAB,
    // which is 0xFD.
    EXPECT_EQ(aligned->ReadBits(8), 0xABu);
}

TEST(SwfStreamReaderTest, ByteReadsLeavePendingBitsAlone)
{
    CBytesReader reader({0b10110011, 0x42, 0x34, 0x12, 0x04, 0x03, 0x02, 0x01});
    EXPECT_EQ(reader->ReadBits(3), 0b101u);
    uint8_t uByte = 0;
    *reader >> uByte;
    EXPECT_EQ(uByte, 0x42);
    EXPECT_EQ(reader->ReadBits(5), 0b10011u);
    uint16_t uShort = 0;
    uint32_t uLong = 0;
    *reader >> uShort >> uLong;
    EXPECT_EQ(uShort, 0x1234);
    EXPECT_EQ(uLong, 0x01020304u);
}

TEST(SwfStreamReaderTest, ReadsPastTheEndGiveZero)
{
    CBytesReader reader({0x34});
    // Starts with its bits set so that a high byte left unwritten would show; the single byte has
    // to give 0x0034.
    uint16_t uShort = 0xFFFF;
    *reader >> uShort;
    EXPECT_EQ(uShort, 0x34);
    EXPECT_EQ(reader->GetPosition(), 1u);
    EXPECT_TRUE(reader->IsEndOfStream());
    EXPECT_TRUE(reader->HasReadPastEnd());
    EXPECT_EQ(reader->ReadBits(7), 0u);
    EXPECT_EQ(reader->GetPosition(), 1u);

    EXPECT_CHECK_FAILS(reader->ReadBits(33), "at most 32 bits");
}

// A body's end stops every read as the end of the stream would, and keeps the
// reader at that end until it is cleared.
TEST(SwfStreamReaderTest, ReadsStopAtTheEndSet)
{
    CBytesReader reader({0x11, 0x22, 0x33, 'a', 'b', 0xF0, 0x0F, 0x55});
    // An end is a position from the start of the stream, not a length: SetEnd(3) further down, at
    // position 2, leaves one byte.
    reader->SetEnd(2);
    uint16_t uShort = 0;
    *reader >> uShort;
    EXPECT_EQ(uShort, 0x2211);
    // Reaching the end exactly is not reading past it; the flag needs a read that asks for more.
    EXPECT_FALSE(reader->HasReadPastEnd());
    EXPECT_TRUE(reader->IsEndOfStream());
    uint8_t uByte = 0xEE;
    *reader >> uByte;
    EXPECT_EQ(uByte, 0);
    EXPECT_TRUE(reader->HasReadPastEnd());
    reader->ClearEnd();
    EXPECT_FALSE(reader->HasReadPastEnd());

    // A UI16 across the end keeps the byte before it.
    reader->SetEnd(3);
    *reader >> uShort;
    EXPECT_EQ(uShort, 0x33);
    EXPECT_EQ(reader->GetPosition(), 3u);
    reader->ClearEnd();

    // A string stops at the end without its 0.
    reader->SetEnd(5);
    Base::CString strText;
    *reader >> strText;
    EXPECT_EQ(strText, "ab");
    EXPECT_TRUE(reader->HasReadPastEnd());
    reader->ClearEnd();

    // Bits: those before the end, then zeros; nothing after.
    reader->SetEnd(6);
    // Byte 5 gives 0xF0 and the four bits missing behind the end are zeros, hence 0xF00.
    EXPECT_EQ(reader->ReadBits(12), 0xF00u);
    EXPECT_TRUE(reader->HasReadPastEnd());
    EXPECT_EQ(reader->ReadBits(4), 0u);
    EXPECT_EQ(reader->GetPosition(), 6u);
    reader->ClearEnd();
    reader->AlignToByte();
    EXPECT_EQ(reader->ReadBits(8), 0x0Fu);

    // Skip and buffer reads stop at the end too.
    reader->SetEnd(8);
    Base::CBuffer buffer;
    EXPECT_EQ(reader->ReadBuffer(buffer, 1000), 1u);
    EXPECT_TRUE(reader->HasReadPastEnd());

    CBytesReader skipping({1, 2, 3, 4});
    skipping->SetEnd(2);
    skipping->Skip(3);
    EXPECT_EQ(skipping->GetPosition(), 2u);
    EXPECT_TRUE(skipping->HasReadPastEnd());
}

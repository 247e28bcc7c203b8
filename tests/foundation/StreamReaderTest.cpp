/*
 * Checks CStreamReader over its two kinds of source: a CBuffer, which it reads in place, and a
 * CMemoryStream, which notes the offset and size of the reads made on it. Those notes let the
 * tests prove not just which bytes arrive but how few stream reads were needed to get them. The
 * cases cover text, little-endian values, strings and bits, then chunked reading, repositioning,
 * bulk copies and copies of the reader itself. Running out of data is tested throughout, since
 * most reads then give zeros or a short count rather than fail.
 */
#include "foundation/StreamReader.h"

#include "foundation/Buffer.h"
#include "foundation/StreamWriter.h"

#include "tests/foundation/TestStreams.h"
#include "tests/support/CheckFailure.h"

#include <algorithm>
#include <cstring>

using Base::CBuffer;
using Base::CStreamReader;
using Base::CString;
using TestSupport::CMemoryStream;
using TestSupport::MakeBuffer;

namespace
{
// The terminating NUL is not part of the buffer, so a reader reaches its end right after the last
// character.
CBuffer TextBuffer(const char* _pText)
{
    return MakeBuffer(_pText, uint32_t(std::strlen(_pText)));
}

// Byte i holds i * 7 modulo 256, so byte 100 is 700 - 512 = 188. The pattern repeats every 256
// bytes, which makes byte 4096 equal to byte 0; the recorded offsets are what tell chunks apart.
CBuffer CountingBytes(uint32_t _uSize)
{
    CBuffer buffer(_uSize);
    for (uint32_t i = 0; i < _uSize; ++i)
        *buffer[i] = uint8_t(i * 7);
    return buffer;
}
} // namespace

TEST(StreamReaderTest, ReadLineDropsCarriageReturnsAndCountsLines)
{
    const CBuffer data = TextBuffer("ab\r\ncd");
    CStreamReader reader(data);
    EXPECT_EQ(reader.ReadLine(), "ab");
    EXPECT_EQ(reader.GetLine(), 1u);
    EXPECT_FALSE(reader.IsEndOfStream());
    EXPECT_EQ(reader.ReadLine(), "cd");
    EXPECT_TRUE(reader.IsEndOfStream());
    EXPECT_EQ(reader.ReadLine(), "");

    // Carriage returns are dropped anywhere in the line, not only in front of the line feed.
    const CBuffer inner = TextBuffer("a\rb\r\r\n");
    CStreamReader innerReader(inner);
    EXPECT_EQ(innerReader.ReadLine(), "ab");
}

TEST(StreamReaderTest, ReadWord)
{
    // A space or a line end closes a word, and a tab does not. The second of two spaces therefore
    // closes an empty word.
    const CBuffer data = TextBuffer("Load  Data\\x.png\r\nnext\tword");
    CStreamReader reader(data);
    EXPECT_EQ(reader.ReadWord(), "Load");
    EXPECT_EQ(reader.ReadWord(), "");
    EXPECT_EQ(reader.ReadWord(), "Data\\x.png");
    EXPECT_EQ(reader.ReadWord(), "next\tword");
    EXPECT_TRUE(reader.IsEndOfStream());
}

TEST(StreamReaderTest, TextReadsAtTheEnd)
{
    const CBuffer data = TextBuffer("xyz");
    CStreamReader reader(data);
    EXPECT_EQ(reader.PeekChar(), 'x');
    EXPECT_EQ(reader.GetPosition(), 0u);
    reader.Skip(2);
    // One character is left, so three NULs fill the result up to 4, while the position moves by
    // only 1. The expected string needs its explicit length, or it would stop at the first NUL.
    EXPECT_EQ(reader.Read(4), CString("z\0\0\0", 4));
    EXPECT_EQ(reader.GetPosition(), 3u);
    // The end reads as 0, just like a stored zero byte; IsEndOfStream is what tells the two apart.
    EXPECT_EQ(reader.PeekChar(), 0);
    EXPECT_EQ(reader.ReadChar(), 0);
    EXPECT_EQ(reader.GetPosition(), 3u);
    reader.Skip(10);
    EXPECT_EQ(reader.GetPosition(), 3u);

    CStreamReader all(data);
    all.ReadChar();
    EXPECT_EQ(all.ReadAll(), "yz");

    // A reader without a source behaves as one that is already at its end.
    CStreamReader nothing;
    EXPECT_TRUE(nothing.IsEndOfStream());
    EXPECT_EQ(nothing.ReadChar(), 0);
    EXPECT_EQ(nothing.GetStream(), nullptr);
}

TEST(StreamReaderTest, LittleEndianValues)
{
    // In reading order: 4 bytes for uValue, FE FF for -2, 80 for -128, 1 for true, 00 00 80 3F for
    // 0x3F800000, which is 1.0f, and 8 bytes for uLong. That is 20 bytes, so the reader ends
    // exactly at the end.
    const CBuffer data =
        MakeBuffer({1, 2, 3, 4, 0xFE, 0xFF, 0x80, 1, 0x00, 0x00, 0x80, 0x3F, 8, 7, 6, 5, 4, 3, 2, 1});
    CStreamReader reader(data);
    uint32_t uValue = 0;
    int16_t iShort = 0;
    int8_t iByte = 0;
    bool bValue = false;
    float fValue = 0;
    uint64_t uLong = 0;
    reader >> uValue >> iShort >> iByte >> bValue >> fValue >> uLong;
    EXPECT_EQ(uValue, 0x04030201u);
    EXPECT_EQ(iShort, -2);
    EXPECT_EQ(iByte, -128);
    EXPECT_TRUE(bValue);
    EXPECT_EQ(fValue, 1.0f);
    EXPECT_EQ(uLong, 0x0102030405060708ull);
    EXPECT_TRUE(reader.IsEndOfStream());

    // Missing bytes at the end read as 0.
    const CBuffer shortData = MakeBuffer({0x34, 0x12});
    CStreamReader shortReader(shortData);
    // Starts with all bits set, so the zeros in the upper half must come from the read and not
    // from the initial value.
    uint32_t uShort = 0xFFFFFFFFu;
    shortReader >> uShort;
    EXPECT_EQ(uShort, 0x1234u);
    EXPECT_EQ(shortReader.GetPosition(), 2u);
}

TEST(StreamReaderTest, Strings)
{
    const CBuffer data = MakeBuffer({'a', 'b', 'c', 0, 'd', 0, 'e', 'f'});
    CStreamReader reader(data);
    CString strValue;
    reader >> strValue;
    EXPECT_EQ(strValue, "abc");
    // Three letters and the terminator: the NUL is consumed but not stored.
    EXPECT_EQ(reader.GetPosition(), 4u);
    reader >> strValue; // appended, not cleared
    EXPECT_EQ(strValue, "abcd");
    CString strLast;
    reader >> strLast;
    // An unterminated string at the end keeps every byte.
    EXPECT_EQ(strLast, "ef");
}

TEST(StreamReaderTest, ReadBits)
{
    // 0xA5 is 1010 0101 and bits come from the high end: 101 gives 5, then 00101 gives 5 again.
    const CBuffer one = MakeBuffer({0xA5});
    CStreamReader reader(one);
    EXPECT_EQ(reader.ReadBits(3), 5u);
    EXPECT_EQ(reader.ReadBits(5), 5u);

    const CBuffer two = MakeBuffer({0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56, 0x78, 0x9A});
    CStreamReader bits(two);
    // Takes all of 0xAB and the upper half of 0xCD. The lower half, 0xD, waits in the bit byte
    // while the next whole byte, 0xEF, is read past it.
    EXPECT_EQ(bits.ReadBits(12), 0xABCu);
    // Byte reads leave the bit byte alone; ResetBits drops what is left of it.
    uint8_t uByte = 0;
    bits >> uByte;
    EXPECT_EQ(uByte, 0xEF);
    EXPECT_EQ(bits.ReadBits(4), 0xDu);
    bits.ResetBits();
    EXPECT_EQ(bits.ReadBits(32), 0x12345678u);
    EXPECT_EQ(bits.ReadBits(0), 0u);
    EXPECT_CHECK_FAILS(bits.ReadBits(33), "at most 32 bits");
}

TEST(StreamReaderTest, ReadsAStreamInChunks)
{
    CMemoryStream stream(CountingBytes(10000));
    {
        CStreamReader reader(stream);
        // The reader holds a reference to the stream for as long as it lives; the last line of the
        // test checks that it is given back.
        EXPECT_EQ(stream.GetReferenceCount(), 1u);
        // Byte by byte: one stream read per 4096 bytes.
        CBuffer all;
        while (!reader.IsEndOfStream())
            all.PushBack(uint8_t(reader.ReadChar()));
        EXPECT_EQ(all, stream.m_Data);
        EXPECT_EQ(stream.m_ReadSizes, (std::vector<uint32_t>{4096, 4096, 1808}));
        EXPECT_EQ(stream.m_ReadOffsets, (std::vector<uint32_t>{0, 4096, 8192}));
        EXPECT_TRUE(reader.IsEndOfStream());

        // Back to 100: a new chunk from there.
        reader.SetPosition(100);
        EXPECT_EQ(stream.m_ReadOffsets.back(), 100u);
        EXPECT_EQ(stream.m_ReadSizes.size(), 4u);
        EXPECT_EQ(uint8_t(reader.ReadChar()), uint8_t(700));
        // Inside the chunk: no read.
        reader.SetPosition(4000);
        EXPECT_EQ(uint8_t(reader.ReadChar()), uint8_t(28000));
        reader.SetPosition(150);
        EXPECT_EQ(uint8_t(reader.ReadChar()), uint8_t(1050));
        EXPECT_EQ(stream.m_ReadSizes.size(), 4u);
        // At or past the end: ignored.
        reader.SetPosition(10000);
        EXPECT_EQ(reader.GetPosition(), 151u);
    }
    EXPECT_FALSE(stream.IsReferenced());
}

TEST(StreamReaderTest, LargeReadsTakeWholeBlocks)
{
    CMemoryStream stream(CountingBytes(10000));
    CStreamReader reader(stream);
    EXPECT_EQ(reader.ReadChar(), char(0));
    // The rest of the chunk, then the rest of the stream in one read.
    CBuffer rest;
    // The first ReadChar loaded 4096 bytes and used one. The 4095 left and a single read of 5904
    // make 9999.
    EXPECT_EQ(reader.ReadAll(rest), 9999u);
    EXPECT_EQ(stream.m_ReadSizes, (std::vector<uint32_t>{4096, 5904}));
    EXPECT_EQ(stream.m_ReadOffsets, (std::vector<uint32_t>{0, 4096}));
    EXPECT_EQ(rest.GetSize(), 9999u);
    EXPECT_EQ(*rest[9998], uint8_t(9999 * 7));
    EXPECT_TRUE(reader.IsEndOfStream());
    // Every byte 10 read counts as a line, block reads too.
    EXPECT_EQ(reader.GetLine(), uint32_t(std::count(rest.GetData(), rest.GetData() + rest.GetSize(), uint8_t(10))));

    // Back inside the first chunk (which the block read dropped): positions
    // stay right.
    reader.SetPosition(4000);
    EXPECT_EQ(uint8_t(reader.ReadChar()), uint8_t(28000));
    EXPECT_EQ(reader.GetPosition(), 4001u);
    uint8_t bytes[6000] = {};
    // The reader stands at 4001, so 10000 - 4001 = 5999 bytes remain of the 6000 asked for.
    EXPECT_EQ(reader.ReadBytes(bytes, 6000), 5999u);
    EXPECT_EQ(bytes[5998], uint8_t(9999 * 7));

    // Over a buffer a span is given in place, and only when it is whole.
    const CBuffer data = CountingBytes(20);
    CStreamReader inPlace(data);
    inPlace.Skip(5);
    EXPECT_EQ(inPlace.ReadInPlace(10), data.GetData() + 5);
    EXPECT_EQ(inPlace.GetPosition(), 15u);
    // Only 5 bytes are left. The request fails as a whole and the position does not move.
    EXPECT_EQ(inPlace.ReadInPlace(6), nullptr);
    EXPECT_EQ(inPlace.GetPosition(), 15u);
}

TEST(StreamReaderTest, ReadGrowsAsBytesArriveAndPadsShortData)
{
    // A count far beyond the data allocates nothing ahead of it.
    CMemoryStream stream(TextBuffer("abc"), 0xFFFFFFFFu);
    CStreamReader reader(stream);
    // Here the result stays at the three bytes that arrived, without padding to the 2 GiB asked
    // for, and its capacity stays below 1 MiB.
    const CString strText = reader.Read(0x80000000u);
    EXPECT_EQ(strText, "abc");
    EXPECT_LT(strText.capacity(), 1u << 20);
    // Within a sane length the missing characters read as NUL.
    const CBuffer data = TextBuffer("xy");
    CStreamReader shortReader(data);
    EXPECT_EQ(shortReader.Read(4), CString("xy\0\0", 4));
}

TEST(StreamReaderTest, SetPositionOverABuffer)
{
    const CBuffer data = TextBuffer("0123456789");
    CStreamReader reader(data);
    reader.SetPosition(7);
    EXPECT_EQ(reader.ReadChar(), '7');
    reader.SetPosition(2);
    EXPECT_EQ(reader.ReadChar(), '2');
    // Position 10 is the end of the ten bytes, so the call is ignored and the reader stays at 3,
    // just after the '2'.
    reader.SetPosition(10);
    EXPECT_EQ(reader.GetPosition(), 3u);
}

TEST(StreamReaderTest, AnEmptyChunkEndsTheData)
{
    // A stream of unknown size (a socket) that has no more to give.
    CMemoryStream stream(TextBuffer("HTTP/1.1 200 OK"), 0xFFFFFFFFu);
    CStreamReader reader(stream);
    EXPECT_EQ(reader.ReadWord(), "HTTP/1.1");
    EXPECT_FALSE(reader.IsEndOfStream());
    CBuffer rest;
    // ReadWord also consumed the space, so "200 OK" is left, 6 bytes. Only the empty read after
    // them tells the reader that the data is over.
    EXPECT_EQ(reader.ReadAll(rest), 6u);
    EXPECT_LT(rest.GetCapacity(), 1u << 20);
    EXPECT_TRUE(reader.IsEndOfStream());
    EXPECT_EQ(reader.ReadChar(), 0);
    EXPECT_EQ(reader.ReadAll(), "");
}

TEST(StreamReaderTest, ByteCopies)
{
    const CBuffer data = CountingBytes(50);
    CStreamReader reader(data);
    uint8_t bytes[10] = {};
    EXPECT_EQ(reader.ReadBytes(bytes, 10), 10u);
    EXPECT_EQ(bytes[9], 63);
    CBuffer buffer = MakeBuffer({99});
    // ReadBuffer appends: 99 stays at index 0, and index 1 gets source byte 10, which is 70.
    EXPECT_EQ(reader.ReadBuffer(buffer, 5), 5u);
    EXPECT_EQ(buffer.GetSize(), 6u);
    EXPECT_EQ(*buffer[1], 70);

    CBuffer copied;
    {
        Base::CStreamWriter writer(copied);
        EXPECT_EQ(reader.ReadInto(writer, 5), 5u);
        writer << reader; // the rest
    }
    // Of the 50 bytes, 15 were read earlier; 5 go through ReadInto and the last 30 through the
    // operator.
    EXPECT_EQ(copied.GetSize(), 35u);
    EXPECT_EQ(*copied[0], uint8_t(15 * 7));
    EXPECT_TRUE(reader.IsEndOfStream());
    EXPECT_EQ(reader.ReadBytes(bytes, 10), 0u);
}

TEST(StreamReaderTest, CopyHasItsOwnChunk)
{
    CMemoryStream stream(TextBuffer("abcdef"));
    CStreamReader reader(stream);
    EXPECT_EQ(reader.ReadChar(), 'a');
    // The copy takes over the position and the bytes already loaded, so both readers go on from
    // 'b' independently, and one stream read serves them both.
    CStreamReader copy(reader);
    EXPECT_EQ(stream.GetReferenceCount(), 2u);
    EXPECT_EQ(copy.ReadChar(), 'b');
    EXPECT_EQ(reader.ReadChar(), 'b');
    EXPECT_EQ(copy.ReadAll(), "cdef");
    EXPECT_EQ(reader.GetPosition(), 2u);
    EXPECT_EQ(stream.m_ReadSizes.size(), 1u);
}

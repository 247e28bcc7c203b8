/*
 * Checks what CStreamWriter produces in a caller's CBuffer and in a stream. Into a buffer the
 * bytes go straight from position 0; for a stream they are collected and passed on in blocks of
 * 4096, with the remainder sent by Flush or the destructor. Several tests therefore close the
 * writer's scope before they look at the result. The later cases check that a failed write shows
 * up at Flush and stays reported.
 */
#include "foundation/StreamWriter.h"

#include "foundation/Buffer.h"
#include "foundation/File.h"
#include "foundation/StreamReader.h"

#include "tests/foundation/TestStreams.h"
#include "tests/support/CheckFailure.h"

using Base::CBuffer;
using Base::CStreamWriter;
using Base::CString;
using TestSupport::CMemoryStream;
using TestSupport::MakeBuffer;

TEST(StreamWriterTest, TextSide)
{
    CBuffer buffer;
    {
        CStreamWriter writer(buffer);
        // WriteLine adds a carriage return and a line feed, WriteWord a space, and Write nothing.
        // The line count follows line feeds, so the one inside "f\ng" counts as well.
        writer.WriteLine("ab");
        EXPECT_EQ(writer.GetLine(), 1u);
        writer.WriteWord("cd");
        writer.PutChar('e');
        writer.Write("f\ng");
        EXPECT_EQ(writer.GetLine(), 2u);
        EXPECT_EQ(writer.GetStream(), nullptr);
        EXPECT_TRUE(writer.Flush());
    }
    EXPECT_EQ(buffer, MakeBuffer({'a', 'b', 13, 10, 'c', 'd', ' ', 'e', 'f', 10, 'g'}));
}

TEST(StreamWriterTest, BinarySide)
{
    CBuffer buffer;
    CStreamWriter writer(buffer);
    // The literal "zy" must come out as text with its NUL, as a CString does. Without an overload
    // for character pointers, C++ would convert it to bool and write a single 1.
    writer << 0x01020304u << CString("abc") << int16_t(-2) << int8_t(-128) << true << 1.0f << "zy"
           << uint64_t(0x0102030405060708ull);
    const uint8_t bytes[] = {9, 8};
    writer.Write(bytes, 2);
    writer.Write(MakeBuffer({7}));
    EXPECT_EQ(buffer, MakeBuffer({4,    3,   2,   1, 'a', 'b', 'c', 0, 0xFE, 0xFF, 0x80, 1, 0, 0, 0x80,
                                  0x3F, 'z', 'y', 0, 8,   7,   6,   5, 4,    3,    2,    1, 9, 8, 7}));

    // Every byte 10 counts as a line, wherever it is in a number.
    EXPECT_EQ(writer.GetLine(), 0u);
    writer << uint16_t(10);
    EXPECT_EQ(writer.GetLine(), 1u);
    // The first value has near misses (0x8A, 0x09, 0x0B) and adds no line. The others add 8, 6, 1,
    // 1 and 4, since 0x0A000A0A0A0A0A0B holds six bytes of 10.
    writer << 0x0B09FF8Au << uint64_t(0x0A0A0A0A0A0A0A0Aull) << uint64_t(0x0A000A0A0A0A0A0Bull) << int16_t(0x0A0B)
           << uint8_t(10) << 0x0A0A0A0Au;
    EXPECT_EQ(writer.GetLine(), 1u + 8u + 6u + 1u + 1u + 4u);
}

TEST(StreamWriterTest, RoundTripThroughTheReader)
{
    CBuffer buffer;
    {
        CStreamWriter writer(buffer);
        // The empty string at the end still writes its terminator, which the reader needs in order
        // to give back an empty string.
        writer << int64_t(-5) << uint32_t(4000000000u) << int32_t(-7) << uint16_t(65535) << uint8_t(200)
               << false << 3.25f << CString("name") << CString();
    }
    Base::CStreamReader reader(buffer);
    int64_t iLong = 0;
    uint32_t uInt = 0;
    int32_t iInt = 0;
    uint16_t uShort = 0;
    uint8_t uByte = 0;
    // Starts as true, so that the false written above has to be read to pass.
    bool bValue = true;
    float fValue = 0;
    CString strName, strEmpty;
    reader >> iLong >> uInt >> iInt >> uShort >> uByte >> bValue >> fValue >> strName >> strEmpty;
    EXPECT_EQ(iLong, -5);
    EXPECT_EQ(uInt, 4000000000u);
    EXPECT_EQ(iInt, -7);
    EXPECT_EQ(uShort, 65535);
    EXPECT_EQ(uByte, 200);
    EXPECT_FALSE(bValue);
    EXPECT_EQ(fValue, 3.25f);
    EXPECT_EQ(strName, "name");
    EXPECT_EQ(strEmpty, "");
    EXPECT_TRUE(reader.IsEndOfStream());
}

TEST(StreamWriterTest, OverwritesACallersBufferFromTheStart)
{
    // The writer replaces the first 3 of the 10 bytes and neither appends nor cuts the buffer
    // short.
    CBuffer buffer(10);
    {
        CStreamWriter writer(buffer);
        writer.Write("xyz");
    }
    EXPECT_EQ(buffer.GetSize(), 10u);
    EXPECT_EQ(*buffer[0], 'x');
    EXPECT_EQ(*buffer[2], 'z');
    EXPECT_EQ(*buffer[3], 0);
}

TEST(StreamWriterTest, ACallersBufferGrowsGeometrically)
{
    // Many small writes move the bytes a handful of times, not once per write.
    CBuffer buffer(3);
    uint32_t uGrowths = 0;
    {
        CStreamWriter writer(buffer);
        uint32_t uCapacity = buffer.GetCapacity();
        for (uint32_t i = 0; i < 40000; ++i)
        {
            writer << i;
            if (buffer.GetCapacity() != uCapacity)
            {
                ++uGrowths;
                uCapacity = buffer.GetCapacity();
            }
        }
    }
    EXPECT_EQ(buffer.GetSize(), 160000u);
    // Starting from about 3 bytes, doubling would reach 160000 in about 16 steps; growing at each
    // write would take tens of thousands.
    EXPECT_LT(uGrowths, 40u);
    uint32_t uLast = 0;
    buffer.Read(&uLast, 159996, 4);
    EXPECT_EQ(uLast, 39999u);

    // A block write longer than a flush goes out in blocks of 4096 bytes.
    CMemoryStream stream;
    {
        CStreamWriter writer(stream);
        // One byte ahead of the block makes 10001 in all, which goes out as 4096 + 4096 + 1809.
        writer << uint8_t(7);
        const CBuffer block(10000);
        writer.Write(block);
    }
    EXPECT_EQ(stream.m_WriteSizes, (std::vector<uint32_t>{4096, 4096, 1809}));
}

TEST(StreamWriterTest, FlushesAStreamEvery4096Bytes)
{
    CMemoryStream stream;
    {
        CStreamWriter writer(stream);
        EXPECT_EQ(stream.GetReferenceCount(), 1u);
        // After 4095 bytes nothing has been sent; the next byte fills the block and triggers the
        // write at once.
        for (uint32_t i = 0; i < 4095; ++i)
            writer << uint8_t(i);
        EXPECT_TRUE(stream.m_WriteSizes.empty());
        writer << uint8_t(1);
        EXPECT_EQ(stream.m_WriteSizes, std::vector<uint32_t>{4096});
        for (uint32_t i = 0; i < 904; ++i)
            writer << uint8_t(i);
        EXPECT_EQ(stream.m_WriteSizes.size(), 1u);
    }
    // The rest at destruction.
    EXPECT_EQ(stream.m_WriteSizes, (std::vector<uint32_t>{4096, 904}));
    EXPECT_EQ(stream.m_Written.GetSize(), 5000u);
    EXPECT_FALSE(stream.IsReferenced());

    CMemoryStream flushed;
    CStreamWriter writer(flushed);
    writer.Write("abc");
    EXPECT_TRUE(writer.Flush());
    EXPECT_TRUE(writer.Flush()); // nothing pending
    EXPECT_EQ(flushed.m_WriteSizes, std::vector<uint32_t>{3});
}

TEST(StreamWriterTest, AShortWriteIsReported)
{
    CMemoryStream stream;
    stream.m_uWriteLimit = 5000;
    CStreamWriter writer(stream);
    // The first 4096 bytes fit under the limit of 5000. The remaining 1904 do not, but they are
    // still pending, so no error shows until Flush.
    for (uint32_t i = 0; i < 6000; ++i)
        writer << uint8_t(i);
    EXPECT_FALSE(writer.HasError());
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(writer.HasError());
    // It stays reported.
    writer.Write("more");
    EXPECT_FALSE(writer.Flush());
}

TEST(StreamWriterTest, WritingToAClosedFileFails)
{
    Base::CFile file;
    CStreamWriter writer(file);
    // This only collects the text, so the closed file is first noticed at Flush.
    writer.WriteLine("lost");
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(writer.HasError());
}

TEST(StreamWriterTest, InsertingAReaderCopiesTheRestAndChains)
{
    const CBuffer source = MakeBuffer({1, 2, 3, 4});
    Base::CStreamReader reader(source);
    // The copy starts at the reader's current position, so the leading 1 is not written.
    reader.Skip(1);
    CBuffer buffer;
    CStreamWriter writer(buffer);
    (writer << reader) << uint8_t(9);
    EXPECT_EQ(buffer, MakeBuffer({2, 3, 4, 9}));
}

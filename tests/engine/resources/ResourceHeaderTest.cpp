/*
 * Tests of the resource header in its two forms, text lines starting with "ZKA" and 59 bytes
 * starting with "ZKB". SampleHeader makes a filled header, Write turns it into bytes and Read
 * parses bytes into a new header, with or without comparing the header CRC. Many tests damage the
 * written bytes between those two steps and see which reads still succeed. The CRC rule itself is
 * worked out a second time with zlib, so the header's own code is not its only judge.
 */
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include "tests/engine/resources/ResourceTestSupport.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>

using namespace Engine;

using ResourceTest::BufferOf;

namespace
{
std::string StringOf(const Base::CBuffer& _Buffer)
{
    return std::string(reinterpret_cast<const char*>(_Buffer.GetData()), _Buffer.GetSize());
}

// Fill comes first because it sets the header up from the info; the flags, length and CRC set
// after it are the values the tests expect.
CResourceHeader SampleHeader(int _iEncoding)
{
    CResourceInfo info(_iEncoding, "tvk", "material", 3, true, nullptr, nullptr);
    CResourceHeader header;
    header.Fill(info);
    header.SetFlags(ResourceHeaderFlag::CompressedData);
    header.SetDataLength(1234);
    // Built from a single number, the CRC object holds that number as it is; nothing is computed
    // from it.
    header.SetDataCRC(Base::CCRC32(0xCAFEBABEu));
    return header;
}

// Takes the header by non-const reference. After the call its stored header CRC equals the
// computed one, which TextFormRoundTrip relies on.
std::string Write(CResourceHeader& _Header)
{
    Base::CBuffer buffer;
    {
        Base::CStreamWriter writer(buffer);
        _Header.Write(writer);
    }
    return StringOf(buffer);
}

// A failed check leaves header.Read as an exception, so no half-read header is returned. With
// _bCheck false the form of the fields is still tested, but not the header CRC.
CResourceHeader Read(const std::string& _strBytes, bool _bCheck)
{
    Base::CBuffer buffer = BufferOf(_strBytes);
    Base::CStreamReader reader(buffer);
    CResourceHeader header(_bCheck);
    header.Read(reader);
    return header;
}

// zlib inverts the start value on entry. Passing the inverted previous result therefore makes the
// next piece start from that result itself: 0x12345678 goes in as 0xEDCBA987 and becomes
// 0x12345678 again. Ordinary continuation would pass the result unchanged, which is why the chain
// differs from one CRC over the joined bytes.
uint32_t ZlibPiece(uint32_t _uPrevious, const void* _pData, size_t _uLength, bool _bFirst)
{
    const uLong uStart = _bFirst ? 0 : (_uPrevious ^ 0xFFFFFFFFu);
    return uint32_t(crc32(uStart, static_cast<const Bytef*>(_pData), uInt(_uLength)));
}
} // namespace

TEST(ResourceHeader, HeaderCRCIsTheChainedCRCOfItsSevenPieces)
{
    // The usual check value of CRC-32, to be sure that zlib computes the expected variant before
    // it is used as the measure.
    ASSERT_EQ(crc32(0, reinterpret_cast<const Bytef*>("123456789"), 9), 0xCBF43926u);

    const CResourceHeader header = SampleHeader(1);
    // The initializer fills the other 24 bytes with zeros, and the whole 32-byte field enters the
    // CRC, not just the name.
    char type[32] = "material";
    // Version 1.3 is the number 0x00010003, lowest byte first. In the same way 1234 is 0x04D2 and
    // gives D2 04 00 00 below.
    const uint8_t version[4] = {3, 0, 1, 0};
    const uint8_t flags[4] = {4, 0, 0, 0};
    const uint8_t length[4] = {0xD2, 0x04, 0, 0};
    const uint8_t dataCRC[4] = {0xBE, 0xBA, 0xFE, 0xCA};
    uint32_t z = ZlibPiece(0, "ZKB", 3, true);
    z = ZlibPiece(z, "tvk\0", 4, false);
    z = ZlibPiece(z, type, 32, false);
    z = ZlibPiece(z, version, 4, false);
    z = ZlibPiece(z, flags, 4, false);
    z = ZlibPiece(z, length, 4, false);
    z = ZlibPiece(z, dataCRC, 4, false);
    EXPECT_EQ(header.ComputeHeaderCRC().GetValue(), z);

    // Not the plain CRC of the 55 bytes.
    std::string joined = std::string("ZKB") + std::string("tvk\0", 4) + std::string(type, 32) +
                         std::string(reinterpret_cast<const char*>(version), 4) +
                         std::string(reinterpret_cast<const char*>(flags), 4) +
                         std::string(reinterpret_cast<const char*>(length), 4) +
                         std::string(reinterpret_cast<const char*>(dataCRC), 4);
    // 3 + 4 + 32 and four fields of 4 bytes make 55; the header CRC itself is not part of the sum.
    ASSERT_EQ(joined.size(), 55u);
    EXPECT_NE(header.ComputeHeaderCRC().GetValue(),
              uint32_t(crc32(0, reinterpret_cast<const Bytef*>(joined.data()), uInt(joined.size()))));
}

TEST(ResourceHeader, TextFormRoundTrip)
{
    CResourceHeader header = SampleHeader(0);
    const std::string strText = Write(header);
    // One line each for signature, format, type, version, flags, data length, data CRC and header
    // CRC. The version is major then minor, and 3405691582 is 0xCAFEBABE in decimal.
    const std::string strExpected =
        "ZKA\r\ntvk\r\nmaterial\r\n1 3\r\nCompressedData\r\n1234\r\n3405691582\r\n" +
        std::to_string(header.GetHeaderCRC().GetValue()) + "\r\n";
    EXPECT_EQ(strText, strExpected);
    EXPECT_EQ(header.GetHeaderCRC(), header.ComputeHeaderCRC());

    const CResourceHeader back = Read(strText, true);
    EXPECT_TRUE(back.IsText());
    EXPECT_EQ(back.GetFormatText(), "tvk");
    EXPECT_EQ(back.GetTypeText(), "material");
    EXPECT_EQ(back.GetMajorVersion(), 1);
    EXPECT_EQ(back.GetMinorVersion(), 3);
    EXPECT_EQ(back.GetFlags(), uint32_t(ResourceHeaderFlag::CompressedData));
    EXPECT_EQ(back.GetDataLength(), 1234u);
    EXPECT_EQ(back.GetDataCRC().GetValue(), 0xCAFEBABEu);
    EXPECT_EQ(back.GetHeaderCRC(), header.GetHeaderCRC());
}

TEST(ResourceHeader, BinaryFormIs59LittleEndianBytes)
{
    CResourceHeader header = SampleHeader(1);
    const std::string strBytes = Write(header);
    // The 55 bytes that enter the CRC, followed by the 4 bytes of the CRC at offset 55.
    ASSERT_EQ(strBytes.size(), CResourceHeader::BinarySize);
    EXPECT_EQ(strBytes.substr(0, 3), "ZKB");
    EXPECT_EQ(strBytes.substr(3, 4), std::string("tvk\0", 4));
    EXPECT_EQ(strBytes.substr(7, 32), std::string("material") + std::string(24, '\0'));
    EXPECT_EQ(strBytes.substr(39, 4), std::string("\x03\x00\x01\x00", 4));
    EXPECT_EQ(strBytes.substr(43, 4), std::string("\x04\x00\x00\x00", 4));
    EXPECT_EQ(strBytes.substr(47, 4), std::string("\xD2\x04\x00\x00", 4));
    EXPECT_EQ(strBytes.substr(51, 4), std::string("\xBE\xBA\xFE\xCA", 4));
    uint32_t uHeaderCRC = 0;
    // The copy takes the bytes in the order of the machine, so this comparison needs a
    // little-endian one.
    std::memcpy(&uHeaderCRC, strBytes.data() + 55, 4);
    EXPECT_EQ(uHeaderCRC, header.ComputeHeaderCRC().GetValue());

    const CResourceHeader back = Read(strBytes, true);
    EXPECT_TRUE(back.IsBinary());
    EXPECT_EQ(back.GetTypeText(), "material");
    EXPECT_EQ(back.GetVersion(), header.GetVersion());
    EXPECT_EQ(back.GetDataLength(), 1234u);
}

TEST(ResourceHeader, FillTruncatesFormatAndType)
{
    // Fill keeps 3 letters of the format and 31 of the type, fewer than the 4 and 32 that Read
    // accepts. The version splits at 16 bits: 0x12345 is major 1, minor 0x2345.
    CResourceInfo info(1, "pvkx", std::string(40, 't'), 0x12345, true, nullptr, nullptr);
    CResourceHeader header;
    header.Fill(info);
    EXPECT_EQ(header.GetSignatureLetter(2), 'B');
    EXPECT_EQ(header.GetFormatText(), "pvk");
    EXPECT_EQ(header.GetTypeText(), std::string(31, 't'));
    EXPECT_EQ(header.GetMajorVersion(), 1);
    EXPECT_EQ(header.GetMinorVersion(), 0x2345);
}

TEST(ResourceHeader, ReadAcceptsLowerCaseSignaturesAndUnterminatedTypes)
{
    CResourceHeader header = SampleHeader(1);
    std::string strBytes = Write(header);
    strBytes[0] = 'z';
    strBytes[1] = 'k';
    strBytes[2] = 'b';
    EXPECT_TRUE(Read(strBytes, false).IsBinary());
    EXPECT_CHECK_FAILS(Read(strBytes, true), "Header CRC does not match"); // the signature is part of the CRC

    // A type field of 32 letters without NUL is read with a bounded copy.
    std::memset(strBytes.data() + 7, 'q', 32);
    // Read without the CRC comparison, since the signature and type no longer match the stored
    // CRC. All 32 letters count even though no NUL ends them.
    EXPECT_EQ(Read(strBytes, false).GetTypeText(), std::string(32, 'q'));

    CResourceHeader text = SampleHeader(0);
    std::string strText = Write(text);
    strText.replace(0, 3, "zka");
    EXPECT_TRUE(Read(strText, false).IsText());
}

TEST(ResourceHeader, ReadFailures)
{
    struct SCase
    {
        std::string m_strBytes;
        const char* m_pMessage;
    };
    const SCase cases[] = {
        {"", "Invalid file signature"},
        {"ZX", "Invalid file signature"},
        {"AKA\r\n", "Invalid file signature"},
        {"ZKC\r\n", "Invalid file signature"},
        {"ZKA junk\r\n", "Invalid file signature"},
        {"ZKA\r\ntvkxx\r\n", "Invalid data format"},
        {"ZKA\r\ntvk\r\n" + std::string(33, 'a') + "\r\n", "Invalid data length"},
        {"ZKA\r\ntvk\r\nmaterial\r\n1\r\n", "Invalid file version"},
        {"ZKA\r\ntvk\r\nmaterial\r\n1 0 0\r\n", "Invalid file version"},
        {"ZKA\r\ntvk\r\nmaterial\r\n\r\n", "Invalid file version"},
    };
    for (const SCase& testCase : cases)
    {
        // Adds the input to a failure message, as the cases share the same line of code.
        SCOPED_TRACE(testCase.m_strBytes);
        EXPECT_CHECK_FAILS(Read(testCase.m_strBytes, false), testCase.m_pMessage);
    }

    // Exactly 4 and 32 characters are fine.
    const CResourceHeader limits =
        Read("ZKA\r\nabcd\r\n" + std::string(32, 'b') + "\r\n2 7\r\n\r\n0\r\n0\r\n0\r\n", false);
    EXPECT_EQ(limits.GetFormatText(), "abcd");
    EXPECT_EQ(limits.GetTypeText(), std::string(32, 'b'));
    // Major 2 sits in the upper 16 bits and minor 7 in the lower, which gives 0x20007.
    EXPECT_EQ(limits.GetVersion(), (2u << 16) | 7u);
}

TEST(ResourceHeader, ChangedTypeLetterFailsTheHeaderCRCOnlyWhenChecked)
{
    CResourceHeader header = SampleHeader(0);
    std::string strText = Write(header);
    // The first match is the type line, and only one letter changes case, so the form stays valid
    // and the CRC alone can notice it.
    strText[strText.find("material")] = 'M';
    EXPECT_CHECK_FAILS(Read(strText, true), "Header CRC does not match");
    EXPECT_EQ(Read(strText, false).GetTypeText(), "Material");
}

TEST(ResourceHeader, FlagsText)
{
    struct SCase
    {
        const char* m_pText;
        uint32_t m_uFlags;
    };
    // Names must match exactly, in case and spacing: "CheckDataLength " with its trailing space
    // counts as unknown. Unknown and empty parts are skipped without spoiling the others.
    const SCase reads[] = {
        {"", 0},
        {"CheckDataLength", 2},
        {"CompressedData", 4},
        {"CompressedData|CheckDataLength", 6},
        {"CompressedData|bogus", 4},
        {"CheckDataLength |CompressedData", 4},
        {"compresseddata", 0},
        {"|CompressedData|", 4},
    };
    for (const SCase& testCase : reads)
        EXPECT_EQ(CResourceHeader::FlagsFromText(testCase.m_pText), testCase.m_uFlags) << testCase.m_pText;

    EXPECT_EQ(CResourceHeader::FlagsToText(0), "");
    EXPECT_EQ(CResourceHeader::FlagsToText(2), "CheckDataLength");
    EXPECT_EQ(CResourceHeader::FlagsToText(4), "CompressedData");
    // The lower bit is named first, whatever order a text had when it was read.
    EXPECT_EQ(CResourceHeader::FlagsToText(6), "CheckDataLength|CompressedData");
    EXPECT_EQ(CResourceHeader::FlagsToText(0xFFFFFFFFu), "CheckDataLength|CompressedData");
    EXPECT_EQ(CResourceHeader::MaskFlags(0xFFFFFFFFu), 6u);

    // Unknown flag bits are dropped when set, so what is written (and its
    // header CRC) is what is read back, in both forms.
    for (int iEncoding : {0, 1})
    {
        CResourceHeader header = SampleHeader(iEncoding);
        header.SetFlags(0xFFFFFFFFu);
        EXPECT_EQ(header.GetFlags(), 6u);
        // Declared outside the macro so that the header read inside it can still be looked at
        // afterwards.
        CResourceHeader back;
        EXPECT_NO_CHECK_FAILURE(back = Read(Write(header), true));
        EXPECT_EQ(back.GetFlags(), 6u) << iEncoding;
    }
}

TEST(ResourceHeader, ATextLineWithANulKeepsThePartBeforeIt)
{
    // A type or format line holding a NUL: the field keeps what comes before
    // it, and zeros, which is what the text form writes back; the header CRC
    // is checked against that, so a header written back reads back.
    struct SCase
    {
        const char* m_pLine;
        std::string m_strDamaged;
        const char* m_pType;
        const char* m_pFormat;
    };
    // The explicit lengths 9 and 4 keep the NUL and the letters behind it; without them the
    // strings would end at the NUL.
    const SCase cases[] = {
        {"material", std::string("mate\0rial", 9), "mate", "tvk"},
        {"tvk", std::string("tv\0k", 4), "material", "tv"},
    };
    for (const SCase& test : cases)
    {
        CResourceHeader header = SampleHeader(0);
        std::string strText = Write(header);
        // With the line breaks around it, the search matches a whole line only, not the same
        // letters inside another one.
        const std::string strLine = "\r\n" + std::string(test.m_pLine) + "\r\n";
        strText.replace(strText.find(strLine), strLine.size(), "\r\n" + test.m_strDamaged + "\r\n");
        // Not checked, because the stored header CRC was made for the undamaged line.
        CResourceHeader back = Read(strText, false);
        EXPECT_EQ(back.GetTypeText(), test.m_pType) << test.m_pLine;
        EXPECT_EQ(back.GetFormatText(), test.m_pFormat) << test.m_pLine;
        CResourceHeader again;
        // Writing computes the CRC from the shortened fields, so this time the read can check it.
        EXPECT_NO_CHECK_FAILURE(again = Read(Write(back), true));
        EXPECT_EQ(again.GetTypeText(), test.m_pType) << test.m_pLine;
    }
}

TEST(ResourceHeader, Accessors)
{
    CResourceHeader header;
    // A new header has version 1.0 but no form yet: it is neither text nor binary until SetFormat
    // or a read decides.
    EXPECT_EQ(header.GetMajorVersion(), 1);
    EXPECT_EQ(header.GetMinorVersion(), 0);
    EXPECT_FALSE(header.IsText());
    EXPECT_FALSE(header.IsBinary());
    header.SetFormat(0);
    EXPECT_TRUE(header.IsText());
    header.SetFormat(1);
    EXPECT_TRUE(header.IsBinary());
    // 0 stands for text; another number such as 7 is taken as binary, just like 1.
    header.SetFormat(7);
    EXPECT_TRUE(header.IsBinary());
    header.SetVersion(0xABCD1234u);
    EXPECT_EQ(header.GetMajorVersion(), 0xABCD);
    EXPECT_EQ(header.GetMinorVersion(), 0x1234);
}

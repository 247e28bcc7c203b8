#include "engine/render/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using Engine::InflateInto;

namespace
{
// zlib's verdict on the same task: the stream inflated by one call into
// _uOutSize bytes, which must all come out (what follows is not looked at).
bool InflateWithZlib(const std::vector<uint8_t>& _Stream, size_t _uOutSize, std::vector<uint8_t>& _Out)
{
    _Out.assign(_uOutSize, 0);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(_Stream.data());
    stream.avail_in = uInt(_Stream.size());
    stream.next_out = _Out.data();
    stream.avail_out = uInt(_uOutSize);
    inflate(&stream, Z_FINISH);
    const bool bFull = stream.avail_out == 0;
    inflateEnd(&stream);
    return bFull;
}

std::vector<uint8_t> DeflateWithZlib(const std::vector<uint8_t>& _Data, int _iLevel, int _iStrategy)
{
    z_stream stream{};
    deflateInit2(&stream, _iLevel, Z_DEFLATED, 15, 8, _iStrategy);
    std::vector<uint8_t> out(deflateBound(&stream, uLong(_Data.size())));
    stream.next_in = const_cast<Bytef*>(_Data.data());
    stream.avail_in = uInt(_Data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Bytes like filtered image rows: runs, repeats at short and long
// distances, small differences and noise.
std::vector<uint8_t> ImageLikeBytes(size_t _uCount, uint32_t _uSeed)
{
    std::mt19937 random(_uSeed);
    std::vector<uint8_t> bytes;
    bytes.reserve(_uCount);
    while (bytes.size() < _uCount)
    {
        const uint32_t uKind = random() % 5;
        const size_t uRun = 1 + random() % 300;
        for (size_t i = 0; i < uRun && bytes.size() < _uCount; ++i)
        {
            if (uKind == 0)
                bytes.push_back(0);
            else if (uKind == 1)
                bytes.push_back(uint8_t(random()));
            else if (uKind == 2 && bytes.size() >= 4)
                bytes.push_back(bytes[bytes.size() - 4]);
            else if (uKind == 3 && bytes.size() > 20000)
                bytes.push_back(bytes[bytes.size() - 20000 + i % 7]);
            else
                bytes.push_back(uint8_t(random() % 5));
        }
    }
    return bytes;
}

// Our inflate against zlib's on one stream and output size: the same verdict
// and, when both fill the output, the same bytes.
void ExpectSameAsZlib(const std::vector<uint8_t>& _Stream, size_t _uOutSize, const std::string& _strWhat)
{
    std::vector<uint8_t> expected;
    const bool bZlib = InflateWithZlib(_Stream, _uOutSize, expected);
    // A little room after the output: nothing may be written there.
    std::vector<uint8_t> out(_uOutSize + 64, 0xA5);
    const bool bOurs = InflateInto(_Stream.data(), _Stream.size(), out.data(), _uOutSize);
    ASSERT_EQ(bOurs, bZlib) << _strWhat;
    for (size_t i = _uOutSize; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xA5) << _strWhat << ": written past the output at " << i;
    if (bZlib)
    {
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << _strWhat;
    }
}
} // namespace

// Streams of every kind of block zlib writes (stored, fixed, dynamic, runs,
// long distances, several blocks), asked for all of their bytes, fewer, and
// one more.
TEST(InflateTest, InflatesWhatZlibWritesAsZlibDoes)
{
    struct SCase
    {
        const char* m_pName;
        int m_iLevel;
        int m_iStrategy;
    };
    const SCase cases[] = {
        {"stored", 0, Z_DEFAULT_STRATEGY},
        {"fastest", 1, Z_DEFAULT_STRATEGY},
        {"default", 6, Z_DEFAULT_STRATEGY},
        {"best", 9, Z_DEFAULT_STRATEGY},
        {"filtered", 6, Z_FILTERED},
        {"Huffman only", 6, Z_HUFFMAN_ONLY},
        {"runs", 6, Z_RLE},
        {"fixed codes", 6, Z_FIXED},
    };
    const size_t sizes[] = {1, 3, 258, 1000, 70000, 200000};
    uint32_t uSeed = 1;
    for (const SCase& test : cases)
        for (size_t uSize : sizes)
        {
            const std::vector<uint8_t> data = ImageLikeBytes(uSize, uSeed++);
            const std::vector<uint8_t> stream = DeflateWithZlib(data, test.m_iLevel, test.m_iStrategy);
            const std::string strWhat = std::string(test.m_pName) + ", " + std::to_string(uSize) + " bytes";
            std::vector<uint8_t> out(uSize);
            ASSERT_TRUE(InflateInto(stream.data(), stream.size(), out.data(), uSize)) << strWhat;
            ASSERT_EQ(out, data) << strWhat;
            for (size_t uAsked : {uSize / 2, uSize - 1, uSize + 1})
                ExpectSameAsZlib(stream, uAsked, strWhat + ", " + std::to_string(uAsked) + " asked");
        }
}

// Damaged streams: every truncation of a short one, bits flipped in streams of
// each kind, and random bytes behind a valid header (which exercise the
// refusals: bad block types, over-subscribed and incomplete codes, bad
// repeats, distances too far back, lengths that do not match in stored
// blocks). Both inflates agree on each.
TEST(InflateTest, AgreesWithZlibOnDamagedAndRandomStreams)
{
    const std::vector<uint8_t> data = ImageLikeBytes(5000, 42);
    for (int iLevel : {0, 1, 9})
    {
        const std::vector<uint8_t> stream = DeflateWithZlib(data, iLevel, Z_DEFAULT_STRATEGY);
        for (size_t uLength = 0; uLength < stream.size(); uLength += iLevel == 0 ? 97 : 1)
            ExpectSameAsZlib(std::vector<uint8_t>(stream.begin(), stream.begin() + long(uLength)),
                             data.size(),
                             "level " + std::to_string(iLevel) + " cut at " + std::to_string(uLength));
    }

    std::mt19937 random(3);
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FIXED, Z_RLE, Z_HUFFMAN_ONLY};
    for (int iRound = 0; iRound < 3000; ++iRound)
    {
        const std::vector<uint8_t> source = ImageLikeBytes(200 + random() % 3000, uint32_t(iRound));
        std::vector<uint8_t> stream = DeflateWithZlib(source, 1 + int(random() % 9), strategies[iRound % 4]);
        const int iFlips = 1 + int(random() % 3);
        for (int i = 0; i < iFlips; ++i)
        {
            // Mostly within the first block's header, where the codes are.
            const size_t uSpan = random() % 2 ? std::min<size_t>(stream.size(), 40) : stream.size();
            stream[random() % uSpan] ^= uint8_t(1u << (random() % 8));
        }
        ExpectSameAsZlib(stream, source.size(), "flipped, round " + std::to_string(iRound));
    }

    for (int iRound = 0; iRound < 3000; ++iRound)
    {
        std::vector<uint8_t> stream = {0x78, 0x9C};
        const size_t uLength = 1 + random() % 200;
        for (size_t i = 0; i < uLength; ++i)
            stream.push_back(uint8_t(random()));
        ExpectSameAsZlib(stream, 1 + random() % 2000, "random, round " + std::to_string(iRound));
    }

    const std::vector<uint8_t> headers[] = {
        {0x78, 0x9D}, // check fails
        {0x79, 0x18}, // method 9
        {0x88, 0x1C}, // window of 64 KiB
        {0x78, 0x20}, // preset dictionary
        {0x78},       // cut
    };
    for (const std::vector<uint8_t>& header : headers)
    {
        std::vector<uint8_t> stream = DeflateWithZlib(data, 6, Z_DEFAULT_STRATEGY);
        stream.erase(stream.begin(), stream.begin() + 2);
        stream.insert(stream.begin(), header.begin(), header.end());
        ExpectSameAsZlib(stream, data.size(), "header " + std::to_string(header[0]));
        EXPECT_FALSE(
            InflateInto(stream.data(), stream.size(), std::vector<uint8_t>(data.size()).data(), data.size()));
    }
}

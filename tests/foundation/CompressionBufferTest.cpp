// The compression buffer over zlib, including streams from and to other zlib
// users (the fixtures in tests/data/foundation/zlib were made with Python's
// zlib module: python-level9.zlib = zlib.compress(plain.bin, 9)).

#include "foundation/CompressionBuffer.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

using namespace Base;

namespace
{
// Takes the length from the string, so zero bytes inside it are kept.
CBuffer BufferOfString(const std::string& _strBytes)
{
    CBuffer buffer;
    buffer.Assign(_strBytes.data(), uint32_t(_strBytes.size()));
    return buffer;
}

// A missing file only records a failure and gives an empty buffer, so callers that need the bytes
// must check the size.
CBuffer ReadBufferFile(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    EXPECT_TRUE(file.good()) << _strPath;
    // The extra parentheses keep this from being read as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return BufferOfString(bytes);
}

// The stream closes on return, so another process can then read the whole file.
void WriteBufferFile(const std::string& _strPath, const CBuffer& _Buffer)
{
    std::ofstream file(_strPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(_Buffer.GetData()), _Buffer.GetSize());
}

// Text with repeats, so that it really compresses.
CBuffer SampleData(uint32_t _uLines)
{
    std::string text;
    for (uint32_t u = 0; u < _uLines; ++u)
        text += "Assault " + std::to_string(u) + " sends " + std::to_string(u % 17) + " creeps\r\n";
    return BufferOfString(text);
}

// The same sum as zlib's compressBound, the most a stream of this size can take. For 10000 bytes
// it is 10000 + 2 + 0 + 0 + 13 = 10015, and for none it is 13.
uint32_t BoundOf(uint32_t _uSize)
{
    return _uSize + (_uSize >> 12) + (_uSize >> 14) + (_uSize >> 25) + 13;
}

// Runs python3 with the arguments; -1 when it cannot be started.
int RunPython(const std::vector<std::string>& _Arguments)
{
    std::vector<char*> argv;
    std::string strProgram = "python3";
    argv.push_back(strProgram.data());
    // The argument list needs writable characters, so the strings are copied. The copies must not
    // change or go away before the spawn, as argv points into them.
    std::vector<std::string> arguments = _Arguments;
    for (std::string& strArgument : arguments)
        argv.push_back(strArgument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number directly and does not report through errno. The child gets this
    // process's environment.
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int iStatus = 0;
    // A signal can interrupt the wait before the child has ended; only then is it tried again.
    while (waitpid(pid, &iStatus, 0) < 0)
    {
        if (errno != EINTR)
            return -1;
    }
    // A spawn may succeed and the program still fail to start in the child, which then exits with
    // 127.
    if (WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 127)
        return -1;
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}
} // namespace

TEST(CompressionBuffer, RoundTripRestoresBytesAndSize)
{
    const CBuffer plain = SampleData(400);
    CCompressionBuffer buffer;
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_FALSE(buffer.IsCompressed());
    // Before compressing, the compressed size is only the upper bound, enough to reserve room.
    EXPECT_EQ(BoundOf(plain.GetSize()), buffer.SetPlainData(plain));
    EXPECT_EQ(BoundOf(plain.GetSize()), buffer.GetCompressedSize());
    EXPECT_EQ(plain.GetSize(), buffer.GetSize());
    EXPECT_EQ(plain, buffer.GetBuffer());

    ASSERT_TRUE(buffer.Compress());
    EXPECT_TRUE(buffer.IsCompressed());
    // Compressing drops the plain bytes but remembers their number, which Uncompress needs.
    EXPECT_TRUE(buffer.GetPlainBuffer().IsEmpty());
    EXPECT_EQ(plain.GetSize(), buffer.GetPlainSize());
    EXPECT_LT(buffer.GetCompressedSize(), plain.GetSize() / 4);
    EXPECT_EQ(buffer.GetCompressedSize(), buffer.GetBuffer().GetSize());
    // GetSize follows the current form: compressed bytes now, plain bytes before.
    EXPECT_EQ(buffer.GetCompressedSize(), buffer.GetSize());

    const CBuffer compressed = buffer.GetBuffer();
    EXPECT_TRUE(buffer.Compress()); // a second time changes nothing
    EXPECT_EQ(compressed, buffer.GetBuffer());

    ASSERT_TRUE(buffer.Uncompress());
    EXPECT_FALSE(buffer.IsCompressed());
    EXPECT_EQ(plain, buffer.GetBuffer());
    EXPECT_EQ(plain.GetSize(), buffer.GetSize());
    EXPECT_TRUE(buffer.Uncompress()); // already plain
    EXPECT_EQ(plain, buffer.GetPlainBuffer());
}

TEST(CompressionBuffer, EmptyDataMakesAValidStream)
{
    CCompressionBuffer buffer;
    EXPECT_EQ(13u, buffer.SetPlainData(CBuffer()));
    ASSERT_TRUE(buffer.Compress());
    // Even without data a zlib stream has a header and a checksum.
    EXPECT_GT(buffer.GetCompressedSize(), 0u);
    const CBuffer stream = buffer.GetBuffer();

    CCompressionBuffer back;
    back.SetCompressedData(stream, 0);
    // A stated size of 0 is enough here because the stream expands to nothing; the same size fails
    // for a stream with contents.
    ASSERT_TRUE(back.Uncompress());
    EXPECT_TRUE(back.GetPlainBuffer().IsEmpty());
    EXPECT_EQ(0u, back.GetPlainSize());
}

TEST(CompressionBuffer, FailedUncompressKeepsTheCompressedData)
{
    const CBuffer plain = SampleData(50);
    CCompressionBuffer source;
    source.SetPlainData(plain);
    ASSERT_TRUE(source.Compress());
    const CBuffer stream = source.GetBuffer();

    // One input that Uncompress must refuse: the bytes and the plain size claimed for them.
    struct SCase
    {
        const char* pWhat;
        CBuffer data;
        uint32_t uPlainSize;
    };
    // The change in the middle leaves the header and the stated size intact, so decoding or the
    // checksum has to catch it.
    CBuffer corrupt = stream;
    *corrupt[corrupt.GetSize() / 2] ^= 0x55;
    CBuffer truncated = stream;
    // Five bytes take away the four-byte checksum and the last byte of the compressed data.
    truncated.Resize(stream.GetSize() - 5);
    const SCase cases[] = {
        {"one byte too small", stream, plain.GetSize() - 1},
        {"no room at all", stream, 0},
        {"corrupt", corrupt, plain.GetSize()},
        {"truncated", truncated, plain.GetSize()},
        {"not zlib", BufferOfString("plain text, not a stream"), 100},
        {"no bytes", CBuffer(), 100},
        {"size beyond the limit", stream, CCompressionBuffer::MaxPlainSize + 1},
        {"size of 4 GiB", stream, 0xFFFFFFFFu},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        CCompressionBuffer buffer;
        // Storing does not check the bytes; even bad ones are accepted until Uncompress.
        EXPECT_EQ(c.data.GetSize(), buffer.SetCompressedData(c.data, c.uPlainSize));
        EXPECT_FALSE(buffer.Uncompress());
        EXPECT_TRUE(buffer.IsCompressed());
        EXPECT_EQ(c.data, buffer.GetBuffer());
        EXPECT_EQ(c.uPlainSize, buffer.GetPlainSize());
        EXPECT_TRUE(buffer.GetPlainBuffer().IsEmpty()); // no stale bytes
    }

    // A stated size larger than needed is fine: the bytes are cut to the real size.
    CCompressionBuffer generous;
    // The stated size is an upper limit, and a successful Uncompress replaces it with the real
    // one.
    generous.SetCompressedData(stream, plain.GetSize() + 1000);
    ASSERT_TRUE(generous.Uncompress());
    EXPECT_EQ(plain, generous.GetBuffer());
    EXPECT_EQ(plain.GetSize(), generous.GetPlainSize());
}

TEST(CompressionBuffer, ClearKeepsTheForm)
{
    CCompressionBuffer buffer;
    buffer.SetPlainData(SampleData(10));
    ASSERT_TRUE(buffer.Compress());
    buffer.Clear();
    EXPECT_TRUE(buffer.IsEmpty());
    // Clearing removes the bytes and both sizes, but the buffer still counts as compressed.
    EXPECT_TRUE(buffer.IsCompressed());
    EXPECT_EQ(0u, buffer.GetPlainSize());
    EXPECT_EQ(0u, buffer.GetCompressedSize());

    // The writable plain bytes are what Compress takes.
    CCompressionBuffer edited;
    edited.SetPlainData(BufferOfString("abc"));
    // The plain size is taken again when compressing: three bytes were set, and 4 is reported
    // after this one is added.
    edited.GetPlainBuffer().PushBack('d');
    ASSERT_TRUE(edited.Compress());
    EXPECT_EQ(4u, edited.GetPlainSize());
    ASSERT_TRUE(edited.Uncompress());
    EXPECT_EQ(BufferOfString("abcd"), edited.GetBuffer());
    EXPECT_TRUE(edited.IsKindOf(CCompressionBuffer::StaticTypeId()));
}

TEST(CompressionBuffer, InflatesAStreamMadeByPython)
{
    const CBuffer plain = ReadBufferFile(TestSupport::DataPath("foundation/zlib/plain.bin"));
    const CBuffer stream = ReadBufferFile(TestSupport::DataPath("foundation/zlib/python-level9.zlib"));
    // Stops here if the fixture is missing or was replaced.
    ASSERT_EQ(47328u, plain.GetSize());
    CCompressionBuffer buffer;
    buffer.SetCompressedData(stream, plain.GetSize());
    ASSERT_TRUE(buffer.Uncompress());
    EXPECT_EQ(plain, buffer.GetBuffer());
}

TEST(CompressionBuffer, PythonInflatesOurStream)
{
    const std::string strDir = TestSupport::MakeTempDir("zlib-interop");
    const CBuffer plain = SampleData(300);
    CCompressionBuffer buffer;
    buffer.SetPlainData(plain);
    ASSERT_TRUE(buffer.Compress());
    WriteBufferFile(strDir + "/ours.zlib", buffer.GetBuffer());
    WriteBufferFile(strDir + "/plain.bin", plain);

    // The script exits with 0 for equal bytes and 3 for different ones; an error raised by zlib
    // ends Python with 1.
    const int iResult = RunPython({"-c",
                                   "import sys, zlib\n"
                                   "data = zlib.decompress(open(sys.argv[1], 'rb').read())\n"
                                   "sys.exit(0 if data == open(sys.argv[2], 'rb').read() else 3)\n",
                                   strDir + "/ours.zlib", strDir + "/plain.bin"});
    if (iResult == -1)
        GTEST_SKIP() << "python3 is not available";
    EXPECT_EQ(0, iResult);
}

TEST(CompressionBuffer, InflatesTheImageDataOfARealPng)
{
    // Uses an image of the system, so the test is skipped where it is not installed.
    const std::string strPath = "/usr/share/pixmaps/debian-logo.png";
    std::ifstream file(strPath, std::ios::binary);
    if (!file.good())
        GTEST_SKIP() << strPath << " is not installed";
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    ASSERT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), bytes.substr(0, 8));

    // PNG stores its numbers with the highest byte first. The cast to uint8_t keeps bytes from
    // 0x80 up from being extended with their sign.
    auto BigEndian = [&](size_t _uAt)
    {
        return uint32_t(uint8_t(bytes[_uAt])) << 24 | uint32_t(uint8_t(bytes[_uAt + 1])) << 16 |
               uint32_t(uint8_t(bytes[_uAt + 2])) << 8 | uint32_t(uint8_t(bytes[_uAt + 3]));
    };
    uint32_t uWidth = 0, uHeight = 0, uDepth = 0, uColorType = 0, uInterlace = 0;
    std::string idat;
    // Chunks follow the eight-byte signature. Each has a length, a type and a checksum of four
    // bytes, 12 in all, around its data.
    for (size_t uAt = 8; uAt + 12 <= bytes.size();)
    {
        const uint32_t uLength = BigEndian(uAt);
        // Refuses a chunk that runs past the end of the file before its data is used.
        ASSERT_LE(uAt + 12 + uLength, bytes.size());
        const std::string type = bytes.substr(uAt + 4, 4);
        if (type == "IHDR")
        {
            // The chunk's data starts at offset 8: width and height take four bytes each, then
            // depth, colour type, compression, filter and interlace take one each.
            uWidth = BigEndian(uAt + 8);
            uHeight = BigEndian(uAt + 12);
            uDepth = uint8_t(bytes[uAt + 16]);
            uColorType = uint8_t(bytes[uAt + 17]);
            uInterlace = uint8_t(bytes[uAt + 20]);
        }
        else if (type == "IDAT")
        {
            // One zlib stream may be split over several IDAT chunks, so the parts are joined in
            // file order before inflating.
            idat += bytes.substr(uAt + 8, uLength);
        }
        uAt += 12 + uLength;
    }
    // An interlaced image is stored in several passes with rows of their own, so the size computed
    // below would not fit.
    if (uInterlace != 0)
        GTEST_SKIP() << "interlaced image";
    // Samples per pixel by PNG colour type: grey 1, RGB 3, palette 1, grey with alpha 2, RGBA 4.
    // Types 1 and 5 do not exist.
    const uint32_t channels[] = {1, 0, 3, 1, 2, 0, 4};
    ASSERT_LT(uColorType, 7u);
    // Rounds up to whole bytes: five one-bit grey pixels give (5 + 7) / 8 = 1, ten RGBA pixels of
    // depth 8 give 40.
    const uint32_t uRowBytes = (uWidth * channels[uColorType] * uDepth + 7) / 8;
    // The extra byte of each row is its filter type.
    const uint32_t uPlainSize = uHeight * (1 + uRowBytes);

    CCompressionBuffer buffer;
    buffer.SetCompressedData(BufferOfString(idat), uPlainSize);
    ASSERT_TRUE(buffer.Uncompress());
    EXPECT_EQ(uPlainSize, buffer.GetPlainSize());
    // Each row starts with its filter type, 0 to 4.
    for (uint32_t uRow = 0; uRow < uHeight; ++uRow)
        EXPECT_LE(*buffer.GetBuffer()[uRow * (1 + uRowBytes)], 4u);

    CCompressionBuffer tooSmall;
    // One byte less must fail, which shows that the computed size is exact and not merely large
    // enough.
    tooSmall.SetCompressedData(BufferOfString(idat), uPlainSize - 1);
    EXPECT_FALSE(tooSmall.Uncompress());
}

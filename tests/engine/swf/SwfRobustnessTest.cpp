// Whatever the bytes, a parse ends, or fails a check with a message for the
// artist; it never crashes, hangs or allocates out of proportion to the file.

#include "engine/swf/SwfParser.h"

#include "tests/engine/swf/SwfTestSupport.h"
#include "tests/engine/swf/support/SwfFixtures.h"
#include "tests/support/CheckFailure.h"

#include <atomic>
#include <cstddef>
#include <functional>

using namespace Engine::Swf;
using namespace SwfTest;

namespace
{
// What a parse of the bytes came to: "" when it ended, else the report.
std::string Outcome(const Bytes& _File)
{
    CRecordingParser parser;
    // Only failed checks count as an outcome. Another kind of exception leaves this function and
    // fails the test that called it.
    try
    {
        Parse(parser, _File);
    }
    catch (const TestSupport::CFailedCheck& e)
    {
        return e.what();
    }
    return "";
}

// The full list of reports that damaged files may end in. A check with another text would reach
// the artist without explaining the file, so the tests treat it as a failure.
bool IsArtistReport(const std::string& _strReport)
{
    for (const char* pText : {"SWF file test.swf is truncated", "overran its length", "is too large",
                              "You used textures with no alpha"})
    {
        if (_strReport.find(pText) != std::string::npos)
            return true;
    }
    return false;
}

// Overwrites bytes in place and never lengthens the file, so _uOffset plus the patch size must lie
// within it.
Bytes Patched(Bytes _File, size_t _uOffset, const Bytes& _Bytes)
{
    std::copy(_Bytes.begin(), _Bytes.end(), _File.begin() + std::ptrdiff_t(_uOffset));
    return _File;
}
} // namespace

TEST(SwfRobustnessTest, EveryCutEndsInATruncationOrOverrun)
{
    const CSwfTestWriter skin = SkinFixture();
    for (const Bytes& file : {skin.Finish(), skin.FinishCompressed(), ExtrasFixture()})
    {
        // The whole file has to parse first, otherwise a failing cut would prove nothing.
        EXPECT_EQ(Outcome(file), "");
        // Runs from the empty file up to one byte short of the full size.
        for (size_t uSize = 0; uSize < file.size(); ++uSize)
        {
            const std::string strReport = Outcome(Bytes(file.begin(), file.begin() + std::ptrdiff_t(uSize)));
            EXPECT_TRUE(strReport.find("is truncated") != std::string::npos ||
                        strReport.find("overran its length") != std::string::npos)
                << "cut at " << uSize << ": " << strReport;
        }
    }
}

TEST(SwfRobustnessTest, CorruptedFilesEndOrFailWithAReport)
{
    const Bytes file = SkinFixture().Finish();
    const Bytes compressed = SkinFixture().FinishCompressed();
    std::vector<Bytes> corrupted;
    // Every bit of the plain file flipped, and every byte of the compressed one.
    for (size_t i = 0; i < file.size() * 8; ++i)
    {
        Bytes flipped = file;
        // i counts bits: 13 flips bit 5 of byte 1.
        flipped[i / 8] ^= uint8_t(1u << (i % 8));
        corrupted.push_back(flipped);
    }
    for (size_t i = 0; i < compressed.size(); ++i)
    {
        Bytes flipped = compressed;
        flipped[i] ^= 0xFF;
        corrupted.push_back(flipped);
    }
    // Every tag length of the plain file made 0, one more, one less and huge.
    CRecordingParser parser;
    // The intact file is parsed once to learn where each tag starts and how long it is.
    Parse(parser, file);
    for (const CTag* pTag : parser.m_Tags)
    {
        const size_t uOffset = pTag->GetHeader().GetOffset();
        // A tag header holds the code above a 6-bit length. The length 0x3F means that a 32-bit
        // length follows: code 26 gives 0x0680, or 0x06BF with the marker, stored as BF 06.
        const uint16_t uCode = uint16_t(pTag->GetCode() << 6);
        // For a tag of length 0, such as ShowFrame, one less wraps round to 0xFFFFFFFF and is a
        // second huge length.
        for (uint32_t uLength : {0u, uint32_t(pTag->GetHeader().GetLength()) + 1, uint32_t(pTag->GetHeader().GetLength()) - 1, 0xFFFFFFF0u})
        {
            Bytes changed(file.begin(), file.begin() + std::ptrdiff_t(uOffset));
            changed.push_back(uint8_t(uCode | 0x3F));
            changed.push_back(uint8_t((uCode | 0x3F) >> 8));
            for (int i = 0; i < 4; ++i)
                changed.push_back(uint8_t(uLength >> (8 * i)));
            // Skips the old header, which is 6 bytes in the long form and 2 in the short one, so
            // the body follows the new header unchanged and only the length is wrong.
            const size_t uHeader = pTag->GetHeader().GetLength() >= 0x3F ? 6 : 2;
            changed.insert(changed.end(), file.begin() + std::ptrdiff_t(uOffset + uHeader), file.end());
            corrupted.push_back(changed);
        }
    }
    // Huge counts and sizes in hand-made tags.
    CSwfTestWriter huge;
    CBitWriter styles;
    styles.WriteUI16(1);
    WriteRect(styles, SRect{});
    for (int i = 0; i < 3; ++i)
    {
        styles.WriteUI8(0xFF);
        styles.WriteUI16(0xFFFF);
    }
    huge.Tag(2, styles.GetBytes());
    // Announces 65535 symbols, but the body ends within the name of the first.
    huge.Tag(76, {0xFF, 0xFF, 1, 0, 'a'});
    huge.Tag(36, BitsLossless2Body(1, 65535, 65535, Bytes(4, 1), 5));
    huge.Tag(36, BitsLossless2Body(2, 1024, 1024, Bytes(64, 0), 5));
    // After the id, 0xF8 starts with five set bits, which gives the rectangle 31 bits per field.
    // It would need 5 + 4 x 31 = 129 bits, and the body has 40 left.
    huge.Tag(2, {1, 0, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF});
    huge.End();
    corrupted.push_back(huge.Finish());
    corrupted.push_back(Patched(compressed, 4, {0xFF, 0xFF, 0xFF, 0xFF}));

    size_t uFailed = 0;
    // A parse that ends normally is accepted too, since a flipped bit in pixel data, for instance,
    // can leave a readable file.
    for (size_t i = 0; i < corrupted.size(); ++i)
    {
        const std::string strReport = Outcome(corrupted[i]);
        if (!strReport.empty())
        {
            ++uFailed;
            EXPECT_TRUE(IsArtistReport(strReport)) << "case " << i << ": " << strReport;
        }
    }
    // Most damage is noticed.
    EXPECT_GT(uFailed, corrupted.size() / 4);
}

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand from the sanitizer runtime, hence the guard: the hooks exist only in builds
// with AddressSanitizer.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));

namespace
{
// Counts the bytes allocated while a count runs (the hook stays installed for
// the process but counts nothing outside).
std::atomic<bool> g_bCounting{false};
std::atomic<size_t> g_uAllocated{0};

// Runs inside every allocation of the process, so it must not allocate itself; it only touches the
// two atomics.
void CountAllocation(const volatile void*, size_t _uSize)
{
    if (g_bCounting)
        g_uAllocated += _uSize;
}

// The hooks are installed as a pair, so frees need a function even though they are not counted.
// The total is the sum of all allocations, not the peak.
void IgnoreFree(const volatile void*) {}

size_t AllocatedDuring(const std::function<void()>& _Work)
{
    // The static makes this happen once per process. Installed again on each call, the hook would
    // count every allocation several times.
    static const bool s_bInstalled = __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &IgnoreFree) != 0;
    EXPECT_TRUE(s_bInstalled);
    g_uAllocated = 0;
    g_bCounting = true;
    _Work();
    g_bCounting = false;
    return g_uAllocated;
}
} // namespace

TEST(SwfRobustnessTest, BitmapsThatCannotFillTheirSizeAllocateLittle)
{
    // At 4 bytes per pixel the sizes announce about 17 GB and 4 MiB, while the bodies hold 4 and
    // 64 bytes of pixel data.
    for (const Bytes& body : {BitsLossless2Body(1, 65535, 65535, Bytes(4, 1), 5),
                              BitsLossless2Body(1, 1024, 1024, Bytes(64, 9), 5)})
    {
        CSwfTestWriter writer;
        writer.Tag(36, body);
        writer.End();
        // The file is built before counting starts, so only the parser's allocations are measured.
        const Bytes file = writer.Finish();
        CRecordingParser parser;
        const size_t uAllocated = AllocatedDuring([&] { Parse(parser, file); });
        EXPECT_LT(uAllocated, 64u << 10);
        // The parse itself succeeds; the bitmap tag is kept, but without pixels.
        EXPECT_TRUE(parser.TagsOf<CDefineBitsLossLess2Tag>(36).at(0)->GetPixels().IsEmpty());
    }
}
#endif

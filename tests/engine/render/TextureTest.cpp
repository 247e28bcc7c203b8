// Pixel conversions, memory textures, texture data, the PNG writer and materials.

#include "engine/app/EngineResourceRows.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/TextureData.h"
#include "tests/engine/render/PngTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"

#include "foundation/StreamWriter.h"

#include <utility>

using namespace Engine;

namespace
{
// Copies the buffer into a vector so that one EXPECT_EQ checks length and contents together and
// prints both on a mismatch.
std::vector<uint8_t> ByteVector(const Base::CBuffer& _Buffer)
{
    return std::vector<uint8_t>(_Buffer.GetData(), _Buffer.GetData() + _Buffer.GetSize());
}
} // namespace

TEST(PixelConversionTest, EveryCompleteGroupOfFourBytes)
{
    struct SCase
    {
        void (*m_pConvert)(Base::CBuffer&);
        std::vector<uint8_t> m_In, m_Out;
    };
    // In the first row two groups swap their bytes 0 and 2, while the ninth byte belongs to no
    // complete group and must stay. The unpremultiply row has its alpha in byte 0: 64 * 255 / 128
    // = 127.5 is expected as 128, and a group with alpha 0 keeps its colour bytes, since there is
    // nothing to divide by. AlphaToWhite moves byte 0 to byte 3 and fills the rest with 255.
    const SCase Cases[] = {
        {&SwapRedBlue, {10, 20, 30, 40, 1, 2, 3, 4, 9}, {30, 20, 10, 40, 3, 2, 1, 4, 9}},
        {&ReverseBytes, {10, 20, 30, 40}, {40, 30, 20, 10}},
        {&UnpremultiplyAlpha, {128, 64, 64, 255, 0, 7, 8, 9}, {128, 128, 128, 255, 0, 7, 8, 9}},
        {&AlphaToWhite, {77, 1, 2, 3}, {255, 255, 255, 77}},
        {&SwapRedBlue, {1, 2, 3}, {1, 2, 3}}, // 3 bytes: left alone
        {&AlphaToWhite, {1, 2, 3}, {1, 2, 3}},
    };
    for (const SCase& Case : Cases)
    {
        // The conversions work in place, so each case gets a buffer of its own and the table stays
        // unchanged.
        Base::CBuffer Buffer = RenderTest::ToBuffer(Case.m_In);
        Case.m_pConvert(Buffer);
        EXPECT_EQ(ByteVector(Buffer), Case.m_Out);
    }
}

TEST(MemoryTextureTest, CreateConvertsFormatThreeAndChecksTheBuffer)
{
    CMemoryTexture Texture;
    Texture.SetWidth(1);
    Texture.SetHeight(1);
    // The format describes the bytes about to be handed in. Create() swaps bytes 0 and 2 of each
    // pixel and from then on the texture reports ARGB32, so the setter has to come before
    // Create().
    Texture.SetFormat(PixelFormat::Converted32);
    EXPECT_TRUE(Texture.Create(RenderTest::ToBuffer({10, 20, 30, 40})));
    EXPECT_TRUE(Texture.IsLoaded());
    EXPECT_EQ(Texture.GetFormat(), uint32_t(PixelFormat::ARGB32));
    EXPECT_EQ(ByteVector(Texture.GetSurface()->GetBytes()), (std::vector<uint8_t>{30, 20, 10, 40}));

    CMemoryTexture Short;
    Short.SetWidth(2);
    Short.SetHeight(2);
    Short.SetFormat(PixelFormat::RGB24);
    EXPECT_FALSE(Short.Create(RenderTest::ToBuffer(std::vector<uint8_t>(11, 0)))); // needs 12
    EXPECT_FALSE(Short.IsCreated());
    EXPECT_FALSE(Short.IsLoaded());
    // 2 x 2 pixels of 3 bytes make 12. The same object is used again after the refusal: a failed
    // Create() must leave size and format in place, so that a second call with enough bytes
    // succeeds.
    EXPECT_TRUE(Short.Create(RenderTest::ToBuffer(std::vector<uint8_t>(12, 7))));
    EXPECT_EQ(Short.GetFormat(), uint32_t(PixelFormat::RGB24));

    CMemoryTexture Unknown;
    Unknown.SetWidth(1);
    Unknown.SetHeight(1);
    // Four bytes are enough for one pixel in the 32-bit formats, so the refusal comes from the
    // format that was not set.
    EXPECT_FALSE(Unknown.Create(RenderTest::ToBuffer({1, 2, 3, 4}))); // format 0
}

TEST(MemoryTextureTest, CreateKeepsTheBufferItIsHandedWithoutCopyingIt)
{
    // A decoder's pixels become the surface itself: swapped in place, the
    // bytes past the image dropped, no second buffer filled.
    CMemoryTexture Texture;
    Texture.SetWidth(2);
    Texture.SetHeight(1);
    Texture.SetFormat(PixelFormat::Converted32);
    Base::CBuffer Pixels = RenderTest::ToBuffer({1, 2, 3, 4, 5, 6, 7, 8, 99});
    // Taken before the move, because Pixels no longer owns the bytes afterwards. The surface
    // having the same address shows that the storage was handed over and that cutting nine bytes
    // to 2 * 1 * 4 = 8 did not reallocate it.
    const uint8_t* pBytes = Pixels.GetData();
    ASSERT_TRUE(Texture.Create(std::move(Pixels)));
    EXPECT_EQ(Texture.GetSurface()->GetBytes().GetData(), pBytes);
    EXPECT_EQ(ByteVector(Texture.GetSurface()->GetBytes()), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST(TextureDataTest, FormatThreeReversesEachPixelOnWrite)
{
    CMemoryTextureData Data;
    ASSERT_TRUE(Data.Create(2, 1, PixelFormat::Converted32));
    // Unlike CMemoryTexture, the texture data goes on reporting Converted32 after Create(),
    // because the conversion happens on each write.
    EXPECT_EQ(Data.GetFormat(), uint32_t(PixelFormat::Converted32));
    EXPECT_EQ(Data.GetBytesPerPixel(), 4u);
    // The whole pixel is turned round here: FF 01 02 03 is stored as 03 02 01 FF. CMemoryTexture
    // treats the same format differently, swapping bytes 0 and 2 and leaving byte 3 alone.
    EXPECT_TRUE(Data.WritePixels(CPixelRect(0, 0, 2, 1), RenderTest::ToBuffer({0xFF, 1, 2, 3, 0x80, 4, 5, 6})));
    Base::CBuffer Read;
    {
        // The writer's scope ends before Read is compared, so nothing it does on destruction can
        // come too late.
        Base::CStreamWriter Writer(Read);
        Data.ReadPixels(Writer);
    }
    EXPECT_EQ(ByteVector(Read), (std::vector<uint8_t>{3, 2, 1, 0xFF, 6, 5, 4, 0x80}));
}

TEST(TextureDataTest, WritesOutsideTheSurfaceOrFromShortBuffersAreRefused)
{
    CMemoryTextureData Data;
    EXPECT_FALSE(Data.Create(0, 4, PixelFormat::ARGB32));
    EXPECT_FALSE(Data.Create(20000, 4, PixelFormat::ARGB32));
    ASSERT_TRUE(Data.Create(4, 4, PixelFormat::ARGB32));
    // 64 bytes are 4 * 4 * 4, enough for the full surface, so the refusals in the loop are due to
    // the rectangles and not to a lack of data.
    const Base::CBuffer Enough = RenderTest::ToBuffer(std::vector<uint8_t>(64, 9));
    // In order: a negative left edge, a right edge of 5 on a surface 4 wide, a bottom edge of 5, a
    // width of zero, and a right edge left of the left one. None is clipped to the surface; the
    // whole write is refused.
    const CPixelRect Refused[] = {CPixelRect(-1, 0, 2, 2), CPixelRect(3, 3, 5, 4), CPixelRect(0, 0, 4, 5),
                                  CPixelRect(2, 2, 2, 3), CPixelRect(3, 1, 1, 2)};
    for (const CPixelRect& Rect : Refused)
        EXPECT_FALSE(Data.WritePixels(Rect, Enough)) << Rect.m_iLeft << " " << Rect.m_iTop;
    EXPECT_FALSE(Data.WritePixels(CPixelRect(0, 0, 4, 4), RenderTest::ToBuffer(std::vector<uint8_t>(63, 9))));
    // A 2 x 2 rectangle needs 16 bytes, and a longer buffer is accepted.
    EXPECT_TRUE(Data.WritePixels(CPixelRect(1, 1, 3, 3), Enough));
    const Base::CBuffer& Surface = Data.GetSurface()->GetBytes();
    // Pixel (x, y) starts at byte (y * 4 + x) * 4. Pixel (0, 0) lies in one of the refused
    // rectangles, so 0 here also shows that a refused write stores nothing. Pixel (1, 1) is the
    // first one written, and (3, 3) stays 0 because right and bottom are exclusive.
    EXPECT_EQ(Surface.GetData()[0], 0);
    EXPECT_EQ(Surface.GetData()[(1 * 4 + 1) * 4], 9);
    EXPECT_EQ(Surface.GetData()[(3 * 4 + 3) * 4], 0);
}

TEST(TextureDataTest, AttachSurfaceOnlyOnce)
{
    CMemoryTextureData Data;
    auto pFirst = std::make_shared<CSurface>(2, 2, PixelFormat::ARGB32);
    EXPECT_TRUE(Data.AttachSurface(pFirst));
    EXPECT_EQ(Data.GetWidth(), 2u);
    EXPECT_FALSE(Data.AttachSurface(std::make_shared<CSurface>(3, 3, PixelFormat::ARGB32)));
    // Compares the pointers: the refused call must leave the first surface attached, not merely
    // one of the same size.
    EXPECT_EQ(Data.GetSurface(), pFirst);
}

TEST(TextureDataTest, CopyIsClippedAndDropsTheColourKey)
{
    CMemoryTextureData Source;
    CMemoryTextureData Target;
    ASSERT_TRUE(Source.Create(2, 2, PixelFormat::ARGB32));
    ASSERT_TRUE(Target.Create(3, 3, PixelFormat::ARGB32));
    // Pixel (0, 0) is the colour key ARGB 0x000000FF (bytes B, G, R, A = FF 00 00 00).
    ASSERT_TRUE(Source.WritePixels(CPixelRect(0, 0, 2, 2),
                                   RenderTest::ToBuffer({0xFF, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3})));
    Target.Clear();
    const CPixelRect Destination(2, 2, 4, 4); // only one pixel inside
    Source.CopyTo(Target, &Destination, nullptr);
    // The pointer is used again after the second copy, so it relies on CopyTo() writing into the
    // existing surface bytes.
    const uint8_t* pTarget = Target.GetSurface()->GetBytes().GetData();
    EXPECT_EQ(pTarget[(2 * 3 + 2) * 4], 0); // the key became 0
    // With no rectangles the 2 x 2 source lands unscaled at the top left of the target. Source (1,
    // 0) holds 1s and (1, 1) holds 3s; target (2, 2) is outside the copied area.
    Source.CopyTo(Target, nullptr, nullptr);
    EXPECT_EQ(pTarget[(0 * 3 + 1) * 4], 1);
    EXPECT_EQ(pTarget[(1 * 3 + 1) * 4], 3);
    EXPECT_EQ(pTarget[(2 * 3 + 2) * 4], 0);

    // Within one surface a block moved down by a row reads each row before it is overwritten.
    CMemoryTextureData Column;
    ASSERT_TRUE(Column.Create(1, 3, PixelFormat::ARGB32));
    ASSERT_TRUE(Column.WritePixels(CPixelRect(0, 0, 1, 3), RenderTest::ToBuffer({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3})));
    const CPixelRect Top(0, 0, 1, 2);
    const CPixelRect Lower(0, 1, 1, 3);
    // Rows 1, 2, 3 become 1, 1, 2. Copying from the top down without care would overwrite row 1
    // before it is read and give 1, 1, 1.
    Column.CopyTo(Column, &Lower, &Top);
    EXPECT_EQ(ByteVector(Column.GetSurface()->GetBytes()), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}));
}

TEST(TextureDataTest, SavedPngDecodesToTheSamePixels)
{
    const std::string strDir = TestSupport::MakeTempDir("png");
    CMemoryTextureData Data;
    ASSERT_TRUE(Data.Create(3, 2, PixelFormat::ARGB32));
    // Six different pixels with several alphas. The third, FF 00 00 00, equals the colour key that
    // CopyTo() drops; saving must keep its colour although its alpha is 0.
    const std::vector<uint8_t> Bgra = {0, 0, 255, 255, 0, 255, 0, 128, 255, 0,  0,  0,
                                       1, 2, 3,   4,   5, 6,   7, 8,   9,   10, 11, 12};
    ASSERT_TRUE(Data.WritePixels(CPixelRect(0, 0, 3, 2), RenderTest::ToBuffer(Bgra)));
    const std::string strPath = strDir + "/data.png";
    ASSERT_TRUE(Data.SaveToFile(Base::CFileName(strPath)));
    EXPECT_TRUE(RenderTest::PngCheckAccepts(strPath));
    std::vector<uint8_t> Rgba;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    ASSERT_TRUE(RenderTest::DecodePng(strPath, Rgba, uWidth, uHeight));
    EXPECT_EQ(uWidth, 3u);
    EXPECT_EQ(uHeight, 2u);
    std::vector<uint8_t> Expected = Bgra;
    // The surface stores B, G, R, A and the decoder returns R, G, B, A, so the expected bytes are
    // the written ones with 0 and 2 swapped.
    Base::CBuffer Swapped = RenderTest::ToBuffer(Expected);
    SwapRedBlue(Swapped);
    EXPECT_EQ(Rgba, ByteVector(Swapped));
}

TEST(PngWriterTest, RefusesWhatItCannotEncode)
{
    Base::CBuffer Png;
    const uint8_t Pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(CPngWriter::Encode(Png, Pixel, 1, 1, 2));
    EXPECT_FALSE(CPngWriter::Encode(Png, Pixel, 0, 1, 4));
    EXPECT_TRUE(CPngWriter::Encode(Png, Pixel, 1, 1, 3));
    // The directory "missing" does not exist, so the file cannot be opened. Save() must report
    // that instead of creating the directory.
    EXPECT_FALSE(CPngWriter::Save(TestSupport::MakeTempDir("png") + "/missing/x.png", Pixel, 1, 1, 4));
}

TEST(MemoryTextureTest, TextureDataRoundTrip)
{
    CMemoryTexture Texture;
    Texture.SetWidth(2);
    Texture.SetHeight(1);
    Texture.SetFormat(PixelFormat::ARGB32);
    ASSERT_TRUE(Texture.Create(RenderTest::ToBuffer({0xFF, 0, 0, 0, 10, 20, 30, 40})));
    CMemoryTextureData Data;
    EXPECT_FALSE(Texture.CopyToTextureData(1, Data)); // one level only
    // Data was not created beforehand: the copy gives it the texture's size and format.
    ASSERT_TRUE(Texture.CopyToTextureData(0, Data));
    EXPECT_EQ(Data.GetWidth(), 2u);
    EXPECT_EQ(Data.GetFormat(), uint32_t(PixelFormat::ARGB32));

    CMemoryTexture Copy;
    // No size or format is set on Copy first; both come from the texture data.
    ASSERT_TRUE(Copy.CreateFromTextureData(Data));
    // The colour key pixel is dropped on the way.
    EXPECT_EQ(ByteVector(Copy.GetSurface()->GetBytes()), (std::vector<uint8_t>{0, 0, 0, 0, 10, 20, 30, 40}));
    EXPECT_EQ(Copy.GetWidth(), 2u);
}

namespace
{
// Counts the loaded events. The material is given a pointer to it, so it must be unregistered
// before it goes out of scope.
class CCountingSubscriber : public IResource::LoadedSubscriber
{
public:
    void operator()() override { ++m_iCount; }
    int m_iCount = 0;
};
} // namespace

TEST(MaterialTest, ValidityAndLoadedEvent)
{
    CResourceManager Manager{GetEngineResourceRows()};
    CRecordingRenderer Renderer;
    ASSERT_TRUE(Renderer.Init(64, 64));
    {
        auto Texture =
            RenderTest::MakeTexture(Manager, "t.png", 2, 2, RenderTest::SolidPixels(2, 2, 1, 1, 1, 1));
        auto Material = Manager.GetResource<CMaterial>("m.tvkmaterial");
        CCountingSubscriber Subscriber;
        Material->RegisterToEventLoaded(&Subscriber);
        EXPECT_FALSE(Material->IsValid());
        Material->SetTexture(Texture);
        // The texture is already loaded, so SetTexture() raises the event once, before it returns.
        EXPECT_EQ(Subscriber.m_iCount, 1);
        EXPECT_TRUE(Material->IsLoaded());
        EXPECT_FALSE(Material->IsValid()); // (0, 0)-(0, 0)
        // A UV rectangle 1 wide and 0 high still has no area; both extents must be above zero for
        // the material to be valid.
        Material->SetUVBottomRight(Maths::CFloat2(1.0f, 0.0f));
        EXPECT_FALSE(Material->IsValid());
        Material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
        EXPECT_TRUE(Material->IsValid());

        // A texture that is not loaded yet does not mark the material loaded.
        auto Pending = Manager.GetResource<CTexture>("pending.png");
        auto Other = Manager.GetResource<CMaterial>("other.tvkmaterial");
        Other->SetTexture(Pending);
        EXPECT_FALSE(Other->IsLoaded());
        // Subscriber is declared after Material and so is destroyed first; without this call the
        // material would be left with a dangling pointer.
        Material->UnregisterFromEventLoaded(&Subscriber);
    }
    Renderer.Shutdown();
}

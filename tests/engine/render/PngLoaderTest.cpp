/*
 * Writes image and font files to disk, loads them through the resource manager and checks the
 * resulting resource and the log. Load does both steps in one call, and since deferred loading is
 * off the checks can follow directly. The image tests tell three outcomes apart: a created texture
 * with its uploaded bytes, a failed check with a given message, and a texture that stays
 * uncreated, usually with a log line that gives the reason.
 */
#include "engine/render/PngLoader.h"

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "foundation/Logger.h"
#include "tests/engine/render/LibpngOracle.h"
#include "tests/engine/resources/ResourceTestSupport.h"

using namespace Engine;
using TestSupport::CPngBuilder;

namespace
{
class PngLoaderTest : public ResourceTest::CResourceManagerTest
{
protected:
    void SetUp() override
    {
        // The base fixture's setup has to run first, because the next line already uses the
        // manager.
        CResourceManagerTest::SetUp();
        m_pManager->SetDeferredLoading(false);
    }

    CTypedResourceHandle<CTexture> Load(const std::string& _strName, const std::vector<uint8_t>& _Bytes)
    {
        // Building the string from iterators keeps the zero bytes that PNG data is full of. A C
        // string would end at the first one.
        ResourceTest::WriteFile(PathOf(_strName), std::string(_Bytes.begin(), _Bytes.end()));
        return m_pManager->LoadResource(FileOf(_strName));
    }

    // The last log record's text.
    static std::string LastLog()
    {
        // An empty log gives an empty string, so a search in it fails as a normal expectation
        // instead of reading back() of an empty container.
        const auto& logs = Base::CLogger::GetInstance().GetLogs();
        return logs.empty() ? std::string() : std::string(logs.back().m_strText);
    }
};
} // namespace

TEST_F(PngLoaderTest, RgbaImageIsUploadedWithRedAndBlueSwapped)
{
    const std::vector<uint8_t> raw = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16};
    CTypedResourceHandle<CTexture> texture = Load("tiny.png", CPngBuilder().Header(2, 2, 8, 6).ImageData(raw).End().GetBytes());
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->GetWidth(), 2u);
    EXPECT_EQ(texture->GetHeight(), 2u);
    // The cast to the memory texture gives access to the stored bytes, which the general texture
    // handle is not used for here.
    const CMemoryTexture* pMemory = Base::DynamicCast<CMemoryTexture>(texture.Get(), true);
    EXPECT_EQ(pMemory->GetFormat(), uint32_t(PixelFormat::ARGB32));
    // The first and third byte of each pixel change places and alpha stays: {1, 2, 3, 4} in the
    // file is stored as {3, 2, 1, 4}.
    const Base::CBuffer& bytes = pMemory->GetSurface()->GetBytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.GetData(), bytes.GetData() + bytes.GetSize()),
              (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));

    // An RGB image keeps its byte order (format 1).
    CTypedResourceHandle<CTexture> rgb =
        Load("rgb.png", CPngBuilder().Header(1, 1, 8, 2).ImageData({0, 10, 20, 30}).End().GetBytes());
    EXPECT_EQ(rgb->GetFormat(), uint32_t(PixelFormat::RGB24));
}

TEST_F(PngLoaderTest, UnhandledKindsAreFailedChecks)
{
    // One row of two 8-bit RGB pixels: the filter byte and 2 * 3 colour bytes.
    const std::vector<uint8_t> raw(7, 0);
    // The expected text is the failed condition, then " failed", a line break and the message. The
    // condition here is a plain 0.
    EXPECT_CHECK_FAILS(Load("palette.png", CPngBuilder().Header(2, 1, 8, 3).Chunk("PLTE", {0, 0, 0}).ImageData({0, 0, 0}).End().GetBytes()),
                       "0 failed\n Indexed PNG not handled");
    // This file is both 16 bits deep and interlaced, and the depth is what gets reported.
    EXPECT_CHECK_FAILS(Load("deep.png", CPngBuilder().Header(2, 1, 16, 2, 0, 0, 1).ImageData(raw).End().GetBytes()),
                       "header.m_Depth == 8 failed\n Unhandled PNG format");
    EXPECT_CHECK_FAILS(Load("interlaced.png", CPngBuilder().Header(2, 1, 8, 2, 0, 0, 1).ImageData(raw).End().GetBytes()),
                       "header.m_InterlaceMethod == 0 failed\n Interlaced PNG are not handled");
    EXPECT_CHECK_FAILS(Load("filter.png", CPngBuilder().Header(2, 1, 8, 2, 0, 1, 0).ImageData(raw).End().GetBytes()),
                       "Filter method on PNG is not handled");
    EXPECT_CHECK_FAILS(Load("compression.png", CPngBuilder().Header(2, 1, 8, 2, 1, 0, 0).ImageData(raw).End().GetBytes()),
                       "Compression method on PNG is not handled");
    std::vector<uint8_t> notPng = CPngBuilder().Header(2, 1, 8, 2).ImageData(raw).End().GetBytes();
    // Changes the 'P' of the signature's "PNG", so the file fails before its chunks matter.
    notPng[1] = 'Q';
    EXPECT_CHECK_FAILS(Load("signature.png", notPng), "pngHeader[i] == fileHeader[i] failed\n Incorrect header for a PNG");

    // Each refusal is also logged with the file's name.
    bool bNamed = false;
    // Searches the whole log and not just its end, since the palette file was the first of several
    // refusals.
    for (const Base::CLogger::CLog& log : Base::CLogger::GetInstance().GetLogs())
        bNamed = bNamed || (log.m_strText.find("palette.png: Indexed PNG not handled") != std::string::npos);
    EXPECT_TRUE(bNamed);
}

TEST_F(PngLoaderTest, ShortOrDamagedFilesAndOtherImageFormatsStayUncreated)
{
    // The log size is noted first because a file of 32 bytes is expected to be turned down without
    // a new record.
    const size_t uLogs = Base::CLogger::GetInstance().GetLogs().size();
    EXPECT_FALSE(Load("short.png", std::vector<uint8_t>(32, 1))->IsCreated());
    EXPECT_EQ(Base::CLogger::GetInstance().GetLogs().size(), uLogs);

    // Four rows of 1 + 4 * 4 = 17 bytes make 68, a complete image, so the cut below is its one
    // defect.
    std::vector<uint8_t> cut = CPngBuilder().Header(4, 4, 8, 6).ImageData(std::vector<uint8_t>(68, 0)).End().GetBytes();
    // The IEND chunk takes 12 of the 20 bytes. The other 8 come off the IDAT chunk, whose length
    // field now reaches past the end of the file.
    cut.resize(cut.size() - 20);
    EXPECT_FALSE(Load("cut.png", cut)->IsCreated());
    EXPECT_NE(LastLog().find("truncated PNG"), std::string::npos) << LastLog();

    // A header larger than a texture may be is refused before any decoding (no
    // image data follows it here), naming the file and its size.
    for (const auto& [uWidth, uHeight] : {std::pair{16384u, 16384u}, std::pair{4097u, 1u}, std::pair{1u, 4097u}})
    {
        // The limit of 4096 holds for each side by itself: 4097 x 1 is refused despite its few
        // pixels. The decoder's own size limit would let 16384 x 16384 through, so the message has
        // to come from the texture limit.
        const std::string strName = "huge" + std::to_string(uWidth) + "x" + std::to_string(uHeight) + ".png";
        EXPECT_FALSE(Load(strName, CPngBuilder().Header(uWidth, uHeight, 8, 6).End().GetBytes())->IsCreated());
        EXPECT_NE(LastLog().find(strName + ": the texture is " + std::to_string(uWidth) + " x " +
                                 std::to_string(uHeight) + " pixels, more than 4096 on a side"),
                  std::string::npos)
            << LastLog();
    }

    for (const char* pName : {"a.bmp", "a.dds", "a.jpg", "a.tga"})
    {
        // The same 64 filler bytes go under four extensions. The load still returns a handle that
        // can be queried, with an uncreated texture of width 0 behind it.
        CTypedResourceHandle<CTexture> texture = Load(pName, std::vector<uint8_t>(64, 7));
        EXPECT_FALSE(texture->IsCreated()) << pName;
        EXPECT_EQ(texture->GetWidth(), 0u);
        EXPECT_NE(LastLog().find("unsupported image format"), std::string::npos) << LastLog();
    }
}

TEST_F(PngLoaderTest, TtfResourceIsAFifteenPointRegularFont)
{
    // The content is no font at all, yet the load succeeds. Size and style are therefore the
    // loader's fixed values, not something read from the file.
    ResourceTest::WriteFile(PathOf("Sans.ttf"), "not read");
    CTypedResourceHandle<CFont> font = m_pManager->LoadResource(FileOf("Sans.ttf"));
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_EQ(font->GetSize(), 15);
    EXPECT_FALSE(font->IsBold());
    EXPECT_FALSE(font->IsItalic());
}

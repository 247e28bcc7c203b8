// A content_build run decodes each picture once: the "png" loader of a content
// application answers bytes it decoded before with the same texture, and
// decodes a file whose bytes changed anew.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/core/PictureCache.h"

#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/FileName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
class PictureCacheTest : public ToolTest::CContentToolTest
{
protected:
    void SetUp() override
    {
        Tools::ForgetPictures();
        CContentToolTest::SetUp();
        std::filesystem::create_directories("Data");
    }

    static void WritePicture(const char* _pPath, uint32_t _uWidth, uint32_t _uHeight)
    {
        const std::vector<uint8_t> pixels(size_t(_uWidth) * _uHeight * 4, 200);
        ASSERT_TRUE(Engine::CPngWriter::Save(_pPath, pixels.data(), _uWidth, _uHeight, 4));
    }

    // Loads the picture and lets it go; its width (0: not created).
    uint32_t LoadWidth(const char* _pPath)
    {
        Engine::CTypedResourceHandle<Engine::CTexture> texture(
            Manager().LoadResource(Base::CFileName(_pPath)));
        return texture.IsValid() && texture->IsCreated() ? texture->GetWidth() : 0;
    }

    static int Decodes(const char* _pName)
    {
        const auto found = Tools::GetPictureDecodes().find(_pName);
        return found == Tools::GetPictureDecodes().end() ? 0 : found->second;
    }
};

TEST_F(PictureCacheTest, APictureIsDecodedOnceAcrossLoadsAndApplicationsUntilItsBytesChange)
{
    WritePicture("Data/A.png", 2, 2);
    std::filesystem::copy_file("Data/A.png", "Data/Same.png");
    EXPECT_EQ(LoadWidth("Data/A.png"), 2u);
    EXPECT_EQ(LoadWidth("Data/A.png"), 2u);
    // The lint starts an application of its own after the build's.
    StopApplication();
    StartApplication();
    EXPECT_EQ(LoadWidth("Data/A.png"), 2u);
    EXPECT_EQ(LoadWidth("Data/Same.png"), 2u);
    EXPECT_EQ(Decodes("Data/A.png"), 1);
    EXPECT_EQ(Decodes("Data/Same.png"), 0);

    // Rewritten: the new bytes are decoded, not the old pixels answered.
    WritePicture("Data/A.png", 3, 1);
    EXPECT_EQ(LoadWidth("Data/A.png"), 3u);
    EXPECT_EQ(Decodes("Data/A.png"), 2);
}

TEST_F(PictureCacheTest, APictureThatDoesNotDecodeIsRefusedAtEachLoad)
{
    WritePicture("Data/Broken.png", 4, 4);
    std::string strBytes = ToolTest::ReadFile("Data/Broken.png");
    ToolTest::WriteFile("Data/Broken.png", strBytes.substr(0, strBytes.size() - 20));
    EXPECT_EQ(LoadWidth("Data/Broken.png"), 0u);
    EXPECT_EQ(LoadWidth("Data/Broken.png"), 0u);
    EXPECT_EQ(Decodes("Data/Broken.png"), 2);
}
} // namespace

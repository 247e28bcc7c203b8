// The built content set's bitmap fonts: every Latin-1 character the game
// draws, a transparent texel (0, 0), rectangles that do not overlap and a
// line as tall as the tallest; drawn by the OpenGL back end (EGL, offscreen),
// a line's ink stays within the width its rectangles give, and that width is
// FreeType's advances for the same text.

#include "tools/fonts/FontBaker.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/ZKFont.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Buffer.h"
#include "foundation/FileName.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The text drawn: letters of every height, digits, accents.
const char* const Line = "Quillmoor 1024: \xc9t\xe9 \xe0 la ferme, gj!";

// Adds up the advances, each rounded to whole pixels, without kerning. Gives -1 when the library,
// the face or the size cannot be set up, so that a failure differs from the 0 of an empty text.
int32_t FreeTypeWidth(const Tools::Fonts::SFontSpec& _Spec, const std::string& _strText)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int32_t iWidth = -1;
    // Each step needs the one before it, and the && stops at the first that fails. A width of 0
    // tells FreeType to use the height for both.
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, _Spec.m_strFace.c_str(), 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, _Spec.m_uPixels) == 0)
    {
        iWidth = 0;
        for (char cCharacter : _strText)
        {
            // The cast keeps accents in range: \xe9 in a signed char is -23, but as an unsigned
            // one it is 233, which is both its Latin-1 and its Unicode code.
            FT_Load_Char(face, static_cast<unsigned char>(cCharacter), FT_LOAD_TARGET_LIGHT);
            // Advances are in 64ths of a pixel, and adding 32 before the shift rounds to the
            // nearest: 500 (7.8 pixels) gives 532 >> 6 = 8.
            iWidth += int32_t((face->glyph->advance.x + 32) >> 6);
        }
    }
    // The face goes before the library, since closing the library frees its faces too.
    if (face)
        FT_Done_Face(face);
    if (library)
        FT_Done_FreeType(library);
    return iWidth;
}

// The content set's fonts, loaded at check level 2 with a GL renderer on an
// EGL surface (the textures are its own).
class CContentFontsTest : public ::testing::Test
{
protected:
    static constexpr uint32_t Width = 800;
    static constexpr uint32_t Height = 64;

    void SetUp() override
    {
        // Remembered before anything can fail or skip, because TearDown goes back to it in every
        // case.
        m_Previous = fs::current_path();
        fs::current_path(QM_CONTENT_DIR);
        m_pRenderer = std::make_unique<Engine::CGLRenderer>(
            std::make_unique<Engine::CEGLOffscreenContext>(Width, Height));
        if (!m_pRenderer->Init(Width, Height))
        {
            // TearDown takes a null renderer as one that never started, so it does not shut this
            // one down. The skip returns at once and leaves the manager null as well.
            m_pRenderer.reset();
            GTEST_SKIP() << "no EGL device";
        }
        m_pManager = std::make_unique<Engine::CResourceManager>(Engine::GetEngineResourceRows());
        m_pManager->SetCheckLevel(Engine::ResourceCheck::UseMasterFile);
        m_pManager->SetMasterFileName(Base::CFileName("Data/MasterFile.pvkmasterfile"));
        ASSERT_TRUE(m_pManager->Start());
        // The tests read a font's cells and texture straight after LoadResource, so loading must
        // not be put off.
        m_pManager->SetDeferredLoading(false);
    }
    void TearDown() override
    {
        // The renderer first: its last frame's batches hold the fonts' materials.
        if (m_pRenderer)
            m_pRenderer->Shutdown();
        if (m_pManager)
            m_pManager->Stop();
        // The manager, with the fonts it loaded, is destroyed while the renderer object still
        // exists.
        m_pManager.reset();
        m_pRenderer.reset();
        // The overload with an error code does not throw, so a folder that has gone cannot break
        // the teardown.
        std::error_code ignored;
        fs::current_path(m_Previous, ignored);
    }

    fs::path m_Previous;
    std::unique_ptr<Engine::CGLRenderer> m_pRenderer;
    std::unique_ptr<Engine::CResourceManager> m_pManager;
};
} // namespace

TEST_F(CContentFontsTest, EachFontHoldsTheGamesCharactersInCellsOfOneLine)
{
    for (const Tools::Fonts::SFontSpec& entry : Tools::Fonts::GetContentFonts())
    {
        SCOPED_TRACE(entry.m_strName);
        Engine::CTypedResourceHandle<Engine::CZKFont> font =
            m_pManager->LoadResource(Base::CFileName(("Data/Fonts/" + entry.m_strName + ".tvkfont").c_str()));
        ASSERT_TRUE(font.IsValid());
        std::set<uint8_t> codes;
        float fTallest = 0.0f;
        std::vector<Engine::CFontCharacter> cells;
        for (uint32_t i = 0; i < font->GetCharacterCount(); ++i)
        {
            const Engine::CFontCharacter& cell = font->GetCharacter(i);
            // Unsigned, so that accents compare as 128 to 255, like the expected codes.
            codes.insert(static_cast<uint8_t>(cell.m_cCharacter));
            fTallest = std::max(fTallest, float(cell.m_uBottom - cell.m_uTop));
            cells.push_back(cell);
        }
        const std::vector<uint8_t> expected = Tools::Fonts::GetCharacterCodes();
        // Equal sets: a missing character fails, and so does an extra one.
        EXPECT_EQ(codes, std::set<uint8_t>(expected.begin(), expected.end()));
        EXPECT_EQ(font->GetSize(), entry.m_uPixels);
        EXPECT_EQ(font->IsBold(), entry.m_bBold);
        EXPECT_FLOAT_EQ(font->GetLineHeight(), fTallest);
        for (size_t i = 0; i < cells.size(); ++i)
            for (size_t j = i + 1; j < cells.size(); ++j)
            {
                // Right and bottom lie just outside a cell, so cells that touch are apart: one
                // ending at 12 and one starting at 12 share no texel. One clear side of the four
                // is enough.
                const bool bApart =
                    cells[i].m_uRight <= cells[j].m_uLeft || cells[j].m_uRight <= cells[i].m_uLeft ||
                    cells[i].m_uBottom <= cells[j].m_uTop || cells[j].m_uBottom <= cells[i].m_uTop;
                // Printed as numbers, since a lone Latin-1 byte is not readable in a UTF-8 log.
                EXPECT_TRUE(bApart) << int(uint8_t(cells[i].m_cCharacter)) << " and "
                                    << int(uint8_t(cells[j].m_cCharacter));
            }

        std::ifstream file("Data/Fonts/" + entry.m_strName + ".png", std::ios::binary);
        // The extra parentheses keep this from being parsed as the declaration of a function.
        const std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Engine::CPngImage image;
        ASSERT_EQ(Engine::CPngDecoder::Decode(reinterpret_cast<const uint8_t*>(strBytes.data()),
                                              strBytes.size(), image),
                  Engine::PngResult::Ok);
        // The next check takes byte 3 as the first texel's alpha, so the format must be settled
        // before it.
        ASSERT_EQ(image.m_uFormat, 3u);
        EXPECT_EQ(image.m_Pixels.GetData()[3], 0) << "texel (0, 0) is transparent";
        for (const Engine::CFontCharacter& cell : cells)
            EXPECT_TRUE(cell.m_uRight <= image.m_uWidth && cell.m_uBottom <= image.m_uHeight);
    }
}

// Compares three measures of one text: the sum of the cells' widths, FreeType's advances, and the
// columns where ink appears in the rendered frame.
TEST_F(CContentFontsTest, ALineDrawsWithinItsRectanglesWidthWhichIsFreeTypes)
{
    for (const Tools::Fonts::SFontSpec& entry : Tools::Fonts::GetContentFonts())
    {
        SCOPED_TRACE(entry.m_strName);
        Engine::CTypedResourceHandle<Engine::CZKFont> font =
            m_pManager->LoadResource(Base::CFileName(("Data/Fonts/" + entry.m_strName + ".tvkfont").c_str()));
        ASSERT_TRUE(font.IsValid());
        ASSERT_TRUE(font->GetMaterial()->GetTexture()->IsCreated());

        // The width the rectangles give (a blank is 0.4 of the line).
        float fWidth = 0.0f;
        const std::string strLine = Line;
        // Looked up with [] below, so a character the font lacks would count as 0 wide.
        std::map<uint8_t, float> widths;
        for (uint32_t i = 0; i < font->GetCharacterCount(); ++i)
            widths[static_cast<uint8_t>(font->GetCharacter(i).m_cCharacter)] =
                float(font->GetCharacter(i).m_uRight - font->GetCharacter(i).m_uLeft);
        int iBlanks = 0;
        for (char cCharacter : strLine)
        {
            if (cCharacter == ' ')
            {
                fWidth += 0.4f * font->GetLineHeight();
                ++iBlanks;
            }
            else
                fWidth += widths[static_cast<uint8_t>(cCharacter)];
        }

        // FreeType's advances of the same characters, within a pixel each.
        std::string strInk;
        // Blanks are left out because their width here comes from the line height, not from
        // FreeType's advance.
        for (char cCharacter : strLine)
            if (cCharacter != ' ')
                strInk += cCharacter;
        float fInkCells = 0.0f;
        for (char cCharacter : strInk)
            fInkCells += widths[static_cast<uint8_t>(cCharacter)];
        // The tolerance is one pixel a character: the 29 inked characters of the line allow 29
        // pixels either way.
        EXPECT_NEAR(fInkCells, float(FreeTypeWidth(entry, strInk)), float(strInk.size()));

        // White text on black makes a pixel's first colour byte a measure of ink.
        m_pRenderer->SetClearColor(Maths::CColor(0.0f, 0.0f, 0.0f, 1.0f));
        m_pRenderer->SetDefaultRenderStates();
        m_pRenderer->Clear(m_pRenderer->GetViewport());
        m_pRenderer->BeginScene(m_pRenderer->GetViewport());
        Engine::CCamera2D camera;
        // The checks below compare the text's coordinates with pixel columns, so they need one
        // unit of the camera to be one pixel of the surface.
        camera.Apply(Engine::CViewport(0, 0, Width, Height), m_pRenderer.get());
        const float fLeft = 10.0f;
        font->DrawText(Maths::CRect(fLeft, 10.0f, float(Width) - 10.0f, float(Height) - 4.0f), strLine,
                       Engine::TextAlign::LeftAligned, 0.0f, Maths::CColor(1, 1, 1, 1), *m_pRenderer);
        m_pRenderer->EndScene();
        m_pRenderer->Present();
        Base::CBuffer frame;
        uint32_t uWidth = 0;
        uint32_t uHeight = 0;
        ASSERT_TRUE(m_pRenderer->ReadBackBuffer(frame, uWidth, uHeight));
        // Both start beyond the opposite edge, so the first inked pixel replaces both; with no
        // ink, iLast stays -1 and the assertion below stops the test.
        int iFirst = int(uWidth);
        int iLast = -1;
        // Four bytes a pixel, rows without padding: at a width of 800, pixel (10, 2) starts at
        // byte (2 * 800 + 10) * 4 = 6440. Values up to 40 are taken as background, which drops the
        // faintest edges of the letters.
        for (uint32_t y = 0; y < uHeight; ++y)
            for (uint32_t x = 0; x < uWidth; ++x)
                if (frame.GetData()[(size_t(y) * uWidth + x) * 4] > 40)
                {
                    iFirst = std::min(iFirst, int(x));
                    iLast = std::max(iLast, int(x));
                }
        ASSERT_GE(iLast, 0) << "nothing drawn";
        // One pixel of slack on each side allows for rounding and smoothed edges.
        EXPECT_GE(iFirst, int(fLeft) - 1);
        EXPECT_LE(iLast, int(fLeft + fWidth) + 1);
        // Guards against a line cut short, which the upper limit alone would accept. With a width
        // of 300 and a line height of 20, the last inked column must lie from 291 to 311.
        EXPECT_GT(iLast, int(fLeft + fWidth) - int(font->GetLineHeight())) << "the line is drawn to its end";
    }
}

/*
 * Draws artificial 1024 x 768 frames and checks which changes a comparison with a reduced
 * reference forgives. DrawFrame turns the settings of a scene into RGBA pixels through Put,
 * ReducePicture makes the reference from the unchanged scene, and CompareFrame judges each altered
 * frame against it. A shift by one pixel has to match, while a missing glyph, a missing creep, a
 * shift by three pixels or a darker picture has to differ. A frame of another height must be
 * turned down with a summary that names the sizes.
 */
#include "samples/PictureRule.h"
#include "samples/SampleSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t Width = 1024;
constexpr uint32_t Height = 768;

// The defaults describe the reference scene, and a test case names just what it changes.
// Designated initializers must follow the order of these fields, so reordering them breaks the
// cases.
struct SScene
{
    std::string m_strText = "QUILLMOOR SAMPLE 1";
    bool m_bCreep = true;
    // The whole frame moved by this many pixels.
    int m_iShiftX = 0;
    int m_iShiftY = 0;
    int m_iDarken = 0;
};

// Writes one opaque pixel of 4 bytes and drops positions outside the frame. The test for negative
// values must come before the conversion to size_t, which would turn -1 into a huge index.
void Put(std::vector<uint8_t>& _Frame, int _iX, int _iY, uint8_t _r, uint8_t _g, uint8_t _b)
{
    if (_iX < 0 || _iY < 0 || _iX >= int(Width) || _iY >= int(Height))
        return;
    uint8_t* pPixel = &_Frame[(size_t(_iY) * Width + size_t(_iX)) * 4];
    pPixel[0] = _r;
    pPixel[1] = _g;
    pPixel[2] = _b;
    pPixel[3] = 255;
}

// A meadow of 2 x 2 specks in greens (the finest detail a shift can move),
// the sample's line of text in the pixel font at 4 frame pixels a font pixel,
// and a creep: a purple body with two white eyes, 36 pixels wide.
std::vector<uint8_t> DrawFrame(const SScene& _Scene)
{
    std::vector<uint8_t> frame(size_t(Width) * Height * 4);
    for (int y = 0; y < int(Height); ++y)
        for (int x = 0; x < int(Width); ++x)
        {
            // Each frame pixel looks up its place in the unmoved scene, so a shift brings new
            // meadow in at the edge instead of an empty strip.
            const int iSceneX = x - _Scene.m_iShiftX;
            const int iSceneY = y - _Scene.m_iShiftY;
            // Adding 4096 keeps the division on positive numbers. Without it -1, 0 and 1 would all
            // divide to 0 and make a speck three pixels wide; with it -1 gives 2047, and 0 and 1
            // give 2048.
            const uint32_t uHash = (uint32_t((iSceneX + 4096) / 2) * 73856093u) ^ (uint32_t((iSceneY + 4096) / 2) * 19349663u);
            // Green lies between 120 and 209, red between 40 and 79 and blue between 30 and 59, so
            // green leads in every speck.
            const uint8_t g = uint8_t(120 + (uHash >> 7) % 90);
            Put(frame, x, y, uint8_t(40 + (uHash >> 3) % 40), g, uint8_t(30 + (uHash >> 11) % 30));
        }
    // A glyph has 7 rows of 5 bits, with 0x10 as the leftmost. Column 7 of the frame is font
    // column 1 and tests 0x08. The step of 24 leaves one font pixel between glyphs, and a
    // character without a glyph still takes its place.
    for (size_t i = 0; i < _Scene.m_strText.size(); ++i)
        if (const uint8_t* pGlyph = Samples::PixelFontGlyph(_Scene.m_strText[i]))
            for (int iRow = 0; iRow < 28; ++iRow)
                for (int iColumn = 0; iColumn < 20; ++iColumn)
                    if (pGlyph[iRow / 4] & (0x10 >> (iColumn / 4)))
                        Put(frame, 64 + int(i) * 24 + iColumn + _Scene.m_iShiftX, 64 + iRow + _Scene.m_iShiftY, 255, 255,
                            255);
    // The body is a disc of radius 18 and the eyes are discs of radius 4. The eyes are drawn after
    // the body at each pixel, or it would cover them.
    if (_Scene.m_bCreep)
        for (int y = -18; y < 18; ++y)
            for (int x = -18; x < 18; ++x)
            {
                const int iX = 500 + x + _Scene.m_iShiftX;
                const int iY = 400 + y + _Scene.m_iShiftY;
                if (x * x + y * y < 18 * 18)
                    Put(frame, iX, iY, 150, 60, 170);
                if ((x + 7) * (x + 7) + (y + 5) * (y + 5) < 16 || (x - 7) * (x - 7) + (y + 5) * (y + 5) < 16)
                    Put(frame, iX, iY, 250, 250, 250);
            }
    // Comes last so that it darkens everything drawn, but not the alpha byte at every fourth
    // place. The maximum is taken before the conversion: 10 less 24 becomes 0 and does not wrap to
    // 242.
    for (size_t i = 0; i < frame.size(); ++i)
        if (i % 4 != 3)
            frame[i] = uint8_t(std::max(0, frame[i] - _Scene.m_iDarken));
    return frame;
}

TEST(PictureRuleTest, AMissingGlyphOrCreepDiffersAndAFrameMovedByOnePixelMatches)
{
    const std::vector<uint8_t> original = DrawFrame({});
    const Samples::SPicture reference = Samples::ReducePicture(original.data(), Width, Height);
    struct SCase
    {
        const char* m_pName;
        SScene m_Scene;
        bool m_bMatches;
    };
    // The case with both a shift and a missing glyph shows that the tolerance for movement does
    // not hide a real difference. The shortened text loses a blank and the "1", which is the
    // visible glyph.
    const SCase cases[] = {
        {"the frame itself", {}, true},
        {"moved right", {.m_iShiftX = 1}, true},
        {"moved left", {.m_iShiftX = -1}, true},
        {"moved down", {.m_iShiftY = 1}, true},
        {"moved up and left", {.m_iShiftX = -1, .m_iShiftY = -1}, true},
        {"moved down and right", {.m_iShiftX = 1, .m_iShiftY = 1}, true},
        {"without the text's last glyph", {.m_strText = "QUILLMOOR SAMPLE"}, false},
        {"with the creep covered", {.m_bCreep = false}, false},
        {"moved by a pixel without the last glyph", {.m_strText = "QUILLMOOR SAMPLE", .m_iShiftX = 1}, false},
        {"moved by three pixels", {.m_iShiftX = 3}, false},
        {"darker", {.m_iDarken = 24}, false},
    };
    for (const SCase& test : cases)
    {
        const std::vector<uint8_t> frame = DrawFrame(test.m_Scene);
        const Samples::SComparison comparison = Samples::CompareFrame(frame.data(), Width, Height, reference);
        EXPECT_EQ(comparison.m_bMatches, test.m_bMatches) << test.m_pName << ": " << comparison.m_strSummary;
    }
}

TEST(PictureRuleTest, AFrameOfAnotherSizeDiffers)
{
    const std::vector<uint8_t> frame = DrawFrame({});
    const Samples::SPicture reference = Samples::ReducePicture(frame.data(), Width, Height);
    // The buffer still holds all 768 rows, so announcing 764 changes the size without any read
    // past its end.
    const Samples::SComparison comparison = Samples::CompareFrame(frame.data(), Width, Height - 4, reference);
    EXPECT_FALSE(comparison.m_bMatches);
    EXPECT_NE(comparison.m_strSummary.find("the sizes differ"), std::string::npos) << comparison.m_strSummary;
}
} // namespace

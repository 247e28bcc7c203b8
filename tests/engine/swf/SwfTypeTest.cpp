/*
 * Checks the SWF record types by writing a record with the test writers, or spelling out its
 * bytes, and reading it back. Coordinates come back in pixels, at 20 twips to a pixel, while line
 * widths stay in twips, and the colour layout depends on the version given to the style arrays.
 * Many checks pair the values with the position where the read stopped, since a record that takes
 * a byte too many or too few shifts whatever follows it.
 */
#include "engine/swf/SwfType.h"

#include "tests/engine/swf/SwfTestSupport.h"
#include "tests/engine/swf/support/SwfFixtures.h"

using namespace Engine::Swf;
using namespace SwfTest;


TEST(SwfTypeTest, RectInPixels)
{
    CSwfRect empty;
    // Set beforehand so that the check for 0 proves that the read wrote the field. The record is a
    // bit count of 0, five zero bits padded to one byte, and 0xAB stays unread.
    empty.m_fXmax = 9.0f;
    EXPECT_EQ(ReadRecord({0x00, 0xAB}, empty), 1u);
    EXPECT_EQ(empty.m_fXmin, 0.0f);
    EXPECT_EQ(empty.m_fXmax, 0.0f);

    CBitWriter writer;
    WriteRect(writer, SRect{-200, 400, 20, 1000});
    CSwfRect rect;
    EXPECT_EQ(ReadRecord(writer.GetBytes(), rect), writer.GetBytes().size());
    EXPECT_FLOAT_EQ(rect.m_fXmin, -10.0f);
    EXPECT_FLOAT_EQ(rect.m_fXmax, 20.0f);
    EXPECT_FLOAT_EQ(rect.m_fYmin, 1.0f);
    EXPECT_FLOAT_EQ(rect.m_fYmax, 50.0f);
}

TEST(SwfTypeTest, MatrixWithoutScaleOrRotationTakesItsBitsAndAligns)
{
    // 0, 0, NTranslateBits 4, 0101 (5), 1101 (-3): 15 bits, then the next byte.
    CBytesReader reader({0b00001000, 0b10111010, 0xAB});
    CMatrix matrix;
    *reader >> matrix;
    EXPECT_EQ(reader->GetPosition(), 2u);
    EXPECT_FALSE(matrix.m_bHasScale);
    EXPECT_FALSE(matrix.m_bHasRotate);
    // A matrix without these parts has to act as the identity for them, so scale falls back to 1
    // and skew to 0.
    EXPECT_EQ(matrix.m_fScaleX, 1.0f);
    EXPECT_EQ(matrix.m_fScaleY, 1.0f);
    EXPECT_EQ(matrix.m_fRotateSkew0, 0.0f);
    EXPECT_EQ(matrix.m_fRotateSkew1, 0.0f);
    EXPECT_FLOAT_EQ(matrix.m_fTranslateX, 0.25f);
    EXPECT_FLOAT_EQ(matrix.m_fTranslateY, -0.15f);
    // The sixteenth bit is padding; were it not dropped, these 8 bits would start with it and give
    // 0x55.
    EXPECT_EQ(reader->ReadBits(8), 0xABu);

    SMatrix full;
    full.m_Scale = std::make_pair(1.5, -0.5);
    full.m_Rotate = std::make_pair(0.25, -0.75);
    full.m_iTranslateX = -33;
    CBitWriter writer;
    WriteMatrix(writer, full);
    CMatrix read;
    ReadRecord(writer.GetBytes(), read);
    EXPECT_TRUE(read.m_bHasScale && read.m_bHasRotate);
    // The scale and skew values are exact in 16.16 and in float, so they compare for equality; -33
    // / 20 is not and needs the float tolerance.
    EXPECT_EQ(read.m_fScaleX, 1.5f);
    EXPECT_EQ(read.m_fScaleY, -0.5f);
    EXPECT_EQ(read.m_fRotateSkew0, 0.25f);
    EXPECT_EQ(read.m_fRotateSkew1, -0.75f);
    EXPECT_FLOAT_EQ(read.m_fTranslateX, -1.65f);
}

TEST(SwfTypeTest, ColorTransformReadsMultiplyThenAddTerms)
{
    CBitWriter both;
    // Terms are 8.8 fixed point with alpha last, so 256 reads as 1.0, 128 as 0.5 and -10 as -10 /
    // 256.
    WriteColorTransform(both, {std::vector<int32_t>{256, 128, 64, 0}, std::vector<int32_t>{-10, 20, 0, 255}});
    CColorTransformA transform;
    EXPECT_EQ(ReadRecord(both.GetBytes(), transform), both.GetBytes().size());
    EXPECT_EQ(transform.m_Transformation.GetMultiplyColor(), Maths::CColor(1.0f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(transform.m_Transformation.GetAddColor(),
              Maths::CColor(-10 / 256.0f, 20 / 256.0f, 0.0f, 255 / 256.0f));

    CBitWriter addOnly;
    WriteColorTransform(addOnly, {std::nullopt, std::vector<int32_t>{1, 2, 3, 4}});
    CColorTransformA added;
    ReadRecord(addOnly.GetBytes(), added);
    // Terms missing from the record keep the neutral multiplier 1, so only the added part has an
    // effect.
    EXPECT_EQ(added.m_Transformation.GetMultiplyColor(), Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(added.m_Transformation.GetAddColor(), Maths::CColor(1 / 256.0f, 2 / 256.0f, 3 / 256.0f, 4 / 256.0f));
}

TEST(SwfTypeTest, StyleArrayCounts)
{
    // Style type 0x01 reads nothing beyond its type byte.
    struct SCase
    {
        Bytes m_Prefix;
        uint16_t m_uCount;
    };
    // A first byte below 0xFF is the count itself; 0xFF says that a UI16 follows, low byte first,
    // so 0x02, 0x01 is 0x0102 = 258.
    for (const SCase& c : {SCase{{0xFE}, 254}, SCase{{0xFF, 0x02, 0x01}, 258}, SCase{{0x00}, 0}})
    {
        Bytes bytes = c.m_Prefix;
        bytes.insert(bytes.end(), c.m_uCount, 0x01);
        CFillStyleArray fills;
        EXPECT_EQ(ReadRecord(bytes, fills), bytes.size());
        EXPECT_EQ(fills.m_uFillStyleCount, c.m_uCount);
        EXPECT_EQ(fills.m_FillStyles.size(), c.m_uCount);

        // Line styles: UI16 width and an RGB each.
        Bytes lineBytes = c.m_Prefix;
        for (uint32_t i = 0; i < c.m_uCount * 5u; ++i)
            lineBytes.push_back(uint8_t(i));
        CLineStyleArray lines;
        EXPECT_EQ(ReadRecord(lineBytes, lines), lineBytes.size());
        EXPECT_EQ(lines.m_LineStyles.size(), c.m_uCount);
    }
}

TEST(SwfTypeTest, FillStyles)
{
    CBitWriter writer;
    SFillStyle linear;
    linear.m_uType = 0x10;
    linear.m_Matrix.m_iTranslateX = 40;
    linear.m_uSpreadMode = 1;
    linear.m_uInterpolationMode = 2;
    linear.m_Gradient = {{0, {10, 20, 30, 40}}, {255, {50, 60, 70, 80}}};
    SFillStyle focal = linear;
    focal.m_uType = 0x13;
    // Signed 8.8: 0xFF80 is -128, and -128 / 256 = -0.5.
    focal.m_uFocalPoint = 0xFF80;
    WriteFillStyles(writer,
                    {SFillStyle::Solid({1, 2, 3, 4}), linear, focal, SFillStyle::Bitmap(7, 0x41, ScaledMatrix(20, 20, 0, 0))},
                    1);
    writer.WriteUI8(0xAB);
    CBytesReader reader(writer.GetBytes());
    CFillStyleArray fills(1);
    *reader >> fills;
    uint8_t uNext = 0;
    *reader >> uNext;
    EXPECT_EQ(uNext, 0xAB);
    ASSERT_EQ(fills.m_FillStyles.size(), 4u);

    const CFillStyle& solid = fills.m_FillStyles[0];
    EXPECT_TRUE(solid.m_bHasColor);
    EXPECT_EQ(solid.m_ColorRGB.m_uRed, 1);
    EXPECT_EQ(solid.m_ColorRGB.m_uBlue, 3);
    // In version 1 a solid fill sets m_ColorRGB and leaves m_Color at zero, so code that looks
    // only at m_Color finds no colour here.
    EXPECT_EQ(solid.m_Color.m_uRed, 0);
    EXPECT_EQ(solid.m_Color.m_uAlpha, 0);
    EXPECT_FALSE(solid.HasBitmap());

    const CFillStyle& gradient = fills.m_FillStyles[1];
    EXPECT_TRUE(gradient.m_bHasGradientMatrix && gradient.m_bHasGradient && !gradient.m_bHasFocalGradient);
    EXPECT_FLOAT_EQ(gradient.m_GradientMatrix.m_fTranslateX, 2.0f);
    EXPECT_EQ(gradient.m_Gradient.m_iSpreadMode, 1);
    EXPECT_EQ(gradient.m_Gradient.m_iInterpolationMode, 2);
    ASSERT_EQ(gradient.m_Gradient.m_GradientRecords.size(), 2u);
    EXPECT_EQ(gradient.m_Gradient.m_GradientRecords[1].m_uRatio, 255);
    EXPECT_EQ(gradient.m_Gradient.m_GradientRecords[1].m_Color.m_uBlue, 70);
    // The record was given alpha 80, but version 1 stores RGB only, so the reader supplies 255.
    EXPECT_EQ(gradient.m_Gradient.m_GradientRecords[1].m_Color.m_uAlpha, 255);

    const CFillStyle& focalFill = fills.m_FillStyles[2];
    EXPECT_TRUE(focalFill.m_bHasFocalGradient && !focalFill.m_bHasGradient);
    EXPECT_EQ(focalFill.m_FocalGradient.m_fFocalPoint, -0.5f);
    EXPECT_EQ(focalFill.m_FocalGradient.m_GradientRecords.size(), 2u);

    const CFillStyle& bitmap = fills.m_FillStyles[3];
    EXPECT_TRUE(bitmap.HasBitmap());
    EXPECT_EQ(bitmap.GetBitmapId(), 7);
    EXPECT_EQ(bitmap.m_iFillStyleType, 0x41);
    EXPECT_EQ(bitmap.m_BitmapMatrix.m_fScaleX, 20.0f);

    // From version 3 on, colours are RGBA.
    CBitWriter rgba;
    WriteFillStyles(rgba, {SFillStyle::Solid({1, 2, 3, 4})}, 3);
    WriteLineStyles(rgba, {SLineStyle{40, {5, 6, 7, 8}}}, 3);
    // The arrays need the version the bytes were written for, since nothing in the bytes tells RGB
    // from RGBA.
    CFillStyleArray fills3(3);
    CLineStyleArray lines3(3);
    CBytesReader reader3(rgba.GetBytes());
    *reader3 >> fills3 >> lines3;
    EXPECT_EQ(fills3.m_FillStyles[0].m_Color.m_uAlpha, 4);
    EXPECT_EQ(lines3.m_LineStyles[0].m_Color.m_uAlpha, 8);
}

TEST(SwfTypeTest, LineStyleOfVersion1KeepsTwipsAndIsOpaque)
{
    CBitWriter writer;
    WriteLineStyles(writer, {SLineStyle{45, {5, 6, 7, 8}}}, 1);
    CLineStyleArray lines(1);
    ReadRecord(writer.GetBytes(), lines);
    ASSERT_EQ(lines.m_LineStyles.size(), 1u);
    // The width is not converted: 45 stays 45 twips and does not become 2.25 pixels. Unlike a
    // solid fill, a line keeps its RGB in m_Color, with alpha 255.
    EXPECT_EQ(lines.m_LineStyles[0].m_uWidth, 45);
    EXPECT_EQ(lines.m_LineStyles[0].m_Color.m_uGreen, 6);
    EXPECT_EQ(lines.m_LineStyles[0].m_Color.m_uAlpha, 255);
}

TEST(SwfTypeTest, StringConsumesItsZero)
{
    CBytesReader reader({'h', 'e', 'l', 'l', 'o', 0, 'x'});
    CSwfString text;
    *reader >> text;
    EXPECT_EQ(text.m_strString, "hello");
    EXPECT_EQ(reader->GetPosition(), 6u);
}

// A count that the data does not hold stops at the end of the data.
TEST(SwfTypeTest, ArraysStopAtTheEndOfTheData)
{
    CBytesReader reader({0xFF, 0xFF, 0xFF, 0x00, 1, 2, 3, 0x40, 5});
    reader->SetEnd(9);
    CFillStyleArray fills;
    *reader >> fills;
    // Bytes 1 and 2 give the count 65535, bytes 3 to 6 are one solid fill, and the bitmap fill at
    // byte 7 has only half its id. The stated count is kept while the cut style is not, so a loop
    // over the styles must go by the size of m_FillStyles.
    EXPECT_EQ(fills.m_uFillStyleCount, 65535);
    EXPECT_EQ(fills.m_FillStyles.size(), 1u);
    EXPECT_TRUE(reader->HasReadPastEnd());
}

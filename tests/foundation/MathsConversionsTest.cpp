// Text forms of vectors, matrices and colours.

#include "foundation/MathsConversions.h"

#include <gtest/gtest.h>

using namespace Maths;
using Base::CString;

// Components have a fixed six decimals and no exponent, so 1e8 appears as 100000000.000000, and no
// blank follows the last one.
TEST(MathsConversions, WritesSixDecimalsWithSingleBlanks)
{
    EXPECT_EQ(CString("1.500000 -2.000000"), ToString<CFloat2>(CFloat2(1.5f, -2.0f)));
    EXPECT_EQ(CString("0.000000 0.250000 100000000.000000"), ConvertToString(CFloat3(0.0f, 0.25f, 1e8f)));
    EXPECT_EQ(CString("1.000000 0.500000 0.000000 1.000000"),
              ConvertToString(CColor(1.0f, 0.5f, 0.0f, 1.0f)));
    // The identity is symmetric, so this text alone would not show a row and column swap.
    EXPECT_EQ(CString("1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 "
                      "0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000"),
              ConvertToString(CMatrix4x4::GetIdentity()));
    // The number conversions stay reachable next to these.
    EXPECT_EQ(CString("2.000000"), ConvertToString(2.0f));
}

TEST(MathsConversions, ReadsWordsAndTakesMissingOnesAsZero)
{
    EXPECT_EQ(CFloat2(3.5f, -1.0f), FromString<CFloat2>("3.5 -1"));
    EXPECT_EQ(CFloat2(3.0f, 0.0f), FromString<CFloat2>("3"));
    EXPECT_EQ(CFloat2(0.0f, 0.0f), FromString<CFloat2>(""));
    // The 2 is the third word here, beyond the two that a CFloat2 takes, so it is dropped and y
    // stays 0.
    EXPECT_EQ(CFloat2(1.0f, 0.0f), FromString<CFloat2>("1  2")); // two blanks: an empty second word
    EXPECT_EQ(CFloat2(1.0f, 2.0f), FromString<CFloat2>("1 2 3"));

    const CFloat3 v = ConvertToFloat3("1 2");
    EXPECT_EQ(1.0f, v.x);
    EXPECT_EQ(2.0f, v.y);
    EXPECT_EQ(0.0f, v.z);

    // A missing alpha also becomes 0, not an opaque 1.
    EXPECT_EQ(CColor(0.5f, 0.25f, 0.0f, 0.0f), ConvertToColor("0.5 0.25"));
    EXPECT_EQ(CColor(0.1f, 0.2f, 0.3f, 0.4f), ConvertToColor("0.1 0.2 0.3 0.4"));

    const CMatrix4x4 m = ConvertToMatrix("1 2 3");
    EXPECT_EQ(3.0f, m[2]);
    for (int i = 3; i < 16; ++i)
        EXPECT_EQ(0.0f, m[i]);
}

TEST(MathsConversions, MatrixRoundTripKeepsSixDecimals)
{
    CMatrix4x4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = (float(i) - 7.3f) * 1.234567f + (i % 3 == 0 ? 0.0000004f : 0.0f);
    m[5] = -0.0000004f; // rounds to -0.000000
    m[9] = 12345.678f;
    const CMatrix4x4 back = ConvertToMatrix(ConvertToString(m));
    // 5e-7 is half of the sixth decimal, the most that the text can lose; m[5] comes back as zero
    // and differs by 4e-7. The relative part, about one float epsilon, covers rounding on large
    // values: for 12345.678 it allows about 0.0015.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], back[i], 5e-7f + std::abs(m[i]) * 1.2e-7f) << "element " << i;
}

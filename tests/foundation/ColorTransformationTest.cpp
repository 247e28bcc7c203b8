// Per-channel multiply-and-add colour transformations and their text form.

#include "foundation/ColorTransformation.h"

#include <gtest/gtest.h>

using namespace Base;
using Maths::CColor;

namespace
{
// Allows for float rounding, as products such as 0.6 * 2 need not be exact. Stored and parsed
// colours are compared exactly instead.
void ExpectColor(const CColor& _Expected, const CColor& _Actual)
{
    EXPECT_FLOAT_EQ(_Expected.r, _Actual.r);
    EXPECT_FLOAT_EQ(_Expected.g, _Actual.g);
    EXPECT_FLOAT_EQ(_Expected.b, _Actual.b);
    EXPECT_FLOAT_EQ(_Expected.a, _Actual.a);
}
} // namespace

TEST(ColorTransformation, ApplyMultipliesAddsAndClamps)
{
    struct SCase
    {
        CColor add, multiply, in, out;
    };
    // In the second case red is 0.4 * 2 + 0.5 = 1.3 and clamps to 1. In the last, red is 1 * 0.5 +
    // 0.25 = 0.75, where adding first would give 0.625, and blue is -1 and clamps to 0.
    const SCase cases[] = {
        {{0, 0, 0, 0}, {1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 0.8f}},
        {{0.5f, 0, 0, 0}, {2, 2, 2, 1}, {0.4f, 0.6f, 0.1f, 1}, {1, 1, 0.2f, 1}},
        {{-1, -1, -1, -1}, {1, 1, 1, 1}, {0.3f, 1, 0, 0.7f}, {0, 0, 0, 0}},
        {{0.25f, 0, 0, 0.5f}, {0.5f, 0, -1, 0.5f}, {1, 1, 1, 1}, {0.75f, 0, 0, 1}},
    };
    for (const SCase& c : cases)
    {
        CColorTransformation t;
        t.SetAddColor(c.add);
        t.SetMultiplyColor(c.multiply);
        // Only the result of Apply is clamped: a stored -1 or 2 comes back unchanged.
        EXPECT_EQ(c.add, t.GetAddColor());
        EXPECT_EQ(c.multiply, t.GetMultiplyColor());
        ExpectColor(c.out, t.Apply(c.in));
    }
}

TEST(ColorTransformation, TextRoundTrip)
{
    const CColorTransformation identity;
    // The add colour comes first, then the multiply colour.
    EXPECT_EQ(CString("0.000000 0.000000 0.000000 0.000000;1.000000 1.000000 1.000000 1.000000"),
              ConvertToString(identity));

    CColorTransformation t;
    // These values are exact both in binary and in six decimals, so the round trip can be compared
    // without a tolerance.
    t.SetAddColor(CColor(0.125f, -0.5f, 0.0f, 1.0f));
    t.SetMultiplyColor(CColor(2.0f, 0.25f, 1.0f, 0.5f));
    CColorTransformation back;
    EXPECT_TRUE(back.Parse(ConvertToString(t)));
    EXPECT_EQ(t.GetAddColor(), back.GetAddColor());
    EXPECT_EQ(t.GetMultiplyColor(), back.GetMultiplyColor());

    EXPECT_TRUE(back.Parse(ConvertToString(identity)));
    EXPECT_EQ(identity.GetAddColor(), back.GetAddColor());
    EXPECT_EQ(identity.GetMultiplyColor(), back.GetMultiplyColor());
}

TEST(ColorTransformation, MalformedTextReadsNoFurtherThanItsParts)
{
    CColorTransformation t;
    t.SetAddColor(CColor(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(t.Parse("0.1 0.2 0.3 0.4")); // no ";": unchanged
    EXPECT_FALSE(t.Parse(""));
    EXPECT_EQ(CColor(0.5f, 0.5f, 0.5f, 0.5f), t.GetAddColor());

    // Missing numbers read as 0. They keep neither the earlier 0.5 of the add colour nor the 1 of
    // an identity multiply colour.
    EXPECT_TRUE(t.Parse("1 2;3"));
    EXPECT_EQ(CColor(1, 2, 0, 0), t.GetAddColor());
    EXPECT_EQ(CColor(3, 0, 0, 0), t.GetMultiplyColor());
    EXPECT_TRUE(t.IsKindOf(CColorTransformation::StaticTypeId()));
}

// 2D and 3D vectors, colours and rectangles.

#include "foundation/2DVector.h"
#include "foundation/Color.h"
#include "foundation/Float3.h"
#include "foundation/Rect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace Maths;

namespace
{
// Compares the bit patterns, so a difference in the last bit fails, and so does 0 against -0. The
// vectors' own == tolerates small differences and would hide both.
void ExpectBits(float _fExpected, float _fActual)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(_fExpected), std::bit_cast<uint32_t>(_fActual))
        << _fExpected << " vs " << _fActual;
}
} // namespace

TEST(Vector2D, EqualityIsToleratedByOneMillionthPerComponent)
{
    struct SCase
    {
        CFloat2 a, b;
        bool bEqual;
    };
    // Both components must differ by less than 1e-6. The rows move x or y alone, to show that one
    // component outside the bound is enough to make the vectors unequal.
    const SCase cases[] = {
        {{1.0f, 2.0f}, {1.0f + 5e-7f, 2.0f}, true},  {{1.0f, 2.0f}, {1.0f + 2e-6f, 2.0f}, false},
        {{1.0f, 2.0f}, {1.0f, 2.0f - 2e-6f}, false}, {{0.0f, 0.0f}, {-9e-7f, 9e-7f}, true},
        {{0.0f, 0.0f}, {1e-6f, 0.0f}, false}, // the bound itself is outside
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.bEqual, c.a == c.b) << c.b.x << ", " << c.b.y;
        // Checked on the same rows, so that != stays the exact opposite of == near the bound too.
        EXPECT_EQ(!c.bEqual, c.a != c.b);
    }
}

TEST(Vector2D, ArithmeticIsComponentWiseInFloat)
{
    const CFloat2 a(1.0f, 2.0f);
    const CFloat2 b(3.0f, -4.0f);
    EXPECT_EQ(CFloat2(4.0f, -2.0f), a + b);
    EXPECT_EQ(CFloat2(-2.0f, 6.0f), a - b);
    EXPECT_EQ(CFloat2(2.5f, 5.0f), a * 2.5f);
    EXPECT_EQ(CFloat2(2.5f, 5.0f), 2.5f * a);
    // Between two vectors * is the dot product: 1 * 3 + 2 * -4 = -5.
    EXPECT_FLOAT_EQ(-5.0f, a * b);
    EXPECT_EQ(CFloat2(-1.0f, -2.0f), -a);

    // Division multiplies by the float reciprocal, taken once.
    const CFloat2 q = CFloat2(1.0f, 7.0f) / 3.0f;
    // Multiplying by a rounded 1/3 can differ from a true division in the last bit, so the
    // expected value is computed the same way and compared bit by bit.
    ExpectBits(1.0f * (1.0f / 3.0f), q.x);
    ExpectBits(7.0f * (1.0f / 3.0f), q.y);
    // Zero is not caught: the reciprocal is infinite, and both components of a are non-zero, so
    // both results are infinite and not NaN.
    const CFloat2 z = a / 0.0f;
    EXPECT_TRUE(std::isinf(z.x) && std::isinf(z.y));

    CFloat2 c = a;
    c += b;
    EXPECT_EQ(CFloat2(4.0f, -2.0f), c);
    c -= b;
    EXPECT_EQ(a, c);
    c *= 3.0f;
    EXPECT_EQ(CFloat2(3.0f, 6.0f), c);
    // Multiplying by the rounded 1/3 may not restore a exactly; the tolerant == below absorbs
    // that.
    c /= 3.0f;
    EXPECT_EQ(a, c);
}

TEST(Vector2D, NormsAndNormalize)
{
    // A 3-4-5 triangle keeps the squared length and the length exact, so they can be compared
    // without tolerance.
    CFloat2 v(3.0f, 4.0f);
    EXPECT_EQ(25.0f, v.GetNorm2());
    EXPECT_EQ(5.0f, v.GetNorm());
    const CFloat2& r = v.Normalize();
    // Normalize works in place and returns the vector itself, not a copy.
    EXPECT_EQ(&v, &r);
    ExpectBits(3.0f * (1.0f / 5.0f), v.x);
    ExpectBits(4.0f * (1.0f / 5.0f), v.y);

    CFloat2 null;
    EXPECT_EQ(0.0f, null.GetNorm());
    // A null vector has no direction; it must stay zero and not become NaN through a division by
    // its length.
    null.Normalize();
    EXPECT_EQ(0.0f, null.x);
    EXPECT_EQ(0.0f, null.y);
}

TEST(Vector2D, Constants)
{
    struct SCase
    {
        const CFloat2& v;
        float x, y;
    };
    // Up is (0, -1) and Down equals the y axis: y grows downwards, as on a screen.
    const SCase cases[] = {
        {float2_Null(), 0, 0}, {float2_XAxis(), 1, 0}, {float2_YAxis(), 0, 1}, {float2_Up(), 0, -1},
        {float2_Down(), 0, 1}, {float2_Left(), -1, 0}, {float2_Right(), 1, 0}, {CFloat2::Null(), 0, 0},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.x, c.v.x);
        EXPECT_EQ(c.y, c.v.y);
    }
    EXPECT_EQ(&float2_Up(), &float2_Up()); // one object
    // The two null vectors are equal in value but are separate objects, so an address does not
    // tell whether a vector is null.
    EXPECT_NE(&CFloat2::Null(), &float2_Null());
    EXPECT_EQ(0.0f, CSize2f().width);
    EXPECT_EQ(3.0f, CSize2f(3.0f, 4.0f).width);
    EXPECT_EQ(4.0f, CSize2f(3.0f, 4.0f).height);
}

TEST(Vector3D, ArithmeticNormsAndConstants)
{
    const CFloat3 a(1.0f, 2.0f, 3.0f);
    const CFloat3 b(-1.0f, 0.5f, 2.0f);
    const CFloat3 s = a + b;
    EXPECT_EQ(0.0f, s.x);
    EXPECT_EQ(2.5f, s.y);
    EXPECT_EQ(5.0f, s.z);
    const CFloat3 d = a - b;
    EXPECT_EQ(2.0f, d.x);
    EXPECT_EQ(1.5f, d.y);
    EXPECT_EQ(1.0f, d.z);
    EXPECT_EQ(6.0f, a * b); // -1 + 1 + 6
    EXPECT_EQ(-3.0f, (-a).z);
    EXPECT_EQ(6.0f, (a * 2.0f).z);
    ExpectBits(3.0f * (1.0f / 7.0f), (a / 7.0f).z);

    // The values are small sums and powers of two, exact in float, so the round trip must give
    // back a without tolerance.
    CFloat3 c = a;
    c += b;
    c -= b;
    c *= 2.0f;
    c /= 2.0f;
    EXPECT_EQ(a.x, c.x);
    EXPECT_EQ(a.y, c.y);
    EXPECT_EQ(a.z, c.z);

    // 4 + 9 + 36 = 49, so the length is exactly 7.
    CFloat3 v(2.0f, 3.0f, 6.0f);
    EXPECT_EQ(49.0f, v.GetNorm2());
    EXPECT_EQ(7.0f, v.GetNorm());
    EXPECT_EQ(&v, &v.Normalize());
    // Scaling by 1/7 rounds, hence the comparison within a few units in the last place.
    EXPECT_FLOAT_EQ(2.0f / 7.0f, v.x);
    EXPECT_FLOAT_EQ(1.0f, v.GetNorm());
    EXPECT_FALSE(v.IsNull());

    CFloat3 null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(0.0f, null.GetNorm());
    null.Normalize();
    EXPECT_TRUE(null.IsNull());

    EXPECT_TRUE(float3_Null().IsNull());
    EXPECT_EQ(1.0f, float3_XAxis().x);
    EXPECT_EQ(1.0f, float3_YAxis().y);
    EXPECT_EQ(1.0f, float3_ZAxis().z);
    EXPECT_EQ(0.0f, float3_ZAxis().x);
}

TEST(Color, NewColourIsZeroAndConstantsAreOpaque)
{
    const CColor c;
    // A new colour has alpha 0, which sets it apart from colorBlack with its alpha of 1.
    EXPECT_EQ(CColor(0, 0, 0, 0), c);
    EXPECT_EQ(CColor(1, 1, 1, 1), colorWhite());
    EXPECT_EQ(CColor(0, 0, 0, 1), colorBlack());
    EXPECT_EQ(CColor(1, 0, 0, 1), colorRed());
    EXPECT_EQ(CColor(0, 1, 0, 1), colorGreen());
    EXPECT_EQ(CColor(0, 0, 1, 1), colorBlue());
    // The product is taken per component, alpha included: 1 * 0.5, 0.5 * 0.5, 0.25 * 0 and 1 *
    // 0.5.
    EXPECT_EQ(CColor(0.5f, 0.25f, 0.0f, 0.5f),
              CColor(1.0f, 0.5f, 0.25f, 1.0f) * CColor(0.5f, 0.5f, 0.0f, 0.5f));
}

TEST(Rect, TranslateAndSize)
{
    const CRect r(1.0f, 2.0f, 5.0f, 8.0f);
    EXPECT_EQ(CFloat2(4.0f, 6.0f), r.GetSize());
    // Translate returns a moved rectangle and leaves r as it was; both corners move by the same
    // offset, so the size stays 4 x 6.
    const CRect t = r.Translate(CFloat2(10.0f, -1.0f));
    EXPECT_EQ(CFloat2(11.0f, 1.0f), t.m_Min);
    EXPECT_EQ(CFloat2(15.0f, 7.0f), t.m_Max);
    const CRect back = t.TranslateBack(CFloat2(10.0f, -1.0f));
    EXPECT_EQ(r.m_Min, back.m_Min);
    EXPECT_EQ(r.m_Max, back.m_Max);
}

TEST(Rect, IntersectTouchingRectanglesGivesAnEmptyStrip)
{
    const CRect a(0, 0, 10, 10);
    struct SCase
    {
        CRect b;
        bool bHit;
        CRect expected;
    };
    // The overlap runs from the larger of the minimums to the smaller of the maximums. For the
    // first row that is (5, 5) to (10, 10). Edges that only touch still count as a hit.
    const SCase cases[] = {
        {CRect(5, 5, 20, 20), true, CRect(5, 5, 10, 10)},
        {CRect(10, 0, 20, 10), true, CRect(10, 0, 10, 10)}, // shared right edge: zero width
        {CRect(-5, 10, 5, 30), true, CRect(0, 10, 5, 10)},  // shared bottom edge: zero height
        {CRect(2, 2, 3, 3), true, CRect(2, 2, 3, 3)},       // inside
        {CRect(10.5f, 0, 20, 10), false, CRect()},
        {CRect(0, -9, 10, -0.5f), false, CRect()},
    };
    for (const SCase& c : cases)
    {
        // Starts with values that no row expects, so a miss that wrote to the output would show.
        CRect out(-1, -1, -1, -1);
        EXPECT_EQ(c.bHit, CRect::Intersect(a, c.b, out));
        if (c.bHit)
        {
            EXPECT_EQ(c.expected.m_Min, out.m_Min);
            EXPECT_EQ(c.expected.m_Max, out.m_Max);
        }
        else
        {
            EXPECT_EQ(CFloat2(-1, -1), out.m_Min); // untouched
        }
    }
}

TEST(Rect, CircleIntersectsBox)
{
    const CRect box(0, 0, 10, 10);
    struct SCase
    {
        float x, y, r;
        bool bHit;
    };
    // A hit means that the nearest point of the box is no further from the centre than the radius.
    // From (13, 14) that point is (10, 10), 3 and 4 away, so the distance is 5: radius 5 hits and
    // 4.99 misses.
    const SCase cases[] = {
        {5, 5, 0, true},                           // centre inside, even with no radius
        {-3, 5, 3, true},                          // left, exactly at the radius
        {-3, 5, 2.9f, false},   {13, 14, 5, true}, // beyond the corner (10, 10): distance 5
        {13, 14, 4.99f, false}, {5, -1, 1, true},  {5, 11.5f, 1, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.bHit, CircleIntersectsBox(c.x, c.y, c.r, box)) << c.x << ", " << c.y << " r " << c.r;
}

TEST(ValueTypes, ArePlainValues)
{
    // Trivially copyable values can be copied as raw bytes, and without virtual functions they
    // carry no hidden pointer.
    static_assert(std::is_trivially_copyable_v<CFloat2> && !std::is_polymorphic_v<CFloat2>);
    static_assert(std::is_trivially_copyable_v<CFloat3> && !std::is_polymorphic_v<CFloat3>);
    static_assert(std::is_trivially_copyable_v<CColor> && !std::is_polymorphic_v<CColor>);
    // Exactly four floats with no padding. A fifth member or a virtual function would break this
    // at compile time.
    static_assert(std::is_standard_layout_v<CColor> && sizeof(CColor) == 4 * sizeof(float));
    SUCCEED();
}

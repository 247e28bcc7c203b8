// Scalar functions, interpolation, the fast inverse square root and list removal.

#include "foundation/MathsFunctions.h"
#include "foundation/2DVector.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <numbers>

using namespace Maths;

TEST(MathsFunctions, RoundingTable)
{
    struct SCase
    {
        float (*pFunction)(float);
        const char* pName;
        float fIn, fOut;
    };
    // Negative inputs tell the functions apart: -2.5 floors to -3 but ceils to -2, and Trunc goes
    // towards zero. Round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. At
    // 8388609 floats are 1 apart, and a float sum with 0.5 would land on 8388610.
    const SCase cases[] = {
        {Floor, "Floor", 3.0f, 3.0f},
        {Floor, "Floor", 2.5f, 2.0f},
        {Floor, "Floor", -2.5f, -3.0f},
        {Floor, "Floor", -3.0f, -3.0f},
        {Floor, "Floor", 0.25f, 0.0f},
        {Ceil, "Ceil", 2.5f, 3.0f},
        {Ceil, "Ceil", -2.5f, -2.0f},
        {Ceil, "Ceil", 4.0f, 4.0f},
        {Trunc, "Trunc", -2.7f, -2.0f},
        {Trunc, "Trunc", 2.7f, 2.0f},
        {Round, "Round", 2.5f, 3.0f},
        {Round, "Round", -2.5f, -3.0f},
        {Round, "Round", 2.4f, 2.0f},
        {Round, "Round", -2.4f, -2.0f},
        {Round, "Round", 0.0f, 0.0f},
        // Exact where a float sum x + 0.5 would round on its own.
        {Round, "Round", 0.49999997f, 0.0f},
        {Round, "Round", -0.49999997f, -0.0f},
        {Round, "Round", 8388609.0f, 8388609.0f},
    };
    // EXPECT_EQ holds 0.0 and -0.0 equal, so the sign of a zero result is not checked.
    for (const SCase& c : cases)
        EXPECT_EQ(c.fOut, c.pFunction(c.fIn)) << c.pName << "(" << c.fIn << ")";
}

TEST(MathsFunctions, ACosClampsAndGivesTheTrueArcCosine)
{
    const float fPi = float(std::numbers::pi);
    struct SCase
    {
        float fIn, fOut;
    };
    // 1.5 and -7 lie outside the domain of the arc cosine, where std::acos gives NaN; they count
    // as 1 and -1 and so give 0 and pi.
    const SCase cases[] = {{1.0f, 0.0f}, {-1.0f, fPi}, {0.0f, fPi / 2.0f}, {0.5f, float(std::acos(0.5))},
                           {1.5f, 0.0f}, {-7.0f, fPi}};
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(c.fOut, ACos(c.fIn)) << "ACos(" << c.fIn << ")";
}

TEST(MathsFunctions, DoublePrecisionStandardFunctions)
{
    // The expected values are computed in double and narrowed once, since these comparisons are
    // exact.
    EXPECT_EQ(float(std::sqrt(2.0)), Sqrt(2.0f));
    EXPECT_EQ(float(std::cos(double(1.25f))), Cos(1.25f));
    EXPECT_EQ(float(std::sin(double(1.25f))), Sin(1.25f));
    EXPECT_TRUE(std::isnan(Sqrt(-1.0f)));
}

TEST(MathsFunctions, IsPowerOf2)
{
    struct SCase
    {
        int iIn;
        bool bOut;
    };
    // Zero and INT_MIN are the traps: both have at most one bit set, so a bare single-bit test
    // could accept them.
    const SCase cases[] = {{0, false},  {-8, false}, {1, true},       {2, true},        {64, true},
                           {96, false}, {3, false},  {1 << 30, true}, {INT_MIN, false}, {INT_MAX, false}};
    for (const SCase& c : cases)
        EXPECT_EQ(c.bOut, IsPowerOf2(c.iIn)) << c.iIn;
}

TEST(MathsFunctions, FastInvSqrtMatchesTheBitTrick)
{
    struct SCase
    {
        float fIn;
        uint32_t uBits;
    };
    // One refinement step after 0x5F3759DF - (bits >> 1).
    const SCase cases[] = {
        {1.0f, 0x3f7f910fu}, {4.0f, 0x3eff910fu}, {0.25f, 0x3fff910fu}, {100.0f, 0x3dcc7b79u}};
    // For 1.0 the bits 0x3F800000 give a first guess of 0x3F7759DF, about 0.9662, and the
    // refinement lifts it to about 0.9983. 4.0 and 0.25 change only the exponent of that result.
    for (const SCase& c : cases)
    {
        const float fResult = FastInvSqrt(c.fIn);
        EXPECT_EQ(c.uBits, std::bit_cast<uint32_t>(fResult)) << c.fIn;
        // The tolerance is relative: 0.2 percent of the true value.
        EXPECT_NEAR(1.0f / std::sqrt(c.fIn), fResult, 0.002f / std::sqrt(c.fIn));
    }
}

TEST(MathsFunctions, InterpolateLinear)
{
    const float fStart = 10.0f;
    const float fTarget = 20.0f;
    float fOut = -1.0f;

    // 0.5 of 2 is a quarter of the way: 10 + 10 * 0.25 = 12.5.
    EXPECT_TRUE(InterpolateLinear(&fStart, &fTarget, 0.5f, 2.0f, &fOut));
    EXPECT_EQ(12.5f, fOut);
    EXPECT_TRUE(InterpolateLinear(&fStart, &fTarget, 3.0f, 2.0f, &fOut)); // no clamping
    EXPECT_EQ(25.0f, fOut);

    // The reset shows that the output is written even when the result is false: it receives the
    // target.
    fOut = -1.0f;
    EXPECT_FALSE(InterpolateLinear(&fStart, &fTarget, 0.5f, 0.0f, &fOut)); // no duration
    EXPECT_EQ(20.0f, fOut);
    fOut = -1.0f;
    EXPECT_FALSE(InterpolateLinear(&fStart, &fStart, 0.5f, 2.0f, &fOut)); // nothing to cover
    EXPECT_EQ(10.0f, fOut);
    // nullptr gives no type to deduce, hence the explicit float.
    EXPECT_FALSE(InterpolateLinear<float>(&fStart, &fTarget, 0.5f, 2.0f, nullptr));

    const CFloat2 vStart(0.0f, 0.0f);
    const CFloat2 vTarget(4.0f, -8.0f);
    CFloat2 vOut;
    EXPECT_TRUE(InterpolateLinear(&vStart, &vTarget, 1.0f, 4.0f, &vOut));
    EXPECT_EQ(CFloat2(1.0f, -2.0f), vOut);
}

TEST(MathsFunctions, VectorRemove)
{
    int a = 1, b = 2, c = 3, d = 4;
    std::vector<int*> list{&a, &b, &c, &b};
    VectorRemove(list, &b); // the first one only
    EXPECT_EQ((std::vector<int*>{&a, &c, &b}), list);
    VectorRemove(list, &d); // absent: nothing
    EXPECT_EQ(3u, list.size());
    VectorRemoveAt(list, 0);
    EXPECT_EQ((std::vector<int*>{&c, &b}), list);
    // Index 2 equals the size, the first invalid one; the failed check must leave both entries in
    // place.
    EXPECT_CHECK_FAILS(VectorRemoveAt(list, 2), "Index out of the list");
    EXPECT_EQ(2u, list.size());
}

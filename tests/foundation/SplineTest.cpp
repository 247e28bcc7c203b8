// Linear splines: lengths, points, directions and distances of points.

#include "foundation/Spline.h"
#include "foundation/Assert.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Maths;

namespace
{
// (0, 0) -> (3, 4) -> (3, 10): segments of 5 and 6.
CLinearSpline MakePath()
{
    CLinearSpline spline;
    spline.AddKey(CFloat2(0.0f, 0.0f));
    spline.AddKey(CFloat2(3.0f, 4.0f));
    spline.AddKey(CFloat2(3.0f, 10.0f));
    return spline;
}

void ExpectVector(const CFloat2& _vExpected, const CFloat2& _vActual)
{
    EXPECT_NEAR(_vExpected.x, _vActual.x, 1e-5f);
    EXPECT_NEAR(_vExpected.y, _vActual.y, 1e-5f);
}
} // namespace

TEST(Spline, LengthAndKeyDistances)
{
    const CLinearSpline spline = MakePath();
    EXPECT_EQ(3u, spline.GetKeyCount());
    // The segment lengths are sqrt(9 + 16) = 5 and 6.
    EXPECT_EQ(11.0f, spline.GetLength());
    // A key lies at its own distance.
    EXPECT_EQ(0.0f, spline.GetDistanceOfPoint(spline.GetKey(0)));
    EXPECT_EQ(5.0f, spline.GetDistanceOfPoint(spline.GetKey(1)));
    EXPECT_EQ(11.0f, spline.GetDistanceOfPoint(spline.GetKey(2)));
}

TEST(Spline, PointsAndDirections)
{
    const CLinearSpline spline = MakePath();
    struct SCase
    {
        float fDistance;
        CFloat2 vPoint;
        CFloat2 vDirection;
    };
    // Distances below 0 give the first key but keep the direction of the first segment, (3 / 5, 4
    // / 5). At a corner the direction is already that of the next segment: (0, 1) at 5. From the
    // full length on, the point stays at the last key and the direction is zero.
    const SCase cases[] = {
        {-1.0f, {0, 0}, {0.6f, 0.8f}}, {0.0f, {0, 0}, {0.6f, 0.8f}}, {2.5f, {1.5f, 2}, {0.6f, 0.8f}},
        {5.0f, {3, 4}, {0, 1}},        {8.0f, {3, 7}, {0, 1}},       {11.0f, {3, 10}, {0, 0}},
        {20.0f, {3, 10}, {0, 0}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.fDistance);
        ExpectVector(c.vPoint, spline.GetPointAt(c.fDistance));
        ExpectVector(c.vDirection, spline.GetDirectionAt(c.fDistance));
    }
}

TEST(Spline, FindSegment)
{
    const CLinearSpline spline = MakePath();
    struct SCase
    {
        float fDistance;
        uint32_t uSegment;
    };
    // A key distance belongs to the segment that ends there, so 5 gives 0, unlike the direction at
    // a corner. From the end on the result is 2, the index of the last key and not of a segment:
    // nothing follows it, so a caller must not read the key after it.
    const SCase cases[] = {{0.0f, 0}, {4.9f, 0}, {5.0f, 0}, {6.0f, 1}, {10.9f, 1}, {11.0f, 2}, {20.0f, 2}};
    for (const SCase& c : cases)
        EXPECT_EQ(c.uSegment, spline.FindSegment(c.fDistance)) << c.fDistance;

    // One key makes no segment; the index is 0, the length 0 and the direction zero, and any
    // distance gives the key itself.
    CLinearSpline single;
    single.AddKey(CFloat2(1.0f, 1.0f));
    EXPECT_EQ(0u, single.FindSegment(0.0f));
    EXPECT_EQ(0u, single.FindSegment(-3.0f));
    EXPECT_EQ(0.0f, single.GetLength());
    ExpectVector(CFloat2(1.0f, 1.0f), single.GetPointAt(2.0f));
    ExpectVector(CFloat2(0.0f, 0.0f), single.GetDirectionAt(0.0f));
}

TEST(Spline, DistanceOfPoint)
{
    const CLinearSpline spline = MakePath();
    struct SCase
    {
        CFloat2 vPoint;
        float fDistance;
    };
    // -1 means that the point is not on the path; real distances start at 0. (6, 8) is in line
    // with the first segment but twice as far out as its end.
    const SCase cases[] = {
        {{1.5f, 2.0f}, 2.5f},   {{3.0f, 7.0f}, 8.0f},         {{4.0f, 4.0f}, -1.0f},
        {{0.0f, 0.0f}, 0.0f},   {{6.0f, 8.0f}, -1.0f},        // on the first line, beyond the segment
        {{3.0f, 11.0f}, -1.0f}, {{3.0f + 5e-7f, 4.0f}, 5.0f}, // within the tolerance of a key
    };
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(c.fDistance, spline.GetDistanceOfPoint(c.vPoint)) << c.vPoint.x << ", " << c.vPoint.y;

    // With no key there is nothing to be near, and this is an ordinary -1, not a failed check.
    EXPECT_EQ(-1.0f, CLinearSpline().GetDistanceOfPoint(CFloat2(0.0f, 0.0f)));
}

TEST(Spline, PointsComputedAlongThePathAreFoundAgain)
{
    // The collinearity test allows 1e-6 on normalised dot products. Points
    // computed along axis-aligned segments are always found again; on slanted
    // segments float rounding loses an odd one (1 in about a thousand here).
    CLinearSpline square;
    square.AddKey(CFloat2(0.0f, 0.0f));
    square.AddKey(CFloat2(40.0f, 0.0f));
    square.AddKey(CFloat2(40.0f, 25.0f));
    square.AddKey(CFloat2(-10.0f, 25.0f));
    for (float d = 0.0f; d <= square.GetLength(); d += 0.37f)
        EXPECT_NEAR(d, square.GetDistanceOfPoint(square.GetPointAt(d)), 1e-4f) << d;

    CLinearSpline slanted;
    slanted.AddKey(CFloat2(0.0f, 0.0f));
    slanted.AddKey(CFloat2(7.3f, 2.9f));
    slanted.AddKey(CFloat2(-4.1f, 13.7f));
    // The start at 0.01 and the odd divisor keep the samples off the keys, where the key tolerance
    // would find them anyway.
    const float fStep = slanted.GetLength() / 997.0f;
    int iFound = 0;
    int iCount = 0;
    for (float d = 0.01f; d < slanted.GetLength(); d += fStep, ++iCount)
    {
        const float fBack = slanted.GetDistanceOfPoint(slanted.GetPointAt(d));
        if (fBack != -1.0f)
        {
            EXPECT_NEAR(d, fBack, 1e-4f);
            ++iFound;
        }
    }
    // Integers are compared without a division: at least 99 of 100 samples must be found.
    EXPECT_GE(iFound * 100, iCount * 99) << iFound << " of " << iCount;
}

TEST(Spline, CacheFollowsAddKeyAndClearButNotCopyKeys)
{
    CLinearSpline spline = MakePath();
    EXPECT_EQ(11.0f, spline.GetLength());
    // The length was already measured as 11, so AddKey must drop that result; the new segment of
    // 10 makes it 21.
    spline.AddKey(CFloat2(3.0f, 20.0f));
    EXPECT_EQ(21.0f, spline.GetLength());

    // CopyKeys keeps the measure it had; queries stay within it.
    CLinearSpline longer;
    for (int i = 0; i < 6; ++i)
        longer.AddKey(CFloat2(0.0f, float(i)));
    CLinearSpline copy = MakePath();
    // The measure has to exist before CopyKeys for the old length to survive: six keys spanning 5
    // then still report 11.
    copy.UpdateLength();
    copy.CopyKeys(longer);
    EXPECT_EQ(6u, copy.GetKeyCount());
    EXPECT_EQ(11.0f, copy.GetLength());
    // The results do not matter here; the calls only have to cope with a measure made for three
    // keys while six are present.
    copy.GetDistanceOfPoint(CFloat2(0.0f, 5.0f));
    copy.GetPointAt(3.0f);
    copy.GetDirectionAt(3.0f);
    copy.FindSegment(3.0f);

    // On a new spline CopyKeys acts as a plain copy of the keys.
    CLinearSpline fresh;
    // Nothing was measured before, so the first GetLength measures the copied keys: five steps of
    // 1.
    fresh.CopyKeys(longer);
    EXPECT_EQ(5.0f, fresh.GetLength());

    copy.Clear();
    EXPECT_EQ(0u, copy.GetKeyCount());
    EXPECT_EQ(0.0f, copy.GetLength());

    CLinearSpline appended = MakePath();
    appended.AppendKeys(longer);
    EXPECT_EQ(9u, appended.GetKeyCount());
    // The middle term is the joining segment from (3, 10) to (0, 0).
    EXPECT_FLOAT_EQ(11.0f + std::sqrt(9.0f + 100.0f) + 5.0f, appended.GetLength());
    // The source grows while it is read, so the nine keys must be settled beforehand; the result
    // is exactly double.
    appended.AppendKeys(appended);
    EXPECT_EQ(18u, appended.GetKeyCount());
}

TEST(Spline, SubSpline)
{
    const CLinearSpline spline = MakePath();
    CLinearSpline part;
    // The part holds the interpolated start and the keys after it up to the end distance, which is
    // included.
    spline.GetSubSpline(part, 2.5f, 5.0f);
    ASSERT_EQ(2u, part.GetKeyCount()); // the start point, then the key at 5
    ExpectVector(CFloat2(1.5f, 2.0f), part.GetKey(0));
    ExpectVector(CFloat2(3.0f, 4.0f), part.GetKey(1));

    CLinearSpline rest;
    // Without an end distance the part runs to the last key. The key at the start distance is not
    // repeated after the start point.
    spline.GetSubSpline(rest, 5.0f);
    ASSERT_EQ(2u, rest.GetKeyCount()); // (3, 4) as the start point, then (3, 10)
    ExpectVector(CFloat2(3.0f, 10.0f), rest.GetKey(1));

    CLinearSpline none;
    // A start at the full length leaves nothing, not even the start point.
    spline.GetSubSpline(none, 11.0f);
    EXPECT_EQ(0u, none.GetKeyCount());

    CLinearSpline self = MakePath();
    // The result is appended, not put in place of the old keys: three original keys plus the start
    // point and the keys at 5 and 11 make 6.
    self.GetSubSpline(self, 0.0f); // into itself: the keys gathered first
    EXPECT_EQ(6u, self.GetKeyCount());
}

TEST(Spline, MisuseFailsChecks)
{
    const CLinearSpline spline = MakePath();
    // Index 3 equals the key count, the first one out of range.
    EXPECT_CHECK_FAILS(spline.GetKey(3), "Spline key index out of range");
    const CLinearSpline empty;
    EXPECT_CHECK_FAILS(empty.GetPointAt(1.0f), "Spline has no key");
    EXPECT_CHECK_FAILS(empty.GetDirectionAt(1.0f), "Spline has no key");

    // Through the base pointer the type id must still be that of the derived class, and the cast
    // must give back the same object.
    const CSpline* pBase = &spline;
    EXPECT_TRUE(pBase->IsKindOf(CSpline::StaticTypeId()));
    EXPECT_EQ(CLinearSpline::StaticTypeId(), pBase->GetTypeId());
    EXPECT_EQ(&spline, Base::DynamicCast<CLinearSpline>(pBase));
}

// 2D collision data: bounding box and hit tests, and the "tvk2dcollision" format.

#include "engine/animation/2DCollisionData.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// One question put to the collision data, with the answer expected. The numbers a kind does not
// use are written as 0.
struct SQuery
{
    // 'p' point (a, b); 'r' rectangle (a, b)-(c, d); 'd' disk at (a, b) of radius c.
    char m_cKind;
    float a, b, c, d;
    bool m_bHit;
};

// The shapes to add, the bounding box they must give and the queries to run against them.
// Rectangles are added before disks.
struct SCollisionCase
{
    const char* m_pName;
    std::vector<CCollisionRect> m_Rects;
    std::vector<CCollisionDisk> m_Disks;
    Maths::CRect m_Box;
    std::vector<SQuery> m_Queries;
};

// Some rows lie just on or beyond a limit. For the disk at (100, 100) of radius 10, the point
// (107, 107) hits because 49 + 49 = 98 is at most 100, while (108, 108) gives 128 and misses. Two
// disks of radius 10 touch at distance 20 and miss at 20.01. The zero-area rectangle contains (20,
// 25), edges being inclusive, yet the query misses because the point is outside the box. Being
// inside the box is not enough either: (-2, -2) and (20, 5) fall between the shapes.
const SCollisionCase g_Cases[] = {
    {"an empty set finds nothing",
     {},
     {},
     {0, 0, 0, 0},
     {{'p', 0, 0, 0, 0, false}, {'r', -1, -1, 1, 1, 0}, {'d', 0, 0, 5, 0, false}}},
    {"edges are inclusive",
     {{0, 0, 10, 10}},
     {},
     {0, 0, 10, 10},
     {{'p', 10, 5, 0, 0, true},
      {'p', 0, 0, 0, 0, true},
      {'p', 10.001f, 5, 0, 0, false},
      {'r', 10, 10, 20, 20, true},
      {'r', 10.5f, 0, 20, 10, false},
      {'d', 15, 5, 5, 0, true},
      {'d', 15, 5, 4.9f, 0, false}}},
    {"a single disk: the radius is inclusive, the box spans the origin",
     {},
     {{100, 100, 10}},
     {0, 0, 110, 110},
     {{'p', 110, 100, 0, 0, true},
      {'p', 107, 107, 0, 0, true},
      {'p', 108, 108, 0, 0, false},
      {'p', 0, 0, 0, 0, false},
      {'d', 120, 100, 10, 0, true},
      {'d', 120.01f, 100, 10, 0, false},
      {'r', 110, 95, 120, 105, true},
      {'r', 0, 0, 50, 50, false}}},
    {"a zero-area rectangle after the first does not widen the box",
     {{0, 0, 10, 10}, {20, 20, 20, 30}},
     {},
     {0, 0, 10, 10},
     {{'p', 20, 25, 0, 0, false}, {'p', 5, 5, 0, 0, true}}},
    {"the first rectangle counts whatever its area",
     {{-5, -5, -5, -5}, {0, 0, 1, 1}},
     {},
     {-5, -5, 1, 1},
     {{'p', -5, -5, 0, 0, true}, {'p', -2, -2, 0, 0, false}}},
    {"rectangles and disks",
     {{0, 0, 10, 10}},
     {{30, 5, 5}},
     {0, 0, 35, 10},
     {{'p', 20, 5, 0, 0, false}, {'p', 34, 5, 0, 0, true}, {'r', 11, 0, 24.9f, 10, false}}},
};

bool RunQuery(const C2DCollisionData& _Data, const SQuery& _Query)
{
    switch (_Query.m_cKind)
    {
    case 'p':
        return _Data.ContainsPoint(Maths::CFloat2(_Query.a, _Query.b));
    case 'r':
        return _Data.IntersectsRect(Maths::CRect(_Query.a, _Query.b, _Query.c, _Query.d));
    // A kind other than 'p' and 'r' is taken as a disk, so a mistyped letter in the table would
    // not be noticed here.
    default:
        return _Data.IntersectsDisk(CCollisionDisk(_Query.a, _Query.b, _Query.c));
    }
}

void ExpectRect(const Maths::CRect& _Rect, float _fX0, float _fY0, float _fX1, float _fY1)
{
    // Exact comparison; it works because the expected values are whole numbers that the data
    // passes on unrounded.
    EXPECT_EQ(_Rect.m_Min, Maths::CFloat2(_fX0, _fY0));
    EXPECT_EQ(_Rect.m_Max, Maths::CFloat2(_fX1, _fY1));
}
} // namespace

TEST(CollisionTest, BoundingBoxAndHitTests)
{
    for (const SCollisionCase& Case : g_Cases)
    {
        SCOPED_TRACE(Case.m_pName);
        C2DCollisionData Data;
        for (const CCollisionRect& Rect : Case.m_Rects)
            Data.AddRect(Rect);
        for (const CCollisionDisk& Disk : Case.m_Disks)
            Data.AddDisk(Disk);
        // Read before any query, so the box has to be worked out by this call alone.
        ExpectRect(Data.GetBoundingBox(), Case.m_Box.m_Min.x, Case.m_Box.m_Min.y, Case.m_Box.m_Max.x,
                   Case.m_Box.m_Max.y);
        for (const SQuery& Query : Case.m_Queries)
            EXPECT_EQ(RunQuery(Data, Query), Query.m_bHit)
                << Query.m_cKind << " " << Query.a << " " << Query.b << " " << Query.c << " " << Query.d;
    }

    // An addition after a query recomputes the box.
    C2DCollisionData Data;
    Data.AddRect(CCollisionRect(0, 0, 1, 1));
    // Makes the data work out its box, 0 to 1, before the second rectangle is added. Without this
    // query the next check could not catch a stale box.
    EXPECT_FALSE(Data.ContainsPoint(Maths::CFloat2(5, 5)));
    Data.AddRect(CCollisionRect(4, 4, 6, 6));
    // The point lies in the new rectangle, but a box still ending at 1 would turn it away first.
    EXPECT_TRUE(Data.ContainsPoint(Maths::CFloat2(5, 5)));
    // With two rectangles, 2 is the first index out of range; with no disks, even 0 is.
    EXPECT_CHECK_FAILS(Data.GetRect(2), "Collision rectangle index out of range");
    EXPECT_CHECK_FAILS(Data.GetDisk(0), "Collision disk index out of range");
}

// Adds nothing of its own; it gives the format test LoadTree, Manager and PathOf, which the plain
// test above does without.
class CollisionFormatTest : public AnimationTest::CAnimationAppTest
{
};

TEST_F(CollisionFormatTest, ShapesReadGroupedAndRoundTrip)
{
    // The text covers what the reader fills in or skips. A missing Min and a Disk without a block
    // become zeros, and "Max 7" gets 0 as its second number. Min and Max are found inside the
    // nested Corners block, but the Rect inside Group is not read, which leaves two rectangles and
    // not three.
    CTypedResourceHandle<C2DCollisionData> Data(LoadTree(
        "tvk2dcollision",
        "\tDisk \r\n\t{\r\n\t\tCenter 1 2\r\n\t\tRadius 3\r\n\t}\r\n"
        "\tRect \r\n\t{\r\n\t\tMax 4 2\r\n\t}\r\n"
        "\tDisk \r\n"
        "\tGroup \r\n\t{\r\n\t\tRect \r\n\t\t{\r\n\t\t\tMin 9 9\r\n\t\t}\r\n\t}\r\n"
        "\tRect \r\n\t{\r\n\t\tCorners \r\n\t\t{\r\n\t\t\tMin -1 -2\r\n\t\t\tMax 7\r\n\t\t}\r\n\t}\r\n"));
    ASSERT_EQ(Data->GetRectCount(), 2u);
    ASSERT_EQ(Data->GetDiskCount(), 2u);
    ExpectRect(Data->GetRect(0), 0, 0, 4, 2);
    ExpectRect(Data->GetRect(1), -1, -2, 7, 0);
    EXPECT_EQ(Data->GetDisk(0).m_Center, Maths::CFloat2(1, 2));
    EXPECT_EQ(Data->GetDisk(0).m_fRadius, 3.0f);
    EXPECT_EQ(Data->GetDisk(1).m_Center, Maths::CFloat2(0, 0));
    EXPECT_EQ(Data->GetDisk(1).m_fRadius, 0.0f);

    Manager().SaveResource(Data, Base::CFileName(PathOf("Shape.tvk2dcollision")));
    const std::string strText = AnimationTest::ReadFile(PathOf("Shape.tvk2dcollision"));
    // The last rectangle is compared with the first disk, so this holds only if all rectangles are
    // written before all disks, although the input mixes them.
    const size_t uLastRect = strText.rfind("\tRect ");
    const size_t uFirstDisk = strText.find("\tDisk ");
    EXPECT_LT(uLastRect, uFirstDisk) << strText;
    // The number left out in the input is written in full, as a zero.
    EXPECT_NE(strText.find("\t\tMax 7.000000 0.000000\r\n"), std::string::npos);
    CTypedResourceHandle<C2DCollisionData> Copy(
        Manager().LoadResource(Base::CFileName(PathOf("Shape.tvk2dcollision"))));
    ASSERT_EQ(Copy->GetRectCount(), 2u);
    ASSERT_EQ(Copy->GetDiskCount(), 2u);
    // Order within each kind must survive the round trip, so shapes are compared index by index.
    for (uint32_t i = 0; i < 2; ++i)
    {
        ExpectRect(Copy->GetRect(i), Data->GetRect(i).m_Min.x, Data->GetRect(i).m_Min.y,
                   Data->GetRect(i).m_Max.x, Data->GetRect(i).m_Max.y);
        EXPECT_EQ(Copy->GetDisk(i).m_Center, Data->GetDisk(i).m_Center);
        EXPECT_EQ(Copy->GetDisk(i).m_fRadius, Data->GetDisk(i).m_fRadius);
    }

    // Nothing in, nothing out.
    CTypedResourceHandle<C2DCollisionData> Empty(LoadTree("tvk2dcollision", ""));
    EXPECT_EQ(Empty->GetRectCount() + Empty->GetDiskCount(), 0u);
    Manager().SaveResource(Empty, Base::CFileName(PathOf("Empty.tvk2dcollision")));
    const std::string strEmpty = AnimationTest::ReadFile(PathOf("Empty.tvk2dcollision"));
    // Whatever the writer puts ahead of ROOT is skipped, and the rest must match to the last
    // character. Should ROOT be absent, substr would throw.
    EXPECT_EQ(strEmpty.substr(strEmpty.find("ROOT")), "ROOT \r\n{\r\n}\r\n");
}

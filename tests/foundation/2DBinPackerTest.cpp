// The rectangle packer: guillotine cells, padding modes, growth and new bins.

#include "foundation/2DBinPacker.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using namespace Base;

namespace
{
// The failure text shared by the tests that add an element larger than a bin can ever become,
// whether its own size or the added padding is to blame.
const char* const g_pTooLarge =
    "Bin's maximum size is smaller than element, we will never be able to fit this in";

// Edges are half-open: x1 and y1 lie one past the last pixel, so x1 - x0 is the width. A 10 x 10
// element at (1, 1) is {1, 1, 11, 11}.
struct SPos
{
    uint32_t x0, y0, x1, y1;
};

// A missing element is reported without ending the test, so the caller still gets a rectangle back
// and must not take its values as a placement.
SPos RectOf(const C2DBin& _Bin, int _iId)
{
    C2DBinRect rect;
    EXPECT_TRUE(_Bin.GetItemRect(_iId, &rect)) << "element " << _iId;
    return {rect.m_uX0, rect.m_uY0, rect.m_uX1, rect.m_uY1};
}

// Compares edge by edge rather than as a whole, so a failure names the element and shows which
// side moved.
void ExpectRect(const SPos& _Expected, const C2DBin& _Bin, int _iId)
{
    const SPos r = RectOf(_Bin, _iId);
    EXPECT_EQ(_Expected.x0, r.x0) << "element " << _iId;
    EXPECT_EQ(_Expected.y0, r.y0) << "element " << _iId;
    EXPECT_EQ(_Expected.x1, r.x1) << "element " << _iId;
    EXPECT_EQ(_Expected.y1, r.y1) << "element " << _iId;
}

struct SElement
{
    int iId;
    uint32_t uWidth, uHeight;
};

// A value-initialised placement (bin 0, empty rectangle) stands for an element that was not found
// exactly once.
struct SPlacement
{
    uint32_t uBin;
    SPos rect;
    bool operator==(const SPlacement& _o) const
    {
        return uBin == _o.uBin && rect.x0 == _o.rect.x0 && rect.y0 == _o.rect.y0 && rect.x1 == _o.rect.x1 &&
               rect.y1 == _o.rect.y1;
    }
};

// Where each element ended, checked against the packer's promises: every
// element placed exactly once with its own size, inside its bin, apart from
// the others by the padding the mode asks for.
std::vector<SPlacement> CheckLayout(const C2DBinPacker& _Packer, const std::vector<SElement>& _Elements,
                                    BinPadding::Type _eMode, uint32_t _uPadX, uint32_t _uPadY,
                                    uint32_t _uMaxWidth = 1024, uint32_t _uMaxHeight = 1024)
{
    // Runs parallel to _Elements: placements[i] belongs to _Elements[i], which the pair check
    // below relies on for its messages.
    std::vector<SPlacement> placements;
    uint32_t uTotal = 0;
    for (uint32_t b = 0; b < _Packer.GetBinCount(); ++b)
    {
        const C2DBinSize size = _Packer.GetBin(b)->GetSize();
        EXPECT_LE(size.m_uWidth, _uMaxWidth);
        EXPECT_LE(size.m_uHeight, _uMaxHeight);
        uTotal += _Packer.GetBin(b)->GetItemCount();
    }
    // Together with the search for each identifier below, the total shows that the bins hold no
    // items beyond the ones that were added.
    EXPECT_EQ(_Elements.size(), uTotal);

    for (const SElement& e : _Elements)
    {
        // Every bin is searched, without stopping at the first hit, so that an element placed
        // twice is noticed. The null rectangle asks only whether the item is there.
        std::vector<uint32_t> found;
        for (uint32_t b = 0; b < _Packer.GetBinCount(); ++b)
            if (_Packer.GetBin(b)->GetItemRect(e.iId, nullptr))
                found.push_back(b);
        EXPECT_EQ(1u, found.size()) << "element " << e.iId;
        if (found.size() != 1)
        {
            // The placeholder keeps the indices aligned. Its rectangle is empty, so the overlap
            // check passes over it.
            placements.push_back({});
            continue;
        }
        const C2DBin& bin = *_Packer.GetBin(found[0]);
        const SPos r = RectOf(bin, e.iId);
        const C2DBinSize size = bin.GetSize();
        // Width is compared with width and height with height, so an element turned by 90 degrees
        // would fail unless it is square.
        EXPECT_EQ(e.uWidth, r.x1 - r.x0) << "element " << e.iId;
        EXPECT_EQ(e.uHeight, r.y1 - r.y0) << "element " << e.iId;
        EXPECT_LE(r.x1, size.m_uWidth) << "element " << e.iId;
        EXPECT_LE(r.y1, size.m_uHeight) << "element " << e.iId;
        if (_eMode == BinPadding::Edges || _eMode == BinPadding::Everywhere)
        {
            EXPECT_GE(r.x0, _uPadX) << "element " << e.iId;
            EXPECT_GE(r.y0, _uPadY) << "element " << e.iId;
            // The padding is added to the far edge instead of taken from the bin size, since an
            // unsigned subtraction would wrap for a bin smaller than the padding. With padding 1
            // in a 64 pixel bin, an element may end at 63 at most.
            EXPECT_LE(r.x1 + _uPadX, size.m_uWidth) << "element " << e.iId;
            EXPECT_LE(r.y1 + _uPadY, size.m_uHeight) << "element " << e.iId;
        }
        placements.push_back({found[0], r});
    }

    const bool bGaps = _eMode == BinPadding::Between || _eMode == BinPadding::Everywhere;
    // Without padding between elements the gap is 0: neighbours may touch but still must not
    // overlap.
    const uint32_t uGapX = bGaps ? _uPadX : 0;
    const uint32_t uGapY = bGaps ? _uPadY : 0;
    for (size_t i = 0; i < placements.size(); ++i)
    {
        for (size_t j = i + 1; j < placements.size(); ++j)
        {
            if (placements[i].uBin != placements[j].uBin)
                continue;
            const SPos& a = placements[i].rect;
            const SPos& b = placements[j].rect;
            if (a.x0 == a.x1 || a.y0 == a.y1 || b.x0 == b.x1 || b.y0 == b.y1)
                continue; // an empty element covers nothing
            // Two rectangles are apart if a gap separates them along at least one axis, on either
            // side. With gap 1, an element ending at x = 11 allows the next to start at 12 (11 + 1
            // <= 12), but not at 11.
            const bool bApart =
                a.x1 + uGapX <= b.x0 || b.x1 + uGapX <= a.x0 || a.y1 + uGapY <= b.y0 || b.y1 + uGapY <= a.y0;
            EXPECT_TRUE(bApart) << "elements " << _Elements[i].iId << " and " << _Elements[j].iId;
        }
    }
    return placements;
}
} // namespace

// The second element starts at 12: 1 pixel of edge padding, 10 of the first element and 1 between
// the two. The flag starts false, so the first check also proves that Add sets it.
TEST(BinPacker, PaddingEverywhereKeepsOnePixelAroundElements)
{
    C2DBinPacker packer(64, 64);
    packer.SetPadding(BinPadding::Everywhere, 1, 1);
    bool bNewBin = false;
    packer.Add(0, 10, 10, &bNewBin);
    EXPECT_TRUE(bNewBin);
    packer.Add(1, 10, 10, &bNewBin);
    EXPECT_FALSE(bNewBin);
    ASSERT_EQ(1u, packer.GetBinCount());
    ExpectRect({1, 1, 11, 11}, *packer.GetBin(0), 0);
    ExpectRect({12, 1, 22, 11}, *packer.GetBin(0), 1);
}

// The left edge keeps its 2 pixels, but the second element starts at x = 12, exactly where the
// first one ends.
TEST(BinPacker, PaddingAtEdgesOnlyLeavesNeighboursTouching)
{
    C2DBinPacker packer(64, 64);
    packer.SetPadding(BinPadding::Edges, 2, 2);
    packer.Add(0, 10, 10);
    packer.Add(1, 10, 10);
    ExpectRect({2, 2, 12, 12}, *packer.GetBin(0), 0);
    ExpectRect({12, 2, 22, 12}, *packer.GetBin(0), 1);
}

// Positions are not stable across growth: when the fifth element forces the bin from 64 x 64 to
// 128 x 64, elements 1 and 2 trade places. Anyone who stored a rectangle before an Add has to read
// it again afterwards.
TEST(BinPacker, GrowthDoublesTheWidthAndRepacksInTreeOrder)
{
    C2DBinPacker packer(64, 64);
    for (int i = 0; i < 4; ++i)
        packer.Add(i, 32, 32);
    // The same reference is read before and after the growth, so the test also expects the bin to
    // grow in place and not be replaced by another object.
    const C2DBin& bin = *packer.GetBin(0);
    ExpectRect({0, 0, 32, 32}, bin, 0);
    ExpectRect({32, 0, 64, 32}, bin, 1);
    ExpectRect({0, 32, 32, 64}, bin, 2);
    ExpectRect({32, 32, 64, 64}, bin, 3);

    // Starts true, so that the check below proves Add clears the flag when a bin merely grows.
    bool bNewBin = true;
    packer.Add(4, 32, 32, &bNewBin);
    EXPECT_FALSE(bNewBin);
    ASSERT_EQ(1u, packer.GetBinCount());
    EXPECT_EQ(128u, bin.GetSize().m_uWidth);
    EXPECT_EQ(64u, bin.GetSize().m_uHeight);
    ExpectRect({0, 0, 32, 32}, bin, 0);
    ExpectRect({0, 32, 32, 64}, bin, 1);
    ExpectRect({32, 0, 64, 32}, bin, 2);
    ExpectRect({32, 32, 64, 64}, bin, 3);
    ExpectRect({64, 0, 96, 32}, bin, 4);
    // The sides double in turn: after the width went from 64 to 128, the height is next, giving
    // 128 x 128.
    EXPECT_EQ(128u, bin.GetNextGrowSize().m_uWidth);
    EXPECT_EQ(128u, bin.GetNextGrowSize().m_uHeight);
}

// An element as large as the bin must not trigger growth by itself. The next one, even at 1 x 1,
// finds no room left, so the bin widens and the element lands at x = 64, the first new column.
TEST(BinPacker, ExactFitTakesTheWholeBin)
{
    C2DBinPacker packer(64, 64);
    packer.Add(7, 64, 64);
    const C2DBin& bin = *packer.GetBin(0);
    ExpectRect({0, 0, 64, 64}, bin, 7);
    EXPECT_EQ(64u, bin.GetSize().m_uWidth);
    packer.Add(8, 1, 1);
    EXPECT_EQ(1u, packer.GetBinCount());
    ExpectRect({64, 0, 65, 1}, bin, 8);
}

TEST(BinPacker, FullBinWithoutGrowthOpensASecondBin)
{
    C2DBinPacker packer(64, 64);
    packer.DisableGrowth();
    EXPECT_FALSE(packer.CanGrow());
    bool bNewBin = false;
    // Each Add overwrites the flag, so the check after the loop speaks for the fourth element
    // only, the one that fills the bin.
    for (int i = 0; i < 4; ++i)
        packer.Add(i, 32, 32, &bNewBin);
    EXPECT_FALSE(bNewBin);
    packer.Add(4, 32, 32, &bNewBin);
    EXPECT_TRUE(bNewBin);
    ASSERT_EQ(2u, packer.GetBinCount());
    ExpectRect({0, 0, 32, 32}, *packer.GetBin(1), 4);
    EXPECT_EQ(64u, packer.GetBinSize(0).m_uWidth);
    EXPECT_EQ(64u, packer.GetBinSize(9).m_uHeight); // beyond the count: the current bin

    // A smaller element still goes to the first bin with room, in creation order.
    packer.Add(5, 16, 16, &bNewBin);
    EXPECT_FALSE(bNewBin);
    // Bin 0 is filled completely by its four 32 x 32 elements, so bin 1 is the first with room.
    EXPECT_TRUE(packer.GetBin(1)->GetItemRect(5, nullptr));
}

TEST(BinPacker, ElementThatCanNeverFitFailsBeforeAnyBinIsMade)
{
    {
        C2DBinPacker packer(64, 64);
        // The bin count matters as much as the failure: a rejected element must not leave an empty
        // bin behind.
        EXPECT_CHECK_FAILS(packer.Add(0, 2000, 10), g_pTooLarge);
        EXPECT_TRUE(packer.IsEmpty());
    }
    {
        // 128 is beyond the maximum, so a 64 x 64 bin never grows: 80 x 80 can
        // never fit, however many bins are made.
        C2DBinPacker packer(64, 64);
        packer.SetMaxSize(100, 100);
        EXPECT_CHECK_FAILS(packer.Add(0, 80, 80), g_pTooLarge);
        EXPECT_TRUE(packer.IsEmpty());
        // Each of these fills a bin that cannot grow, so the second one opens another bin instead
        // of failing.
        packer.Add(1, 64, 64);
        packer.Add(2, 64, 64);
        EXPECT_EQ(2u, packer.GetBinCount());
    }
    {
        // The root's padding counts.
        C2DBinPacker packer(64, 64);
        packer.DisableGrowth();
        packer.SetPadding(BinPadding::Everywhere, 1, 1);
        // 63 plus 1 pixel of padding on both sides makes 65, one more than the bin has, while 62 +
        // 2 = 64 fits exactly.
        EXPECT_CHECK_FAILS(packer.Add(0, 63, 10), g_pTooLarge);
        packer.Add(1, 62, 62);
        ExpectRect({1, 1, 63, 63}, *packer.GetBin(0), 1);
        // The same limit applies to the height, and also when a bin already exists: the count
        // stays at 1.
        EXPECT_CHECK_FAILS(packer.Add(2, 10, 63), g_pTooLarge);
        EXPECT_EQ(1u, packer.GetBinCount());
    }
    {
        // A bin that starts wide grows back from its initial height while empty.
        C2DBinPacker packer(256, 16);
        packer.SetMaxSize(512, 512);
        bool bNewBin = false;
        // The height has to double from 16 up to 512, as 256 is still short of 300, and the width
        // doubles once, from 256 to 512.
        packer.Add(0, 500, 300, &bNewBin);
        EXPECT_TRUE(bNewBin);
        EXPECT_EQ(512u, packer.GetBinSize(0).m_uWidth);
        EXPECT_EQ(512u, packer.GetBinSize(0).m_uHeight);
    }
}

TEST(BinPacker, GrowthThatCannotRepackEverythingGrowsFurther)
{
    // Doubling 32 x 32 to 64 x 32 cannot lay out these five again in tree
    // order (the third is left over); the bin grows on instead of losing it.
    C2DBinPacker packer(16, 16);
    const std::vector<SElement> elements{{0, 19, 2}, {1, 22, 10}, {2, 24, 4}, {3, 3, 4}, {4, 16, 20}};
    for (const SElement& e : elements)
        packer.Add(e.iId, e.uWidth, e.uHeight);
    // All five elements must share one bin, which ends at 64 x 64 after growing from 16 x 16.
    EXPECT_EQ(1u, packer.GetBinCount());
    EXPECT_EQ(64u, packer.GetBinSize(0).m_uWidth);
    EXPECT_EQ(64u, packer.GetBinSize(0).m_uHeight);
    CheckLayout(packer, elements, BinPadding::None, 0, 0);
}

TEST(BinPacker, PaddingBetweenNeverReachesPastTheBin)
{
    // At the right edge the cell needs no padding; cut off that edge it would
    // need 2 more pixels than the bin has, so the cell is taken whole.
    C2DBinPacker packer(64, 64);
    packer.DisableGrowth();
    packer.SetPadding(BinPadding::Between, 2, 2);
    const std::vector<SElement> elements{{0, 63, 64}, {1, 1, 1}, {2, 60, 3}, {3, 1, 61}, {4, 3, 3}};
    for (const SElement& e : elements)
        packer.Add(e.iId, e.uWidth, e.uHeight);
    ExpectRect({0, 0, 63, 64}, *packer.GetBin(0), 0);
    // 63 + 2 is 65, past the 64 pixel edge, so the first element takes the whole width and the
    // last column is lost. The 1 x 1 and 1 x 61 elements go to another bin although they are
    // narrow enough for it.
    EXPECT_EQ(1u, packer.GetBin(0)->GetItemCount());
    CheckLayout(packer, elements, BinPadding::Between, 2, 2, 64, 64);
}

TEST(BinPacker, RandomLayoutsKeepEveryPromiseAndRepeat)
{
    // The fixed seed and plain remainders give the same elements on every platform, which the
    // standard distributions would not promise. A failing trial can therefore be repeated.
    std::mt19937 random(20240611u);
    const BinPadding::Type modes[] = {BinPadding::None, BinPadding::Edges, BinPadding::Between,
                                      BinPadding::Everywhere};
    for (int iTrial = 0; iTrial < 24; ++iTrial)
    {
        // The settings cycle with different periods, so they mix. Growth is off in trials 4, 9, 14
        // and 19, which fall on the modes None, Edges, Between and Everywhere, one each.
        const BinPadding::Type eMode = modes[iTrial % 4];
        const uint32_t uPadX = uint32_t(random() % 4);
        const uint32_t uPadY = uint32_t(random() % 4);
        const uint32_t uInitial = 16u << (random() % 3);
        const uint32_t uMax = iTrial % 3 == 0 ? 256 : 1024;
        const bool bGrow = iTrial % 5 != 4;
        // The largest side that still fits with padding at both edges, so that no Add fails. The
        // smallest case is 16 - 2 * 3 = 10, so the unsigned subtraction cannot wrap.
        const uint32_t uLimit = (bGrow ? uMax : uInitial) - 2 * std::max(uPadX, uPadY);
        std::vector<SElement> elements;
        const int iCount = 40 + int(random() % 120);
        for (int i = 0; i < iCount; ++i)
        {
            // About a quarter of the elements may be as large as the limit, the others stay at 40
            // or below. The + 1 makes the limit itself possible; zero sizes occur too, which is
            // why CheckLayout skips empty elements.
            const uint32_t uSpread = random() % 4 == 0 ? uLimit : std::min(uLimit, 40u);
            // Identifiers run 1, 4, 7 and so on, so code that confuses an identifier with an index
            // is caught. Braces evaluate left to right, which fixes the order of the two draws.
            elements.push_back(
                {i * 3 + 1, uint32_t(random() % (uSpread + 1)), uint32_t(random() % (uSpread + 1))});
        }
        SCOPED_TRACE(testing::Message() << "trial " << iTrial << " mode " << eMode << " padding " << uPadX
                                        << "," << uPadY << " initial " << uInitial << " max " << uMax);

        auto Pack = [&](C2DBinPacker& _Packer)
        {
            _Packer.SetPadding(eMode, uPadX, uPadY);
            _Packer.SetMaxSize(uMax, uMax);
            if (!bGrow)
                _Packer.DisableGrowth();
            for (const SElement& e : elements)
                _Packer.Add(e.iId, e.uWidth, e.uHeight);
        };
        C2DBinPacker first(uInitial, uInitial);
        Pack(first);
        C2DBinPacker second(uInitial, uInitial);
        Pack(second);
        const std::vector<SPlacement> a = CheckLayout(first, elements, eMode, uPadX, uPadY,
                                                      std::max(uMax, uInitial), std::max(uMax, uInitial));
        const std::vector<SPlacement> b = CheckLayout(second, elements, eMode, uPadX, uPadY,
                                                      std::max(uMax, uInitial), std::max(uMax, uInitial));
        // Equal input in equal order must give equal bins and positions, not just two valid
        // layouts.
        EXPECT_TRUE(a == b);
        EXPECT_EQ(first.GetBinCount(), second.GetBinCount());
    }
}

TEST(BinPacker, ItemLookupsAndClear)
{
    C2DBinPacker packer(64, 64);
    EXPECT_TRUE(packer.IsEmpty());
    // Asking for a size is allowed while there are no bins and gives 0, whereas GetBin fails for
    // an index beyond the count.
    EXPECT_EQ(0u, packer.GetBinSize(0).m_uWidth);
    // Added out of order on purpose, so that the lookups by index below can tell identifier order
    // from insertion order.
    packer.Add(30, 10, 10);
    packer.Add(10, 5, 5);
    packer.Add(20, 5, 5);
    const C2DBin& bin = *packer.GetBin(0);
    EXPECT_EQ(3u, bin.GetItemCount());
    EXPECT_EQ(10, bin.GetItemId(0)); // identifier order
    EXPECT_EQ(20, bin.GetItemId(1));
    EXPECT_EQ(30, bin.GetItemId(2));
    EXPECT_CHECK_FAILS(bin.GetItemId(3), "Bin item index out of range");
    EXPECT_CHECK_FAILS(packer.GetBin(1), "Bin index out of range");

    // 99 is not a possible answer here, so reading 0 proves that both outputs were written.
    uint32_t uX = 99, uY = 99;
    EXPECT_TRUE(bin.GetItemPosition(30, &uX, &uY));
    EXPECT_EQ(0u, uX);
    EXPECT_EQ(0u, uY);
    EXPECT_TRUE(bin.GetItemPosition(10, nullptr, nullptr));
    // The sevens show that a failed lookup leaves the caller's rectangle as it was.
    C2DBinRect untouched{7, 7, 7, 7};
    EXPECT_FALSE(bin.GetItemRect(11, &untouched));
    EXPECT_EQ(7u, untouched.m_uX0);
    EXPECT_FALSE(bin.GetItemPosition(11, &uX, &uY));

    EXPECT_TRUE(bin.IsKindOf(IUncopyable::StaticTypeId()));
    EXPECT_TRUE(packer.IsKindOf(C2DBinPacker::StaticTypeId()));

    // The reference bin is not read past this point, since the packer reports no bins after Clear.
    // The packer itself stays usable, and the next Add starts a new bin.
    packer.Clear();
    EXPECT_TRUE(packer.IsEmpty());
    EXPECT_EQ(0u, packer.GetBinCount());
    packer.Add(1, 1, 1);
    EXPECT_EQ(1u, packer.GetBinCount());
}

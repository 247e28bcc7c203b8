/*
 * Checks how CDefineShapeTag reads shapes: each test describes a shape as an SShape, ReadShape
 * encodes it to a tag body and parses that, and the test compares the parsed records and the kept
 * fill with the description. Descriptions are in twips, 20 to the pixel, while the tag gives
 * bounds, moves and straight edges in pixels. Records are found by index, in the order they were
 * described.
 */
#include "engine/swf/ShapeWithStyle.h"

#include "tests/engine/swf/SwfTestSupport.h"

using namespace Engine::Swf;
using namespace SwfTest;

namespace
{
// The character ID 9 and the bounds of 200 by 100 twips are the same for every shape, whatever its
// records cover.
std::unique_ptr<CDefineShapeTag> ReadShape(const SShape& _Shape)
{
    const Bytes body = ShapeTagBody(9, SRect{0, 200, 0, 100}, _Shape);
    CTagHeader header;
    header.m_iCode = 2;
    header.m_iLength = int32_t(body.size());
    auto pTag = std::make_unique<CDefineShapeTag>(header);
    CBytesReader reader(body);
    pTag->Read(*reader);
    // The parse has to end exactly at the end of the body. A wrong bit width or a skipped field
    // shows up here even when the fields a test looks at happen to match.
    EXPECT_EQ(reader->GetPosition(), body.size());
    EXPECT_FALSE(reader->HasReadPastEnd());
    return pTag;
}

// The reference points into the tag, so the tag must outlive it. An index past the records throws
// from at().
template <class Record> const Record& RecordAt(const CDefineShapeTag& _Tag, size_t _uIndex)
{
    return *Base::DynamicCast<const Record>(_Tag.m_Shape.m_ShapeRecords.at(_uIndex), true);
}

// An empty optional leaves that fill out of the record, so the earlier selection stays; 0 is
// written and selects no fill.
SShapeRecord SelectFills(std::optional<uint32_t> _Fill0, std::optional<uint32_t> _Fill1)
{
    SShapeRecord record;
    record.m_FillStyle0 = _Fill0;
    record.m_FillStyle1 = _Fill1;
    return record;
}
} // namespace

TEST(ShapeWithStyleTest, BitmapRectangleKeepsItsFill)
{
    const auto pTag = ReadShape(SShape::Rectangle(200, 100, SFillStyle::Bitmap(5)));
    EXPECT_EQ(pTag->GetCharacterID(), 9);
    EXPECT_FLOAT_EQ(pTag->m_ShapeBounds.m_fXmax, 10.0f);
    // One style change that moves and selects the fill, then the four sides.
    ASSERT_EQ(pTag->m_Shape.m_ShapeRecords.size(), 5u);
    const auto& start = RecordAt<CStyleChangeRecord>(*pTag, 0);
    EXPECT_TRUE(start.m_bStateMoveTo && start.m_bStateFillStyle1 && !start.m_bStateFillStyle0);
    EXPECT_EQ(start.m_uFillStyle1, 1u);
    EXPECT_FLOAT_EQ(RecordAt<CStraightEdgeRecord>(*pTag, 1).m_fDeltaX, 10.0f);
    EXPECT_FLOAT_EQ(RecordAt<CStraightEdgeRecord>(*pTag, 2).m_fDeltaY, 5.0f);
    EXPECT_TRUE(RecordAt<CStraightEdgeRecord>(*pTag, 2).m_bVertLineFlag);
    EXPECT_TRUE(pTag->m_KeptFillStyle.HasBitmap());
    EXPECT_EQ(pTag->m_KeptFillStyle.GetBitmapId(), 5);
}

TEST(ShapeWithStyleTest, EdgesAndMovesInPixelsCurvesInTwips)
{
    SShape shape;
    shape.m_FillStyles = {SFillStyle::Solid({1, 2, 3})};
    shape.m_Records = {SShapeRecord::Move(-100, 40), SShapeRecord::Line(-400, 0), SShapeRecord::Line(100, -60),
                       SShapeRecord::Curve(3, -7, -12, 0)};
    const auto pTag = ReadShape(shape);
    ASSERT_EQ(pTag->m_Shape.m_ShapeRecords.size(), 4u);
    const auto& move = RecordAt<CStyleChangeRecord>(*pTag, 0);
    EXPECT_FLOAT_EQ(move.m_fMoveDeltaX, -5.0f);
    EXPECT_FLOAT_EQ(move.m_fMoveDeltaY, 2.0f);

    const auto& horizontal = RecordAt<CStraightEdgeRecord>(*pTag, 1);
    EXPECT_FALSE(horizontal.m_bGeneralLineFlag || horizontal.m_bVertLineFlag);
    EXPECT_FLOAT_EQ(horizontal.m_fDeltaX, -20.0f);
    // A horizontal line sets m_fDeltaX alone. The other deltas must be exactly 0, hence the plain
    // comparison instead of the tolerant one.
    EXPECT_EQ(horizontal.m_fDeltaY, 0.0f);
    EXPECT_EQ(horizontal.m_fGeneralDeltaX, 0.0f);
    EXPECT_EQ(horizontal.m_fGeneralDeltaY, 0.0f);

    const auto& general = RecordAt<CStraightEdgeRecord>(*pTag, 2);
    EXPECT_TRUE(general.m_bGeneralLineFlag);
    EXPECT_FLOAT_EQ(general.m_fGeneralDeltaX, 5.0f);
    EXPECT_FLOAT_EQ(general.m_fGeneralDeltaY, -3.0f);

    // Curve deltas stay whole twips: 3 is not turned into 0.15 pixels.
    const auto& curve = RecordAt<CCurvedEdgeRecord>(*pTag, 3);
    EXPECT_EQ(curve.m_iControlDeltaX, 3);
    EXPECT_EQ(curve.m_iControlDeltaY, -7);
    EXPECT_EQ(curve.m_iAnchorDeltaX, -12);
    EXPECT_EQ(curve.m_iAnchorDeltaY, 0);
}

// Which fill the tag keeps after each selection, with fill styles 1 (bitmap 11)
// and 2 (bitmap 12) in force.
TEST(ShapeWithStyleTest, KeptFillFollowsFillStyle1)
{
    struct SCase
    {
        std::vector<SShapeRecord> m_Selections;
        int32_t m_iKeptBitmap; // -1: no bitmap kept
    };
    // Selections count from 1, so 2 means bitmap 12. FillStyle0 alone keeps nothing, and changing
    // it later leaves the fill kept through FillStyle1 in place.
    const SCase cases[] = {
        {{}, -1},
        {{SelectFills(2, std::nullopt)}, -1},
        {{SelectFills(1, 2)}, 12},
        {{SelectFills(std::nullopt, 1), SelectFills(2, std::nullopt)}, 11},
        // No fill, or one beyond the styles, keeps the fill kept before.
        {{SelectFills(std::nullopt, 2), SelectFills(std::nullopt, 0)}, 12},
        {{SelectFills(std::nullopt, 1), SelectFills(std::nullopt, 3)}, 11},
        {{SelectFills(std::nullopt, 3)}, -1},
    };
    for (const SCase& c : cases)
    {
        SShape shape;
        shape.m_FillStyles = {SFillStyle::Bitmap(11), SFillStyle::Bitmap(12)};
        shape.m_Records = c.m_Selections;
        const auto pTag = ReadShape(shape);
        EXPECT_EQ(pTag->m_Shape.m_ShapeRecords.size(), c.m_Selections.size());
        EXPECT_EQ(pTag->m_KeptFillStyle.HasBitmap(), c.m_iKeptBitmap >= 0);
        // Without a bitmap the ID reads -1, so the table needs no separate flag. The streamed
        // difference is the index of the failing case.
        EXPECT_EQ(pTag->m_KeptFillStyle.GetBitmapId(), c.m_iKeptBitmap) << &c - cases;
    }
}

TEST(ShapeWithStyleTest, NewStylesApplyToLaterRecords)
{
    SShape shape;
    shape.m_FillStyles = {SFillStyle::Bitmap(1)};
    SShapeRecord restyle;
    restyle.m_bNewStyles = true;
    // Three styles replace the single one, so indexes need 2 bits instead of 1. Records after this
    // one must be read with the new width, or every later field shifts.
    restyle.m_NewFillStyles = {SFillStyle::Bitmap(21), SFillStyle::Bitmap(22), SFillStyle::Bitmap(23)};
    restyle.m_NewLineStyles = {SLineStyle{}};
    SShapeRecord select = SelectFills(2, 3);
    select.m_LineStyle = 1;
    shape.m_Records = {SelectFills(std::nullopt, 1), restyle, select, SShapeRecord::Line(20, 0)};
    const auto pTag = ReadShape(shape);
    ASSERT_EQ(pTag->m_Shape.m_ShapeRecords.size(), 4u);
    EXPECT_EQ(pTag->m_Shape.m_uNumFillBits, 2);
    EXPECT_EQ(pTag->m_Shape.m_uNumLineBits, 1);
    // 3 and not 4: the new list replaces the old one.
    EXPECT_EQ(pTag->m_Shape.m_FillStyles.m_FillStyles.size(), 3u);
    // The record that brings the new styles is itself still read with the old width of 1 bit.
    EXPECT_EQ(RecordAt<CStyleChangeRecord>(*pTag, 1).m_uNumFillBits, 1);
    const auto& after = RecordAt<CStyleChangeRecord>(*pTag, 2);
    EXPECT_EQ(after.m_uNumFillBits, 2);
    EXPECT_EQ(after.m_uNumLineBits, 1);
    EXPECT_EQ(after.m_uFillStyle0, 2u);
    EXPECT_EQ(after.m_uFillStyle1, 3u);
    EXPECT_EQ(after.m_uLineStyle, 1u);
    // Index 3 is looked up in the new list, which gives bitmap 23; the first record had kept
    // bitmap 1 from the old list.
    EXPECT_EQ(pTag->m_KeptFillStyle.GetBitmapId(), 23);
    EXPECT_FLOAT_EQ(RecordAt<CStraightEdgeRecord>(*pTag, 3).m_fDeltaX, 1.0f);
}

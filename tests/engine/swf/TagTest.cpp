/*
 * Checks tags from header to body: how a header is decoded, which class the tag manager makes for
 * a code, and what that class reads. ReadTag serves the body tests: it states the body's length in
 * a header, has the manager create the tag, and reads the body with one marker byte behind it. No
 * end is set on that reader, so the position after the read shows whether the tag kept to its body
 * by itself.
 */
#include "engine/swf/SwfTagManager.h"
#include "engine/swf/Tag.h"

#include "tests/engine/swf/SwfTestSupport.h"

using namespace Engine::Swf;
using namespace SwfTest;

namespace
{
CTagHeader Header(int32_t _iCode, size_t _uLength)
{
    CTagHeader header;
    header.m_iCode = _iCode;
    header.m_iLength = int32_t(_uLength);
    return header;
}

// A tag made by the factory and read from the body followed by a marker byte;
// _pEnd receives the position where the read stopped.
std::unique_ptr<CTag> ReadTag(int32_t _iCode, const Bytes& _Body, uint32_t* _pEnd = nullptr)
{
    std::unique_ptr<CTag> pTag(CSwfTagManager::Get().CreateTag(Header(_iCode, _Body.size())));
    Bytes bytes = _Body;
    bytes.push_back(0xEE);
    // The reader and its bytes end with this function, so whatever the callers check has to live
    // in the tag.
    CBytesReader reader(bytes);
    pTag->Read(*reader);
    if (_pEnd)
        *_pEnd = reader->GetPosition();
    return pTag;
}

Bytes Pixels(std::initializer_list<uint8_t> _Bytes)
{
    return Bytes(_Bytes);
}
} // namespace

TEST(TagTest, HeaderShortAndLongForm)
{
    struct SCase
    {
        Bytes m_Bytes;
        int32_t m_iCode;
        int32_t m_iLength;
        uint32_t m_uSize;
    };
    // The first UI16 holds the code above a 6-bit length: 0x0086 is 2 * 64 + 6. A length of 63
    // announces a 32-bit one, as in 0x0BFF = 47 * 64 + 63, and that form may also state a short
    // length such as 2. 0xFFFFFFFF does not fit the signed field and becomes 0x7FFFFFFF.
    const SCase cases[] = {
        {{0x86, 0x00}, 2, 6, 2},
        {{0xFF, 0x0B, 0x10, 0x00, 0x00, 0x00}, 47, 16, 6},
        {{0x3F, 0x00, 0x02, 0x00, 0x00, 0x00}, 0, 2, 6},
        {{0x7F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 1, 0x7FFFFFFF, 6},
    };
    for (const SCase& c : cases)
    {
        // The leading byte puts the header at position 1, so an offset left at 0, or one taken
        // behind the header, fails the check.
        Bytes bytes = {0xAA};
        bytes.insert(bytes.end(), c.m_Bytes.begin(), c.m_Bytes.end());
        CBytesReader reader(bytes);
        reader->Skip(1);
        CTagHeader header;
        header.Read(*reader);
        EXPECT_EQ(header.GetCode(), c.m_iCode);
        EXPECT_EQ(header.GetLength(), c.m_iLength);
        EXPECT_EQ(header.GetOffset(), 1u);
        EXPECT_EQ(reader->GetPosition(), 1 + c.m_uSize);
    }
}

TEST(TagTest, FactoryMakesTheClassOfEachCode)
{
    struct SCase
    {
        int32_t m_iCode;
        Base::TypeId m_Type;
    };
    // The last five codes, from 0 to 70, get a plain CTag and not null, so a tag without a class
    // of its own can still be skipped.
    const SCase cases[] = {
        {2, CDefineShapeTag::StaticTypeId()},      {26, CPlaceObject2Tag::StaticTypeId()},
        {35, CDefineBitsJPEG3::StaticTypeId()},    {36, CDefineBitsLossLess2Tag::StaticTypeId()},
        {39, CDefineSpriteTag::StaticTypeId()},    {43, CFrameLabelTag::StaticTypeId()},
        {76, CSymbolClassTag::StaticTypeId()},     {0, CTag::StaticTypeId()},
        {1, CTag::StaticTypeId()},                 {20, CTag::StaticTypeId()},
        {32, CTag::StaticTypeId()},                {70, CTag::StaticTypeId()},
    };
    for (const SCase& c : cases)
    {
        std::unique_ptr<CTag> pTag(CSwfTagManager::Get().CreateTag(Header(c.m_iCode, 3)));
        EXPECT_EQ(pTag->GetTypeId(), c.m_Type) << c.m_iCode;
        EXPECT_EQ(pTag->GetCode(), c.m_iCode);
        EXPECT_EQ(pTag->GetHeader().GetLength(), 3);
        EXPECT_TRUE(pTag->IsKindOf(CTag::StaticTypeId()));
    }
    std::unique_ptr<CTag> pShape(CSwfTagManager::Get().CreateTag(Header(2, 0)));
    EXPECT_TRUE(pShape->IsKindOf(CCharacterTag::StaticTypeId()));
    EXPECT_EQ(&CSwfTagManager::Get(), &CSwfTagManager::Get());
}

TEST(TagTest, PlainTagsSkipTheirBody)
{
    uint32_t uEnd = 0;
    ReadTag(1, {}, &uEnd);
    EXPECT_EQ(uEnd, 0u);
    ReadTag(32, {1, 2, 3, 4, 5}, &uEnd);
    // The position is 5 and not 6: the skip goes by the header's length and leaves the marker.
    EXPECT_EQ(uEnd, 5u);
}

TEST(TagTest, PlaceObject2)
{
    SPlaceObject2 place;
    place.m_uDepth = 7;
    place.m_CharacterId = 300;
    SMatrix matrix;
    matrix.m_Scale = std::make_pair(2.0, 0.5);
    matrix.m_iTranslateX = 100;
    place.m_Matrix = matrix;
    const Bytes body = PlaceObject2Body(place);
    uint32_t uEnd = 0;
    auto pTag = ReadTag(26, body, &uEnd);
    const auto& placed = *Base::DynamicCast<CPlaceObject2Tag>(pTag.get(), true);
    EXPECT_EQ(uEnd, body.size());
    EXPECT_TRUE(placed.HasCharacter());
    EXPECT_TRUE(placed.m_bPlaceFlagHasMatrix);
    EXPECT_FALSE(placed.m_bPlaceFlagMove || placed.m_bPlaceFlagHasRatio || placed.HasName());
    EXPECT_EQ(placed.m_uDepth, 7);
    EXPECT_EQ(placed.GetCharacterID(), 300);
    EXPECT_EQ(placed.m_Matrix.m_fScaleX, 2.0f);
    EXPECT_FLOAT_EQ(placed.m_Matrix.m_fTranslateX, 5.0f);
    EXPECT_EQ(placed.m_uRatio, 0);
    EXPECT_EQ(placed.m_ColorTransform.m_Transformation.GetMultiplyColor(), Maths::CColor(1, 1, 1, 1));
    EXPECT_EQ(placed.GetName(), "");

    SPlaceObject2 move;
    move.m_uDepth = 4;
    move.m_bMove = true;
    // Replacing pTag destroys the first tag and leaves the reference placed dangling, so the
    // checks on it have to stay above.
    pTag = ReadTag(26, PlaceObject2Body(move));
    const auto& moved = *Base::DynamicCast<CPlaceObject2Tag>(pTag.get(), true);
    EXPECT_TRUE(moved.m_bPlaceFlagMove);
    EXPECT_FALSE(moved.HasCharacter());
    EXPECT_EQ(moved.m_uDepth, 4);
    EXPECT_EQ(moved.GetCharacterID(), 0);

    SPlaceObject2 all = place;
    all.m_ColorTransform = SColorTransform{std::vector<int32_t>{128, 256, 256, 256}, std::nullopt};
    all.m_Ratio = 9;
    all.m_Name = "arm";
    all.m_ClipDepth = 12;
    pTag = ReadTag(26, PlaceObject2Body(all));
    const auto& full = *Base::DynamicCast<CPlaceObject2Tag>(pTag.get(), true);
    EXPECT_EQ(full.m_uRatio, 9);
    EXPECT_TRUE(full.HasName());
    EXPECT_EQ(full.GetName(), "arm");
    EXPECT_EQ(full.m_uClipDepth, 12);
    EXPECT_EQ(full.m_ColorTransform.m_Transformation.GetMultiplyColor().r, 0.5f);
}

TEST(TagTest, SpriteReadsIdAndFrameCountOnly)
{
    uint32_t uEnd = 0;
    const auto pTag = ReadTag(39, {5, 0, 3, 0, 0x40, 0x00, 0x00, 0x00}, &uEnd);
    const auto& sprite = *Base::DynamicCast<CDefineSpriteTag>(pTag.get(), true);
    EXPECT_EQ(sprite.GetCharacterID(), 5);
    EXPECT_EQ(sprite.m_uFrameCount, 3);
    // The body goes on with two nested tags, 0x0040 for a ShowFrame and 0x0000 for an End. The
    // read stops before them although the header states 8 bytes, so they are left to be read as
    // tags of their own.
    EXPECT_EQ(uEnd, 4u);
}

TEST(TagTest, LosslessBitmapInflatesToStraightAlpha)
{
    const Bytes premultiplied = Pixels({128, 64, 0, 128, 0, 10, 20, 30});
    auto pTag = ReadTag(36, BitsLossless2Body(3, 2, 1, premultiplied, 5));
    const auto& bitmap = *Base::DynamicCast<CDefineBitsLossLess2Tag>(pTag.get(), true);
    EXPECT_EQ(bitmap.GetCharacterID(), 3);
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(bitmap.GetHeight(), 1);
    const Base::CBuffer& pixels = bitmap.GetPixels();
    // Alpha comes first. Colours are divided by it and rounded: 64 * 255 / 128 = 127.5 becomes
    // 128, and 128 becomes 255. Alpha 0 offers nothing to divide by, so 10, 20, 30 stay as they
    // are.
    EXPECT_EQ(Bytes(pixels.GetData(), pixels.GetData() + pixels.GetSize()), Pixels({128, 128, 0, 255, 0, 10, 20, 30}));
}

// Bitmaps that are not inflated keep empty pixels, and the read ends at the
// end of the body whatever its fields say.
TEST(TagTest, BitmapsOutOfBoundsKeepNoPixels)
{
    const Bytes four = Pixels({255, 1, 2, 3});
    Bytes colourMapped = BitsLossless2Body(1, 1, 1, four, 3);
    colourMapped.insert(colourMapped.begin() + 7, 0); // the colour table size of format 3
    Bytes broken = BitsLossless2Body(1, 1, 1, four, 5);
    // Byte 9 lies behind 7 bytes of fields and the 2-byte zlib header, so the damage is in the
    // compressed data.
    broken[9] ^= 0xFF;
    struct SCase
    {
        const char* m_pName;
        Bytes m_Body;
    };
    // 1025 x 1 carries its full 4100 bytes, so its width alone keeps it empty. 65535 x 65535 needs
    // more bytes than 32 bits can count. 1024 x 1024 needs 4194304 but inflates to 16. Too much
    // data is refused like too little: 8 bytes for one pixel of 4.
    const SCase cases[] = {
        {"65535 x 65535", BitsLossless2Body(1, 65535, 65535, four, 5)},
        {"width 0", BitsLossless2Body(1, 0, 1, four, 5)},
        {"height 0", BitsLossless2Body(1, 1, 0, four, 5)},
        {"1025 wide", BitsLossless2Body(1, 1025, 1, Bytes(1025 * 4, 7), 5)},
        {"short inflate", BitsLossless2Body(1, 2, 2, four, 5)},
        {"short for its size", BitsLossless2Body(1, 1024, 1024, Bytes(16, 0), 5)},
        {"long inflate", BitsLossless2Body(1, 1, 1, Pixels({1, 2, 3, 4, 5, 6, 7, 8}), 5)},
        {"broken stream", broken},
        {"format 3", colourMapped},
        {"no data", {1, 0, 5, 1, 0, 1, 0}},
    };
    for (const SCase& c : cases)
    {
        uint32_t uEnd = 0;
        auto pTag = ReadTag(36, c.m_Body, &uEnd);
        const auto& bitmap = *Base::DynamicCast<CDefineBitsLossLess2Tag>(pTag.get(), true);
        EXPECT_TRUE(bitmap.GetPixels().IsEmpty()) << c.m_pName;
        EXPECT_EQ(uEnd, c.m_Body.size()) << c.m_pName;
    }
    auto pTag = ReadTag(36, colourMapped);
    const auto& mapped = *Base::DynamicCast<CDefineBitsLossLess2Tag>(pTag.get(), true);
    EXPECT_EQ(mapped.m_uBitmapFormat, 3);
    EXPECT_EQ(mapped.GetWidth(), 1);

    // A length shorter than the fields: nothing is left to read.
    uint32_t uEnd = 0;
    // Built by hand because ReadTag would state the true length. The fields take 7 bytes against
    // the 3 stated, and the remainder, 3 - 7 = -4, has to count as no data and not wrap to a huge
    // size.
    std::unique_ptr<CTag> pShort(CSwfTagManager::Get().CreateTag(Header(36, 3)));
    CBytesReader reader({1, 0, 5, 1, 0, 1, 0, 0x78, 0x9C});
    pShort->Read(*reader);
    uEnd = reader->GetPosition();
    EXPECT_EQ(uEnd, 7u);
    EXPECT_TRUE(Base::DynamicCast<CDefineBitsLossLess2Tag>(pShort.get(), true)->GetPixels().IsEmpty());
}

TEST(TagTest, JpegSymbolsAndLabels)
{
    uint32_t uEnd = 0;
    // The id, a UI32 of 4 for the size of the JPEG data, then those 4 bytes; no alpha data
    // follows.
    auto pTag = ReadTag(35, {8, 0, 4, 0, 0, 0, 0xFF, 0xD8, 0xFF, 0xD9}, &uEnd);
    EXPECT_EQ(Base::DynamicCast<CDefineBitsJPEG3>(pTag.get(), true)->GetCharacterID(), 8);
    EXPECT_EQ(uEnd, 10u);

    pTag = ReadTag(76, {3, 0, 1, 0, 'A', 0, 2, 0, 'B', 'b', 0, 1, 0, 'C', 0});
    const auto& symbols = *Base::DynamicCast<CSymbolClassTag>(pTag.get(), true);
    EXPECT_EQ(symbols.m_uNumSymbols, 3);
    // Id 1 occurs twice and the later name wins, so the map holds two entries while m_uNumSymbols
    // stays at the 3 stated.
    EXPECT_EQ(symbols.m_Symbols, (std::map<uint16_t, Base::CString>{{1, "C"}, {2, "Bb"}}));

    pTag = ReadTag(43, {'w', 'a', 'l', 'k', 0});
    EXPECT_EQ(Base::DynamicCast<CFrameLabelTag>(pTag.get(), true)->GetLabel().m_strString, "walk");
}

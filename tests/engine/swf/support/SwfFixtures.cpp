#include "tests/engine/swf/support/SwfFixtures.h"

namespace SwfTest
{
// Premultiplied A, R, G, B: opaque, half-transparent and fully transparent pixels.
Bytes BitmapPixels(uint16_t _uWidth, uint16_t _uHeight)
{
    Bytes pixels;
    for (uint32_t y = 0; y < _uHeight; ++y)
    {
        for (uint32_t x = 0; x < _uWidth; ++x)
        {
            const uint8_t uAlpha = uint8_t((x + y) % 3 == 0 ? 255 : (x + y) % 3 == 1 ? 128 : 0);
            pixels.push_back(uAlpha);
            pixels.push_back(uint8_t(uAlpha * ((x * 37) % 256) / 255));
            pixels.push_back(uint8_t(uAlpha * ((y * 91) % 256) / 255));
            pixels.push_back(uint8_t(uAlpha * ((x * y * 13) % 256) / 255));
        }
    }
    return pixels;
}

SMatrix ScaledMatrix(double _fX, double _fY, int32_t _iTx, int32_t _iTy)
{
    SMatrix matrix;
    matrix.m_Scale = std::make_pair(_fX, _fY);
    matrix.m_iTranslateX = _iTx;
    matrix.m_iTranslateY = _iTy;
    return matrix;
}

// A skin-like file: a bitmap, shapes, nested sprites with names, a colour
// transform, a frame label and symbol classes.
CSwfTestWriter SkinFixture()
{
    CSwfTestWriter writer;
    writer.Tag(9, {0x20, 0x40, 0x60}, true);
    writer.DefineBitsLossless2(1, 4, 2, BitmapPixels(4, 2));
    writer.DefineShape(2, SRect{0, 80, 0, 40}, SShape::Rectangle(80, 40, SFillStyle::Bitmap(1, 0x41, ScaledMatrix(20, 20, 0, 0))));

    SShape outline;
    outline.m_FillStyles = {SFillStyle::Solid({200, 100, 50, 255})};
    outline.m_LineStyles = {SLineStyle{40, {1, 2, 3, 255}}};
    SShapeRecord start = SShapeRecord::Move(-100, 40);
    start.m_FillStyle0 = 1;
    start.m_LineStyle = 1;
    SShapeRecord restyle;
    restyle.m_bNewStyles = true;
    restyle.m_NewFillStyles = {SFillStyle::Solid({9, 8, 7, 255})};
    restyle.m_NewLineStyles = {SLineStyle{20, {4, 5, 6, 255}}};
    restyle.m_FillStyle1 = 1;
    outline.m_Records = {start,
                         SShapeRecord::Curve(3, -7, -12, 0),
                         SShapeRecord::Line(100, -60),
                         restyle,
                         SShapeRecord::Line(-400, 0),
                         SShapeRecord::Line(0, 77)};
    writer.DefineShape(4, SRect{-200, 400, 20, 1000}, outline);

    writer.BeginSprite(3, 1);
    SPlaceObject2 hand;
    hand.m_CharacterId = 2;
    hand.m_Matrix = ScaledMatrix(1.5, 0.5, 100, -60);
    hand.m_Name = "hand";
    writer.PlaceObject2(hand);
    writer.ShowFrame();
    writer.EndSprite();

    writer.BeginSprite(5, 2);
    SPlaceObject2 arm;
    arm.m_CharacterId = 3;
    arm.m_Name = "arm";
    arm.m_Matrix = SMatrix{};
    writer.PlaceObject2(arm);
    SPlaceObject2 tinted;
    tinted.m_uDepth = 2;
    tinted.m_CharacterId = 4;
    tinted.m_ColorTransform = SColorTransform{std::vector<int32_t>{256, 128, 64, 255}, std::vector<int32_t>{-10, 20, 0, 0}};
    tinted.m_Ratio = 7;
    tinted.m_ClipDepth = 3;
    writer.PlaceObject2(tinted);
    writer.ShowFrame();
    SPlaceObject2 turn;
    turn.m_uDepth = 2;
    turn.m_bMove = true;
    SMatrix rotation;
    rotation.m_Rotate = std::make_pair(0.25, -0.75);
    rotation.m_iTranslateX = -33;
    turn.m_Matrix = rotation;
    writer.PlaceObject2(turn);
    writer.ShowFrame();
    writer.EndSprite();

    SPlaceObject2 body;
    body.m_CharacterId = 5;
    body.m_Name = "body";
    body.m_Matrix = ScaledMatrix(2.0, 0.5, 2000, 1500);
    writer.PlaceObject2(body);
    writer.FrameLabel("idle");
    writer.SymbolClass({{3, "Arm"}, {5, "Body"}});
    writer.ShowFrame();
    writer.End();
    return writer;
}

// Clip actions after a placement and a named anchor after a frame label:
// both leave bytes of their body unread.
Bytes ExtrasFixture()
{
    CSwfTestWriter writer;
    writer.DefineShape(1, SRect{0, 200, 0, 200}, SShape::Rectangle(200, 200, SFillStyle::Solid({1, 2, 3, 255})));
    SPlaceObject2 place;
    place.m_CharacterId = 1;
    place.m_Matrix = SMatrix{};
    CBitWriter actions;
    actions.WriteUI16(0);          // reserved
    actions.WriteUI32(0x00000001); // all event flags
    actions.WriteUI32(0x00000001); // one record: its event flags,
    actions.WriteUI32(1);          // the size of its actions,
    actions.WriteUI8(0);           // an end of actions
    actions.WriteUI32(0);          // end of clip actions
    place.m_ClipActions = actions.GetBytes();
    writer.PlaceObject2(place);
    writer.FrameLabel("anchor", true);
    writer.ShowFrame();
    writer.End();
    return writer.Finish();
}

// A placement whose header states 2 bytes fewer than its body holds.
Bytes OverrunFixture()
{
    CSwfTestWriter writer;
    writer.DefineShape(1, SRect{0, 20, 0, 20}, SShape::Rectangle(20, 20, SFillStyle::Solid({1, 2, 3, 255})));
    SPlaceObject2 place;
    place.m_CharacterId = 1;
    place.m_Name = "cut";
    const Bytes body = PlaceObject2Body(place);
    writer.TagWithLength(26, uint32_t(body.size() - 2), body);
    writer.ShowFrame();
    writer.End();
    return writer.Finish();
}

// A bitmap whose data inflates to fewer bytes than its size needs.
Bytes ShortBitmapFixture()
{
    CSwfTestWriter writer;
    const Bytes body = BitsLossless2Body(1, 4, 4, BitmapPixels(2, 2), 5);
    writer.Tag(36, body);
    writer.ShowFrame();
    writer.End();
    return writer.Finish();
}
} // namespace SwfTest

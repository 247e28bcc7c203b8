#pragma once

// SwfTest::CSwfTestWriter: writes SWF files for tests, after the published
// file format: UB/SB/FB bit fields, RECT, MATRIX, CXFORMWITHALPHA, STRING,
// fill and line style arrays, shape records, short and long tag headers, and
// the tags DefineShape (any version number), DefineBitsLossless2 (zlib over
// premultiplied A, R, G, B bytes), DefineSprite with nested control tags,
// PlaceObject2, FrameLabel, SymbolClass, ShowFrame and End, as an uncompressed
// ("FWS") or a zlib-compressed ("CWS") file.
//
// Lengths are given in twips, as the file holds them. Bit widths are the
// smallest that hold the values. The writer checks nothing: tests build
// malformed files from its pieces (Tag with any body, ShortTagBody, ...).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace SwfTest
{
using Bytes = std::vector<uint8_t>;

// Bits most significant first, then bytes; a byte write pads the pending bits
// with zeros first (the format aligns before byte-sized values).
class CBitWriter
{
public:
    void WriteUB(uint32_t _uValue, uint32_t _uBits);
    void WriteSB(int32_t _iValue, uint32_t _uBits);
    // 16.16 fixed point.
    void WriteFB(double _fValue, uint32_t _uBits);
    void Align();
    void WriteUI8(uint8_t _uValue);
    void WriteUI16(uint16_t _uValue);
    void WriteUI32(uint32_t _uValue);
    void WriteBytes(const Bytes& _Bytes);
    // The text and its closing 0.
    void WriteString(const std::string& _strText);

    // Aligned bytes written so far.
    const Bytes& GetBytes();

    // The fewest bits that hold the values as UB / SB / FB (16.16) fields.
    static uint32_t UnsignedBits(std::initializer_list<uint32_t> _Values);
    static uint32_t SignedBits(std::initializer_list<int32_t> _Values);
    static uint32_t FixedBits(std::initializer_list<double> _Values);

private:
    Bytes m_Bytes;
    uint8_t m_uByte = 0;
    uint32_t m_uBitCount = 0;
};

struct SRect
{
    int32_t m_iXmin = 0;
    int32_t m_iXmax = 0;
    int32_t m_iYmin = 0;
    int32_t m_iYmax = 0;
};

struct SMatrix
{
    std::optional<std::pair<double, double>> m_Scale;
    std::optional<std::pair<double, double>> m_Rotate;
    int32_t m_iTranslateX = 0;
    int32_t m_iTranslateY = 0;
};

struct SColorTransform
{
    std::optional<std::vector<int32_t>> m_Mult; // red, green, blue, alpha (256 is 1.0)
    std::optional<std::vector<int32_t>> m_Add;
};

struct SRGBA
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct SGradientRecord
{
    uint8_t m_uRatio = 0;
    SRGBA m_Color;
};

struct SFillStyle
{
    uint8_t m_uType = 0x00;
    SRGBA m_Color;                           // 0x00
    SMatrix m_Matrix;                        // gradients and bitmaps
    uint8_t m_uSpreadMode = 0;               // gradients
    uint8_t m_uInterpolationMode = 0;
    std::vector<SGradientRecord> m_Gradient;
    uint16_t m_uFocalPoint = 0;              // 0x13: FIXED8 as stored
    uint16_t m_uBitmapId = 0;                // 0x40 to 0x43

    static SFillStyle Solid(SRGBA _Color);
    static SFillStyle Bitmap(uint16_t _uBitmapId, uint8_t _uType = 0x41, SMatrix _Matrix = {});
};

struct SLineStyle
{
    uint16_t m_uWidth = 20;
    SRGBA m_Color;
};

struct SShapeRecord
{
    enum Kind
    {
        StyleChange,
        StraightEdge,
        CurvedEdge
    };
    Kind m_eKind = StyleChange;
    // Style change.
    std::optional<std::pair<int32_t, int32_t>> m_MoveTo;
    std::optional<uint32_t> m_FillStyle0;
    std::optional<uint32_t> m_FillStyle1;
    std::optional<uint32_t> m_LineStyle;
    bool m_bNewStyles = false;
    std::vector<SFillStyle> m_NewFillStyles;
    std::vector<SLineStyle> m_NewLineStyles;
    // Edges: a straight edge with one delta 0 is written as a horizontal or
    // vertical line; curved edges use all four.
    int32_t m_iDeltaX = 0;
    int32_t m_iDeltaY = 0;
    int32_t m_iAnchorDeltaX = 0;
    int32_t m_iAnchorDeltaY = 0;

    static SShapeRecord Move(int32_t _iX, int32_t _iY);
    static SShapeRecord Line(int32_t _iDeltaX, int32_t _iDeltaY);
    static SShapeRecord Curve(int32_t _iControlX, int32_t _iControlY, int32_t _iAnchorX, int32_t _iAnchorY);
};

struct SShape
{
    uint8_t m_uVersion = 1;
    std::vector<SFillStyle> m_FillStyles;
    std::vector<SLineStyle> m_LineStyles;
    std::vector<SShapeRecord> m_Records;

    // A w x h twips rectangle at the origin filled with fill style 1.
    static SShape Rectangle(int32_t _iWidth, int32_t _iHeight, SFillStyle _Fill);
};

struct SPlaceObject2
{
    uint16_t m_uDepth = 1;
    bool m_bMove = false;
    std::optional<uint16_t> m_CharacterId;
    std::optional<SMatrix> m_Matrix;
    std::optional<SColorTransform> m_ColorTransform;
    std::optional<uint16_t> m_Ratio;
    std::optional<std::string> m_Name;
    std::optional<uint16_t> m_ClipDepth;
    // Written after the other fields (flag set); not checked.
    std::optional<Bytes> m_ClipActions;
};

struct SHeader
{
    uint8_t m_uVersion = 10;
    SRect m_FrameSize{0, 11000, 0, 8000};
    uint16_t m_uFrameRate = 0x1800; // 8.8: 24 frames per second
    uint16_t m_uFrameCount = 1;
};

// Records on their own.
void WriteRect(CBitWriter& _Writer, const SRect& _Rect);
void WriteMatrix(CBitWriter& _Writer, const SMatrix& _Matrix);
void WriteColorTransform(CBitWriter& _Writer, const SColorTransform& _Transform);
void WriteFillStyles(CBitWriter& _Writer, const std::vector<SFillStyle>& _Styles, uint8_t _uVersion);
void WriteLineStyles(CBitWriter& _Writer, const std::vector<SLineStyle>& _Styles, uint8_t _uVersion);
void WriteShape(CBitWriter& _Writer, const SShape& _Shape);

class CSwfTestWriter
{
public:
    CSwfTestWriter();

    // Any tag; the long header form when asked or when the body needs it.
    void Tag(uint16_t _uCode, const Bytes& _Body, bool _bLongForm = false);
    // A header that states _uLength whatever the body holds.
    void TagWithLength(uint16_t _uCode, uint32_t _uLength, const Bytes& _Body, bool _bLongForm = false);

    // DefineShape (2), DefineShape2 (22), DefineShape3 (32) by the shape's version.
    void DefineShape(uint16_t _uId, const SRect& _Bounds, const SShape& _Shape);
    // _Pixels: premultiplied A, R, G, B bytes, zlib-compressed here.
    void DefineBitsLossless2(uint16_t _uId, uint16_t _uWidth, uint16_t _uHeight, const Bytes& _Pixels,
                             uint8_t _uFormat = 5);
    // The tags written until EndSprite (which writes the sprite's End) are its
    // control tags; the DefineSprite's length encloses them.
    void BeginSprite(uint16_t _uId, uint16_t _uFrameCount);
    void EndSprite();
    void PlaceObject2(const SPlaceObject2& _Place);
    void FrameLabel(const std::string& _strName, bool _bAnchor = false);
    void SymbolClass(const std::vector<std::pair<uint16_t, std::string>>& _Symbols);
    void ShowFrame();
    void End();

    // The whole file; FileLength is the uncompressed length in both forms.
    Bytes Finish(const SHeader& _Header = SHeader()) const;
    Bytes FinishCompressed(const SHeader& _Header = SHeader()) const;

    // The bodies of the tags written so far at the top level (for tests that
    // build a tag by hand): encoded, without the file header.
    const Bytes& GetTagBytes() const { return m_Levels.front().m_Bytes; }

private:
    struct SLevel
    {
        Bytes m_Bytes;
        uint16_t m_uId = 0;
        uint16_t m_uFrameCount = 0;
    };
    std::vector<SLevel> m_Levels;
};

// Body bytes of the tags (what the writer puts after the header).
Bytes ShapeTagBody(uint16_t _uId, const SRect& _Bounds, const SShape& _Shape);
Bytes PlaceObject2Body(const SPlaceObject2& _Place);
Bytes BitsLossless2Body(uint16_t _uId, uint16_t _uWidth, uint16_t _uHeight, const Bytes& _Pixels, uint8_t _uFormat);
// zlib stream of the bytes.
Bytes Deflate(const Bytes& _Bytes);
// The file header of an uncompressed file, FileLength given.
Bytes FileHeader(const SHeader& _Header, uint32_t _uFileLength, char _cSignature = 'F');
} // namespace SwfTest

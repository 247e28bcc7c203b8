/*
 * Builds SWF data in memory in two layers. CBitWriter packs bit fields and little-endian values
 * into a byte buffer, and the free functions use it to lay out records and tag bodies.
 * CSwfTestWriter wraps those bodies in tag headers and appends them to the innermost open sprite,
 * or to the file itself when none is open. Sprites therefore have to be closed in reverse order of
 * opening, and the closing End tag of the file has to be written by the caller before Finish or
 * FinishCompressed puts the file header in front.
 */
#include "tests/engine/swf/support/SwfTestWriter.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace SwfTest
{
namespace
{
// Version 1 takes the default case. The version also travels into the body, where it decides
// whether colors carry alpha, so code and body have to come from the same SShape.
uint16_t ShapeTagCode(uint8_t _uVersion)
{
    switch (_uVersion)
    {
    case 2:
        return 22;
    case 3:
        return 32;
    default:
        return 2;
    }
}

// Alpha is written from version 3 on; below that it is dropped and a color takes three bytes
// instead of four.
void WriteColor(CBitWriter& _Writer, const SRGBA& _Color, uint8_t _uVersion)
{
    _Writer.WriteUI8(_Color.r);
    _Writer.WriteUI8(_Color.g);
    _Writer.WriteUI8(_Color.b);
    if (_uVersion >= 3)
        _Writer.WriteUI8(_Color.a);
}

// Counts up to 254 take one byte. 0xFF is the marker for a 16-bit count, so 255 itself already
// needs the long form: 300 is written as FF 2C 01.
void WriteCount(CBitWriter& _Writer, size_t _uCount)
{
    if (_uCount < 0xFF)
    {
        _Writer.WriteUI8(uint8_t(_uCount));
        return;
    }
    _Writer.WriteUI8(0xFF);
    _Writer.WriteUI16(uint16_t(_uCount));
}

// Writes one record without aligning after it, since shape records follow each other bit by bit.
// The two widths are passed by reference because a record with new styles changes them for the
// records after it.
void WriteShapeRecord(CBitWriter& _Writer, const SShapeRecord& _Record, uint32_t& _uFillBits,
                      uint32_t& _uLineBits, uint8_t _uVersion)
{
    switch (_Record.m_eKind)
    {
    case SShapeRecord::StyleChange:
    {
        _Writer.WriteUB(0, 1);
        // The five flags follow the type bit 0. A record with no flag set comes out as six zero
        // bits, which is exactly the end record WriteShape writes, so a reader would stop the
        // shape there.
        const uint32_t uFlags = (_Record.m_bNewStyles ? 0x10u : 0u) | (_Record.m_LineStyle ? 0x08u : 0u) |
                                (_Record.m_FillStyle1 ? 0x04u : 0u) | (_Record.m_FillStyle0 ? 0x02u : 0u) |
                                (_Record.m_MoveTo ? 0x01u : 0u);
        _Writer.WriteUB(uFlags, 5);
        if (_Record.m_MoveTo)
        {
            // At least one bit, as authoring tools write it.
            const uint32_t uBits =
                std::max(1u, CBitWriter::SignedBits({_Record.m_MoveTo->first, _Record.m_MoveTo->second}));
            _Writer.WriteUB(uBits, 5);
            _Writer.WriteSB(_Record.m_MoveTo->first, uBits);
            _Writer.WriteSB(_Record.m_MoveTo->second, uBits);
        }
        // The indices use the widths in force before this record, even when it brings new styles;
        // the widths are replaced only further down.
        if (_Record.m_FillStyle0)
            _Writer.WriteUB(*_Record.m_FillStyle0, _uFillBits);
        if (_Record.m_FillStyle1)
            _Writer.WriteUB(*_Record.m_FillStyle1, _uFillBits);
        if (_Record.m_LineStyle)
            _Writer.WriteUB(*_Record.m_LineStyle, _uLineBits);
        if (_Record.m_bNewStyles)
        {
            // The style arrays start with a byte-sized count, so the pending flag and index bits
            // are padded to a byte here.
            WriteFillStyles(_Writer, _Record.m_NewFillStyles, _uVersion);
            WriteLineStyles(_Writer, _Record.m_NewLineStyles, _uVersion);
            // Widths come from the array size because indices are 1-based and 0 means no style:
            // three fills need indices 0 to 3, so 2 bits.
            _uFillBits = CBitWriter::UnsignedBits({uint32_t(_Record.m_NewFillStyles.size())});
            _uLineBits = CBitWriter::UnsignedBits({uint32_t(_Record.m_NewLineStyles.size())});
            _Writer.WriteUB(_uFillBits, 4);
            _Writer.WriteUB(_uLineBits, 4);
        }
        break;
    }
    case SShapeRecord::StraightEdge:
    {
        // The width is stored less 2 in four bits, so the smallest usable width is 2 and the
        // largest 17. That covers deltas from -65536 to 65535.
        const uint32_t uBits = std::max(2u, CBitWriter::SignedBits({_Record.m_iDeltaX, _Record.m_iDeltaY}));
        _Writer.WriteUB(1, 1);
        _Writer.WriteUB(1, 1);
        _Writer.WriteUB(uBits - 2, 4);
        if (_Record.m_iDeltaX != 0 && _Record.m_iDeltaY != 0)
        {
            _Writer.WriteUB(1, 1);
            _Writer.WriteSB(_Record.m_iDeltaX, uBits);
            _Writer.WriteSB(_Record.m_iDeltaY, uBits);
        }
        else
        {
            // Reached when at least one delta is 0, so a single value is enough. If both are 0 the
            // edge becomes a vertical line of length 0.
            const bool bVertical = _Record.m_iDeltaX == 0;
            _Writer.WriteUB(0, 1);
            _Writer.WriteUB(bVertical ? 1 : 0, 1);
            _Writer.WriteSB(bVertical ? _Record.m_iDeltaY : _Record.m_iDeltaX, uBits);
        }
        break;
    }
    case SShapeRecord::CurvedEdge:
    {
        // All four deltas share one width, so the largest of them sets the size of the whole
        // record. The range is the same as for straight edges.
        const uint32_t uBits =
            std::max(2u, CBitWriter::SignedBits({_Record.m_iDeltaX, _Record.m_iDeltaY, _Record.m_iAnchorDeltaX,
                                                 _Record.m_iAnchorDeltaY}));
        _Writer.WriteUB(1, 1);
        _Writer.WriteUB(0, 1);
        _Writer.WriteUB(uBits - 2, 4);
        _Writer.WriteSB(_Record.m_iDeltaX, uBits);
        _Writer.WriteSB(_Record.m_iDeltaY, uBits);
        _Writer.WriteSB(_Record.m_iAnchorDeltaX, uBits);
        _Writer.WriteSB(_Record.m_iAnchorDeltaY, uBits);
        break;
    }
    }
}
} // namespace

// Shifts the bits into m_uByte from the right, highest first, and moves the byte to the buffer
// when the eighth arrives. Value bits above _uBits are dropped without notice, a width of 0 writes
// nothing, and _uBits must not exceed 32 because of the shift.
void CBitWriter::WriteUB(uint32_t _uValue, uint32_t _uBits)
{
    for (uint32_t i = _uBits; i-- > 0;)
    {
        m_uByte = uint8_t((m_uByte << 1) | ((_uValue >> i) & 1u));
        if (++m_uBitCount == 8)
        {
            m_Bytes.push_back(m_uByte);
            m_uByte = 0;
            m_uBitCount = 0;
        }
    }
}

// The cast gives the two's complement pattern, of which WriteUB keeps the low bits: -3 in 3 bits
// is 101. The width has to come from SignedBits or be larger, otherwise the sign is lost.
void CBitWriter::WriteSB(int32_t _iValue, uint32_t _uBits)
{
    WriteUB(uint32_t(_iValue), _uBits);
}

// Rounds to the nearest 1/65536: 1.5 becomes 98304, which needs 18 bits with its sign.
void CBitWriter::WriteFB(double _fValue, uint32_t _uBits)
{
    WriteSB(int32_t(std::lround(_fValue * 65536.0)), _uBits);
}

// Pads with zeros on the right: after the bits 101, five zeros follow and the byte is 0xA0. On a
// byte boundary it does nothing, so repeated calls are harmless.
void CBitWriter::Align()
{
    if (m_uBitCount > 0)
        WriteUB(0, 8 - m_uBitCount);
}

void CBitWriter::WriteUI8(uint8_t _uValue)
{
    Align();
    m_Bytes.push_back(_uValue);
}

// Low byte first, unlike the bit fields: 0x1800 gives 00 18.
void CBitWriter::WriteUI16(uint16_t _uValue)
{
    WriteUI8(uint8_t(_uValue));
    WriteUI8(uint8_t(_uValue >> 8));
}

void CBitWriter::WriteUI32(uint32_t _uValue)
{
    WriteUI16(uint16_t(_uValue));
    WriteUI16(uint16_t(_uValue >> 16));
}

void CBitWriter::WriteBytes(const Bytes& _Bytes)
{
    Align();
    m_Bytes.insert(m_Bytes.end(), _Bytes.begin(), _Bytes.end());
}

// A 0 inside the text is written as it is, and a reader would take it as the end of the string.
void CBitWriter::WriteString(const std::string& _strText)
{
    for (char c : _strText)
        WriteUI8(uint8_t(c));
    WriteUI8(0);
}

// Not const, because it pads the pending bits first: bits written after a call start on a new
// byte. The reference points at the writer's own buffer, so it must not outlive the writer and
// changes with later writes.
const Bytes& CBitWriter::GetBytes()
{
    Align();
    return m_Bytes;
}

// Gives 0 when all values are 0 or the list is empty, and the field then takes no bits at all.
uint32_t CBitWriter::UnsignedBits(std::initializer_list<uint32_t> _Values)
{
    uint32_t uBits = 0;
    for (uint32_t uValue : _Values)
        uBits = std::max(uBits, uint32_t(std::bit_width(uValue)));
    return uBits;
}

uint32_t CBitWriter::SignedBits(std::initializer_list<int32_t> _Values)
{
    uint32_t uBits = 0;
    for (int32_t iValue : _Values)
    {
        if (iValue == 0)
            continue;
        // For a negative value the complement has the same number of significant bits, and one
        // more is added for the sign. So 4 needs 4 bits, -4 only 3 (~-4 is 3), and -1 just 1.
        const uint32_t uMagnitude = iValue < 0 ? ~uint32_t(iValue) : uint32_t(iValue);
        uBits = std::max(uBits, uint32_t(std::bit_width(uMagnitude)) + 1);
    }
    return uBits;
}

// Rounds exactly as WriteFB does, so the width fits the integer that is written later, not just
// the unrounded value. 1.0 is 65536 and takes 18 bits.
uint32_t CBitWriter::FixedBits(std::initializer_list<double> _Values)
{
    uint32_t uBits = 0;
    for (double fValue : _Values)
        uBits = std::max(uBits, SignedBits({int32_t(std::lround(fValue * 65536.0))}));
    return uBits;
}

SFillStyle SFillStyle::Solid(SRGBA _Color)
{
    SFillStyle style;
    style.m_uType = 0x00;
    style.m_Color = _Color;
    return style;
}

SFillStyle SFillStyle::Bitmap(uint16_t _uBitmapId, uint8_t _uType, SMatrix _Matrix)
{
    SFillStyle style;
    style.m_uType = _uType;
    style.m_uBitmapId = _uBitmapId;
    style.m_Matrix = _Matrix;
    return style;
}

// The kind stays StyleChange by default; the caller can set style indices on the same record, as
// SShape::Rectangle does.
SShapeRecord SShapeRecord::Move(int32_t _iX, int32_t _iY)
{
    SShapeRecord record;
    record.m_MoveTo = std::make_pair(_iX, _iY);
    return record;
}

SShapeRecord SShapeRecord::Line(int32_t _iDeltaX, int32_t _iDeltaY)
{
    SShapeRecord record;
    record.m_eKind = StraightEdge;
    record.m_iDeltaX = _iDeltaX;
    record.m_iDeltaY = _iDeltaY;
    return record;
}

SShapeRecord SShapeRecord::Curve(int32_t _iControlX, int32_t _iControlY, int32_t _iAnchorX, int32_t _iAnchorY)
{
    SShapeRecord record;
    record.m_eKind = CurvedEdge;
    record.m_iDeltaX = _iControlX;
    record.m_iDeltaY = _iControlY;
    record.m_iAnchorDeltaX = _iAnchorX;
    record.m_iAnchorDeltaY = _iAnchorY;
    return record;
}

// Runs right, down, left and up, which with y pointing down keeps the inside on the right of the
// path, the side fill style 1 belongs to. For 200 x 100 the corners are (200, 0), (200, 100), (0,
// 100) and back to (0, 0), so the outline closes.
SShape SShape::Rectangle(int32_t _iWidth, int32_t _iHeight, SFillStyle _Fill)
{
    SShape shape;
    shape.m_FillStyles.push_back(_Fill);
    SShapeRecord start = SShapeRecord::Move(0, 0);
    start.m_FillStyle1 = 1;
    shape.m_Records = {start, SShapeRecord::Line(_iWidth, 0), SShapeRecord::Line(0, _iHeight),
                       SShapeRecord::Line(-_iWidth, 0), SShapeRecord::Line(0, -_iHeight)};
    return shape;
}

// The order is both x values, then both y values, in one shared width. With the default frame size
// 11000 needs 15 bits, so the record has 5 + 4 * 15 = 65 bits and is padded to 9 bytes.
void WriteRect(CBitWriter& _Writer, const SRect& _Rect)
{
    const uint32_t uBits = CBitWriter::SignedBits({_Rect.m_iXmin, _Rect.m_iXmax, _Rect.m_iYmin, _Rect.m_iYmax});
    _Writer.WriteUB(uBits, 5);
    _Writer.WriteSB(_Rect.m_iXmin, uBits);
    _Writer.WriteSB(_Rect.m_iXmax, uBits);
    _Writer.WriteSB(_Rect.m_iYmin, uBits);
    _Writer.WriteSB(_Rect.m_iYmax, uBits);
    _Writer.Align();
}

// Scale and rotation are optional behind a flag bit, while the translation is always present. An
// empty matrix is two 0 flags and a width of 0, seven bits padded to a single zero byte.
void WriteMatrix(CBitWriter& _Writer, const SMatrix& _Matrix)
{
    _Writer.WriteUB(_Matrix.m_Scale ? 1 : 0, 1);
    if (_Matrix.m_Scale)
    {
        const uint32_t uBits = CBitWriter::FixedBits({_Matrix.m_Scale->first, _Matrix.m_Scale->second});
        _Writer.WriteUB(uBits, 5);
        _Writer.WriteFB(_Matrix.m_Scale->first, uBits);
        _Writer.WriteFB(_Matrix.m_Scale->second, uBits);
    }
    _Writer.WriteUB(_Matrix.m_Rotate ? 1 : 0, 1);
    if (_Matrix.m_Rotate)
    {
        const uint32_t uBits = CBitWriter::FixedBits({_Matrix.m_Rotate->first, _Matrix.m_Rotate->second});
        _Writer.WriteUB(uBits, 5);
        _Writer.WriteFB(_Matrix.m_Rotate->first, uBits);
        _Writer.WriteFB(_Matrix.m_Rotate->second, uBits);
    }
    const uint32_t uBits = CBitWriter::SignedBits({_Matrix.m_iTranslateX, _Matrix.m_iTranslateY});
    _Writer.WriteUB(uBits, 5);
    _Writer.WriteSB(_Matrix.m_iTranslateX, uBits);
    _Writer.WriteSB(_Matrix.m_iTranslateY, uBits);
    _Writer.Align();
}

// One width serves both term lists, so it is found over both before anything is written. It is
// stored in four bits, which limits it to 15; a multiplier of 256 takes 10.
void WriteColorTransform(CBitWriter& _Writer, const SColorTransform& _Transform)
{
    uint32_t uBits = 0;
    for (const auto* pTerms : {&_Transform.m_Mult, &_Transform.m_Add})
    {
        if (*pTerms)
        {
            for (int32_t iTerm : **pTerms)
                uBits = std::max(uBits, CBitWriter::SignedBits({iTerm}));
        }
    }
    // The flags go add first, but the terms below go multiply first. This is the format's order,
    // so the two must not be brought into line.
    _Writer.WriteUB(_Transform.m_Add ? 1 : 0, 1);
    _Writer.WriteUB(_Transform.m_Mult ? 1 : 0, 1);
    _Writer.WriteUB(uBits, 4);
    for (const auto* pTerms : {&_Transform.m_Mult, &_Transform.m_Add})
    {
        if (*pTerms)
        {
            // Four terms are always written for a present list, and missing ones become 0. A list
            // of three multipliers therefore states an alpha multiplier of 0, not 1.0.
            for (size_t i = 0; i < 4; ++i)
                _Writer.WriteSB(i < (*pTerms)->size() ? (**pTerms)[i] : 0, uBits);
        }
    }
    _Writer.Align();
}

void WriteFillStyles(CBitWriter& _Writer, const std::vector<SFillStyle>& _Styles, uint8_t _uVersion)
{
    WriteCount(_Writer, _Styles.size());
    for (const SFillStyle& style : _Styles)
    {
        _Writer.WriteUI8(style.m_uType);
        if (style.m_uType == 0x00)
        {
            WriteColor(_Writer, style.m_Color, _uVersion);
        }
        else if (style.m_uType == 0x10 || style.m_uType == 0x12 || style.m_uType == 0x13)
        {
            WriteMatrix(_Writer, style.m_Matrix);
            // The two modes and the count fill exactly one byte, so the ratios follow without
            // padding. The four-bit count holds at most 15 records.
            _Writer.WriteUB(style.m_uSpreadMode, 2);
            _Writer.WriteUB(style.m_uInterpolationMode, 2);
            _Writer.WriteUB(uint32_t(style.m_Gradient.size()), 4);
            for (const SGradientRecord& record : style.m_Gradient)
            {
                _Writer.WriteUI8(record.m_uRatio);
                WriteColor(_Writer, record.m_Color, _uVersion);
            }
            if (style.m_uType == 0x13)
                _Writer.WriteUI16(style.m_uFocalPoint);
        }
        else if (style.m_uType >= 0x40 && style.m_uType <= 0x43)
        {
            _Writer.WriteUI16(style.m_uBitmapId);
            WriteMatrix(_Writer, style.m_Matrix);
        }
    }
}

void WriteLineStyles(CBitWriter& _Writer, const std::vector<SLineStyle>& _Styles, uint8_t _uVersion)
{
    WriteCount(_Writer, _Styles.size());
    for (const SLineStyle& style : _Styles)
    {
        _Writer.WriteUI16(style.m_uWidth);
        WriteColor(_Writer, style.m_Color, _uVersion);
    }
}

// The starting widths come from the shape's own style arrays and live in local variables, which
// WriteShapeRecord updates as records bring new arrays. The six zero bits at the end are the end
// record.
void WriteShape(CBitWriter& _Writer, const SShape& _Shape)
{
    WriteFillStyles(_Writer, _Shape.m_FillStyles, _Shape.m_uVersion);
    WriteLineStyles(_Writer, _Shape.m_LineStyles, _Shape.m_uVersion);
    uint32_t uFillBits = CBitWriter::UnsignedBits({uint32_t(_Shape.m_FillStyles.size())});
    uint32_t uLineBits = CBitWriter::UnsignedBits({uint32_t(_Shape.m_LineStyles.size())});
    _Writer.WriteUB(uFillBits, 4);
    _Writer.WriteUB(uLineBits, 4);
    for (const SShapeRecord& record : _Shape.m_Records)
        WriteShapeRecord(_Writer, record, uFillBits, uLineBits, _Shape.m_uVersion);
    _Writer.WriteUB(0, 6);
    _Writer.Align();
}

Bytes ShapeTagBody(uint16_t _uId, const SRect& _Bounds, const SShape& _Shape)
{
    CBitWriter writer;
    writer.WriteUI16(_uId);
    WriteRect(writer, _Bounds);
    WriteShape(writer, _Shape);
    return writer.GetBytes();
}

// The eight presence flags make up the first byte, most significant first: a placement with only a
// character and a matrix has the flag byte 0x06. The fields then follow in a different order from
// the flags, with the clip depth after the name.
Bytes PlaceObject2Body(const SPlaceObject2& _Place)
{
    CBitWriter writer;
    writer.WriteUB(_Place.m_ClipActions ? 1 : 0, 1);
    writer.WriteUB(_Place.m_ClipDepth ? 1 : 0, 1);
    writer.WriteUB(_Place.m_Name ? 1 : 0, 1);
    writer.WriteUB(_Place.m_Ratio ? 1 : 0, 1);
    writer.WriteUB(_Place.m_ColorTransform ? 1 : 0, 1);
    writer.WriteUB(_Place.m_Matrix ? 1 : 0, 1);
    writer.WriteUB(_Place.m_CharacterId ? 1 : 0, 1);
    writer.WriteUB(_Place.m_bMove ? 1 : 0, 1);
    writer.WriteUI16(_Place.m_uDepth);
    if (_Place.m_CharacterId)
        writer.WriteUI16(*_Place.m_CharacterId);
    if (_Place.m_Matrix)
        WriteMatrix(writer, *_Place.m_Matrix);
    if (_Place.m_ColorTransform)
        WriteColorTransform(writer, *_Place.m_ColorTransform);
    if (_Place.m_Ratio)
        writer.WriteUI16(*_Place.m_Ratio);
    if (_Place.m_Name)
        writer.WriteString(*_Place.m_Name);
    if (_Place.m_ClipDepth)
        writer.WriteUI16(*_Place.m_ClipDepth);
    if (_Place.m_ClipActions)
        writer.WriteBytes(*_Place.m_ClipActions);
    return writer.GetBytes();
}

// Width and height are written as given and not compared with the pixels, so a body can state a
// size its data does not fill.
Bytes BitsLossless2Body(uint16_t _uId, uint16_t _uWidth, uint16_t _uHeight, const Bytes& _Pixels, uint8_t _uFormat)
{
    CBitWriter writer;
    writer.WriteUI16(_uId);
    writer.WriteUI8(_uFormat);
    writer.WriteUI16(_uWidth);
    writer.WriteUI16(_uHeight);
    writer.WriteBytes(Deflate(_Pixels));
    return writer.GetBytes();
}

Bytes Deflate(const Bytes& _Bytes)
{
    uLongf uSize = compressBound(uLong(_Bytes.size()));
    Bytes compressed(uSize);
    // Stands in for the data pointer when the input is empty, because data() of an empty vector
    // may be null. Empty input still gives a complete zlib stream.
    const uint8_t uNoByte = 0;
    if (compress2(compressed.data(), &uSize, _Bytes.empty() ? &uNoByte : _Bytes.data(), uLong(_Bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("compress2 failed");
    // compress2 takes the buffer's capacity in uSize and returns the length used, so the unused
    // rest of the worst-case buffer is cut off here.
    compressed.resize(uSize);
    return compressed;
}

Bytes FileHeader(const SHeader& _Header, uint32_t _uFileLength, char _cSignature)
{
    CBitWriter writer;
    writer.WriteUI8(uint8_t(_cSignature));
    writer.WriteUI8('W');
    writer.WriteUI8('S');
    writer.WriteUI8(_Header.m_uVersion);
    writer.WriteUI32(_uFileLength);
    WriteRect(writer, _Header.m_FrameSize);
    writer.WriteUI16(_Header.m_uFrameRate);
    writer.WriteUI16(_Header.m_uFrameCount);
    return writer.GetBytes();
}

// The first level is the file's own timeline. It is never popped, so front() and back() are valid
// for every call.
CSwfTestWriter::CSwfTestWriter() : m_Levels(1) {}

void CSwfTestWriter::Tag(uint16_t _uCode, const Bytes& _Body, bool _bLongForm)
{
    TagWithLength(_uCode, uint32_t(_Body.size()), _Body, _bLongForm);
}

void CSwfTestWriter::TagWithLength(uint16_t _uCode, uint32_t _uLength, const Bytes& _Body, bool _bLongForm)
{
    CBitWriter writer;
    // A length field of 0x3F announces the 32-bit length, so a body of 63 bytes already needs the
    // long form. In short form, code 26 with length 10 is 0x068A, stored as 8A 06.
    if (_bLongForm || _uLength >= 0x3F)
    {
        writer.WriteUI16(uint16_t((_uCode << 6) | 0x3F));
        writer.WriteUI32(_uLength);
    }
    else
    {
        writer.WriteUI16(uint16_t((_uCode << 6) | _uLength));
    }
    writer.WriteBytes(_Body);
    const Bytes& bytes = writer.GetBytes();
    Bytes& target = m_Levels.back().m_Bytes;
    target.insert(target.end(), bytes.begin(), bytes.end());
}

void CSwfTestWriter::DefineShape(uint16_t _uId, const SRect& _Bounds, const SShape& _Shape)
{
    Tag(ShapeTagCode(_Shape.m_uVersion), ShapeTagBody(_uId, _Bounds, _Shape));
}

void CSwfTestWriter::DefineBitsLossless2(uint16_t _uId, uint16_t _uWidth, uint16_t _uHeight, const Bytes& _Pixels,
                                         uint8_t _uFormat)
{
    Tag(36, BitsLossless2Body(_uId, _uWidth, _uHeight, _Pixels, _uFormat));
}

// Nothing reaches the parent level yet; the id and frame count wait in the new level until
// EndSprite. The frame count is not compared with the ShowFrame tags written.
void CSwfTestWriter::BeginSprite(uint16_t _uId, uint16_t _uFrameCount)
{
    SLevel level;
    level.m_uId = _uId;
    level.m_uFrameCount = _uFrameCount;
    m_Levels.push_back(level);
}

void CSwfTestWriter::EndSprite()
{
    if (m_Levels.size() < 2)
        throw std::logic_error("EndSprite without BeginSprite");
    // The order matters: End goes into the sprite while its level is still on top, and only after
    // the pop does Tag write the DefineSprite into the parent. The level is copied first because
    // the pop destroys the original.
    End();
    SLevel level = m_Levels.back();
    m_Levels.pop_back();
    CBitWriter writer;
    writer.WriteUI16(level.m_uId);
    writer.WriteUI16(level.m_uFrameCount);
    writer.WriteBytes(level.m_Bytes);
    Tag(39, writer.GetBytes());
}

void CSwfTestWriter::PlaceObject2(const SPlaceObject2& _Place)
{
    Tag(26, PlaceObject2Body(_Place));
}

void CSwfTestWriter::FrameLabel(const std::string& _strName, bool _bAnchor)
{
    CBitWriter writer;
    writer.WriteString(_strName);
    if (_bAnchor)
        writer.WriteUI8(1);
    Tag(43, writer.GetBytes());
}

void CSwfTestWriter::SymbolClass(const std::vector<std::pair<uint16_t, std::string>>& _Symbols)
{
    CBitWriter writer;
    writer.WriteUI16(uint16_t(_Symbols.size()));
    for (const auto& [uId, strName] : _Symbols)
    {
        writer.WriteUI16(uId);
        writer.WriteString(strName);
    }
    Tag(76, writer.GetBytes());
}

void CSwfTestWriter::ShowFrame()
{
    Tag(1, {});
}

void CSwfTestWriter::End()
{
    Tag(0, {});
}

Bytes CSwfTestWriter::Finish(const SHeader& _Header) const
{
    // The header's size varies with the width of the frame rectangle, so a first header with
    // length 0 is built just to measure it. The length is a fixed four-byte field, so the second
    // header has the same size. With the default header of 21 bytes and a lone End tag of 2, the
    // length is 23.
    const Bytes start = FileHeader(_Header, 0);
    Bytes file = FileHeader(_Header, uint32_t(start.size() + GetTagBytes().size()));
    // Only the first level is copied, so the tags of a sprite that is still open are left out.
    file.insert(file.end(), GetTagBytes().begin(), GetTagBytes().end());
    return file;
}

Bytes CSwfTestWriter::FinishCompressed(const SHeader& _Header) const
{
    const Bytes plain = Finish(_Header);
    // The signature, version and length stay uncompressed, since a reader needs them before it can
    // inflate the rest. The length was computed for the plain file and is kept.
    Bytes file(plain.begin(), plain.begin() + 8);
    file[0] = 'C';
    const Bytes compressed = Deflate(Bytes(plain.begin() + 8, plain.end()));
    file.insert(file.end(), compressed.begin(), compressed.end());
    return file;
}
} // namespace SwfTest

/*
 * Decodes the records nested inside SWF tags. Each record fills its own fields and reads the
 * records it contains: a fill style array reads fill styles, a fill style its matrix and gradient,
 * a gradient its colour stops. The shape version is passed down through the constructors and
 * decides the colour size. Nothing here returns an error; input that ends short shows only in the
 * reader's HasReadPastEnd.
 */
#include "engine/swf/SwfType.h"

#include "engine/swf/SwfStreamReader.h"

namespace Engine::Swf
{
namespace
{
float BitsTwipsToPixels(CSwfStreamReader& _Reader, uint32_t _uBits)
{
    return TwipsToPixels(_Reader.ReadSignedBits(_uBits));
}

// RGB below shape version 3 (alpha 255), RGBA from version 3 on.
void ReadShapeColor(CSwfStreamReader& _Reader, uint8_t _uShapeVersion, CRGBA& _Color)
{
    if (_uShapeVersion < 3)
    {
        // Reading through a CRGB takes exactly 3 bytes; a fourth would shift every field that
        // follows.
        CRGB rgb;
        _Reader >> rgb;
        _Color.m_uRed = rgb.m_uRed;
        _Color.m_uGreen = rgb.m_uGreen;
        _Color.m_uBlue = rgb.m_uBlue;
        _Color.m_uAlpha = 255;
    }
    else
    {
        _Reader >> _Color;
    }
}

// Appends up to _uCount records of the shape version, stopping at the first
// that runs past the end of the data (which is not kept).
template <class Record>
void ReadRecords(CSwfStreamReader& _Reader, uint32_t _uCount, uint8_t _uShapeVersion,
                 std::vector<Record>& _Records)
{
    for (uint32_t i = 0; i < _uCount; ++i)
    {
        // A new record each time keeps flags and optional fields of one element from carrying over
        // to the next.
        Record record(_uShapeVersion);
        _Reader >> record;
        if (_Reader.HasReadPastEnd())
            break;
        _Records.push_back(record);
    }
}

// UI8, or the UI16 that follows when the byte is 0xFF.
uint16_t ReadStyleCount(CSwfStreamReader& _Reader)
{
    uint8_t uCount = 0;
    _Reader >> uCount;
    // The bytes FF 2C 01 (hex) give 0x012C = 300, while 05 alone gives 5.
    if (uCount != 0xFF)
        return uCount;
    uint16_t uExtended = 0;
    _Reader >> uExtended;
    return uExtended;
}
} // namespace

float TwipsToPixels(int32_t _iTwips)
{
    // A double holds any int32_t exactly, so precision is lost only in the final conversion: 550
    // twips give 27.5 pixels.
    return float(double(_iTwips) / 20.0);
}

CSwfStreamReader& operator>>(CSwfStreamReader& _Reader, CSwfType& _Record)
{
    _Record.Read(_Reader);
    return _Reader;
}

// CMatrix does not derive from CSwfType, so it needs its own operator to chain like the other
// records.
CSwfStreamReader& operator>>(CSwfStreamReader& _Reader, CMatrix& _Matrix)
{
    _Matrix.Read(_Reader);
    return _Reader;
}

void CSwfRect::Read(CSwfStreamReader& _Reader)
{
    // The file stores both x values before both y values, unlike the order of the members. With 15
    // bits each, the record takes 5 + 4 * 15 = 65 bits, and the alignment drops the other 7 bits
    // of the ninth byte.
    const uint32_t uBits = _Reader.ReadBits(5);
    m_fXmin = BitsTwipsToPixels(_Reader, uBits);
    m_fXmax = BitsTwipsToPixels(_Reader, uBits);
    m_fYmin = BitsTwipsToPixels(_Reader, uBits);
    m_fYmax = BitsTwipsToPixels(_Reader, uBits);
    _Reader.AlignToByte();
}

void CSwfString::Read(CSwfStreamReader& _Reader)
{
    _Reader >> m_strString;
}

void CRGB::Read(CSwfStreamReader& _Reader)
{
    _Reader >> m_uRed >> m_uGreen >> m_uBlue;
}

void CRGBA::Read(CSwfStreamReader& _Reader)
{
    _Reader >> m_uRed >> m_uGreen >> m_uBlue >> m_uAlpha;
}

void CMatrix::Read(CSwfStreamReader& _Reader)
{
    m_bHasScale = _Reader.ReadBits(1) != 0;
    if (m_bHasScale)
    {
        const uint32_t uBits = _Reader.ReadBits(5);
        m_fScaleX = _Reader.ReadFixedBits(uBits, 1);
        m_fScaleY = _Reader.ReadFixedBits(uBits, 1);
    }
    m_bHasRotate = _Reader.ReadBits(1) != 0;
    if (m_bHasRotate)
    {
        const uint32_t uBits = _Reader.ReadBits(5);
        m_fRotateSkew0 = _Reader.ReadFixedBits(uBits, 1);
        m_fRotateSkew1 = _Reader.ReadFixedBits(uBits, 1);
    }
    // The translation has no flag, so its width is always read. A width of 0 gives 0, which makes
    // the shortest matrix 1 + 1 + 5 = 7 bits, padded to one byte.
    const uint32_t uBits = _Reader.ReadBits(5);
    m_fTranslateX = BitsTwipsToPixels(_Reader, uBits);
    m_fTranslateY = BitsTwipsToPixels(_Reader, uBits);
    _Reader.AlignToByte();
}

void CColorTransformA::Read(CSwfStreamReader& _Reader)
{
    const bool bHasAddTerms = _Reader.ReadBits(1) != 0;
    const bool bHasMultTerms = _Reader.ReadBits(1) != 0;
    const uint32_t uBits = _Reader.ReadBits(4);
    auto ReadTerms = [&]()
    {
        float terms[4];
        for (float& fTerm : terms)
            fTerm = float(_Reader.ReadSignedBits(uBits)) / 256.0f;
        return Maths::CColor(terms[0], terms[1], terms[2], terms[3]);
    };
    // The add flag comes first in the file, but the multiply terms precede the add terms, so this
    // order must stay. A raw term of 256 becomes 1.0.
    if (bHasMultTerms)
        m_Transformation.SetMultiplyColor(ReadTerms());
    if (bHasAddTerms)
        m_Transformation.SetAddColor(ReadTerms());
    _Reader.AlignToByte();
}

void CGradientRecord::Read(CSwfStreamReader& _Reader)
{
    _Reader >> m_uRatio;
    ReadShapeColor(_Reader, m_uShapeVersion, m_Color);
}

void CGradient::Read(CSwfStreamReader& _Reader)
{
    m_iSpreadMode = int32_t(_Reader.ReadBits(2));
    m_iInterpolationMode = int32_t(_Reader.ReadBits(2));
    // Four bits limit a gradient to 15 records. With the two modes they fill one byte: 0x03 means
    // both modes 0 and 3 records.
    m_uNumGradients = uint8_t(_Reader.ReadBits(4));
    _Reader.AlignToByte();
    ReadRecords(_Reader, m_uNumGradients, m_uShapeVersion, m_GradientRecords);
}

void CFocalGradient::Read(CSwfStreamReader& _Reader)
{
    CGradient::Read(_Reader);
    uint16_t uFocalPoint = 0;
    _Reader >> uFocalPoint;
    // Signed high byte plus fraction: 0xFF80 gives -1 + 0.5 = -0.5.
    m_fFocalPoint = float(uFocalPoint & 0xFFu) / 256.0f + float(int8_t(uint8_t(uFocalPoint >> 8)));
}

void CFillStyle::Read(CSwfStreamReader& _Reader)
{
    uint8_t uType = 0;
    _Reader >> uType;
    m_iFillStyleType = uType;
    // The m_bHas flags tell which members were filled. Any other type consumes only its type byte
    // and sets no flag.
    switch (uType)
    {
    case 0x00:
        m_bHasColor = true;
        if (m_uShapeVersion >= 3)
            _Reader >> m_Color;
        else
            _Reader >> m_ColorRGB;
        break;
    case 0x10:
    case 0x12:
        m_bHasGradientMatrix = true;
        _Reader >> m_GradientMatrix;
        m_bHasGradient = true;
        _Reader >> m_Gradient;
        break;
    case 0x13:
        m_bHasGradientMatrix = true;
        _Reader >> m_GradientMatrix;
        m_bHasFocalGradient = true;
        _Reader >> m_FocalGradient;
        break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
    {
        m_bHasBitmap = true;
        // Read as 16 bits because m_iBitmapId is wider and would take 4 bytes. Ids from a file are
        // 0 to 65535, so -1 still means that none was read.
        uint16_t uBitmapId = 0;
        _Reader >> uBitmapId;
        m_iBitmapId = uBitmapId;
        _Reader >> m_BitmapMatrix;
        break;
    }
    default:
        break;
    }
}

void CFillStyleArray::Read(CSwfStreamReader& _Reader)
{
    // This stays the count the file states, even if the data ends early; m_FillStyles.size() is
    // the number actually read.
    m_uFillStyleCount = ReadStyleCount(_Reader);
    ReadRecords(_Reader, m_uFillStyleCount, m_uShapeVersion, m_FillStyles);
}

void CLineStyle::Read(CSwfStreamReader& _Reader)
{
    _Reader >> m_uWidth;
    ReadShapeColor(_Reader, m_uShapeVersion, m_Color);
}

void CLineStyleArray::Read(CSwfStreamReader& _Reader)
{
    m_uLineStyleCount = ReadStyleCount(_Reader);
    // A line style takes 5 bytes below version 3 and 6 from then on. With a count of 3 and 11
    // bytes left, version 1 keeps two styles and version 3 keeps one.
    ReadRecords(_Reader, m_uLineStyleCount, m_uShapeVersion, m_LineStyles);
}
} // namespace Engine::Swf

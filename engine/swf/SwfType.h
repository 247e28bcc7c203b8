#pragma once

// The records of the SWF format that tags are built from: RECT, STRING, RGB,
// RGBA, MATRIX, CXFORMWITHALPHA, GRADRECORD, GRADIENT, FOCALGRADIENT,
// FILLSTYLE, FILLSTYLEARRAY, LINESTYLE and LINESTYLEARRAY.
//
// Lengths in twips become pixels (divided by 20) as they are read, except line
// widths (and curved edges, ShapeWithStyle.h). Records that take a shape
// version (1 for DefineShape, 2 for DefineShape2, 3 for DefineShape3) read RGB
// colours below version 3 and RGBA colours from version 3 on. Records do not
// validate what they read; arrays stop at the first element that runs past the
// end of the data (the end of the tag body).

#include "foundation/ColorTransformation.h"
#include "foundation/String.h"
#include "foundation/TypeId.h"

#include <cstdint>
#include <vector>

namespace Engine::Swf
{
class CSwfStreamReader;

// Twips to pixels.
float TwipsToPixels(int32_t _iTwips);

class CSwfType
{
    ZK_DECLARE_ROOT_TYPE(CSwfType)

    virtual void Read(CSwfStreamReader& _Reader) = 0;
    virtual ~CSwfType() = default;
};

// Reads a record and returns the reader, so that reads chain.
CSwfStreamReader& operator>>(CSwfStreamReader& _Reader, CSwfType& _Record);

// RECT, in pixels.
class CSwfRect : public CSwfType
{
    ZK_DECLARE_TYPE(CSwfRect, CSwfType)

    void Read(CSwfStreamReader& _Reader) override;

    float m_fXmin = 0.0f;
    float m_fYmin = 0.0f;
    float m_fXmax = 0.0f;
    float m_fYmax = 0.0f;
};

// STRING: the bytes up to a 0, which is consumed and not kept.
class CSwfString : public CSwfType
{
    ZK_DECLARE_TYPE(CSwfString, CSwfType)

    // Appends to m_strString, which is not cleared first.
    void Read(CSwfStreamReader& _Reader) override;

    Base::CString m_strString;
};

class CRGB : public CSwfType
{
    ZK_DECLARE_TYPE(CRGB, CSwfType)

    void Read(CSwfStreamReader& _Reader) override;

    uint8_t m_uRed = 0;
    uint8_t m_uGreen = 0;
    uint8_t m_uBlue = 0;
};

class CRGBA : public CSwfType
{
    ZK_DECLARE_TYPE(CRGBA, CSwfType)

    void Read(CSwfStreamReader& _Reader) override;

    uint8_t m_uRed = 0;
    uint8_t m_uGreen = 0;
    uint8_t m_uBlue = 0;
    uint8_t m_uAlpha = 0;
};

// MATRIX. Scale and rotation that the file leaves out keep their values (on a
// fresh matrix: scale 1, rotation 0). Translation in pixels.
class CMatrix
{
    ZK_DECLARE_ROOT_TYPE(CMatrix)

    virtual ~CMatrix() = default;
    virtual void Read(CSwfStreamReader& _Reader);

    bool m_bHasRotate = false;
    bool m_bHasScale = false;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fRotateSkew0 = 0.0f;
    float m_fRotateSkew1 = 0.0f;
    float m_fTranslateX = 0.0f;
    float m_fTranslateY = 0.0f;
};

CSwfStreamReader& operator>>(CSwfStreamReader& _Reader, CMatrix& _Matrix);

// CXFORMWITHALPHA: multiply and add terms, each divided by 256.
class CColorTransformA : public CSwfType
{
    ZK_DECLARE_TYPE(CColorTransformA, CSwfType)

    void Read(CSwfStreamReader& _Reader) override;

    Base::CColorTransformation m_Transformation;
};

// A record whose layout depends on the shape version it is read for.
class CSwfShapeRecord : public CSwfType
{
    ZK_DECLARE_TYPE(CSwfShapeRecord, CSwfType)

    explicit CSwfShapeRecord(uint8_t _uShapeVersion = 1) : m_uShapeVersion(_uShapeVersion) {}

    uint8_t m_uShapeVersion;
};

// GRADRECORD.
class CGradientRecord : public CSwfShapeRecord
{
    ZK_DECLARE_TYPE(CGradientRecord, CSwfShapeRecord)

    using CSwfShapeRecord::CSwfShapeRecord;
    void Read(CSwfStreamReader& _Reader) override;

    uint8_t m_uRatio = 1;
    CRGBA m_Color;
};

// GRADIENT. The modes start at 4, which no file holds: a gradient not read.
class CGradient : public CSwfShapeRecord
{
    ZK_DECLARE_TYPE(CGradient, CSwfShapeRecord)

    using CSwfShapeRecord::CSwfShapeRecord;
    void Read(CSwfStreamReader& _Reader) override;

    int32_t m_iSpreadMode = 4;
    int32_t m_iInterpolationMode = 4;
    uint8_t m_uNumGradients = 0;
    std::vector<CGradientRecord> m_GradientRecords;
};

// FOCALGRADIENT: a GRADIENT and its FIXED8 focal point.
class CFocalGradient : public CGradient
{
    ZK_DECLARE_TYPE(CFocalGradient, CGradient)

    using CGradient::CGradient;
    void Read(CSwfStreamReader& _Reader) override;

    float m_fFocalPoint = 0.0f;
};

// FILLSTYLE: solid (0x00), gradients (0x10, 0x12, 0x13) and bitmaps (0x40 to
// 0x43). A solid colour goes to m_ColorRGB below shape version 3, to m_Color
// from version 3 on.
class CFillStyle : public CSwfShapeRecord
{
    ZK_DECLARE_TYPE(CFillStyle, CSwfShapeRecord)

    explicit CFillStyle(uint8_t _uShapeVersion = 1)
        : CSwfShapeRecord(_uShapeVersion), m_Gradient(_uShapeVersion), m_FocalGradient(_uShapeVersion)
    {
    }
    void Read(CSwfStreamReader& _Reader) override;

    bool HasBitmap() const { return m_bHasBitmap; }
    int32_t GetBitmapId() const { return m_iBitmapId; }

    int32_t m_iFillStyleType = -1;
    bool m_bHasColor = false;
    CRGBA m_Color;
    CRGB m_ColorRGB;
    bool m_bHasGradientMatrix = false;
    CMatrix m_GradientMatrix;
    bool m_bHasGradient = false;
    bool m_bHasFocalGradient = false;
    CGradient m_Gradient;
    CFocalGradient m_FocalGradient;
    bool m_bHasBitmap = false;
    int32_t m_iBitmapId = -1;
    CMatrix m_BitmapMatrix;
};

// FILLSTYLEARRAY: a UI8 count, or the UI16 that follows a count byte of 0xFF.
class CFillStyleArray : public CSwfShapeRecord
{
    ZK_DECLARE_TYPE(CFillStyleArray, CSwfShapeRecord)

    using CSwfShapeRecord::CSwfShapeRecord;
    // Appends the styles read.
    void Read(CSwfStreamReader& _Reader) override;

    uint16_t m_uFillStyleCount = 0;
    std::vector<CFillStyle> m_FillStyles;
};

// LINESTYLE: width in twips and colour.
class CLineStyle : public CSwfShapeRecord
{
    ZK_DECLARE_TYPE(CLineStyle, CSwfShapeRecord)

    using CSwfShapeRecord::CSwfShapeRecord;
    void Read(CSwfStreamReader& _Reader) override;

    uint16_t m_uWidth = 0;
    CRGBA m_Color;
};

// LINESTYLEARRAY, counted as FILLSTYLEARRAY.
class CLineStyleArray : public CSwfShapeRecord
{
    ZK_DECLARE_TYPE(CLineStyleArray, CSwfShapeRecord)

    using CSwfShapeRecord::CSwfShapeRecord;
    // Appends the styles read.
    void Read(CSwfStreamReader& _Reader) override;

    uint16_t m_uLineStyleCount = 0;
    std::vector<CLineStyle> m_LineStyles;
};
} // namespace Engine::Swf

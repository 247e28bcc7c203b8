#pragma once

// SHAPEWITHSTYLE and its shape records: style changes, straight edges and
// curved edges, read up to the end record (which is not kept).
//
// A style change that selects FillStyle1 copies that fill style into the
// owning DefineShape tag (CDefineShapeTag::m_KeptFillStyle), so that after the
// read the tag holds the fill its outline uses last. An index of 0 (no fill) or
// beyond the fill styles in force keeps the fill kept before.

#include "engine/swf/SwfType.h"

#include <cstdint>
#include <vector>

namespace Engine::Swf
{
class CDefineShapeTag;

class CShapeRecord : public CSwfType
{
    ZK_DECLARE_TYPE(CShapeRecord, CSwfType)

    CShapeRecord(uint8_t _uNumFillBits, uint8_t _uNumLineBits)
        : m_uNumFillBits(_uNumFillBits), m_uNumLineBits(_uNumLineBits)
    {
    }

    // The shape's index widths when the record was created.
    uint8_t m_uNumFillBits;
    uint8_t m_uNumLineBits;
};

// STRAIGHTEDGERECORD, deltas in pixels. A general line fills the general
// deltas; a horizontal or vertical line one of the other two.
class CStraightEdgeRecord : public CShapeRecord
{
    ZK_DECLARE_TYPE(CStraightEdgeRecord, CShapeRecord)

    // _uFlags: the five bits after the type flag.
    CStraightEdgeRecord(uint8_t _uNumFillBits, uint8_t _uNumLineBits, uint32_t _uFlags)
        : CShapeRecord(_uNumFillBits, _uNumLineBits), m_iNumBits(int32_t(_uFlags & 0x0Fu) + 2)
    {
    }
    void Read(CSwfStreamReader& _Reader) override;

    bool m_bStraightFlag = true;
    int32_t m_iNumBits;
    bool m_bGeneralLineFlag = false;
    float m_fGeneralDeltaX = 0.0f;
    float m_fGeneralDeltaY = 0.0f;
    bool m_bVertLineFlag = false;
    float m_fDeltaX = 0.0f;
    float m_fDeltaY = 0.0f;
};

// CURVEDEDGERECORD, deltas kept in twips.
class CCurvedEdgeRecord : public CShapeRecord
{
    ZK_DECLARE_TYPE(CCurvedEdgeRecord, CShapeRecord)

    CCurvedEdgeRecord(uint8_t _uNumFillBits, uint8_t _uNumLineBits, uint32_t _uFlags)
        : CShapeRecord(_uNumFillBits, _uNumLineBits), m_iNumBits(int32_t(_uFlags & 0x0Fu) + 2)
    {
    }
    void Read(CSwfStreamReader& _Reader) override;

    bool m_bStraightFlag = false;
    int32_t m_iNumBits;
    int32_t m_iControlDeltaX = 0;
    int32_t m_iControlDeltaY = 0;
    int32_t m_iAnchorDeltaX = 0;
    int32_t m_iAnchorDeltaY = 0;
};

// STYLECHANGERECORD. Style indexes count from 1; 0 is no style.
class CStyleChangeRecord : public CShapeRecord
{
    ZK_DECLARE_TYPE(CStyleChangeRecord, CShapeRecord)

    CStyleChangeRecord(CDefineShapeTag* _pOwner, uint8_t _uNumFillBits, uint8_t _uNumLineBits, uint32_t _uFlags);
    void Read(CSwfStreamReader& _Reader) override;

    bool m_bStateNewStyles;
    bool m_bStateLineStyle;
    bool m_bStateFillStyle1;
    bool m_bStateFillStyle0;
    bool m_bStateMoveTo;
    uint8_t m_uMoveBits = 0;
    float m_fMoveDeltaX = 0.0f;
    float m_fMoveDeltaY = 0.0f;
    uint32_t m_uFillStyle1 = 0;
    uint32_t m_uFillStyle0 = 0;
    uint32_t m_uLineStyle = 0;
    CDefineShapeTag* m_pOwner;
};

class CShapeWithStyle : public CSwfType
{
    ZK_DECLARE_TYPE(CShapeWithStyle, CSwfType)

    explicit CShapeWithStyle(uint8_t _uShapeVersion = 1);
    CShapeWithStyle(const CShapeWithStyle&) = delete;
    CShapeWithStyle& operator=(const CShapeWithStyle&) = delete;
    ~CShapeWithStyle() override;

    // The tag whose kept fill style the records update; set before Read.
    void SetOwner(CDefineShapeTag* _pOwner) { m_pOwner = _pOwner; }
    CDefineShapeTag* GetOwner() const { return m_pOwner; }

    void Read(CSwfStreamReader& _Reader) override;

    uint8_t m_uShapeVersion;
    CDefineShapeTag* m_pOwner = nullptr;
    // The styles and index widths in force (replaced by new styles).
    CFillStyleArray m_FillStyles;
    CLineStyleArray m_LineStyles;
    uint8_t m_uNumFillBits = 0;
    uint8_t m_uNumLineBits = 0;
    // Owned, in file order.
    std::vector<CShapeRecord*> m_ShapeRecords;
};
} // namespace Engine::Swf

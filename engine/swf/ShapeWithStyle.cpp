/*
 * Reads the bit-packed outline of an SWF shape. CShapeWithStyle::Read takes the first styles and
 * index widths, then creates a record for each six-bit header and lets it read its own fields.
 * Records share state through the owner tag: a style change can replace the styles and widths of
 * the owner's shape, which govern the records after it, so records must be read strictly in file
 * order.
 */
#include "engine/swf/ShapeWithStyle.h"

#include "engine/swf/SwfStreamReader.h"
#include "engine/swf/Tag.h"

#include <memory>

namespace Engine::Swf
{
void CStraightEdgeRecord::Read(CSwfStreamReader& _Reader)
{
    // The width comes from the low four header bits plus 2: flags 0x13 give 3 + 2 = 5 bits for
    // each delta.
    const uint32_t uBits = uint32_t(m_iNumBits);
    m_bGeneralLineFlag = _Reader.ReadBits(1) != 0;
    if (m_bGeneralLineFlag)
    {
        m_fGeneralDeltaX = TwipsToPixels(_Reader.ReadSignedBits(uBits));
        m_fGeneralDeltaY = TwipsToPixels(_Reader.ReadSignedBits(uBits));
        return;
    }
    // An axis-aligned line stores one delta only; the other keeps its initial 0.
    m_bVertLineFlag = _Reader.ReadBits(1) != 0;
    if (m_bVertLineFlag)
        m_fDeltaY = TwipsToPixels(_Reader.ReadSignedBits(uBits));
    else
        m_fDeltaX = TwipsToPixels(_Reader.ReadSignedBits(uBits));
}

void CCurvedEdgeRecord::Read(CSwfStreamReader& _Reader)
{
    const uint32_t uBits = uint32_t(m_iNumBits);
    m_iControlDeltaX = _Reader.ReadSignedBits(uBits);
    m_iControlDeltaY = _Reader.ReadSignedBits(uBits);
    m_iAnchorDeltaX = _Reader.ReadSignedBits(uBits);
    m_iAnchorDeltaY = _Reader.ReadSignedBits(uBits);
}

// Each of the five header bits announces one optional part: flags 0x05 mean a move and a
// FillStyle1 index, with nothing else to read.
CStyleChangeRecord::CStyleChangeRecord(CDefineShapeTag* _pOwner, uint8_t _uNumFillBits, uint8_t _uNumLineBits,
                                       uint32_t _uFlags)
    : CShapeRecord(_uNumFillBits, _uNumLineBits), m_bStateNewStyles((_uFlags & 0x10u) != 0),
      m_bStateLineStyle((_uFlags & 0x08u) != 0), m_bStateFillStyle1((_uFlags & 0x04u) != 0),
      m_bStateFillStyle0((_uFlags & 0x02u) != 0), m_bStateMoveTo((_uFlags & 0x01u) != 0), m_pOwner(_pOwner)
{
}

void CStyleChangeRecord::Read(CSwfStreamReader& _Reader)
{
    if (m_bStateMoveTo)
    {
        m_uMoveBits = uint8_t(_Reader.ReadBits(5));
        m_fMoveDeltaX = TwipsToPixels(_Reader.ReadSignedBits(m_uMoveBits));
        m_fMoveDeltaY = TwipsToPixels(_Reader.ReadSignedBits(m_uMoveBits));
    }
    if (m_bStateFillStyle0)
        m_uFillStyle0 = _Reader.ReadBits(m_uNumFillBits);
    if (m_bStateFillStyle1)
    {
        m_uFillStyle1 = _Reader.ReadBits(m_uNumFillBits);
        // Only a fill style that exists is kept; 0 (no fill) keeps the former one.
        if (m_pOwner)
        {
            // Looked up before any new styles are read below: with flags 0x14 the index still
            // refers to the arrays about to be replaced.
            const std::vector<CFillStyle>& styles = m_pOwner->m_Shape.m_FillStyles.m_FillStyles;
            if (m_uFillStyle1 >= 1 && m_uFillStyle1 <= styles.size())
                m_pOwner->m_KeptFillStyle = styles[m_uFillStyle1 - 1];
        }
    }
    if (m_bStateLineStyle)
        m_uLineStyle = _Reader.ReadBits(m_uNumLineBits);
    if (m_bStateNewStyles)
    {
        // The style arrays start on a byte boundary, while the fields before them may end inside a
        // byte.
        _Reader.AlignToByte();
        const uint8_t uVersion = m_pOwner ? m_pOwner->m_Shape.m_uShapeVersion : 1;
        CFillStyleArray fillStyles(uVersion);
        CLineStyleArray lineStyles(uVersion);
        _Reader >> fillStyles >> lineStyles;
        // These widths serve later records; this one has already used the copies it got when
        // created.
        const uint8_t uNumFillBits = uint8_t(_Reader.ReadBits(4));
        const uint8_t uNumLineBits = uint8_t(_Reader.ReadBits(4));
        if (m_pOwner)
        {
            CShapeWithStyle& shape = m_pOwner->m_Shape;
            shape.m_FillStyles = std::move(fillStyles);
            shape.m_LineStyles = std::move(lineStyles);
            shape.m_uNumFillBits = uNumFillBits;
            shape.m_uNumLineBits = uNumLineBits;
        }
    }
}

CShapeWithStyle::CShapeWithStyle(uint8_t _uShapeVersion)
    : m_uShapeVersion(_uShapeVersion), m_FillStyles(_uShapeVersion), m_LineStyles(_uShapeVersion)
{
}

CShapeWithStyle::~CShapeWithStyle()
{
    for (CShapeRecord* pRecord : m_ShapeRecords)
        delete pRecord;
}

void CShapeWithStyle::Read(CSwfStreamReader& _Reader)
{
    _Reader >> m_FillStyles >> m_LineStyles;
    m_uNumFillBits = uint8_t(_Reader.ReadBits(4));
    m_uNumLineBits = uint8_t(_Reader.ReadBits(4));
    // Truncated data ends the loop too; the record that ran past the end stays in the list.
    while (!_Reader.HasReadPastEnd())
    {
        const uint32_t uTypeFlag = _Reader.ReadBits(1);
        const uint32_t uFlags = _Reader.ReadBits(5);
        std::unique_ptr<CShapeRecord> pRecord;
        if (uTypeFlag == 0)
        {
            // A style change with no flag set is the end marker.
            if (uFlags == 0)
                break;
            pRecord = std::make_unique<CStyleChangeRecord>(m_pOwner, m_uNumFillBits, m_uNumLineBits, uFlags);
        }
        else if (uFlags & 0x10u)
        {
            pRecord = std::make_unique<CStraightEdgeRecord>(m_uNumFillBits, m_uNumLineBits, uFlags);
        }
        else
        {
            pRecord = std::make_unique<CCurvedEdgeRecord>(m_uNumFillBits, m_uNumLineBits, uFlags);
        }
        // Stored before the release, so the record is freed if push_back throws; from then on the
        // destructor deletes it, even if its Read throws.
        m_ShapeRecords.push_back(pRecord.get());
        CShapeRecord* pAdded = pRecord.release();
        pAdded->Read(_Reader);
    }
    _Reader.AlignToByte();
}
} // namespace Engine::Swf

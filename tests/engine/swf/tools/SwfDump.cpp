// swf_dump <file.swf>: parses a SWF file with the engine's parser and prints
// what it read as JSON, for the cross-check against an independent reader:
// the header, every tag with its offset, code, length and the sprite whose
// timeline holds it, the fields of the tags the reader understands, the
// warnings logged and the failed check, if any. Strings and pixels are hex.

#include "engine/swf/SwfParser.h"
#include "engine/swf/SwfStreamReader.h"
#include "engine/swf/Tag.h"

#include "foundation/Assert.h"
#include "foundation/File.h"
#include "foundation/Logger.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace Engine::Swf;

// A type of its own lets main catch failed checks and nothing else.
class CFailed : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Turns a failed check into an exception, so parsing stops at that point and main can still print
// what was read before it. The report text is copied into the exception.
[[noreturn]] void ThrowFailedCheck(const char* _pReport)
{
    throw CFailed(_pReport);
}

// Two lowercase digits per byte, high half first, without quotes: 0x4A gives 4a. Callers add the
// quotes themselves.
std::string Hex(const void* _pData, size_t _uSize)
{
    static const char Digits[] = "0123456789abcdef";
    const uint8_t* pBytes = static_cast<const uint8_t*>(_pData);
    std::string strHex;
    strHex.reserve(_uSize * 2);
    for (size_t i = 0; i < _uSize; ++i)
    {
        strHex += Digits[pBytes[i] >> 4];
        strHex += Digits[pBytes[i] & 15];
    }
    return strHex;
}

// A complete JSON string with its quotes. As it holds only hex digits, names with quotes, control
// characters or broken UTF-8 need no escaping: "ab" becomes "6162".
std::string Hex(const std::string& _strText)
{
    return "\"" + Hex(_strText.data(), _strText.size()) + "\"";
}

// Nine significant digits are enough to tell any two floats apart, so no difference is hidden by
// rounding: 0.1f prints as 0.100000001.
std::string Number(double _fValue)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.9g", _fValue);
    return buffer;
}

std::string Bool(bool _bValue)
{
    return _bValue ? "true" : "false";
}

// The flags are printed beside the values, so a scale of 1 stated in the file can be told from a
// scale that was absent.
std::string Matrix(const CMatrix& _Matrix)
{
    return "{\"has_scale\":" + Bool(_Matrix.m_bHasScale) + ",\"has_rotate\":" + Bool(_Matrix.m_bHasRotate) +
           ",\"scale\":[" + Number(_Matrix.m_fScaleX) + "," + Number(_Matrix.m_fScaleY) + "],\"rotate\":[" +
           Number(_Matrix.m_fRotateSkew0) + "," + Number(_Matrix.m_fRotateSkew1) + "],\"translate\":[" +
           Number(_Matrix.m_fTranslateX) + "," + Number(_Matrix.m_fTranslateY) + "]}";
}

std::string Color(const Maths::CColor& _Color)
{
    return "[" + Number(_Color.r) + "," + Number(_Color.g) + "," + Number(_Color.b) + "," + Number(_Color.a) + "]";
}

// Prints the same keys whatever the fill type is, so the reader of the JSON has to go by type and
// has_bitmap to know which values count.
std::string FillStyle(const CFillStyle& _Style)
{
    return "{\"type\":" + std::to_string(_Style.m_iFillStyleType) + ",\"has_bitmap\":" + Bool(_Style.HasBitmap()) +
           ",\"bitmap_id\":" + std::to_string(_Style.GetBitmapId()) + ",\"bitmap_matrix\":" +
           Matrix(_Style.m_BitmapMatrix) + ",\"rgb\":[" + std::to_string(_Style.m_ColorRGB.m_uRed) + "," +
           std::to_string(_Style.m_ColorRGB.m_uGreen) + "," + std::to_string(_Style.m_ColorRGB.m_uBlue) + "]}";
}

// Tries the record kinds in turn. The first two casts pass false and are tested for null; the last
// passes true and is used untested, since a curved edge is the only kind left. A new record kind
// needs its own branch before it.
std::string ShapeRecord(const CShapeRecord* _pRecord)
{
    if (const auto* pStyle = Base::DynamicCast<CStyleChangeRecord>(_pRecord, false))
    {
        // An index whose state flag is clear prints as null, because 0 is a real value that
        // selects no style, while a clear flag leaves the current style unchanged.
        return "{\"kind\":\"style\",\"move_to\":" + Bool(pStyle->m_bStateMoveTo) + ",\"move\":[" +
               Number(pStyle->m_fMoveDeltaX) + "," + Number(pStyle->m_fMoveDeltaY) +
               "],\"fill0\":" + (pStyle->m_bStateFillStyle0 ? std::to_string(pStyle->m_uFillStyle0) : "null") +
               ",\"fill1\":" + (pStyle->m_bStateFillStyle1 ? std::to_string(pStyle->m_uFillStyle1) : "null") +
               ",\"line\":" + (pStyle->m_bStateLineStyle ? std::to_string(pStyle->m_uLineStyle) : "null") +
               ",\"new_styles\":" + Bool(pStyle->m_bStateNewStyles) + "}";
    }
    if (const auto* pStraight = Base::DynamicCast<CStraightEdgeRecord>(_pRecord, false))
    {
        // The parser keeps general lines and horizontal or vertical ones in separate members, so
        // the flag picks the pair. Both print under the same key.
        const float fDeltaX = pStraight->m_bGeneralLineFlag ? pStraight->m_fGeneralDeltaX : pStraight->m_fDeltaX;
        const float fDeltaY = pStraight->m_bGeneralLineFlag ? pStraight->m_fGeneralDeltaY : pStraight->m_fDeltaY;
        return "{\"kind\":\"straight\",\"general\":" + Bool(pStraight->m_bGeneralLineFlag) + ",\"delta\":[" +
               Number(fDeltaX) + "," + Number(fDeltaY) + "]}";
    }
    const auto* pCurved = Base::DynamicCast<CCurvedEdgeRecord>(_pRecord, true);
    return "{\"kind\":\"curved\",\"control\":[" + std::to_string(pCurved->m_iControlDeltaX) + "," +
           std::to_string(pCurved->m_iControlDeltaY) + "],\"anchor\":[" + std::to_string(pCurved->m_iAnchorDeltaX) +
           "," + std::to_string(pCurved->m_iAnchorDeltaY) + "]}";
}

// Turns the parser's callbacks into JSON text as they arrive. Storing finished strings rather than
// tag pointers means that the output doesn't depend on how long the tags live, and that everything
// read before a failed check is kept.
class CDumpParser : public CSwfParser
{
public:
    void OnHeader(const CSwfFileHeader& _Header) override
    {
        CSwfParser::OnHeader(_Header);
        // The signature is built from exactly three characters, so no closing 0 is needed after
        // them. The frame size prints as both minima, then both maxima, which differs from the
        // order in the file.
        m_strHeader = "{\"signature\":" + Hex(std::string(_Header.m_Signature, 3)) +
                      ",\"version\":" + std::to_string(_Header.m_Version) +
                      ",\"file_length\":" + std::to_string(_Header.m_FileLength) + ",\"frame_size\":[" +
                      Number(_Header.m_FrameSize.m_fXmin) + "," + Number(_Header.m_FrameSize.m_fYmin) + "," +
                      Number(_Header.m_FrameSize.m_fXmax) + "," + Number(_Header.m_FrameSize.m_fYmax) +
                      "],\"frame_rate\":" + Number(_Header.m_FrameRate) +
                      ",\"frame_count\":" + std::to_string(_Header.m_FrameCount) + "}";
    }

    void OnTag(CTag* _pTag) override
    {
        // Read before RegisterTag, so the tag is reported with the sprite that was current when it
        // arrived, whatever registering does to that member.
        const int32_t iSprite = m_CurrentSpriteID;
        RegisterTag(_pTag);
        const CTagHeader& header = _pTag->GetHeader();
        std::string strTag = "{\"offset\":" + std::to_string(header.GetOffset()) +
                             ",\"code\":" + std::to_string(header.GetCode()) +
                             ",\"length\":" + std::to_string(header.GetLength()) +
                             ",\"sprite\":" + std::to_string(iSprite) + Fields(_pTag) + "}";
        m_Tags.push_back(strTag);
    }

    // Replaces the base method without calling it; main puts the output together after Parse
    // returns or throws.
    void OnEnd() override {}

    // Returns a fragment that starts with a comma, ready to be appended inside the tag's object,
    // or an empty string for a tag with no fields to show. The more specific types are tested
    // before CCharacterTag, so a tag that is also one of those gets its full set of fields and not
    // just the id.
    std::string Fields(CTag* _pTag) const
    {
        if (const auto* pShape = Base::DynamicCast<CDefineShapeTag>(_pTag, false))
        {
            const CSwfRect& bounds = pShape->m_ShapeBounds;
            std::string strFields = ",\"id\":" + std::to_string(pShape->GetCharacterID()) + ",\"bounds\":[" +
                                    Number(bounds.m_fXmin) + "," + Number(bounds.m_fYmin) + "," +
                                    Number(bounds.m_fXmax) + "," + Number(bounds.m_fYmax) + "],\"fills\":[";
            // Empty for the first element and a comma from then on, so an empty list prints as []
            // and no comma trails. It is reset before the records, which form a list of their own.
            const char* pSeparator = "";
            for (const CFillStyle& style : pShape->m_Shape.m_FillStyles.m_FillStyles)
            {
                strFields += pSeparator + FillStyle(style);
                pSeparator = ",";
            }
            strFields += "],\"kept_fill\":" + FillStyle(pShape->m_KeptFillStyle) + ",\"records\":[";
            pSeparator = "";
            for (const CShapeRecord* pRecord : pShape->m_Shape.m_ShapeRecords)
            {
                strFields += pSeparator + ShapeRecord(pRecord);
                pSeparator = ",";
            }
            return strFields + "]";
        }
        if (const auto* pPlace = Base::DynamicCast<CPlaceObject2Tag>(_pTag, false))
        {
            const Base::CColorTransformation& transform = pPlace->m_ColorTransform.m_Transformation;
            // The flags are in the order of the bits in the tag's first byte, clip actions first
            // and move last. The values after them are printed even when their flag is clear, so a
            // comparison has to look at the flags first.
            return ",\"place\":{\"flags\":[" + Bool(pPlace->m_bPlaceFlagHasClipActions) + "," +
                   Bool(pPlace->m_bPlaceFlagHasClipDepth) + "," + Bool(pPlace->m_bPlaceFlagHasName) + "," +
                   Bool(pPlace->m_bPlaceFlagHasRatio) + "," + Bool(pPlace->m_bPlaceFlagHasColorTransform) + "," +
                   Bool(pPlace->m_bPlaceFlagHasMatrix) + "," + Bool(pPlace->m_bPlaceFlagHasCharacter) + "," +
                   Bool(pPlace->m_bPlaceFlagMove) + "],\"depth\":" + std::to_string(pPlace->m_uDepth) +
                   ",\"id\":" + std::to_string(pPlace->GetCharacterID()) + ",\"matrix\":" + Matrix(pPlace->m_Matrix) +
                   ",\"mult\":" + Color(transform.GetMultiplyColor()) + ",\"add\":" + Color(transform.GetAddColor()) +
                   ",\"ratio\":" + std::to_string(pPlace->m_uRatio) + ",\"name\":" + Hex(pPlace->GetName()) +
                   ",\"clip_depth\":" + std::to_string(pPlace->m_uClipDepth) + "}";
        }
        if (const auto* pBitmap = Base::DynamicCast<CDefineBitsLossLess2Tag>(_pTag, false))
        {
            const Base::CBuffer& pixels = pBitmap->GetPixels();
            return ",\"id\":" + std::to_string(pBitmap->GetCharacterID()) +
                   ",\"format\":" + std::to_string(pBitmap->m_uBitmapFormat) +
                   ",\"width\":" + std::to_string(pBitmap->GetWidth()) +
                   ",\"height\":" + std::to_string(pBitmap->GetHeight()) + ",\"pixels\":\"" +
                   Hex(pixels.GetData(), pixels.GetSize()) + "\"";
        }
        if (const auto* pSprite = Base::DynamicCast<CDefineSpriteTag>(_pTag, false))
        {
            return ",\"id\":" + std::to_string(pSprite->GetCharacterID()) +
                   ",\"frame_count\":" + std::to_string(pSprite->m_uFrameCount);
        }
        if (const auto* pCharacter = Base::DynamicCast<CCharacterTag>(_pTag, false))
            return ",\"id\":" + std::to_string(pCharacter->GetCharacterID());
        if (const auto* pSymbols = Base::DynamicCast<CSymbolClassTag>(_pTag, false))
        {
            std::string strFields = ",\"symbols\":{";
            const char* pSeparator = "";
            for (const auto& [uId, strName] : pSymbols->m_Symbols)
            {
                // The id is quoted because JSON keys must be strings. The parentheses are needed:
                // without them the separator and the literal would be two character pointers,
                // which cannot be added.
                strFields += pSeparator + ("\"" + std::to_string(uId) + "\":") + Hex(strName);
                pSeparator = ",";
            }
            return strFields + "}";
        }
        if (const auto* pLabel = Base::DynamicCast<CFrameLabelTag>(_pTag, false))
            return ",\"label\":" + Hex(pLabel->GetLabel().m_strString);
        return "";
    }

    // Stays the JSON value null if parsing fails before the header callback.
    std::string m_strHeader = "null";
    std::vector<std::string> m_Tags;
};

// Collects the log lines that contain the warning mark and drops the others. The logger holds a
// pointer to this object, so it has to be unsubscribed before it goes out of scope.
class CWarnings : public Base::CLogger::LineSubscriber
{
public:
    void operator()(const Base::CString& _strLine) override
    {
        if (_strLine.find("[Warning]") != std::string::npos)
            m_Lines.push_back(_strLine);
    }
    std::vector<std::string> m_Lines;
};
} // namespace

// Returns 2 for a wrong argument count, and 0 even after a failed check, which is reported in the
// JSON. A caller has to read the failure field rather than the exit code.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: swf_dump <file.swf>\n");
        return 2;
    }
    // Set before the file is opened, so that checks failing from here on arrive as CFailed.
    Base::SetFailedCheckHandler(&ThrowFailedCheck);
    CWarnings warnings;
    Base::CLogger::GetInstance().SubscribeToLines(&warnings);

    std::string strFailure = "null";
    // Declared outside the try block, so the header and the tags gathered before a failure are
    // still there when the output is built.
    CDumpParser parser;
    Base::CFile file;
    try
    {
        file.OpenForRead(Base::CFileName(argv[1]));
        CSwfStreamReader reader(file);
        parser.Parse(reader);
    }
    catch (const CFailed& e)
    {
        // Hex adds quotes, so a failure is a JSON string, while the initial text prints as a bare
        // null.
        strFailure = Hex(e.what());
    }
    // Reached on both paths, after a full parse and after a failed check.
    file.Close();
    Base::CLogger::GetInstance().UnsubscribeFromLines(&warnings);

    std::string strOut = "{\"header\":" + parser.m_strHeader + ",\"tags\":[";
    for (size_t i = 0; i < parser.m_Tags.size(); ++i)
        strOut += (i ? "," : "") + parser.m_Tags[i];
    strOut += "],\"warnings\":[";
    for (size_t i = 0; i < warnings.m_Lines.size(); ++i)
        strOut += (i ? "," : "") + Hex(warnings.m_Lines[i]);
    strOut += "],\"failure\":" + strFailure + "}\n";
    // The document is written in one call once it is complete, with its length given, so no part
    // of it is taken as a format string.
    std::fwrite(strOut.data(), 1, strOut.size(), stdout);
    return 0;
}

#pragma once

// SWF tags: the record header and the tag classes the reader understands.
//
// A tag's Read consumes its body. The file parser bounds each body by its
// Length while it is read and moves to the end of the body afterwards, so a
// tag that leaves bytes unread (clip actions of a placement, the anchor flag of
// a frame label) does not shift the next one. Tags without a class of their
// own are plain CTag objects that skip their body.

#include "engine/swf/ShapeWithStyle.h"
#include "engine/swf/SwfType.h"

#include "foundation/Buffer.h"
#include "foundation/String.h"
#include "foundation/TypeId.h"

#include <cstdint>
#include <map>

namespace Engine::Swf
{
class CSwfStreamReader;

// Tag codes the reader knows by name.
namespace TagCode
{
enum Type : int32_t
{
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    PlaceObject = 4,
    RemoveObject = 5,
    DefineBits = 6,
    SetBackgroundColor = 9,
    DefineBitsLossless = 20,
    DefineBitsJPEG2 = 21,
    DefineShape2 = 22,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineBitsJPEG3 = 35,
    DefineBitsLossless2 = 36,
    DefineSprite = 39,
    FrameLabel = 43,
    PlaceObject3 = 70,
    SymbolClass = 76,
    DefineShape4 = 83
};
}

// RECORDHEADER: the tag code (upper 10 bits of a UI16) and the body length
// (its lower 6 bits, or the UI32 that follows when they are 0x3F).
class CTagHeader
{
public:
    void Read(CSwfStreamReader& _Reader);

    int32_t GetCode() const { return m_iCode; }
    // A long length above the int32 range reads as the largest int32.
    int32_t GetLength() const { return m_iLength; }

    // Where the header starts in the file (in the inflated file for "CWS").
    uint32_t GetOffset() const { return m_uOffset; }

    int32_t m_iCode = -1;
    int32_t m_iLength = -1;
    uint32_t m_uOffset = 0;
};

class CTag
{
    ZK_DECLARE_ROOT_TYPE(CTag)

    explicit CTag(const CTagHeader& _Header) : m_Header(_Header) {}
    CTag(const CTag&) = delete;
    CTag& operator=(const CTag&) = delete;
    virtual ~CTag() = default;
    // Skips the body.
    virtual void Read(CSwfStreamReader& _Reader);

    const CTagHeader& GetHeader() const { return m_Header; }
    int32_t GetCode() const { return m_Header.GetCode(); }

    CTagHeader m_Header;
};

// The base of the tags that define a character: reads its id first.
class CCharacterTag : public CTag
{
    ZK_DECLARE_TYPE(CCharacterTag, CTag)

    using CTag::CTag;
    void Read(CSwfStreamReader& _Reader) override;

    uint16_t GetCharacterID() const { return m_uCharacterId; }

    uint16_t m_uCharacterId = 0;
};

// DefineShape (version 1 only).
class CDefineShapeTag : public CCharacterTag
{
    ZK_DECLARE_TYPE(CDefineShapeTag, CCharacterTag)

    explicit CDefineShapeTag(const CTagHeader& _Header)
        : CCharacterTag(_Header), m_Shape(1), m_KeptFillStyle(1)
    {
    }
    void Read(CSwfStreamReader& _Reader) override;

    uint8_t m_uShapeVersion = 1;
    CSwfRect m_ShapeBounds;
    CShapeWithStyle m_Shape;
    // The fill style the shape's style changes selected last (FillStyle1).
    CFillStyle m_KeptFillStyle;
};

// DefineSprite: its id and frame count. The sprite's control tags follow in
// the file and are read by the parser as ordinary tags, up to their End.
class CDefineSpriteTag : public CCharacterTag
{
    ZK_DECLARE_TYPE(CDefineSpriteTag, CCharacterTag)

    using CCharacterTag::CCharacterTag;
    void Read(CSwfStreamReader& _Reader) override;

    uint16_t m_uFrameCount = 0;
};

// PlaceObject2. Clip actions are not read.
class CPlaceObject2Tag : public CTag
{
    ZK_DECLARE_TYPE(CPlaceObject2Tag, CTag)

    using CTag::CTag;
    void Read(CSwfStreamReader& _Reader) override;

    uint16_t GetCharacterID() const { return m_uCharacterId; }
    bool HasCharacter() const { return m_bPlaceFlagHasCharacter; }
    bool HasName() const { return m_bPlaceFlagHasName; }
    const Base::CString& GetName() const { return m_Name.m_strString; }

    uint16_t m_uDepth = 0;
    uint16_t m_uCharacterId = 0;
    CMatrix m_Matrix;
    CColorTransformA m_ColorTransform;
    uint16_t m_uRatio = 0;
    CSwfString m_Name;
    uint16_t m_uClipDepth = 0;
    bool m_bPlaceFlagHasClipActions = false;
    bool m_bPlaceFlagHasClipDepth = false;
    bool m_bPlaceFlagHasRatio = false;
    bool m_bPlaceFlagHasColorTransform = false;
    bool m_bPlaceFlagHasMatrix = false;
    bool m_bPlaceFlagHasCharacter = false;
    bool m_bPlaceFlagHasName = false;
    bool m_bPlaceFlagMove = false;
};

// DefineBitsLossless2 of format 5: the zlib data inflates to premultiplied
// A, R, G, B bytes, kept with straight alpha. A bitmap that is not 1 to 1024
// pixels a side, whose data does not inflate, or that inflates to another size
// than width x height x 4 keeps empty pixels (as does format 3, whose colour
// table this reader does not read).
class CDefineBitsLossLess2Tag : public CCharacterTag
{
    ZK_DECLARE_TYPE(CDefineBitsLossLess2Tag, CCharacterTag)

    // The largest width and height that are inflated (the atlas limit).
    static constexpr uint32_t MaxSide = 1024;

    using CCharacterTag::CCharacterTag;
    void Read(CSwfStreamReader& _Reader) override;

    uint16_t GetWidth() const { return m_uBitmapWidth; }
    uint16_t GetHeight() const { return m_uBitmapHeight; }
    const Base::CBuffer& GetPixels() const { return m_Pixels; }

    uint8_t m_uBitmapFormat = 0;
    uint16_t m_uBitmapWidth = 0;
    uint16_t m_uBitmapHeight = 0;
    Base::CBuffer m_Pixels;
};

// DefineBitsJPEG3: only its id is kept.
class CDefineBitsJPEG3 : public CCharacterTag
{
    ZK_DECLARE_TYPE(CDefineBitsJPEG3, CCharacterTag)

    using CCharacterTag::CCharacterTag;
    void Read(CSwfStreamReader& _Reader) override;
};

// SymbolClass: class names by character id (a later entry for an id wins).
class CSymbolClassTag : public CTag
{
    ZK_DECLARE_TYPE(CSymbolClassTag, CTag)

    using CTag::CTag;
    void Read(CSwfStreamReader& _Reader) override;

    uint16_t m_uNumSymbols = 0;
    std::map<uint16_t, Base::CString> m_Symbols;
};

// FrameLabel: its name (a named-anchor flag after it is not read).
class CFrameLabelTag : public CTag
{
    ZK_DECLARE_TYPE(CFrameLabelTag, CTag)

    using CTag::CTag;
    void Read(CSwfStreamReader& _Reader) override;

    const CSwfString& GetLabel() const { return m_Name; }

    CSwfString m_Name;
};
} // namespace Engine::Swf

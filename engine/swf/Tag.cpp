/*
 * Decodes tag record headers and tag bodies from the SWF stream into the members of the tag
 * objects. A tag is built from a header that has already been read, and its virtual Read then
 * takes the fields in file order, so the order of the statements is the file format. Character
 * tags start with the base class Read, which takes the id. The bitmap tags also measure what they
 * have consumed against the header's length, to find where their data ends.
 */
#include "engine/swf/Tag.h"

#include "engine/swf/SwfStreamReader.h"

#include "engine/render/PixelFormat.h"

#include "foundation/CompressionBuffer.h"

#include <algorithm>
#include <limits>

namespace Engine::Swf
{
namespace
{
// Deflate expands at most 1032 to 1: data shorter than that allows for cannot
// fill the bitmap, and is refused before the pixels are allocated.
constexpr uint64_t MaxInflateRatio = 1032;
constexpr uint64_t InflateSlack = 64;

// The bytes of the body left after what was read since _uStart (none when
// more than the body was read).
uint32_t BodyLeft(const CSwfStreamReader& _Reader, uint32_t _uStart, int32_t _iLength)
{
    // For a lossless bitmap, id, format, width and height take 7 bytes, so a body of 107 leaves
    // 100.
    const uint32_t uConsumed = _Reader.GetPosition() - _uStart;
    return _iLength > 0 && uint32_t(_iLength) > uConsumed ? uint32_t(_iLength) - uConsumed : 0;
}
} // namespace

void CTagHeader::Read(CSwfStreamReader& _Reader)
{
    m_uOffset = _Reader.GetPosition();
    uint16_t uCodeAndLength = 0;
    _Reader >> uCodeAndLength;
    // 0x0085 gives code 2 and length 5; 0x00BF gives code 2 and the marker 0x3F, so the real
    // length follows.
    m_iCode = int32_t(uCodeAndLength >> 6);
    m_iLength = int32_t(uCodeAndLength & 0x3Fu);
    if (m_iLength == 0x3F)
    {
        uint32_t uLength = 0;
        _Reader >> uLength;
        // Without the clamp a huge length would turn negative, and CTag::Read and BodyLeft would
        // take the body for empty.
        m_iLength = int32_t(std::min<uint32_t>(uLength, uint32_t(std::numeric_limits<int32_t>::max())));
    }
}

void CTag::Read(CSwfStreamReader& _Reader)
{
    if (m_Header.GetLength() > 0)
        _Reader.Skip(uint32_t(m_Header.GetLength()));
}

void CCharacterTag::Read(CSwfStreamReader& _Reader)
{
    _Reader >> m_uCharacterId;
}

void CDefineShapeTag::Read(CSwfStreamReader& _Reader)
{
    CCharacterTag::Read(_Reader);
    m_Shape.SetOwner(this);
    _Reader >> m_ShapeBounds >> m_Shape;
}

void CDefineSpriteTag::Read(CSwfStreamReader& _Reader)
{
    CCharacterTag::Read(_Reader);
    _Reader >> m_uFrameCount;
}

void CPlaceObject2Tag::Read(CSwfStreamReader& _Reader)
{
    m_bPlaceFlagHasClipActions = _Reader.ReadBits(1) != 0;
    m_bPlaceFlagHasClipDepth = _Reader.ReadBits(1) != 0;
    m_bPlaceFlagHasName = _Reader.ReadBits(1) != 0;
    m_bPlaceFlagHasRatio = _Reader.ReadBits(1) != 0;
    m_bPlaceFlagHasColorTransform = _Reader.ReadBits(1) != 0;
    m_bPlaceFlagHasMatrix = _Reader.ReadBits(1) != 0;
    m_bPlaceFlagHasCharacter = _Reader.ReadBits(1) != 0;
    m_bPlaceFlagMove = _Reader.ReadBits(1) != 0;
    _Reader.AlignToByte();
    _Reader >> m_uDepth;
    // Fields whose flag is clear are not in the file and keep their defaults, so a character id of
    // 0 means nothing without its flag.
    if (m_bPlaceFlagHasCharacter)
        _Reader >> m_uCharacterId;
    if (m_bPlaceFlagHasMatrix)
        _Reader >> m_Matrix;
    if (m_bPlaceFlagHasColorTransform)
        _Reader >> m_ColorTransform;
    if (m_bPlaceFlagHasRatio)
        _Reader >> m_uRatio;
    if (m_bPlaceFlagHasName)
        _Reader >> m_Name;
    if (m_bPlaceFlagHasClipDepth)
        _Reader >> m_uClipDepth;
}

void CDefineBitsLossLess2Tag::Read(CSwfStreamReader& _Reader)
{
    // Taken before the id is read, because the header's length counts the id too.
    const uint32_t uStart = _Reader.GetPosition();
    CCharacterTag::Read(_Reader);
    _Reader >> m_uBitmapFormat >> m_uBitmapWidth >> m_uBitmapHeight;
    const uint32_t uLeft = BodyLeft(_Reader, uStart, m_Header.GetLength());
    // Computed in 64 bits since the sides are not yet checked; within MaxSide it is at most
    // 4194304, which fits the 32-bit cast below.
    const uint64_t uPlainSize = uint64_t(m_uBitmapWidth) * m_uBitmapHeight * 4;
    if (m_uBitmapWidth == 0 || m_uBitmapHeight == 0 || m_uBitmapWidth > MaxSide || m_uBitmapHeight > MaxSide)
    {
        _Reader.Skip(uLeft);
        return;
    }
    Base::CBuffer data;
    _Reader.ReadBuffer(data, uLeft);
    // A 1024 x 1024 bitmap needs at least 4065 bytes of data: 4064 * 1032 + 64 is 4194112, still
    // short of 4194304.
    if (_Reader.HasReadPastEnd() || uint64_t(data.GetSize()) * MaxInflateRatio + InflateSlack < uPlainSize)
        return;
    Base::CCompressionBuffer compressed;
    compressed.SetCompressedData(data, uint32_t(uPlainSize));
    if (!compressed.Uncompress() || compressed.GetBuffer().GetSize() != uPlainSize)
        return;
    m_Pixels = compressed.GetBuffer();
    UnpremultiplyAlpha(m_Pixels);
}

void CDefineBitsJPEG3::Read(CSwfStreamReader& _Reader)
{
    const uint32_t uStart = _Reader.GetPosition();
    CCharacterTag::Read(_Reader);
    _Reader.Skip(BodyLeft(_Reader, uStart, m_Header.GetLength()));
}

void CSymbolClassTag::Read(CSwfStreamReader& _Reader)
{
    _Reader >> m_uNumSymbols;
    for (uint32_t i = 0; i < m_uNumSymbols; ++i)
    {
        uint16_t uId = 0;
        CSwfString name;
        _Reader >> uId >> name;
        // Checked before storing, so an entry cut off by the end of the data never enters the map.
        if (_Reader.HasReadPastEnd())
            break;
        m_Symbols[uId] = name.m_strString;
    }
}

void CFrameLabelTag::Read(CSwfStreamReader& _Reader)
{
    _Reader >> m_Name;
}
} // namespace Engine::Swf

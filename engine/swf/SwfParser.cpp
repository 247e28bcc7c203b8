/*
 * Reads a SWF stream, plain or zlib-compressed, into tag objects and feeds them to the hooks of a
 * derived parser. Parse reads the file start, inflates the rest if needed, and then calls OnHeader
 * once, OnTag for every tag and OnEnd last. The tags inside a sprite come through the same flat
 * loop in ReadTags; RegisterTag, which the derived OnTag calls, follows the nesting in
 * m_CurrentSpriteID and fills the lookup tables. m_Tags owns the tags, and m_Characters only
 * points to them. Data that stops short, or a tag that overruns its length, ends in a failed
 * check.
 */
#include "engine/swf/SwfParser.h"

#include "engine/swf/SwfStreamReader.h"
#include "engine/swf/SwfTagManager.h"
#include "engine/swf/Tag.h"

#include "foundation/Assert.h"
#include "foundation/File.h"
#include "foundation/Logger.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Engine::Swf
{
namespace
{
// Three signature bytes, one version byte and four length bytes.
constexpr uint32_t FileStartSize = 8;
// The inflated file grows by at least this much at a time.
constexpr uint32_t InflateStep = 64u << 10;

// The variants that can carry a skin's or an animation's data but are not read.
const char* SkippedTagName(int32_t _iCode)
{
    // The result also serves as the test for a skipped tag: ReadTags notes a code only when a name
    // comes back, so WarnAboutSkippedTags gets no nullptr.
    switch (_iCode)
    {
    case TagCode::PlaceObject:
        return "PlaceObject";
    case TagCode::DefineBits:
        return "DefineBits";
    case TagCode::DefineBitsJPEG2:
        return "DefineBitsJPEG2";
    case TagCode::DefineShape2:
        return "DefineShape2";
    case TagCode::DefineShape3:
        return "DefineShape3";
    case TagCode::PlaceObject3:
        return "PlaceObject3";
    case TagCode::DefineShape4:
        return "DefineShape4";
    default:
        return nullptr;
    }
}
} // namespace

void CSwfParser::OnHeader(const CSwfFileHeader& /*_FileHeader*/) {}

CSwfParser::CSwfParser() = default;

CSwfParser::~CSwfParser()
{
    for (CTag* pTag : m_Tags)
        delete pTag;
    m_Tags.clear();
    m_Characters.clear();
    m_SpriteParents.clear();
    m_DepthCharacters.clear();
}

void CSwfParser::FailTruncated(uint32_t _uPosition, uint64_t _uExpected) const
{
    Base::FailCheck("uPosition >= m_FileHeader.m_FileLength",
                    "SWF file " + m_strFileName + " is truncated (" + std::to_string(_uPosition) + " of " +
                        std::to_string(_uExpected) + " bytes)");
}

void CSwfParser::Parse(CSwfStreamReader& _Reader)
{
    if (m_strFileName.IsEmpty())
    {
        const Base::CFile* pFile = Base::DynamicCast<Base::CFile>(_Reader.GetStream(), false);
        m_strFileName = pFile ? pFile->GetFileName().GetFullFileName() : Base::CString("(in memory)");
    }
    _Reader.ClearEnd();
    _Reader.AlignToByte();
    ReadFileStart(_Reader);
    if (m_FileHeader.m_Signature[0] == 'C')
    {
        // The inflated buffer starts with a copy of the first 8 bytes, which have been read
        // already, hence the skip below. It has to outlive the reader set on it.
        const Base::CBuffer inflated = Inflate(_Reader);
        CSwfStreamReader inflatedReader(inflated);
        inflatedReader.Skip(FileStartSize);
        ReadFrameHeader(inflatedReader);
        ReadTags(inflatedReader);
    }
    else
    {
        ReadFrameHeader(_Reader);
        ReadTags(_Reader);
    }
    // Logged before OnEnd, so the warning appears even when OnEnd fails a check.
    WarnAboutSkippedTags();
    OnEnd();
}

void CSwfParser::ReadFileStart(CSwfStreamReader& _Reader)
{
    uint8_t signature[3] = {};
    _Reader >> signature[0] >> signature[1] >> signature[2];
    for (int i = 0; i < 3; ++i)
        m_FileHeader.m_Signature[i] = char(signature[i]);
    m_FileHeader.m_Signature[3] = 0;
    _Reader >> m_FileHeader.m_Version >> m_FileHeader.m_FileLength;
    if (_Reader.HasReadPastEnd())
        FailTruncated(_Reader.GetPosition(), std::max(m_FileHeader.m_FileLength, FileStartSize));
}

Base::CBuffer CSwfParser::Inflate(CSwfStreamReader& _Reader) const
{
    const uint32_t uFileLength = m_FileHeader.m_FileLength;
    if (uFileLength < MinCompressedFileLength || uFileLength > MaxCompressedFileLength)
    {
        Base::FailCheck("m_FileHeader.m_FileLength <= MaxCompressedFileLength",
                        "SWF file " + m_strFileName + " is too large (" + std::to_string(uFileLength) + " bytes)");
    }
    Base::CBuffer compressed;
    _Reader.ReadAll(compressed);

    // The file's first 8 bytes again, so that positions count as in the file.
    Base::CBuffer file;
    // The buffer starts at no more than 65544 bytes and grows with the data, so a large stated
    // length alone does not claim its full size. For a length of 200000 it goes 65544, 131088,
    // 200000.
    file.Resize(std::min(uFileLength, FileStartSize + InflateStep));
    std::copy(m_FileHeader.m_Signature, m_FileHeader.m_Signature + 3, file.GetData());
    file.GetData()[3] = m_FileHeader.m_Version;
    // Lowest byte first: a length of 70000 (0x00011170) becomes 70 11 01 00 in hex.
    for (uint32_t i = 0; i < 4; ++i)
        file.GetData()[4 + i] = uint8_t(uFileLength >> (8 * i));

    uint32_t uProduced = FileStartSize;
    bool bComplete = false;
    z_stream stream = {};
    if (inflateInit(&stream) == Z_OK)
    {
        uint8_t uNoByte = 0;
        stream.next_in = compressed.IsEmpty() ? &uNoByte : compressed.GetData();
        stream.avail_in = compressed.GetSize();
        int iResult = Z_OK;
        // Ends at the stated length, at the end of the stream, or on an error, which includes
        // input that ran out. next_out is set on each pass because Resize may move the buffer.
        while (uProduced < uFileLength && iResult == Z_OK)
        {
            if (uProduced == file.GetSize())
                file.Resize(uint32_t(std::min<uint64_t>(uFileLength, uint64_t(file.GetSize()) * 2)));
            stream.next_out = file.GetData() + uProduced;
            stream.avail_out = file.GetSize() - uProduced;
            iResult = inflate(&stream, Z_NO_FLUSH);
            uProduced = file.GetSize() - stream.avail_out;
        }
        // The stated length is there: the stream must end whole (its checksum
        // read) or go on beyond it; one that stops short of its end is cut.
        if (uProduced == uFileLength && iResult == Z_OK)
        {
            uint8_t uBeyond = 0;
            stream.next_out = &uBeyond;
            stream.avail_out = 1;
            iResult = inflate(&stream, Z_NO_FLUSH);
            bComplete = iResult == Z_STREAM_END || stream.avail_out == 0;
        }
        else
        {
            bComplete = uProduced == uFileLength && iResult == Z_STREAM_END;
        }
        inflateEnd(&stream);
    }
    // Fails after inflateEnd, so zlib's state is released first.
    if (!bComplete)
        FailTruncated(uProduced, uFileLength);
    return file;
}

void CSwfParser::ReadFrameHeader(CSwfStreamReader& _Reader)
{
    uint16_t uFrameRate = 0;
    _Reader >> m_FileHeader.m_FrameSize >> uFrameRate >> m_FileHeader.m_FrameCount;
    // The rate is a fixed-point number with the fraction in the low byte: 0x1880 is 128 / 256 + 24
    // = 24.5.
    m_FileHeader.m_FrameRate = float(uFrameRate & 0xFFu) / 256.0f + float(uFrameRate >> 8);
    if (_Reader.HasReadPastEnd())
        FailTruncated(_Reader.GetPosition(), m_FileHeader.m_FileLength);
    OnHeader(m_FileHeader);
}

// Each pass reads one tag header, limits the reader to the tag's body, steps over what the tag
// left unread and calls OnTag. The loop stops by position, not at an End tag, since a sprite has
// an End of its own.
void CSwfParser::ReadTags(CSwfStreamReader& _Reader)
{
    do
    {
        CTagHeader header;
        header.Read(_Reader);
        if (_Reader.HasReadPastEnd())
            FailTruncated(_Reader.GetPosition(), m_FileHeader.m_FileLength);
        const uint32_t uBodyStart = _Reader.GetPosition();
        // A negative length counts as 0, and the sum is formed in 64 bits and capped, so the end
        // cannot wrap round to a small position.
        const uint32_t uBodyEnd =
            uint32_t(std::min<uint64_t>(uint64_t(uBodyStart) + uint32_t(std::max(header.GetLength(), 0)), 0xFFFFFFFFu));
        const uint64_t uNeeded = std::max<uint64_t>(m_FileHeader.m_FileLength, uBodyEnd);

        std::unique_ptr<CTag> pTag(CSwfTagManager::Get().CreateTag(header));
        _Reader.SetEnd(uBodyEnd);
        pTag->Read(_Reader);
        const bool bReadPastEnd = _Reader.HasReadPastEnd();
        const uint32_t uReadEnd = _Reader.GetPosition();
        _Reader.ClearEnd();
        _Reader.AlignToByte();
        if (bReadPastEnd)
        {
            // Below the body's end, the data ran out; at it, the tag wanted more than its length.
            if (uReadEnd < uBodyEnd)
                FailTruncated(uReadEnd, uNeeded);
            Base::FailCheck("uReadEnd <= uBodyEnd", "SWF file " + m_strFileName + ": tag " +
                                                        std::to_string(header.GetCode()) + " at byte " +
                                                        std::to_string(header.GetOffset()) + " overran its length");
        }
        // A sprite's body goes on with its own tags, which the next passes read one by one;
        // skipping to its end would lose them. For other tags, bytes left unread are passed over.
        if (header.GetCode() != TagCode::DefineSprite && uReadEnd < uBodyEnd)
        {
            _Reader.Skip(uBodyEnd - uReadEnd);
            if (_Reader.GetPosition() < uBodyEnd)
                FailTruncated(_Reader.GetPosition(), uNeeded);
        }
        if (SkippedTagName(header.GetCode()))
            m_SkippedCodes.insert(header.GetCode());

        // The tag joins m_Tags even when OnTag fails, so that what RegisterTag
        // stored about it stays valid as long as the parser.
        m_Tags.reserve(m_Tags.size() + 1);
        // With the space reserved above, neither push_back can throw after release() has given up
        // the pointer; the tag would leak otherwise.
        try
        {
            OnTag(pTag.get());
        }
        catch (...)
        {
            m_Tags.push_back(pTag.release());
            throw;
        }
        m_Tags.push_back(pTag.release());

        if (_Reader.GetPosition() < m_FileHeader.m_FileLength && _Reader.IsEndOfStream())
            FailTruncated(_Reader.GetPosition(), m_FileHeader.m_FileLength);
    } while (_Reader.GetPosition() < m_FileHeader.m_FileLength);
}

void CSwfParser::WarnAboutSkippedTags() const
{
    if (m_SkippedCodes.empty())
        return;
    Base::CString strText = "SWF file " + m_strFileName + " holds tags that are skipped:";
    const char* pSeparator = " ";
    for (int32_t iCode : m_SkippedCodes)
    {
        strText += pSeparator + Base::CString(SkippedTagName(iCode)) + " (" + std::to_string(iCode) + ")";
        pSeparator = ", ";
    }
    strText += ". Only DefineShape, PlaceObject2 and DefineBitsLossless2 are used.";
    Base::CLogger::GetInstance().Log(strText, Base::LogLevel::Warning);
}

// Must run before a derived OnTag uses the tables or m_CurrentSpriteID.
void CSwfParser::RegisterTag(CTag* _pTag)
{
    switch (_pTag->GetCode())
    {
    case TagCode::End:
        m_CurrentSpriteID = m_SpriteParents[m_CurrentSpriteID];
        break;
    case TagCode::DefineShape:
    case TagCode::DefineBitsJPEG3:
    case TagCode::DefineBitsLossless2:
    {
        CCharacterTag* pCharacter = Base::DynamicCast<CCharacterTag>(_pTag, true);
        m_Characters[pCharacter->GetCharacterID()] = pCharacter;
        break;
    }
    case TagCode::DefineSprite:
    {
        CCharacterTag* pSprite = Base::DynamicCast<CCharacterTag>(_pTag, true);
        // The parent has to be noted before m_CurrentSpriteID changes, as End uses it to find the
        // way back.
        m_SpriteParents[pSprite->GetCharacterID()] = m_CurrentSpriteID;
        m_CurrentSpriteID = pSprite->GetCharacterID();
        m_Characters[pSprite->GetCharacterID()] = pSprite;
        break;
    }
    case TagCode::PlaceObject2:
    {
        CPlaceObject2Tag* pPlacement = Base::DynamicCast<CPlaceObject2Tag>(_pTag, true);
        if (pPlacement->HasCharacter())
        {
            m_DepthCharacters[pPlacement->m_uDepth] = pPlacement->GetCharacterID();
            const auto it = m_Characters.find(pPlacement->GetCharacterID());
            // The definition set the parent to the timeline it stood in; the placement changes it
            // to the one that shows the sprite. A sprite defined on the main timeline and placed
            // in sprite 4 goes from -1 to 4. With several placements the last wins.
            if (it != m_Characters.end() && it->second && it->second->GetCode() == TagCode::DefineSprite)
                m_SpriteParents[pPlacement->GetCharacterID()] = m_CurrentSpriteID;
        }
        break;
    }
    case TagCode::DefineBitsLossless:
        Base::FailCheck("0", "You used textures with no alpha");
    default:
        break;
    }
}
} // namespace Engine::Swf

#pragma once

// Engine::Swf::CSwfParser: reads a whole SWF file, the header and then every
// tag in file order, and keeps the tags, the character dictionary, the sprite
// nesting and the characters at each depth. Derived parsers get the header and
// each tag through OnHeader and OnTag (which calls RegisterTag first) and build
// their own results.
//
// Files are read uncompressed ("FWS") or zlib-compressed ("CWS": the rest of
// the file after its 8 header bytes is inflated into memory, and positions
// count as in the inflated file). Whatever the bytes, a parse ends or fails a
// check with a message for the artist who made the file: a file that ends
// short, a tag that reads beyond its length, a compressed file whose stated
// length is out of range, a lossless bitmap without alpha.
//
// Each tag body is read with its end set to the end of the body, then the
// reader moves to that end, so a tag that leaves bytes unread does not shift
// the next. A DefineSprite is the exception: its length encloses the control
// tags that follow it.

#include "engine/swf/SwfType.h"

#include "foundation/Buffer.h"
#include "foundation/String.h"
#include "foundation/TypeId.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace Engine::Swf
{
class CSwfStreamReader;
class CTag;

class CSwfFileHeader
{
public:
    char m_Signature[4] = {0, 0, 0, 0};
    uint8_t m_Version = 0;
    // The length of the whole file, header included (inflated, for "CWS").
    uint32_t m_FileLength = 0;
    CSwfRect m_FrameSize;
    float m_FrameRate = 1.0f;
    uint16_t m_FrameCount = 0;
};

class CSwfParser
{
    ZK_DECLARE_ROOT_TYPE(CSwfParser)

    // The largest and smallest stated length of a compressed file.
    static constexpr uint32_t MaxCompressedFileLength = 64u << 20;
    static constexpr uint32_t MinCompressedFileLength = 8;

    CSwfParser();
    CSwfParser(const CSwfParser&) = delete;
    CSwfParser& operator=(const CSwfParser&) = delete;
    // Deletes the tags.
    virtual ~CSwfParser();

    // Called once the header is read. Derived versions call this one first.
    virtual void OnHeader(const CSwfFileHeader& _FileHeader) = 0;
    // Called with each tag just read; it calls RegisterTag first.
    virtual void OnTag(CTag* _pTag) = 0;
    // Called after the last tag.
    virtual void OnEnd() = 0;

    // Reads the file, once per parser.
    void Parse(CSwfStreamReader& _Reader);
    // The bookkeeping of a tag: dictionary, sprite nesting, depths.
    void RegisterTag(CTag* _pTag);

    // The name messages give the file; by default the name of the file the
    // reader reads.
    void SetFileName(const Base::CString& _strFileName) { m_strFileName = _strFileName; }
    const Base::CString& GetFileName() const { return m_strFileName; }

    const CSwfFileHeader& GetFileHeader() const { return m_FileHeader; }
    const std::vector<CTag*>& GetTags() const { return m_Tags; }

protected:
    // Character tags by id (owned by m_Tags).
    std::map<int32_t, CTag*> m_Characters;
    // The sprite each sprite belongs to (-1: the main timeline).
    std::map<int32_t, int32_t> m_SpriteParents;
    // Every tag read, in file order; owned.
    std::vector<CTag*> m_Tags;
    // The character last placed at each depth, whatever the timeline.
    std::map<uint16_t, uint16_t> m_DepthCharacters;
    // The sprite whose control tags are being read (-1: the main timeline).
    int32_t m_CurrentSpriteID = -1;
    CSwfFileHeader m_FileHeader;

private:
    [[noreturn]] void FailTruncated(uint32_t _uPosition, uint64_t _uExpected) const;
    // Signature, version and file length.
    void ReadFileStart(CSwfStreamReader& _Reader);
    // The rest of a compressed file, inflated after a copy of its first 8 bytes.
    Base::CBuffer Inflate(CSwfStreamReader& _Reader) const;
    // Frame size, rate and count, then OnHeader.
    void ReadFrameHeader(CSwfStreamReader& _Reader);
    void ReadTags(CSwfStreamReader& _Reader);
    void WarnAboutSkippedTags() const;

    Base::CString m_strFileName;
    // Codes of the tag variants skipped although they may carry a skin's data.
    std::set<int32_t> m_SkippedCodes;
};
} // namespace Engine::Swf

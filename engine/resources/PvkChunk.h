#pragma once

// Engine::CPvkChunk: a chunk of the binary chunk tree format (PvkDocument.h):
// a 32-bit id, the chunk's own bytes, and sub-chunks in insertion order, which
// it owns. The data is read through the chunk's reader (from the start of the
// data) and written through its writer (appending to it).
//
// Named ids are four ASCII letters with the first in the most significant byte
// ("Root" is 0x526F6F74); MakeChunkId builds them.

#include "foundation/Buffer.h"
#include "foundation/CRC32.h"
#include "foundation/Node.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <cstdint>

namespace Engine
{
constexpr uint32_t MakeChunkId(const char (&_Name)[5])
{
    return (uint32_t(uint8_t(_Name[0])) << 24) | (uint32_t(uint8_t(_Name[1])) << 16) |
           (uint32_t(uint8_t(_Name[2])) << 8) | uint32_t(uint8_t(_Name[3]));
}

class CPvkChunk : public Base::CNode<CPvkChunk>
{
    ZK_DECLARE_TYPE(CPvkChunk, Base::CNode<CPvkChunk>)

    static constexpr uint32_t HeaderSize = 16;

    CPvkChunk(uint32_t _uId, uint32_t _uTypeTag, const Base::CCRC32& _CRC);
    // Deletes the sub-chunks first.
    ~CPvkChunk() override;

    uint32_t GetId() const { return m_uId; }
    uint32_t GetTypeTag() const { return m_uTypeTag; }
    const Base::CCRC32& GetCRC() const { return m_CRC; }
    void SetCRC(const Base::CCRC32& _CRC) { m_CRC = _CRC; }

    // The chunk's own bytes.
    const Base::CBuffer& GetData() const { return m_Data; }
    uint32_t GetDataSize() const { return m_Data.GetSize(); }
    uint32_t GetHeaderSize() const { return HeaderSize; }
    // Reads the data from its start; writes append to it.
    Base::CStreamReader& GetReader() { return m_Reader; }
    Base::CStreamWriter& GetWriter() { return m_Writer; }
    // Moves the reader back to the start of the data.
    void RewindReader();

    // The first direct sub-chunk with the id, or null.
    CPvkChunk* FindChild(uint32_t _uId) const;
    // A new sub-chunk with the id, the CRC and this chunk's type tag, appended last.
    CPvkChunk* AddChild(uint32_t _uId, const Base::CCRC32& _CRC = Base::CCRC32());
    // Unlinks and deletes the sub-chunk and clears the caller's pointer.
    void RemoveChild(CPvkChunk*& _pChunk);

    // This chunk's CRC becomes the CRC-32 of its data, then the same for every
    // sub-chunk, depth first.
    void ComputeCRCs();
    // 16 + the data size + the total sizes of all sub-chunks.
    uint32_t GetTotalSize() const;

private:
    uint32_t m_uTypeTag;
    uint32_t m_uId;
    Base::CCRC32 m_CRC;
    Base::CBuffer m_Data;
    Base::CStreamReader m_Reader;
    Base::CStreamWriter m_Writer;
};
} // namespace Engine

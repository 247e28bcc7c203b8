#pragma once

// Engine::CPvkDocument: a binary chunk tree (PvkChunk.h) with its reader and
// writer. On disk a chunk is a 16-byte header (id, body size, number of direct
// sub-chunks, CRC-32 of the chunk's own data; unsigned 32-bit little-endian)
// followed by the body: the sub-chunks one after the other, then the chunk's
// own data. The document is the root chunk "Root".
//
// Write computes every CRC first. Read stores the CRCs read without checking
// them and never fails: a truncated or inconsistent file gives a shorter tree.
// It never trusts a size field for an allocation, never lets a size wrap, and
// ignores chunks nested deeper than MaxDepth.

#include "engine/resources/PvkChunk.h"

#include "foundation/BinaryStreamReader.h"
#include "foundation/BinaryStreamWriter.h"

namespace Engine
{
class CPvkDocument
{
public:
    static constexpr uint32_t RootId = MakeChunkId("Root");
    static constexpr uint32_t MaxDepth = 256;

    explicit CPvkDocument(uint32_t _uTypeTag = 0);
    CPvkDocument(const CPvkDocument&) = delete;
    CPvkDocument& operator=(const CPvkDocument&) = delete;
    ~CPvkDocument();

    CPvkChunk* GetRoot() const { return m_pRoot; }

    // Reads a tree into the root (which should be empty); always true.
    bool Read(Base::IBinaryStreamReader& _Reader);
    // Writes the tree; true.
    bool Write(Base::IBinaryStreamWriter& _Writer);

private:
    void ReadChunks(Base::IBinaryStreamReader& _Reader, CPvkChunk* _pParent, uint32_t _uSize,
                    uint32_t _uCount, uint32_t _uDepth);
    void WriteChunk(Base::IBinaryStreamWriter& _Writer, CPvkChunk* _pChunk);

    CPvkChunk* m_pRoot;
};
} // namespace Engine

/*
 * Tests that build trees of chunks in memory, write them to bytes, read them back and compare ids,
 * counts, data and CRCs. A chunk is stored as a 16-byte header of id, size, child count and CRC,
 * then its sub-chunks, then its own data; the size covers what follows the header. Expected bytes
 * are put together by ChunkHeader and U32 instead of the document's writer, so a mistake shared by
 * reader and writer still shows. WriteDocument and ReadDocument carry the bytes between documents
 * as strings.
 */
#include "engine/resources/PvkDocument.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include "tests/engine/resources/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

using ResourceTest::U32;

namespace
{
std::string WriteDocument(CPvkDocument& _Document)
{
    Base::CBuffer buffer;
    {
        // The writer has its own scope so that it is gone before the buffer's data and size are
        // taken.
        Base::CStreamWriter writer(buffer);
        EXPECT_TRUE(_Document.Write(writer));
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// The buffer and reader end with this call, so what the tests look up in the document afterwards
// must not depend on them.
void ReadDocument(CPvkDocument& _Document, const std::string& _strBytes)
{
    Base::CBuffer buffer;
    buffer.Assign(_strBytes.data(), uint32_t(_strBytes.size()));
    Base::CStreamReader reader(buffer);
    EXPECT_TRUE(_Document.Read(reader));
}

std::string DataOf(const CPvkChunk* _pChunk)
{
    return std::string(reinterpret_cast<const char*>(_pChunk->GetData().GetData()), _pChunk->GetDataSize());
}

// The default CRC of 0 suits chunks without data of their own, and hand-made input, which Read
// accepts without a matching CRC.
std::string ChunkHeader(uint32_t _uId, uint32_t _uSize, uint32_t _uCount, uint32_t _uCRC = 0)
{
    return U32(_uId) + U32(_uSize) + U32(_uCount) + U32(_uCRC);
}
} // namespace

TEST(PvkDocument, EmptyDocumentIs16Bytes)
{
    CPvkDocument document;
    EXPECT_EQ(CPvkDocument::RootId, 0x526F6F74u);
    EXPECT_EQ(MakeChunkId("CRCS"), 0x43524353u);
    // 0x526F6F74 goes out lowest byte first, as 74 6F 6F 52, which reads "tooR"; size, count and
    // CRC are the 12 zeros.
    EXPECT_EQ(WriteDocument(document), std::string("too"
                                                   "R") +
                                           std::string(12, '\0'));
}

TEST(PvkDocument, RoundTripKeepsIdsCountsDataAndCRCs)
{
    CPvkDocument document(7);
    CPvkChunk* pCRCS = document.GetRoot()->AddChild(MakeChunkId("CRCS"));
    for (uint32_t i = 0; i < 4; ++i)
        pCRCS->GetWriter() << i;
    CPvkChunk* pParent = document.GetRoot()->AddChild(42);
    pParent->AddChild(1)->GetWriter() << Base::CString("one");
    pParent->AddChild(2);
    CPvkChunk* pBoth = document.GetRoot()->AddChild(MakeChunkId("BOTH"));
    pBoth->AddChild(3)->GetWriter() << uint8_t(9);
    pBoth->GetWriter() << uint32_t(0xDEADBEEF);
    EXPECT_EQ(pParent->GetTypeTag(), 7u);

    const std::string strBytes = WriteDocument(document);
    // 137 bytes here: 16 for the root header, 32 for "CRCS", 52 for chunk 42 (16 + 20 + 16) and 37
    // for "BOTH" (16 + 17 + 4). The root's own size field is therefore 121.
    EXPECT_EQ(strBytes.size(), document.GetRoot()->GetTotalSize());
    EXPECT_EQ(pCRCS->GetCRC(), Base::CCRC32(pCRCS->GetData()));
    // The root header, then "CRCS" with its 16 bytes.
    EXPECT_EQ(strBytes.substr(0, 16), ChunkHeader(0x526F6F74u, uint32_t(strBytes.size()) - 16, 3));
    EXPECT_EQ(strBytes.substr(16, 16), ChunkHeader(0x43524353u, 16, 0, pCRCS->GetCRC().GetValue()));
    // A chunk with both: its sub-chunk first, then its own data.
    const std::string strTail = strBytes.substr(strBytes.size() - 4 - 17);
    EXPECT_EQ(strTail, ChunkHeader(3, 1, 0, Base::CCRC32("\x09", 1).GetValue()) + "\x09" + U32(0xDEADBEEF));

    CPvkDocument back(7);
    ReadDocument(back, strBytes);
    const CPvkChunk* pRoot = back.GetRoot();
    EXPECT_EQ(pRoot->GetId(), CPvkDocument::RootId);
    ASSERT_EQ(pRoot->GetChildCount(), 3u);
    const CPvkChunk* pBackCRCS = pRoot->FindChild(MakeChunkId("CRCS"));
    EXPECT_EQ(DataOf(pBackCRCS), DataOf(pCRCS));
    EXPECT_EQ(pBackCRCS->GetCRC(), pCRCS->GetCRC());
    const CPvkChunk* pBackParent = pRoot->FindChild(42);
    ASSERT_EQ(pBackParent->GetChildCount(), 2u);
    EXPECT_EQ(pBackParent->GetDataSize(), 0u);
    // The string is stored with its closing NUL, so "one" takes 4 bytes; the explicit length keeps
    // that NUL in the expected value.
    EXPECT_EQ(DataOf(pBackParent->FindChild(1)), std::string("one\0", 4));
    EXPECT_EQ(pBackParent->FindChild(2)->GetDataSize(), 0u);
    const CPvkChunk* pBackBoth = pRoot->FindChild(MakeChunkId("BOTH"));
    EXPECT_EQ(DataOf(pBackBoth), U32(0xDEADBEEF));
    EXPECT_EQ(DataOf(pBackBoth->FindChild(3)), "\x09");
    EXPECT_EQ(pBackBoth->GetTypeTag(), 7u);
    // Writing the copy again also compares what the lookups above leave out, such as the order of
    // siblings.
    EXPECT_EQ(WriteDocument(back), strBytes);
}

TEST(PvkDocument, ReadChunksAreReadFromTheStartAndWrittenByAppending)
{
    CPvkDocument document;
    // The root's size 24 is one 16-byte header plus 8 bytes of data.
    ReadDocument(document,
                 ChunkHeader(CPvkDocument::RootId, 24, 1) + ChunkHeader(5, 8, 0) + U32(11) + U32(22));
    CPvkChunk* pChunk = document.GetRoot()->FindChild(5);
    ASSERT_NE(pChunk, nullptr);
    uint32_t uFirst = 0;
    pChunk->GetReader() >> uFirst;
    EXPECT_EQ(uFirst, 11u);
    // The read above stopped after the first number, yet this one lands behind 22: the read
    // position does not steer the writer.
    pChunk->GetWriter() << uint32_t(33);
    EXPECT_EQ(DataOf(pChunk), U32(11) + U32(22) + U32(33));
}

TEST(PvkDocument, FindChildLooksAtDirectChildrenOnly)
{
    CPvkDocument document;
    CPvkChunk* pFirst = document.GetRoot()->AddChild(1);
    pFirst->AddChild(2);
    CPvkChunk* pSecond = document.GetRoot()->AddChild(1);
    EXPECT_EQ(document.GetRoot()->FindChild(1), pFirst);
    EXPECT_EQ(document.GetRoot()->FindChild(2), nullptr);
    EXPECT_NE(pFirst->FindChild(2), nullptr);

    // RemoveChild also clears the pointer passed to it, so pFirst cannot be used by mistake. With
    // that chunk gone, the search for id 1 reaches the second one.
    document.GetRoot()->RemoveChild(pFirst);
    EXPECT_EQ(pFirst, nullptr);
    EXPECT_EQ(document.GetRoot()->FindChild(1), pSecond);
}

TEST(PvkDocument, InconsistentSizesNeverWrap)
{
    // A parent whose size is smaller than its sub-chunk: no data for it, and the
    // next sibling is still read.
    const std::string strBytes = ChunkHeader(CPvkDocument::RootId, 1000, 2) + ChunkHeader(1, 4, 1) +
                                 ChunkHeader(2, 8, 0) + "abcdefgh" + ChunkHeader(3, 2, 0) + "xy";
    // Chunk 1 claims 4 bytes, but its sub-chunk takes 24 (16 + 8). An unsigned 4 - 24 would come
    // out as 4294967276 bytes of data; 0 is expected instead. The root's 1000 is likewise more
    // than the input holds.
    CPvkDocument document;
    ReadDocument(document, strBytes);
    const CPvkChunk* pOne = document.GetRoot()->FindChild(1);
    ASSERT_NE(pOne, nullptr);
    EXPECT_EQ(pOne->GetDataSize(), 0u);
    EXPECT_EQ(DataOf(pOne->FindChild(2)), "abcdefgh");
    ASSERT_NE(document.GetRoot()->FindChild(3), nullptr);
    EXPECT_EQ(DataOf(document.GetRoot()->FindChild(3)), "xy");
}

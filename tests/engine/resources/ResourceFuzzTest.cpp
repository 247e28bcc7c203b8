// Readers of outside data fed with truncated, over-long and random input: they
// must end, stay inside their buffers and report a clear error or nothing.

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/MasterFileData.h"
#include "engine/resources/PvkDocument.h"
#include "engine/resources/PvkMasterFileLoader.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include "tests/engine/resources/ResourceTestSupport.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

using ResourceTest::U32;
using ResourceTest::BufferOf;

namespace
{
// A small deterministic generator for the inputs.
class CInputGenerator
{
public:
    // The lowest bit is forced on because a state of 0 would stay 0 for ever under the shifts and
    // XORs in Next(). Fixed seeds make a failing input come back on the next run.
    explicit CInputGenerator(uint32_t _uSeed) : m_uState(_uSeed | 1u) {}
    uint32_t Next()
    {
        // One xorshift step. Order and shift widths decide the sequence, so changing them changes
        // the inputs of the tests below. A state other than 0 never turns into 0.
        m_uState ^= m_uState << 13;
        m_uState ^= m_uState >> 17;
        m_uState ^= m_uState << 5;
        return m_uState;
    }
    // Without an alphabet the low byte of each number is used, so the full byte range can occur,
    // NUL included. With one, characters are picked by remainder, and a character listed twice is
    // picked about twice as often.
    std::string Bytes(size_t _uCount, const std::string& _strAlphabet = "")
    {
        std::string strBytes(_uCount, '\0');
        for (char& cByte : strBytes)
            cByte = _strAlphabet.empty() ? char(Next()) : _strAlphabet[Next() % _strAlphabet.size()];
        return strBytes;
    }

private:
    uint32_t m_uState;
};

std::string HeaderBytes(int _iEncoding)
{
    // The encoding picks the form: 0 gives the text header, 1 the binary one.
    CResourceInfo info(_iEncoding, "tvk", "material", 1, true, nullptr, nullptr);
    CResourceHeader header;
    header.Fill(info);
    header.SetDataLength(10);
    Base::CBuffer buffer;
    {
        Base::CStreamWriter writer(buffer);
        header.Write(writer);
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// Reads a header; a failed check must carry one of the header's own messages.
void ReadHeader(const std::string& _strBytes, bool _bCheck)
{
    static const char* const s_Messages[] = {"Invalid file signature", "Invalid data format",
                                             "Invalid data length", "Invalid file version",
                                             "Header CRC does not match"};
    Base::CBuffer buffer = BufferOf(_strBytes);
    Base::CStreamReader reader(buffer);
    CResourceHeader header(_bCheck);
    try
    {
        // Only failed checks are caught below; another kind of exception leaves this function and
        // fails the test.
        header.Read(reader);
        // Whatever the input, the fields keep their limits: 32 letters of type, 4 of format, and
        // no flag bits besides 2 and 4 (together 6).
        EXPECT_LE(header.GetTypeText().size(), 32u);
        EXPECT_LE(header.GetFormatText().size(), 4u);
        EXPECT_EQ(header.GetFlags() & ~6u, 0u);
    }
    catch (const TestSupport::CFailedCheck& failure)
    {
        bool bKnown = false;
        for (const char* pMessage : s_Messages)
            bKnown = bKnown || std::string(failure.what()).find(pMessage) != std::string::npos;
        EXPECT_TRUE(bKnown) << failure.what();
    }
}

// Counts the chunk itself and everything below it. The data sizes are added up in 64 bits, so that
// several huge sizes cannot wrap to a small sum and slip past the comparison in ReadChunks.
size_t CountChunks(const CPvkChunk* _pChunk, uint64_t& _uDataBytes)
{
    size_t uCount = 1;
    _uDataBytes += _pChunk->GetDataSize();
    for (const CPvkChunk* pChild = _pChunk->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        uCount += CountChunks(pChild, _uDataBytes);
    return uCount;
}

void ReadChunks(const std::string& _strBytes)
{
    Base::CBuffer buffer = BufferOf(_strBytes);
    Base::CStreamReader reader(buffer);
    CPvkDocument document;
    // Read is expected to succeed on damaged input too: it keeps what it can, and the limits below
    // judge the result.
    EXPECT_TRUE(document.Read(reader));
    uint64_t uDataBytes = 0;
    const size_t uChunks = CountChunks(document.GetRoot(), uDataBytes);
    // Every chunk read costs a 16-byte header, and data comes from the input only.
    EXPECT_LE(uChunks, _strBytes.size() / 16 + 1);
    // The extra 1 in the chunk limit above is the root, which exists even for empty input: 0 / 16
    // + 1 = 1.
    EXPECT_LE(uDataBytes, _strBytes.size());
}

// Gives 113 bytes: the root header, "CRCS" with 16 + 12, and chunk 7 with 16 + 21 + 32. It mixes
// leaves with data, an empty leaf and three levels below the root, so that cuts and changes hit
// different places.
std::string SampleChunkTree()
{
    CPvkDocument document;
    CPvkChunk* pCRCS = document.GetRoot()->AddChild(MakeChunkId("CRCS"));
    pCRCS->GetWriter() << uint32_t(1) << uint32_t(2) << uint32_t(3);
    CPvkChunk* pParent = document.GetRoot()->AddChild(7);
    pParent->AddChild(8)->GetWriter() << Base::CString("leaf");
    pParent->AddChild(9)->AddChild(10);
    Base::CBuffer buffer;
    {
        Base::CStreamWriter writer(buffer);
        document.Write(writer);
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// The tree as text: name=value, children in braces.
std::string TreeShape(const CTvkNode* _pNode)
{
    // A node a=1 with children b=2 and c=3 gives "a=1{b=2,c=3}". Names, values, order and nesting
    // all enter the text, so comparing two strings compares two trees.
    std::string strShape = _pNode->GetName() + "=" + _pNode->GetValue();
    if (_pNode->GetFirstChild())
    {
        strShape += "{";
        for (const CTvkNode* pChild = _pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            strShape += TreeShape(pChild) + (pChild->GetNextSibling() ? "," : "");
        strShape += "}";
    }
    return strShape;
}

// Whether every node below the root has a name, and every node a value, that
// the writer takes.
bool IsWritableTree(const CTvkNode* _pNode, bool _bRoot)
{
    // The root is let off the name test only; its value is tested like the others.
    if ((!_bRoot && !CTvkDocument::IsWritableName(_pNode->GetName())) ||
        !CTvkDocument::IsWritableValue(_pNode->GetValue()))
        return false;
    for (const CTvkNode* pChild = _pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        if (!IsWritableTree(pChild, false))
            return false;
    return true;
}

// Reads the text. The tree it gives is written back whole exactly when its
// names and values can be, and then reads back as the same tree (the reader
// takes names the writer refuses: they would not read back the same).
void ReadText(const std::string& _strText)
{
    Base::CBuffer buffer = BufferOf(_strText);
    Base::CStreamReader reader(buffer);
    CTvkDocument document;
    EXPECT_TRUE(document.Read(reader));
    // Reading may stop before the end only where the text holds a closing brace, which can end the
    // outermost level early.
    EXPECT_TRUE(reader.IsEndOfStream() || _strText.find('}') != std::string::npos);

    const bool bWritable = IsWritableTree(document.GetRoot(), true);
    Base::CBuffer written;
    {
        Base::CStreamWriter writer(written);
        // Write must report failure for a tree it cannot store, not just success for one it can.
        EXPECT_EQ(document.Write(writer), bWritable);
    }
    if (!bWritable)
        return;
    Base::CStreamReader again(written);
    CTvkDocument back;
    back.Read(again);
    EXPECT_EQ(TreeShape(back.GetRoot()), TreeShape(document.GetRoot()));
}
} // namespace

TEST(ResourceFuzz, Headers)
{
    CInputGenerator generator(0x5EED);
    for (int iEncoding : {0, 1})
    {
        const std::string strValid = HeaderBytes(iEncoding);
        // The last length is the whole header, so the undamaged case is covered as well.
        for (size_t uLength = 0; uLength <= strValid.size(); ++uLength)
        {
            ReadHeader(strValid.substr(0, uLength), true);
            ReadHeader(strValid.substr(0, uLength), false);
        }
        ReadHeader(strValid + generator.Bytes(100), true);
        for (int i = 0; i < 300; ++i)
        {
            std::string strMutated = strValid;
            // One byte is replaced, sometimes by the same value. Header fields and CRC are hit
            // alike, with checking on in every second round.
            strMutated[generator.Next() % strMutated.size()] = char(generator.Next());
            ReadHeader(strMutated, i % 2 == 0);
        }
    }
    const std::string strText = "\r\n0123456789 |abcdzkZKAB";
    for (int i = 0; i < 500; ++i)
    {
        // The remainders by 3 and by 4 run independently, so 12 rounds in a row cover each mix of
        // prefix, alphabet and checking once.
        const std::string strPrefix = i % 3 == 0 ? "ZKA" : (i % 3 == 1 ? "ZKB" : "");
        ReadHeader(strPrefix + generator.Bytes(generator.Next() % 120, i % 2 ? strText : ""), i % 4 < 2);
    }
    // Long lines and huge numbers.
    ReadHeader("ZKA\r\n" + std::string(100000, 'f') + "\r\n", false);
    // The twenty-digit version numbers do not fit in 64 bits, the flags line consists of 5000
    // separators without a name, and the last three fields are negative.
    ReadHeader("ZKA\r\ntvk\r\nt\r\n99999999999999999999 99999999999999999999\r\n" + std::string(5000, '|') +
                   "\r\n-1\r\n-1\r\n-1\r\n",
               true);
}

TEST(ResourceFuzz, ChunkTrees)
{
    CInputGenerator generator(0xC4C4);
    const std::string strValid = SampleChunkTree();
    for (size_t uLength = 0; uLength <= strValid.size(); ++uLength)
        ReadChunks(strValid.substr(0, uLength));
    ReadChunks(strValid + generator.Bytes(64));

    // Size and count fields set to extremes, one at a time.
    const uint32_t extremes[] = {0, 1, 15, 16, 17, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF0u, 0xFFFFFFFFu};
    // The step goes over ids, CRCs and data too. The 5 bytes of "leaf" shift what follows, so the
    // headers at 81 and 97 are hit across the borders of their fields.
    for (size_t uOffset = 0; uOffset + 4 <= strValid.size(); uOffset += 4)
    {
        for (uint32_t uValue : extremes)
        {
            std::string strMutated = strValid;
            strMutated.replace(uOffset, 4, U32(uValue));
            ReadChunks(strMutated);
        }
    }
    for (int i = 0; i < 1000; ++i)
    {
        std::string strMutated = strValid;
        // Three changes per round can damage a size and a count together, which the single changes
        // above cannot do.
        for (int j = 0; j < 3; ++j)
            strMutated[generator.Next() % strMutated.size()] = char(generator.Next());
        ReadChunks(strMutated);
        ReadChunks(generator.Bytes(generator.Next() % 200));
    }

    // A chain nested far deeper than the cap, and a huge announced count.
    std::string strDeep;
    // Each header announces one sub-chunk and a size that covers the rest of the chain, so the
    // sizes agree. The innermost one still announces a sub-chunk where the input ends.
    const uint32_t uLevels = 5000;
    for (uint32_t i = 0; i < uLevels; ++i)
        strDeep += U32(i) + U32(16 * (uLevels - i - 1)) + U32(1) + U32(0);
    ReadChunks(strDeep);
    // 4112 bytes of input allow at most 258 chunks, however many the header announces.
    ReadChunks(U32(0) + U32(0xFFFFFFFFu) + U32(0xFFFFFFFFu) + U32(0) + generator.Bytes(4096));
}

TEST(ResourceFuzz, TextTrees)
{
    CInputGenerator generator(0x7E77);
    const std::string strValid =
        "ROOT \r\n{\r\n\tCount 3\r\n\tDamages \r\n\t{\r\n\t\tMaterial 1\r\n\t}\r\n}\r\n";
    for (size_t uLength = 0; uLength <= strValid.size(); ++uLength)
        ReadText(strValid.substr(0, uLength));
    ReadText(strValid + strValid + generator.Bytes(100));
    // Braces are listed twice, making 4 of 13 characters, so that random texts nest and close
    // often.
    const std::string strAlphabet = "{}{}\r\n\t _aZ9#";
    for (int i = 0; i < 1000; ++i)
    {
        ReadText(generator.Bytes(generator.Next() % 300, strAlphabet));
        ReadText(generator.Bytes(generator.Next() % 100));
    }
    // Nesting without an end, then closing braces that were never opened.
    ReadText(std::string(200000, '{'));
    ReadText(std::string(200000, '}'));
    ReadText("a" + std::string(100000, '\t') + "b");
}

TEST(ResourceFuzz, MasterFileData)
{
    CInputGenerator generator(0xAB12);
    CResourceManager manager{GetEngineResourceRows()};
    CPvkMasterFileLoader loader;
    for (int i = 0; i < 300; ++i)
    {
        // A root with a "CRCS" chunk of random length and contents.
        const uint32_t uLength = generator.Next() % 64;
        // Odd rounds announce the true length. Even rounds announce a random one, mostly far more
        // than the bytes that follow.
        const uint32_t uAnnounced = i % 2 ? uLength : generator.Next();
        const std::string strData = U32(CPvkDocument::RootId) + U32(uAnnounced + 16) + U32(1) + U32(0) +
                                    U32(MasterFileCRCsChunkId) + U32(uAnnounced) + U32(0) + U32(0) +
                                    generator.Bytes(uLength);
        Base::CBuffer buffer = BufferOf(strData);
        Base::CStreamReader reader(buffer);
        CTypedResourceHandle<CMasterFileData> handle = loader.CreateHandle("master");
        handle->Clear();
        loader.Load(handle, reader, buffer.GetSize());
        // Entries of 8 bytes, a partial last one included; never more than the bytes there.
        const uint32_t uRead = std::min(uLength, uAnnounced);
        // Adding 7 rounds up: 13 bytes give 20 / 8 = 2 entries, 16 bytes give 2 and none give 0.
        EXPECT_EQ(handle->GetEntryCount(), (uRead + 7) / 8);
    }
}

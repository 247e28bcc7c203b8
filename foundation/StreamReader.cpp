/*
 * Serves text, number, bit and bulk reads from one read position, over a borrowed buffer or over
 * the current chunk of a stream. Single bytes go through NextByte and spans mostly through
 * Consume; both call Fill, which loads the next chunk once the current one is used up.
 * m_uBufferPosition indexes the current buffer and m_uPosition counts from the start of the data,
 * so consuming moves both by the same amount and loading a chunk resets only the first. Line feeds
 * are counted and OnBytesRead is called when bytes are consumed, not when they are peeked. Reads
 * into growing targets run Consume piece by piece through AppendPieces.
 */
#include "foundation/StreamReader.h"

#include "foundation/Assert.h"
#include "foundation/BinaryStreamWriter.h"
#include "foundation/Buffer.h"
#include "foundation/Stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Base
{
namespace
{
// The most a read reserves or allocates ahead of the bytes it has been given;
// bigger (or unknown) sizes grow as they come.
constexpr uint32_t MaxReserve = 64u << 20;
constexpr uint32_t UnknownSize = 0xFFFFFFFFu;

uint32_t CountLineFeeds(const uint8_t* _pBytes, uint32_t _uCount)
{
    return uint32_t(std::count(_pBytes, _pBytes + _uCount, uint8_t(10)));
}

// Appends up to _uMax bytes of the reader to _Target (a CBuffer or a CString)
// in pieces: what is known to be left at once, else growing pieces, so the
// target never runs far ahead of the bytes that arrived.
template <class TTarget, class TConsume>
uint32_t AppendPieces(TTarget& _Target, uint32_t _uMax, uint32_t _uKnownLeft, uint32_t _uChunkSize,
                      TConsume&& _Consume)
{
    const bool bKnown = _uKnownLeft != UnknownSize;
    uint32_t uLeft = _uKnownLeft;
    uint32_t uDone = 0;
    while (uDone < _uMax)
    {
        // With an unknown size the pieces are 4096, 4096, 8192, 16384 and so on: each is as large
        // as what has already arrived, up to MaxReserve.
        uint32_t uPiece = bKnown ? std::min(uLeft, MaxReserve) : std::max(_uChunkSize, std::min(uDone, MaxReserve));
        // The last bound keeps the target's size within 32 bits; a target that is already full
        // gives a piece of 0 and ends the loop.
        uPiece = std::min({uPiece, _uMax - uDone, uint32_t(0xFFFFFFFFu - uint32_t(_Target.size()))});
        if (uPiece == 0)
            break;
        const size_t uOld = _Target.size();
        _Target.resize(uOld + uPiece);
        const uint32_t uRead = _Consume(reinterpret_cast<uint8_t*>(_Target.data()) + uOld, uPiece);
        // Cuts off the part that was not delivered, so the target grows by exactly the bytes read.
        _Target.resize(uOld + uRead);
        uDone += uRead;
        if (bKnown)
            uLeft -= uRead;
        // Consume comes back short only when its source gives no more, so another round would be
        // useless.
        if (uRead < uPiece)
            break;
    }
    return uDone;
}

// CBuffer with the names AppendPieces uses (which keeps only the bytes read
// into what it grows: they need no zero fill).
struct SBufferTarget
{
    CBuffer& m_Buffer;
    size_t size() const { return m_Buffer.GetSize(); }
    void resize(size_t _uSize) { m_Buffer.ResizeForOverwrite(uint32_t(_uSize)); }
    uint8_t* data() { return m_Buffer.GetData(); }
};
} // namespace

CStreamReader::CStreamReader() = default;

CStreamReader::CStreamReader(CStream& _Stream) : m_pChunk(std::make_unique<CBuffer>()), m_pStream(&_Stream)
{
    m_pStream->Attach(this);
}

CStreamReader::CStreamReader(const CBuffer& _Buffer) : m_pSource(&_Buffer) {}

// The copy reads on from the same place but with its own positions and chunk, so neither reader
// moves the other.
CStreamReader::CStreamReader(const CStreamReader& _Other)
    : IStreamAttachable(_Other), IAsciiStreamReader(_Other), IBinaryStreamReader(_Other),
      m_pChunk(_Other.m_pChunk ? std::make_unique<CBuffer>(*_Other.m_pChunk) : nullptr),
      m_pSource(_Other.m_pSource), m_pStream(_Other.m_pStream), m_uBufferPosition(_Other.m_uBufferPosition),
      m_uPosition(_Other.m_uPosition), m_uLine(_Other.m_uLine), m_uBitByte(_Other.m_uBitByte),
      m_uBitsLeft(_Other.m_uBitsLeft), m_bStreamDry(_Other.m_bStreamDry)
{
    // Balances the Detach in the copy's own destructor.
    if (m_pStream)
        m_pStream->Attach(this);
}

CStreamReader::~CStreamReader()
{
    if (m_pStream)
        m_pStream->Detach(this);
}

// A chunk exists exactly when there is a stream: the stream constructor makes both and the copy
// constructor carries both over. Code that has tested m_pStream can therefore use m_pChunk without
// a test of its own.
const CBuffer* CStreamReader::GetCurrentBuffer() const
{
    return m_pChunk ? m_pChunk.get() : m_pSource;
}

bool CStreamReader::Fill()
{
    const CBuffer* pBuffer = GetCurrentBuffer();
    if (!pBuffer)
        return false;
    if (m_uBufferPosition < pBuffer->GetSize())
        return true;
    // m_bStreamDry is not tested here, so a stream of unknown size is asked again after an empty
    // read and reading can resume if it has data by then.
    if (!m_pStream || m_uPosition >= m_pStream->GetSize())
        return false;
    // Read replaces the chunk, so the index restarts at 0. m_uPosition stays: it already is the
    // offset of the new chunk's first byte.
    m_pStream->Read(*m_pChunk, m_uPosition, ChunkSize);
    m_uBufferPosition = 0;
    // An empty chunk: the stream has nothing more to give (a closed socket).
    m_bStreamDry = m_pChunk->IsEmpty();
    return !m_bStreamDry;
}

// The bytes must still be in the buffer, since they are scanned for line feeds and passed on; call
// this before anything refills the chunk. The positions move first, so an OnBytesRead override
// sees the position behind the span.
void CStreamReader::Advance(const uint8_t* _pBytes, uint32_t _uCount)
{
    m_uBufferPosition += _uCount;
    m_uPosition += _uCount;
    m_uLine += CountLineFeeds(_pBytes, _uCount);
    OnBytesRead(_pBytes, _uCount);
}

bool CStreamReader::NextByte(uint8_t& _uByte, bool _bConsume)
{
    if (!Fill())
        return false;
    const uint8_t* pByte = GetCurrentBuffer()->GetData() + m_uBufferPosition;
    _uByte = *pByte;
    if (_bConsume)
    {
        ++m_uBufferPosition;
        ++m_uPosition;
        if (_uByte == 10)
            ++m_uLine;
        OnBytesRead(pByte, 1);
    }
    return true;
}

uint32_t CStreamReader::Consume(uint8_t* _pDestination, uint32_t _uCount)
{
    uint32_t uDone = 0;
    while (uDone < _uCount)
    {
        const CBuffer* pBuffer = GetCurrentBuffer();
        if (!pBuffer)
            break;
        // Example: 10000 bytes wanted with 1000 unread in the chunk. The first round copies those
        // 1000 below, the second asks the stream for the other 9000 directly. A skip has no
        // destination and stays on the chunk path, where its bytes can still be scanned for line
        // feeds.
        if (m_uBufferPosition >= pBuffer->GetSize() && _pDestination && m_pStream &&
            _uCount - uDone >= ChunkSize)
        {
            // A large read past the chunk, from a stream of known size (a
            // file): straight into the destination, in one block.
            const uint32_t uSize = m_pStream->GetSize();
            if (uSize != UnknownSize)
            {
                if (m_uPosition >= uSize)
                    break;
                uint8_t* pTarget = _pDestination + uDone;
                const uint32_t uRead =
                    m_pStream->ReadTo(pTarget, m_uPosition, std::min(_uCount - uDone, uSize - m_uPosition));
                // The chunk no longer holds the bytes before the position.
                m_pChunk->Clear();
                // With an empty chunk and index 0 the next Fill loads at the new m_uPosition.
                // Keeping the old chunk would break the fixed distance between the two positions
                // on which SetPosition relies.
                m_uBufferPosition = 0;
                m_bStreamDry = uRead == 0;
                if (uRead == 0)
                    break;
                m_uPosition += uRead;
                m_uLine += CountLineFeeds(pTarget, uRead);
                OnBytesRead(pTarget, uRead);
                uDone += uRead;
                // A short direct read is not taken as the end: the loop goes on for the rest,
                // through the chunk when fewer than 4096 bytes are still wanted.
                continue;
            }
        }
        if (!Fill())
            break;
        pBuffer = GetCurrentBuffer();
        const uint8_t* pBytes = pBuffer->GetData() + m_uBufferPosition;
        // At least 1 here, because Fill has just promised unread bytes; that is what keeps the
        // loop moving.
        const uint32_t uTake = std::min(_uCount - uDone, pBuffer->GetSize() - m_uBufferPosition);
        if (_pDestination)
            std::memcpy(_pDestination + uDone, pBytes, uTake);
        Advance(pBytes, uTake);
        uDone += uTake;
    }
    return uDone;
}

uint32_t CStreamReader::GetKnownRemainder() const
{
    const CBuffer* pBuffer = GetCurrentBuffer();
    if (!pBuffer)
        return 0;
    const uint32_t uInBuffer =
        m_uBufferPosition < pBuffer->GetSize() ? pBuffer->GetSize() - m_uBufferPosition : 0;
    if (!m_pStream)
        return uInBuffer;
    // Once the stream has run dry nothing is expected, even where its size is unknown, so callers
    // allocate nothing.
    if (m_bStreamDry && uInBuffer == 0)
        return 0;
    const uint32_t uSize = m_pStream->GetSize();
    if (uSize == UnknownSize)
        return UnknownSize;
    // The stream's remainder already includes the unread chunk bytes, so the two are not added:
    // size 10000 at position 4000 leaves 6000, of which 96 may lie in the chunk. The maximum
    // matters when the stream reports a size below what the chunk has delivered.
    return std::max(uSize > m_uPosition ? uSize - m_uPosition : 0u, uInBuffer);
}

bool CStreamReader::PeekByte(uint8_t& _uByte)
{
    return NextByte(_uByte, false);
}

// Does not refill, so over a stream null may only mean that the span crosses the chunk's end; fall
// back to a copying read then. The pointer is good until the chunk is next refilled or cleared, or
// the source buffer changes.
const uint8_t* CStreamReader::ReadInPlace(uint32_t _uCount)
{
    const CBuffer* pBuffer = GetCurrentBuffer();
    if (!pBuffer || _uCount == 0 || m_uBufferPosition >= pBuffer->GetSize() ||
        pBuffer->GetSize() - m_uBufferPosition < _uCount)
        return nullptr;
    const uint8_t* pBytes = pBuffer->GetData() + m_uBufferPosition;
    Advance(pBytes, _uCount);
    return pBytes;
}

bool CStreamReader::IsEndOfStream() const
{
    const CBuffer* pBuffer = GetCurrentBuffer();
    if (!pBuffer)
        return true;
    if (m_uBufferPosition < pBuffer->GetSize())
        return false;
    // Nothing is read to find out, so with a stream of unknown size this stays false until a read
    // has come back empty.
    return !m_pStream || m_bStreamDry || m_uPosition >= m_pStream->GetSize();
}

char CStreamReader::PeekChar()
{
    uint8_t uByte = 0;
    return NextByte(uByte, false) ? char(uByte) : 0;
}

char CStreamReader::ReadChar()
{
    uint8_t uByte = 0;
    return NextByte(uByte, true) ? char(uByte) : 0;
}

// Carriage returns are dropped wherever they stand, not just before the line feed. The end of the
// data also ends a line, so an empty result can be an empty line or the end; IsEndOfStream tells
// them apart.
CString CStreamReader::ReadLine()
{
    CString strLine;
    uint8_t uByte = 0;
    while (NextByte(uByte, true) && uByte != 10)
    {
        if (uByte != 13)
            strLine.push_back(char(uByte));
    }
    return strLine;
}

bool CStreamReader::ReadBoundedLine(CString& _strLine, uint32_t _uMaxLength)
{
    _strLine.Clear();
    uint8_t uByte = 0;
    while (NextByte(uByte, true) && uByte != 10)
    {
        if (uByte == 13)
            continue;
        // With a bound of 3, the line "abcd" leaves "abc" in _strLine and 'd' consumed, so the
        // next read starts at the line feed.
        if (_strLine.size() >= _uMaxLength)
            return false;
        _strLine.push_back(char(uByte));
    }
    return true;
}

// Consumes one separator, a space or a line feed, so two spaces in a row give an empty word. Tabs
// are part of the word.
CString CStreamReader::ReadWord()
{
    CString strWord;
    uint8_t uByte = 0;
    while (NextByte(uByte, true) && uByte != 10 && uByte != 32)
    {
        if (uByte != 13)
            strWord.push_back(char(uByte));
    }
    return strWord;
}

CString CStreamReader::ReadAll()
{
    CString strText;
    AppendPieces(strText, 0xFFFFFFFFu, GetKnownRemainder(), ChunkSize,
                 [this](uint8_t* _pTarget, uint32_t _uCount) { return Consume(_pTarget, _uCount); });
    return strText;
}

CString CStreamReader::Read(uint32_t _uCount)
{
    // The result grows as bytes arrive (a count read from outside data, such
    // as a reply's length, allocates nothing ahead). Characters missing at the
    // end of the data read as NUL, up to a sane length.
    CString strText;
    AppendPieces(strText, _uCount, GetKnownRemainder(), ChunkSize,
                 [this](uint8_t* _pTarget, uint32_t _uLength) { return Consume(_pTarget, _uLength); });
    // Above this limit a short result stays short, so the caller has to look at its length.
    if (_uCount <= MaxReserve)
        strText.resize(_uCount, '\0');
    return strText;
}

// Skipped bytes count like read ones: lines are counted and OnBytesRead is called. It stops
// quietly at the end of the data.
void CStreamReader::Skip(uint32_t _uCount)
{
    Consume(nullptr, _uCount);
}

// Appends to what _strValue already holds. The closing zero byte is consumed but not stored; the
// end of the data closes the string as well.
CStreamReader& CStreamReader::operator>>(CString& _strValue)
{
    uint8_t uByte = 0;
    while (NextByte(uByte, true) && uByte != 0)
        _strValue.push_back(char(uByte));
    return *this;
}

// _uSize is at most 8, the size of the local array. Bytes missing at the end of the data stay 0: a
// 32-bit value with only the bytes 1 and 2 left reads as 0x0201, or 513, with no sign of the
// shortage.
void CStreamReader::ReadLittleEndian(void* _pValue, uint32_t _uSize)
{
    uint8_t bytes[8] = {};
    Consume(bytes, _uSize);
    // Little-endian host: the bytes in the order read are the value's bytes.
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(_pValue, bytes, _uSize);
}

CStreamReader& CStreamReader::operator>>(int64_t& _iValue)
{
    ReadLittleEndian(&_iValue, 8);
    return *this;
}

CStreamReader& CStreamReader::operator>>(uint64_t& _uValue)
{
    ReadLittleEndian(&_uValue, 8);
    return *this;
}

CStreamReader& CStreamReader::operator>>(float& _fValue)
{
    ReadLittleEndian(&_fValue, 4);
    return *this;
}

CStreamReader& CStreamReader::operator>>(int32_t& _iValue)
{
    ReadLittleEndian(&_iValue, 4);
    return *this;
}

CStreamReader& CStreamReader::operator>>(uint32_t& _uValue)
{
    ReadLittleEndian(&_uValue, 4);
    return *this;
}

CStreamReader& CStreamReader::operator>>(int16_t& _iValue)
{
    ReadLittleEndian(&_iValue, 2);
    return *this;
}

CStreamReader& CStreamReader::operator>>(uint16_t& _uValue)
{
    ReadLittleEndian(&_uValue, 2);
    return *this;
}

CStreamReader& CStreamReader::operator>>(int8_t& _iValue)
{
    ReadLittleEndian(&_iValue, 1);
    return *this;
}

CStreamReader& CStreamReader::operator>>(uint8_t& _uValue)
{
    ReadLittleEndian(&_uValue, 1);
    return *this;
}

CStreamReader& CStreamReader::operator>>(bool& _bValue)
{
    // Read as a byte first, because a bool whose storage holds something other than 0 or 1 is
    // undefined behaviour.
    uint8_t uByte = 0;
    ReadLittleEndian(&uByte, 1);
    _bValue = uByte != 0;
    return *this;
}

// A count of 0xFFFFFFFF asks for everything that is left. The result counts bytes taken from the
// reader; Write reports nothing back.
uint32_t CStreamReader::ReadInto(IBinaryStreamWriter& _Writer, uint32_t _uCount)
{
    uint8_t block[ChunkSize];
    uint32_t uCount = 0;
    while (uCount < _uCount)
    {
        const uint32_t uRead = Consume(block, std::min<uint32_t>(ChunkSize, _uCount - uCount));
        if (uRead == 0)
            break;
        _Writer.Write(block, uRead);
        uCount += uRead;
    }
    return uCount;
}

uint32_t CStreamReader::ReadBytes(void* _pDestination, uint32_t _uLength)
{
    return Consume(static_cast<uint8_t*>(_pDestination), _uLength);
}

// Appends behind the buffer's present contents and returns the number of new bytes only.
uint32_t CStreamReader::ReadBuffer(CBuffer& _Buffer, uint32_t _uCount)
{
    SBufferTarget target{_Buffer};
    return AppendPieces(target, _uCount, GetKnownRemainder(), ChunkSize,
                        [this](uint8_t* _pTarget, uint32_t _uLength) { return Consume(_pTarget, _uLength); });
}

// Takes bits from the highest of each byte downwards and keeps the rest for the next call: from
// the byte 0xB4 (10110100), 3 bits give 5 and the next 5 give 20. Byte reads in between take the
// next whole byte and leave the kept bits alone until ResetBits drops them.
uint32_t CStreamReader::ReadBits(uint32_t _uBits)
{
    ZK_CHECK(_uBits <= 32, "ReadBits reads at most 32 bits");
    uint32_t uResult = 0;
    for (uint32_t i = 0; i < _uBits; ++i)
    {
        if (m_uBitsLeft == 0)
        {
            uint8_t uByte = 0;
            // At the end of the data uByte stays 0, so missing bits read as zeros.
            NextByte(uByte, true);
            m_uBitByte = uByte;
            m_uBitsLeft = 8;
        }
        --m_uBitsLeft;
        uResult = (uResult << 1) | ((m_uBitByte >> m_uBitsLeft) & 1u);
    }
    return uResult;
}

uint32_t CStreamReader::ReadAll(CBuffer& _Buffer)
{
    SBufferTarget target{_Buffer};
    return AppendPieces(target, 0xFFFFFFFFu, GetKnownRemainder(), ChunkSize,
                        [this](uint8_t* _pTarget, uint32_t _uLength) { return Consume(_pTarget, _uLength); });
}

void CStreamReader::SetPosition(uint32_t _uOffset)
{
    const CBuffer* pBuffer = GetCurrentBuffer();
    if (!pBuffer)
        return;
    // Unsigned arithmetic covers moves backwards too. At position 5000 with index 904, going to
    // 4500 gives index 404; going to 4000 wraps to a huge index, fails the size test and leads to
    // a new chunk.
    const uint32_t uDelta = _uOffset - m_uPosition;
    const uint32_t uNewBufferPosition = m_uBufferPosition + uDelta;
    if (uNewBufferPosition < pBuffer->GetSize())
    {
        m_uBufferPosition = uNewBufferPosition;
        m_uPosition = _uOffset;
        return;
    }
    // Neither path changes the line count or the kept bits, so call ResetBits before reading bits
    // at the new place.
    if (m_pStream && _uOffset < m_pStream->GetSize())
    {
        m_pChunk->Clear();
        m_uBufferPosition = 0;
        m_uPosition = _uOffset;
        m_pStream->Read(*m_pChunk, _uOffset, ChunkSize);
        m_bStreamDry = m_pChunk->IsEmpty();
    }
}
} // namespace Base

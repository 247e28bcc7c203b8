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
// The most a ReadAll reserves up front; bigger (or unknown) sizes grow as they come.
constexpr uint32_t MaxReserve = 64u << 20;
} // namespace

CStreamReader::CStreamReader() = default;

CStreamReader::CStreamReader(CStream& _Stream) : m_pChunk(std::make_unique<CBuffer>()), m_pStream(&_Stream)
{
    m_pStream->Attach(this);
}

CStreamReader::CStreamReader(const CBuffer& _Buffer) : m_pSource(&_Buffer) {}

CStreamReader::CStreamReader(const CStreamReader& _Other)
    : IStreamAttachable(_Other), IAsciiStreamReader(_Other), IBinaryStreamReader(_Other),
      m_pChunk(_Other.m_pChunk ? std::make_unique<CBuffer>(*_Other.m_pChunk) : nullptr),
      m_pSource(_Other.m_pSource), m_pStream(_Other.m_pStream), m_uBufferPosition(_Other.m_uBufferPosition),
      m_uPosition(_Other.m_uPosition), m_uLine(_Other.m_uLine), m_uBitByte(_Other.m_uBitByte),
      m_uBitsLeft(_Other.m_uBitsLeft), m_bStreamDry(_Other.m_bStreamDry)
{
    if (m_pStream)
        m_pStream->Attach(this);
}

CStreamReader::~CStreamReader()
{
    if (m_pStream)
        m_pStream->Detach(this);
}

const CBuffer* CStreamReader::GetCurrentBuffer() const
{
    return m_pChunk ? m_pChunk.get() : m_pSource;
}

bool CStreamReader::NextByte(uint8_t& _uByte, bool _bConsume)
{
    const CBuffer* pBuffer = GetCurrentBuffer();
    if (!pBuffer)
        return false;
    if (m_uBufferPosition >= pBuffer->GetSize())
    {
        if (!m_pStream || m_uPosition >= m_pStream->GetSize())
            return false;
        m_pStream->Read(*m_pChunk, m_uPosition, ChunkSize);
        m_uBufferPosition = 0;
        // An empty chunk: the stream has nothing more to give (a closed socket).
        m_bStreamDry = m_pChunk->IsEmpty();
        if (m_bStreamDry)
            return false;
    }
    _uByte = pBuffer->GetData()[m_uBufferPosition];
    if (_bConsume)
    {
        ++m_uBufferPosition;
        ++m_uPosition;
        if (_uByte == 10)
            ++m_uLine;
        OnByteRead(_uByte);
    }
    return true;
}

bool CStreamReader::IsEndOfStream() const
{
    const CBuffer* pBuffer = GetCurrentBuffer();
    if (!pBuffer)
        return true;
    if (m_uBufferPosition < pBuffer->GetSize())
        return false;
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
    uint8_t uByte = 0;
    while (NextByte(uByte, true))
        strText.push_back(char(uByte));
    return strText;
}

CString CStreamReader::Read(uint32_t _uCount)
{
    CString strText(_uCount, '\0');
    uint8_t uByte = 0;
    for (uint32_t i = 0; i < _uCount && NextByte(uByte, true); ++i)
        strText[i] = char(uByte);
    return strText;
}

void CStreamReader::Skip(uint32_t _uCount)
{
    uint8_t uByte = 0;
    for (uint32_t i = 0; i < _uCount && NextByte(uByte, true); ++i)
    {
    }
}

CStreamReader& CStreamReader::operator>>(CString& _strValue)
{
    uint8_t uByte = 0;
    while (NextByte(uByte, true) && uByte != 0)
        _strValue.push_back(char(uByte));
    return *this;
}

void CStreamReader::ReadLittleEndian(void* _pValue, uint32_t _uSize)
{
    uint8_t bytes[8] = {};
    for (uint32_t i = 0; i < _uSize; ++i)
    {
        if (!NextByte(bytes[i], true))
            break;
    }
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
    uint8_t uByte = 0;
    ReadLittleEndian(&uByte, 1);
    _bValue = uByte != 0;
    return *this;
}

uint32_t CStreamReader::ReadInto(IBinaryStreamWriter& _Writer, uint32_t _uCount)
{
    uint32_t uCount = 0;
    uint8_t uByte = 0;
    while (uCount < _uCount && NextByte(uByte, true))
    {
        _Writer << uByte;
        ++uCount;
    }
    return uCount;
}

uint32_t CStreamReader::ReadBytes(void* _pDestination, uint32_t _uLength)
{
    uint8_t* pDestination = static_cast<uint8_t*>(_pDestination);
    uint32_t uCount = 0;
    while (uCount < _uLength && NextByte(pDestination[uCount], true))
        ++uCount;
    return uCount;
}

uint32_t CStreamReader::ReadBuffer(CBuffer& _Buffer, uint32_t _uCount)
{
    uint32_t uCount = 0;
    uint8_t uByte = 0;
    while (uCount < _uCount && NextByte(uByte, true))
    {
        _Buffer.PushBack(uByte);
        ++uCount;
    }
    return uCount;
}

uint32_t CStreamReader::ReadBits(uint32_t _uBits)
{
    ZK_CHECK(_uBits <= 32, "ReadBits reads at most 32 bits");
    uint32_t uResult = 0;
    for (uint32_t i = 0; i < _uBits; ++i)
    {
        if (m_uBitsLeft == 0)
        {
            uint8_t uByte = 0;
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
    const CBuffer* pBuffer = GetCurrentBuffer();
    if (!pBuffer)
        return 0;
    uint32_t uSize = m_pStream ? m_pStream->GetSize() : pBuffer->GetSize();
    if (uSize != 0xFFFFFFFFu && uSize > m_uPosition && uSize - m_uPosition <= MaxReserve)
        _Buffer.Reserve(_Buffer.GetSize() + (uSize - m_uPosition));
    uint32_t uCount = 0;
    uint8_t uByte = 0;
    while (NextByte(uByte, true))
    {
        _Buffer.PushBack(uByte);
        ++uCount;
    }
    return uCount;
}

void CStreamReader::SetPosition(uint32_t _uOffset)
{
    const CBuffer* pBuffer = GetCurrentBuffer();
    if (!pBuffer)
        return;
    const uint32_t uDelta = _uOffset - m_uPosition;
    const uint32_t uNewBufferPosition = m_uBufferPosition + uDelta;
    if (uNewBufferPosition < pBuffer->GetSize())
    {
        m_uBufferPosition = uNewBufferPosition;
        m_uPosition = _uOffset;
        return;
    }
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

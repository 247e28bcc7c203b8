#include "engine/sound/OggDecoder.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/Stream.h"
#include "foundation/StreamReader.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace Engine
{
namespace
{
Base::CStreamReader& ReaderOf(void* _pDataSource)
{
    return *static_cast<COggSoundInfo*>(_pDataSource)->GetReader();
}

size_t ReadCallback(void* _pDestination, size_t _uSize, size_t _uCount, void* _pDataSource)
{
    if (_uSize == 0 || _uCount == 0)
        return 0;
    const size_t uBytes = std::min<size_t>(_uSize * _uCount, UINT32_MAX - 1);
    const uint32_t uRead = ReaderOf(_pDataSource).ReadBytes(_pDestination, uint32_t(uBytes));
    return uRead / _uSize;
}

// Moves the reader to the end of its data.
void MoveToEnd(Base::CStreamReader& _Reader)
{
    const Base::CStream* pStream = _Reader.GetStream();
    const uint32_t uSize = pStream ? pStream->GetSize() : 0xFFFFFFFFu;
    if (uSize != 0xFFFFFFFFu && uSize > 0)
    {
        // The size is known: stand on the last byte and step over it.
        _Reader.SetPosition(uSize - 1);
        _Reader.Skip(1);
    }
    // Whatever is left (all of it over a memory buffer, whose size the reader
    // does not tell).
    while (!_Reader.IsEndOfStream())
        _Reader.Skip(0x10000);
}

int SeekCallback(void* _pDataSource, ogg_int64_t _iOffset, int _iWhence)
{
    Base::CStreamReader& reader = ReaderOf(_pDataSource);
    int64_t iTarget = 0;
    switch (_iWhence)
    {
    case SEEK_SET:
        iTarget = _iOffset;
        break;
    case SEEK_CUR:
        iTarget = int64_t(reader.GetPosition()) + _iOffset;
        break;
    case SEEK_END:
        // vorbisfile asks for the end to learn the stream's length.
        MoveToEnd(reader);
        if (_iOffset >= 0)
            return 0;
        iTarget = int64_t(reader.GetPosition()) + _iOffset;
        break;
    default:
        return -1;
    }
    if (iTarget < 0 || iTarget > int64_t(UINT32_MAX))
        return -1;
    const uint32_t uTarget = uint32_t(iTarget);
    reader.SetPosition(uTarget);
    if (reader.GetPosition() != uTarget)
    {
        // The reader ignores positions at or past its end.
        MoveToEnd(reader);
        if (reader.GetPosition() > uTarget)
            return -1;
    }
    return 0;
}

int CloseCallback(void* /*_pDataSource*/)
{
    return 0;
}

long TellCallback(void* _pDataSource)
{
    return long(ReaderOf(_pDataSource).GetPosition());
}

const ov_callbacks g_Callbacks = {&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};

// Reads a packet's bits, least significant first, as Vorbis packs them.
class CBitReader
{
public:
    CBitReader(const unsigned char* _pData, long _iSize) : m_pData(_pData), m_uBits(uint64_t(_iSize) * 8) {}

    // False past the end.
    bool Read(uint32_t _uCount, uint32_t& _uValue)
    {
        if (_uCount > 32 || m_uPosition + _uCount > m_uBits)
            return false;
        _uValue = 0;
        for (uint32_t uBit = 0; uBit < _uCount; ++uBit, ++m_uPosition)
            _uValue |= uint32_t((m_pData[m_uPosition >> 3] >> (m_uPosition & 7)) & 1) << uBit;
        return true;
    }
    bool Skip(uint64_t _uCount)
    {
        if (m_uPosition + _uCount > m_uBits)
            return false;
        m_uPosition += _uCount;
        return true;
    }

private:
    const unsigned char* m_pData;
    uint64_t m_uBits;
    uint64_t m_uPosition = 0;
};

uint32_t BitsOf(uint32_t _uValue)
{
    uint32_t uBits = 0;
    for (; _uValue; _uValue >>= 1)
        ++uBits;
    return uBits;
}

// The largest value whose _uDim-th power is at most _uEntries (_uDim > 0).
uint64_t Lookup1Values(uint32_t _uEntries, uint32_t _uDim)
{
    const auto fits = [&](uint64_t _uValue)
    {
        uint64_t uPower = 1;
        for (uint32_t i = 0; i < _uDim; ++i)
        {
            uPower *= _uValue;
            if (uPower > _uEntries)
                return false;
        }
        return true;
    };
    uint64_t uValue = uint64_t(std::floor(std::pow(double(_uEntries), 1.0 / double(_uDim))));
    while (uValue > 0 && !fits(uValue))
        --uValue;
    while (fits(uValue + 1))
        ++uValue;
    return uValue;
}

// One codebook of a setup header: its codeword lengths must make a whole
// prefix code (the Kraft sum exactly 1), or be a code of no used entry or of
// one used entry of length 1, and its dimension must not be 0. The decoding
// library refuses a codebook that breaks this when it first gets ready to
// decode, but leaves the codebook behind as an empty one of dimension 0; its
// next try takes it as it is and divides by that dimension while it decodes
// the audio: the process ends on a division by zero.
bool ReadSoundCodebook(CBitReader& _Bits)
{
    uint32_t uSync = 0, uDim = 0, uEntries = 0, uOrdered = 0;
    if (!_Bits.Read(24, uSync) || uSync != 0x564342 || !_Bits.Read(16, uDim) || !_Bits.Read(24, uEntries) ||
        !_Bits.Read(1, uOrdered) || uDim == 0)
        return false;
    constexpr uint64_t Whole = uint64_t(1) << 32;
    uint64_t uSum = 0;
    uint32_t uUsed = 0;
    const auto add = [&](uint32_t _uLength, uint32_t _uCount)
    {
        if (_uLength > 32)
            return false;
        uSum += uint64_t(_uCount) << (32 - _uLength);
        uUsed += _uCount;
        return uSum <= Whole;
    };
    if (!uOrdered)
    {
        uint32_t uSparse = 0;
        if (!_Bits.Read(1, uSparse))
            return false;
        for (uint32_t uEntry = 0; uEntry < uEntries; ++uEntry)
        {
            uint32_t uFlag = 1, uLength = 0;
            if (uSparse && !_Bits.Read(1, uFlag))
                return false;
            if (uFlag && (!_Bits.Read(5, uLength) || !add(uLength + 1, 1)))
                return false;
        }
    }
    else
    {
        uint32_t uLength = 0;
        if (!_Bits.Read(5, uLength))
            return false;
        ++uLength;
        for (uint32_t uEntry = 0; uEntry < uEntries; ++uLength)
        {
            uint32_t uCount = 0;
            if (!_Bits.Read(BitsOf(uEntries - uEntry), uCount) || uCount > uEntries - uEntry ||
                (uCount > 0 && !add(uLength, uCount)))
                return false;
            uEntry += uCount;
        }
    }
    if ((uUsed > 1 && uSum != Whole) || (uUsed == 1 && uSum != Whole / 2))
        return false;
    uint32_t uLookup = 0;
    if (!_Bits.Read(4, uLookup) || uLookup > 2)
        return false;
    if (uLookup == 0)
        return true;
    uint32_t uValueBits = 0, uSequence = 0;
    if (!_Bits.Skip(64) || !_Bits.Read(4, uValueBits) || !_Bits.Read(1, uSequence))
        return false;
    const uint64_t uValues = uLookup == 1 ? Lookup1Values(uEntries, uDim) : uint64_t(uEntries) * uDim;
    return _Bits.Skip(uValues * (uValueBits + 1));
}

// The codebooks of a setup header (the rest of it the library checks well).
bool IsSoundSetup(const ogg_packet& _Packet)
{
    if (_Packet.bytes < 7 || std::memcmp(_Packet.packet, "\x05vorbis", 7) != 0)
        return true; // no setup header: the library refuses the stream itself
    CBitReader bits(_Packet.packet + 7, _Packet.bytes - 7);
    uint32_t uBooks = 0;
    if (!bits.Read(8, uBooks))
        return false;
    for (uint32_t uBook = 0; uBook <= uBooks; ++uBook)
        if (!ReadSoundCodebook(bits))
            return false;
    return true;
}

// Reads the whole stream and checks every Vorbis setup header in it (a
// chained file has one per link); the reader is put back where it was. Every
// packet of every stream that reads as a setup header is checked, wherever it
// stands: a damaged page's flags may make the library take a packet as the
// setup header that does not stand third in its stream.
bool HasSoundSetups(Base::CStreamReader& _Reader)
{
    const uint32_t uStart = _Reader.GetPosition();
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::map<int, ogg_stream_state> streams;
    bool bSound = true;
    for (bool bEnd = false; bSound && !bEnd;)
    {
        char* pBuffer = ogg_sync_buffer(&sync, 4096);
        const uint32_t uRead = pBuffer ? _Reader.ReadBytes(pBuffer, 4096) : 0;
        bEnd = uRead == 0;
        ogg_sync_wrote(&sync, long(uRead));
        ogg_page page;
        // Bytes that are no page (-1) are skipped as the library skips them:
        // the pages after them are read all the same.
        for (int iPage = 0; bSound && (iPage = ogg_sync_pageout(&sync, &page)) != 0;)
        {
            if (iPage < 0)
                continue;
            const int iSerial = ogg_page_serialno(&page);
            auto it = streams.find(iSerial);
            if (it == streams.end())
            {
                it = streams.emplace(iSerial, ogg_stream_state{}).first;
                ogg_stream_init(&it->second, iSerial);
            }
            if (ogg_stream_pagein(&it->second, &page) != 0)
                continue;
            ogg_packet packet;
            int iResult = 0;
            while (bSound && (iResult = ogg_stream_packetout(&it->second, &packet)) != 0)
                if (iResult > 0 && packet.bytes >= 7 && std::memcmp(packet.packet, "\x05vorbis", 7) == 0)
                    bSound = IsSoundSetup(packet);
        }
    }
    for (auto& [iSerial, stream] : streams)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    _Reader.SetPosition(uStart);
    return bSound;
}

bool FailOgg(CSoundInfo*& _pInfo, const char* /*_pExpression*/, const char* _pMessage)
{
    LogSoundFileError(_pMessage);
    delete _pInfo;
    _pInfo = nullptr;
    return false;
}
} // namespace

COggSoundInfo::COggSoundInfo(Base::CStreamReader* _pReader) : m_pReader(_pReader)
{
    std::memset(&m_File, 0, sizeof(m_File));
}

COggSoundInfo::~COggSoundInfo()
{
    if (m_bOpen)
        ov_clear(&m_File);
}

COggDecoder& COggDecoder::GetInstance()
{
    static COggDecoder s_Instance;
    return s_Instance;
}

bool COggDecoder::Open(Base::CStreamReader& _Reader, CSoundInfo*& _pInfo)
{
    COggSoundInfo* pInfo = new COggSoundInfo(&_Reader);
    _pInfo = pInfo;
    if (!HasSoundSetups(_Reader))
        return FailOgg(_pInfo, "0", "damaged OGG codebook (its codeword lengths make no whole code)");
    // On failure vorbisfile clears the state itself.
    if (ov_open_callbacks(pInfo, &pInfo->m_File, nullptr, 0, g_Callbacks) < 0)
        return FailOgg(_pInfo, "0", "cannot read OGG header");
    pInfo->m_bOpen = true;

    const vorbis_info* pVorbisInfo = ov_info(&pInfo->m_File, -1);
    if (!pVorbisInfo)
    {
        delete _pInfo;
        _pInfo = nullptr;
        return false;
    }
    if (pVorbisInfo->channels != 1 && pVorbisInfo->channels != 2)
        return FailOgg(_pInfo, "channels == 1 || channels == 2", "Unhandled OGG format (mono or stereo wanted)");
    if (pVorbisInfo->rate <= 0)
        return FailOgg(_pInfo, "rate > 0", "Unhandled OGG format (no sample rate)");
    pInfo->m_uSampleRate = uint32_t(pVorbisInfo->rate);
    pInfo->m_uChannels = uint16_t(pVorbisInfo->channels);
    pInfo->m_uFormat = 1;
    return true;
}

uint32_t COggDecoder::Read(Base::CBuffer& _Buffer, uint32_t _uCount, Base::CStreamReader& _Reader,
                           CSoundInfo* _pInfo)
{
    COggSoundInfo* pInfo = Base::DynamicCast<COggSoundInfo>(_pInfo, true);
    _Buffer.Clear();
    if (!pInfo || !pInfo->m_bOpen)
        return 0;
    pInfo->SetReader(&_Reader);
    OggVorbis_File* pFile = &pInfo->m_File;

    // The reader was moved back (a track rewinding to loop): the decoding
    // state follows it.
    const ogg_int64_t iPosition = _Reader.GetPosition();
    if (ov_raw_tell(pFile) > iPosition)
    {
        ov_raw_seek(pFile, iPosition);
    }

    const uint32_t uCount = std::min<uint32_t>(_uCount, INT_MAX);
    _Buffer.Resize(uCount);
    uint32_t uTotal = 0;
    while (uTotal < uCount)
    {
        int iBitStream = 0;
        const long iRead =
            ov_read(pFile, reinterpret_cast<char*>(_Buffer.GetData()) + uTotal, int(uCount - uTotal),
                    0 /* little-endian */, 2 /* 16-bit words */, 1 /* signed */, &iBitStream);
        if (iRead == OV_HOLE)
            continue;
        if (iRead <= 0)
            break;
        uTotal += uint32_t(iRead);
    }
    _Buffer.Resize(uTotal);
    return uTotal;
}
} // namespace Engine

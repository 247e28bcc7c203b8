#include "engine/sound/OggDecoder.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/Stream.h"
#include "foundation/StreamReader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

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

bool FailOgg(CSoundInfo*& _pInfo, const char* _pExpression, const char* _pMessage,
             const std::source_location& _Where = std::source_location::current())
{
    Base::ReportAssert(false, _pExpression, _pMessage, _Where);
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

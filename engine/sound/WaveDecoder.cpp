#include "engine/sound/WaveDecoder.h"

#include "engine/sound/SoundInfo.h"
#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
namespace
{
bool ReadTag(Base::CStreamReader& _Reader, const char* _pExpected)
{
    char tag[4] = {};
    return _Reader.ReadBytes(tag, 4) == 4 && std::memcmp(tag, _pExpected, 4) == 0;
}

// Reports the failure (at the level Error, the program goes on) and drops the info.
bool FailWave(CSoundInfo*& _pInfo, const char* /*_pExpression*/, const char* _pMessage)
{
    LogSoundFileError(_pMessage);
    delete _pInfo;
    _pInfo = nullptr;
    return false;
}

// The format tag of PCM, and that of the extensible header whose sub-format
// GUID names the real format: PCM is 00000001-0000-0010-8000-00AA00389B71.
constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;
constexpr uint8_t PcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                      0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Bytes of the extensible header after the 16 of the plain one: extra size,
// valid bits, channel mask, sub-format.
constexpr uint32_t ExtensibleSize = 40;

// Skips a chunk's body and its pad byte.
void SkipChunk(Base::CStreamReader& _Reader, uint32_t _uSize)
{
    _Reader.Skip(_uSize);
    if (_uSize & 1u)
        _Reader.Skip(1);
}
} // namespace

CWaveDecoder& CWaveDecoder::GetInstance()
{
    static CWaveDecoder s_Instance;
    return s_Instance;
}

bool CWaveDecoder::Open(Base::CStreamReader& _Reader, CSoundInfo*& _pInfo)
{
    _pInfo = new CSoundInfo();
    if (!ReadTag(_Reader, "RIFF"))
        return FailWave(_pInfo, "0", "Not a wave file (RIFF)");
    uint32_t uRiffSize = 0;
    _Reader >> uRiffSize;
    if (!ReadTag(_Reader, "WAVE"))
        return FailWave(_pInfo, "0", "Not a wave file (WAVE)");

    bool bFormatRead = false;
    for (;;)
    {
        char id[4] = {};
        uint8_t sizeBytes[4] = {};
        if (_Reader.ReadBytes(id, 4) != 4 || _Reader.ReadBytes(sizeBytes, 4) != 4)
            break;
        const uint32_t uSize = uint32_t(sizeBytes[0]) | uint32_t(sizeBytes[1]) << 8 |
                               uint32_t(sizeBytes[2]) << 16 | uint32_t(sizeBytes[3]) << 24;

        if (std::memcmp(id, "fmt ", 4) == 0)
        {
            if (uSize < 16)
                return FailWave(_pInfo, "0", "Not a wave file (fmt)");
            uint16_t uAudioFormat = 0;
            _Reader >> uAudioFormat;
            if (uAudioFormat != FormatPcm && uAudioFormat != FormatExtensible)
                return FailWave(_pInfo, "audioFormat == 1", "Uncompressed wave wanted");
            _pInfo->m_uFormat = 0;
            _Reader >> _pInfo->m_uChannels >> _pInfo->m_uSampleRate >> _pInfo->m_uBytesPerSecond >>
                _pInfo->m_uBlockAlignment >> _pInfo->m_uBitsPerSample;
            uint32_t uRead = 16;
            if (uAudioFormat == FormatExtensible)
            {
                // An extensible header is PCM when its sub-format says so.
                uint8_t extension[ExtensibleSize - 16] = {};
                if (uSize < ExtensibleSize || _Reader.ReadBytes(extension, sizeof(extension)) != sizeof(extension) ||
                    std::memcmp(extension + 8, PcmSubFormat, sizeof(PcmSubFormat)) != 0)
                    return FailWave(_pInfo, "audioFormat == 1", "Uncompressed wave wanted");
                uRead = ExtensibleSize;
            }
            if (_pInfo->m_uChannels != 1 && _pInfo->m_uChannels != 2)
                return FailWave(_pInfo, "channels == 1 || channels == 2",
                            "Unhandled wave format (mono or stereo wanted)");
            if (_pInfo->m_uBitsPerSample != 8 && _pInfo->m_uBitsPerSample != 16)
                return FailWave(_pInfo, "bitsPerSample == 8 || bitsPerSample == 16",
                            "Unhandled wave format (8 or 16 bits wanted)");
            if (_pInfo->m_uSampleRate == 0)
                return FailWave(_pInfo, "sampleRate != 0", "Unhandled wave format (no sample rate)");
            // Longer format chunks (an extra count, extensions) are skipped to
            // their end.
            SkipChunk(_Reader, uSize - uRead);
            bFormatRead = true;
        }
        else if (std::memcmp(id, "data", 4) == 0)
        {
            if (!bFormatRead)
                break;
            _pInfo->m_uDataOffset = _Reader.GetPosition();
            _pInfo->m_uDataSize = uSize;
            return true;
        }
        else
        {
            SkipChunk(_Reader, uSize);
        }
    }
    if (!bFormatRead)
        return FailWave(_pInfo, "0", "Not a wave file (fmt)");
    return FailWave(_pInfo, "0", "Wave header is ill-formed (data)");
}

uint32_t CWaveDecoder::Read(Base::CBuffer& _Buffer, uint32_t _uCount, Base::CStreamReader& _Reader,
                            CSoundInfo* _pInfo)
{
    _Buffer.Clear();
    if (!_pInfo)
        return 0;
    // A reader moved back before the samples (a looping track rewinds to 0)
    // goes on at the first sample.
    uint32_t uPosition = _Reader.GetPosition();
    if (uPosition < _pInfo->m_uDataOffset)
    {
        _Reader.Skip(_pInfo->m_uDataOffset - uPosition);
        uPosition = _Reader.GetPosition();
        if (uPosition < _pInfo->m_uDataOffset)
            return 0;
    }
    const uint64_t uEnd = uint64_t(_pInfo->m_uDataOffset) + _pInfo->m_uDataSize;
    if (uPosition >= uEnd)
        return 0;
    const uint32_t uWanted = uint32_t(std::min<uint64_t>(_uCount, uEnd - uPosition));
    _Buffer.Resize(uWanted);
    const uint32_t uRead = uWanted ? _Reader.ReadBytes(_Buffer.GetData(), uWanted) : 0;
    _Buffer.Resize(uRead);
    return uRead;
}
} // namespace Engine

/*
 * Turns float samples into the bytes of a WAV file in memory, then writes them in one go.
 * WriteSoundEffect calls MakeSoundEffectWave, which converts to 16 bits and lets MakeWave put the
 * header in front.
 */
#include "tools/sounds/Wave.h"

#include "tools/sounds/OggVorbisEncoder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Tools
{
namespace
{
void Put16(std::vector<uint8_t>& _Bytes, uint32_t _uValue)
{
    // Low byte first, whatever the byte order of the machine.
    _Bytes.push_back(uint8_t(_uValue));
    _Bytes.push_back(uint8_t(_uValue >> 8));
}

void Put32(std::vector<uint8_t>& _Bytes, uint32_t _uValue)
{
    Put16(_Bytes, _uValue & 0xFFFF);
    Put16(_Bytes, _uValue >> 16);
}

void PutTag(std::vector<uint8_t>& _Bytes, const char* _pTag)
{
    for (int i = 0; i < 4; ++i)
        _Bytes.push_back(uint8_t(_pTag[i]));
}
} // namespace

std::vector<uint8_t> MakeWave(const std::vector<uint8_t>& _SampleBytes, uint32_t _uRate, uint16_t _uChannels,
                              uint16_t _uBits)
{
    // Bytes per frame: 2 for 16-bit mono, hence 44100 bytes a second at 22050.
    const uint16_t uAlign = uint16_t(_uChannels * _uBits / 8);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + _SampleBytes.size());
    PutTag(bytes, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    Put32(bytes, uint32_t(36 + _SampleBytes.size()));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);
    Put16(bytes, _uChannels);
    Put32(bytes, _uRate);
    Put32(bytes, _uRate * uAlign);
    Put16(bytes, uAlign);
    Put16(bytes, _uBits);
    PutTag(bytes, "data");
    Put32(bytes, uint32_t(_SampleBytes.size()));
    bytes.insert(bytes.end(), _SampleBytes.begin(), _SampleBytes.end());
    return bytes;
}

std::vector<uint8_t> MakeSoundEffectWave(const std::vector<float>& _Samples)
{
    std::vector<uint8_t> samples;
    samples.reserve(_Samples.size() * 2);
    for (const float fValue : _Samples)
    {
        // Clamped before the cast, since 1.2 would become 39320 and wrap to a negative int16_t.
        const long iValue = std::lround(std::clamp(double(fValue), -1.0, 1.0) * 32767.0);
        Put16(samples, uint16_t(int16_t(iValue)));
    }
    return MakeWave(samples, SoundEffectRate, 1, 16);
}

bool WriteSoundEffect(const std::string& _strPath, const std::vector<float>& _Samples)
{
    // Not looked at: the write below decides the result.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(_strPath).parent_path(), ignored);
    return WriteBytes(_strPath, MakeSoundEffectWave(_Samples));
}
} // namespace Tools

// Makes the sound test fixtures of tests/data/sound: short tones, as canonical
// PCM WAV files and as Ogg Vorbis files. No sample is ever 0 (or 128 for 8
// bits), so a test can tell every frame of a sound from silence. Run from that
// folder after building:
//     cd tests/data/sound && ../../../build/release/tools/make_sound_fixtures
//
// The Vorbis files depend on the encoder's version; tests compare the decoded
// PCM with what vorbisfile reports for the same file, never with fixed numbers.

#include "tools/sounds/OggVorbisEncoder.h"
#include "tools/sounds/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr double Pi = 3.14159265358979323846;

// One channel of a tone, in -1..1, never 0.
double Tone(uint32_t _uFrame, uint32_t _uRate, double _fFrequency, double _fPhase)
{
    return 0.3 * std::sin(2.0 * Pi * _fFrequency * _uFrame / _uRate + _fPhase);
}

int16_t To16(double _fValue)
{
    long iValue = std::lround(_fValue * 32767.0);
    if (iValue == 0)
        iValue = 1;
    return int16_t(iValue);
}

uint8_t To8(double _fValue)
{
    long iValue = 128 + std::lround(_fValue * 127.0);
    if (iValue == 128)
        iValue = 129;
    return uint8_t(iValue);
}

void MakeToneWave(const std::string& _strName, uint32_t _uRate, uint16_t _uChannels, uint16_t _uBits,
                  uint32_t _uFrames)
{
    std::vector<uint8_t> samples;
    for (uint32_t uFrame = 0; uFrame < _uFrames; ++uFrame)
    {
        for (uint16_t uChannel = 0; uChannel < _uChannels; ++uChannel)
        {
            const double fValue = Tone(uFrame, _uRate, 440.0 + 220.0 * uChannel, 0.3 + uChannel);
            if (_uBits == 8)
                samples.push_back(To8(fValue));
            else
            {
                const uint16_t uValue = uint16_t(To16(fValue));
                samples.push_back(uint8_t(uValue));
                samples.push_back(uint8_t(uValue >> 8));
            }
        }
    }
    Tools::WriteBytes(_strName, Tools::MakeWave(samples, _uRate, _uChannels, _uBits));
}

void MakeOgg(const std::string& _strName, uint32_t _uRate, int _iChannels, uint32_t _uFrames)
{
    std::vector<float> samples;
    for (uint32_t uFrame = 0; uFrame < _uFrames; ++uFrame)
        for (int iChannel = 0; iChannel < _iChannels; ++iChannel)
            samples.push_back(float(Tone(uFrame, _uRate, 440.0 + 220.0 * iChannel, 0.3 + iChannel)));
    const std::vector<uint8_t> bytes = Tools::EncodeOggVorbis(
        samples, _iChannels, _uRate, 0.3f, 20240601 + int(_uRate) + _iChannels, "make_fixtures");
    if (bytes.empty())
        std::fprintf(stderr, "%s: the encoder refuses this shape\n", _strName.c_str());
    Tools::WriteBytes(_strName, bytes);
}
} // namespace

int main()
{
    MakeToneWave("tone_44100_stereo16.wav", 44100, 2, 16, 30870);
    MakeToneWave("tone_22050_mono16.wav", 22050, 1, 16, 6615);
    MakeToneWave("tone_8000_mono8.wav", 8000, 1, 8, 800);
    MakeOgg("tone_44100_stereo.ogg", 44100, 2, 52920);
    MakeOgg("tone_22050_mono.ogg", 22050, 1, 11025);
    return 0;
}

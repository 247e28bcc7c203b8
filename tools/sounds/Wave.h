#pragma once

// The one WAV writer of the content tools: canonical PCM files (a 44-byte
// header: "RIFF", "WAVE", a 16-byte "fmt " chunk, then "data" and the samples,
// nothing after). The game's sound effects are 16-bit mono 22,050 Hz.

#include <cstdint>
#include <string>
#include <vector>

namespace Tools
{
// The sample rate of the game's sound effects.
constexpr uint32_t SoundEffectRate = 22050;

// The bytes of a canonical PCM WAV file around the sample bytes (interleaved
// frames, little-endian, as the format stores them).
std::vector<uint8_t> MakeWave(const std::vector<uint8_t>& _SampleBytes, uint32_t _uRate, uint16_t _uChannels,
                              uint16_t _uBits);

// A sound effect: mono samples in -1..1 (clamped) as 16-bit PCM at
// SoundEffectRate.
std::vector<uint8_t> MakeSoundEffectWave(const std::vector<float>& _Samples);

// Writes MakeSoundEffectWave of the samples (making the folder); false (with
// a message on stderr) when the file cannot be written.
bool WriteSoundEffect(const std::string& _strPath, const std::vector<float>& _Samples);
} // namespace Tools

#pragma once

// Ogg Vorbis encoding for the content tools (libvorbisenc): interleaved float
// samples in -1..1 to the bytes of an Ogg Vorbis file.

#include <cstdint>
#include <string>
#include <vector>

namespace Tools
{
// Empty when the encoder refuses the shape (channels, rate).
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& _Samples, int _iChannels, uint32_t _uRate,
                                     float _fQuality, int _iSerial, const char* _pEncoderName);

// Writes the bytes to the file; false (with a message on stderr) on failure.
bool WriteBytes(const std::string& _strPath, const std::vector<uint8_t>& _Bytes);
} // namespace Tools

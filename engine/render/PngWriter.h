#pragma once

// The engine's PNG encoder: 8-bit RGB (colour type 2) or RGBA (colour type 6),
// not interlaced, one IDAT compressed by zlib, filter 0 on every row. Chunk
// CRCs are the engine's CRC-32.

#include "foundation/Buffer.h"
#include "foundation/FileName.h"

#include <cstdint>

namespace Engine
{
class CPngWriter
{
public:
    // _pPixels: _uHeight rows of _uWidth pixels, R, G, B(, A) bytes, top row
    // first; _uChannels is 3 or 4. False (and _Png empty) for other channel
    // counts, a zero or too large size, or a zlib failure.
    static bool Encode(Base::CBuffer& _Png, const uint8_t* _pPixels, uint32_t _uWidth, uint32_t _uHeight,
                       uint32_t _uChannels);
    // Encodes and writes the file through a temporary file renamed into place.
    static bool Save(const Base::CString& _strPath, const uint8_t* _pPixels, uint32_t _uWidth,
                     uint32_t _uHeight, uint32_t _uChannels);
    // Writes bytes to a file through a temporary file renamed into place.
    static bool WriteFile(const Base::CString& _strPath, const Base::CBuffer& _Bytes);
};
} // namespace Engine

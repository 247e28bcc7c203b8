#pragma once

// Engine::InflateInto: the PNG decoder's own inflate. It takes a whole zlib
// stream in one piece and an output of known size, and writes the inflated
// bytes straight into it: back-references read the output itself, so there is
// no window, no state to allocate and no copy. Everything else that inflates
// uses zlib.
//
// It accepts and refuses what zlib's inflate does when asked for the same
// number of bytes in one call: the header (method 8, a window of at most
// 32 KiB, its check; a preset dictionary is refused), stored, fixed and
// dynamic blocks, codes that are over-subscribed or incomplete (one code of
// one bit is allowed for lengths and distances), symbols a code may not use,
// and distances before the start of the output. Once the output is full, what
// follows in the stream (more blocks, the checksum, damage) is not read.

#include <cstddef>
#include <cstdint>

namespace Engine
{
// Inflates the zlib stream of _uStreamSize bytes at _pStream into the
// _uOutSize bytes at _pOut. True once all _uOutSize bytes came out; false when
// the stream ends, breaks or runs out of bytes before (_pOut then holds what
// came before, and unspecified bytes after it).
bool InflateInto(const uint8_t* _pStream, size_t _uStreamSize, uint8_t* _pOut, size_t _uOutSize);
} // namespace Engine

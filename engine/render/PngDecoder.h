#pragma once

// Engine::CPngDecoder: the program's own PNG decoder, a pure function over the
// bytes of a file. It reads the chunks, inflates the image data (with its own
// inflate, Inflate.h, straight into the output; through zlib a block of rows
// at a time when the filtered rows pass 64 MiB) and undoes the row filters
// itself. It handles 8-bit, non-interlaced images of the colour types 2
// (R, G, B) and 6 (R, G, B, A), and expands 0 (grey) to R, G, B and 4 (grey,
// alpha) to R, G, B, A. Chunk CRCs are not compared.
//
// The file is outside data: every length is checked against the bytes left,
// sizes are bounded before anything is allocated, and the image data must
// inflate to at least every row, so no input reads or writes out of bounds.
// Like the reference decoders, a complete image is accepted whatever follows
// its last row in the stream (more data, a damaged or missing checksum).
// Every failure is a result code; CPngLoader (PngLoader.h) turns the refusals
// of unhandled formats into failed checks and logs the others.

#include "engine/render/PixelFormat.h"
#include "foundation/Buffer.h"
#include "foundation/TypeId.h"

#include <cstddef>
#include <cstdint>

namespace Engine
{
namespace PngResult
{
enum Type : uint32_t
{
    Ok = 0,
    // 32 bytes or less: too short for a signature and a header.
    TooShort,
    // The first 8 bytes are not the PNG signature.
    BadSignature,
    // Bit depth other than 8.
    UnhandledDepth,
    // Interlace method other than 0.
    Interlaced,
    // Filter method other than 0.
    BadFilterMethod,
    // Compression method other than 0.
    BadCompressionMethod,
    // A PLTE chunk (palette image).
    Indexed,
    // The first chunk is not a 13-byte IHDR.
    NoHeader,
    // Width or height 0 or above MaxSide.
    BadSize,
    // A colour type other than 0, 2, 4 and 6 (type 3 without a PLTE chunk included).
    UnhandledColorType,
    // A chunk runs past the end of the data, or the data ends before IEND.
    Truncated,
    // No IDAT chunk, or too little image data for the image's size.
    NoImageData,
    // The image data ends, or its inflate refuses it, before height x (bytes per
    // pixel x width + 1) bytes came out.
    BadImageData
};
}

// A decoded image: rows top to bottom, pixels R, G, B (format 1) or R, G, B, A
// (format 3), no padding.
class CPngImage
{
public:
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    // 1 (R, G, B) or 3 (R, G, B, A): the texture formats of Texture.h.
    uint32_t m_uFormat = 0;
    Base::CBuffer m_Pixels;
};

class CPngDecoder
{
public:
    // The largest width and height accepted.
    static constexpr uint32_t MaxSide = MaxSurfaceSide;
    // The PNG signature.
    static constexpr uint8_t Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

    // Decodes the file bytes into _Image. On failure _Image is left empty
    // (size 0, format 0, no pixels).
    static PngResult::Type Decode(const uint8_t* _pData, size_t _uSize, CPngImage& _Image);
    static PngResult::Type Decode(const Base::CBuffer& _File, CPngImage& _Image)
    {
        return Decode(_File.GetData(), _File.GetSize(), _Image);
    }

    // A short English text for the result ("Ok" for Ok).
    static const char* GetResultText(PngResult::Type _eResult);
};
} // namespace Engine

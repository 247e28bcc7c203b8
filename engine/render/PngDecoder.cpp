#include "engine/render/PngDecoder.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Engine
{
namespace
{
constexpr uint32_t MakeChunkType(const char (&_Name)[5])
{
    return (uint32_t(uint8_t(_Name[0])) << 24) | (uint32_t(uint8_t(_Name[1])) << 16) |
           (uint32_t(uint8_t(_Name[2])) << 8) | uint32_t(uint8_t(_Name[3]));
}

constexpr uint32_t ChunkIHDR = MakeChunkType("IHDR");
constexpr uint32_t ChunkPLTE = MakeChunkType("PLTE");
constexpr uint32_t ChunkIDAT = MakeChunkType("IDAT");
constexpr uint32_t ChunkIEND = MakeChunkType("IEND");

// Length and type of a chunk, then its data, then the CRC.
constexpr size_t ChunkHeaderSize = 8;
constexpr size_t ChunkCRCSize = 4;
constexpr uint32_t HeaderDataSize = 13;

// Deflate never expands more than 1032 to 1 (a 258-byte match in 2 bits); a
// stream shorter than that allows for cannot fill the image, whatever it holds.
constexpr uint64_t MaxInflateRatio = 1032;
constexpr uint64_t InflateSlack = 4096;

// Texture formats (Texture.h).
constexpr uint32_t FormatRGB = 1;
constexpr uint32_t FormatRGBA = 3;

namespace ColorType
{
enum Type : uint8_t
{
    Grey = 0,
    RGB = 2,
    Indexed = 3,
    GreyAlpha = 4,
    RGBA = 6
};
}

uint32_t ReadBigEndian32(const uint8_t* _pBytes)
{
    return (uint32_t(_pBytes[0]) << 24) | (uint32_t(_pBytes[1]) << 16) | (uint32_t(_pBytes[2]) << 8) |
           uint32_t(_pBytes[3]);
}

struct SSpan
{
    const uint8_t* m_pData;
    uint32_t m_uSize;
};

inline uint8_t Paeth(int _iLeft, int _iUp, int _iUpperLeft)
{
    const int iPa = std::abs(_iUp - _iUpperLeft);
    const int iPb = std::abs(_iLeft - _iUpperLeft);
    const int iPc = std::abs(_iLeft + _iUp - 2 * _iUpperLeft);
    if (iPa <= iPb && iPa <= iPc)
        return uint8_t(_iLeft);
    if (iPc < iPb)
        return uint8_t(_iUpperLeft);
    return uint8_t(_iUp);
}

// Reconstructs one row of _uCount bytes from the filtered bytes _pSource into
// _pDest. _pPrevious is the reconstructed row above, or null for the first row
// (whose "up" bytes are all 0). Filter types above 4 leave the bytes unchanged.
template <uint32_t Bpp>
void UnfilterRow(uint8_t _uFilter, const uint8_t* _pSource, uint8_t* _pDest, const uint8_t* _pPrevious,
                 uint32_t _uCount)
{
    switch (_uFilter)
    {
    case 1: // Sub
        for (uint32_t i = 0; i < Bpp; ++i)
            _pDest[i] = _pSource[i];
        for (uint32_t i = Bpp; i < _uCount; ++i)
            _pDest[i] = uint8_t(_pSource[i] + _pDest[i - Bpp]);
        return;
    case 2: // Up
        if (!_pPrevious)
            break;
        for (uint32_t i = 0; i < _uCount; ++i)
            _pDest[i] = uint8_t(_pSource[i] + _pPrevious[i]);
        return;
    case 3: // Average
        if (!_pPrevious)
        {
            for (uint32_t i = 0; i < Bpp; ++i)
                _pDest[i] = _pSource[i];
            for (uint32_t i = Bpp; i < _uCount; ++i)
                _pDest[i] = uint8_t(_pSource[i] + (_pDest[i - Bpp] >> 1));
            return;
        }
        for (uint32_t i = 0; i < Bpp; ++i)
            _pDest[i] = uint8_t(_pSource[i] + (_pPrevious[i] >> 1));
        for (uint32_t i = Bpp; i < _uCount; ++i)
            _pDest[i] = uint8_t(_pSource[i] + ((uint32_t(_pDest[i - Bpp]) + _pPrevious[i]) >> 1));
        return;
    case 4: // Paeth
        if (!_pPrevious)
        {
            // With no row above, the predictor is the left byte.
            for (uint32_t i = 0; i < Bpp; ++i)
                _pDest[i] = _pSource[i];
            for (uint32_t i = Bpp; i < _uCount; ++i)
                _pDest[i] = uint8_t(_pSource[i] + _pDest[i - Bpp]);
            return;
        }
        // With no byte to the left, the predictor is the byte above.
        for (uint32_t i = 0; i < Bpp; ++i)
            _pDest[i] = uint8_t(_pSource[i] + _pPrevious[i]);
        for (uint32_t i = Bpp; i < _uCount; ++i)
            _pDest[i] = uint8_t(_pSource[i] + Paeth(_pDest[i - Bpp], _pPrevious[i], _pPrevious[i - Bpp]));
        return;
    default:
        break;
    }
    std::memcpy(_pDest, _pSource, _uCount);
}

// Inflates the IDAT spans, in order, into exactly _uSize bytes.
bool Inflate(const std::vector<SSpan>& _Spans, uint8_t* _pOutput, uint32_t _uSize)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_out = _pOutput;
    stream.avail_out = _uSize;

    int iResult = Z_OK;
    for (const SSpan& span : _Spans)
    {
        stream.next_in = const_cast<Bytef*>(span.m_pData);
        stream.avail_in = span.m_uSize;
        while (stream.avail_in > 0)
        {
            iResult = inflate(&stream, Z_NO_FLUSH);
            if (iResult != Z_OK)
                break;
        }
        if (iResult != Z_OK)
            break;
    }
    const uLong uProduced = stream.total_out;
    inflateEnd(&stream);
    return iResult == Z_STREAM_END && uProduced == _uSize;
}

// Rows of _uBpp-byte pixels, unfiltered in place of their final position.
template <uint32_t Bpp>
void UnfilterRows(const uint8_t* _pRaw, uint8_t* _pOutput, uint32_t _uWidth, uint32_t _uHeight)
{
    const uint32_t uRowSize = Bpp * _uWidth;
    const uint8_t* pPrevious = nullptr;
    for (uint32_t y = 0; y < _uHeight; ++y)
    {
        const uint8_t* pSource = _pRaw + size_t(y) * (uRowSize + 1);
        uint8_t* pDest = _pOutput + size_t(y) * uRowSize;
        UnfilterRow<Bpp>(pSource[0], pSource + 1, pDest, pPrevious, uRowSize);
        pPrevious = pDest;
    }
}

// Grey (1 byte) or grey + alpha (2 bytes): rows are reconstructed in their own
// size, then expanded to R, G, B or R, G, B, A.
template <uint32_t Bpp>
void UnfilterGreyRows(const uint8_t* _pRaw, uint8_t* _pOutput, uint32_t _uWidth, uint32_t _uHeight)
{
    const uint32_t uRowSize = Bpp * _uWidth;
    std::vector<uint8_t> rows(size_t(uRowSize) * 2);
    uint8_t* pCurrent = rows.data();
    uint8_t* pPrevious = rows.data() + uRowSize;
    constexpr uint32_t OutBpp = Bpp == 1 ? 3 : 4;
    for (uint32_t y = 0; y < _uHeight; ++y)
    {
        const uint8_t* pSource = _pRaw + size_t(y) * (uRowSize + 1);
        UnfilterRow<Bpp>(pSource[0], pSource + 1, pCurrent, y ? pPrevious : nullptr, uRowSize);
        uint8_t* pDest = _pOutput + size_t(y) * _uWidth * OutBpp;
        for (uint32_t x = 0; x < _uWidth; ++x)
        {
            const uint8_t uGrey = pCurrent[x * Bpp];
            pDest[0] = uGrey;
            pDest[1] = uGrey;
            pDest[2] = uGrey;
            if constexpr (Bpp == 2)
                pDest[3] = pCurrent[x * Bpp + 1];
            pDest += OutBpp;
        }
        std::swap(pCurrent, pPrevious);
    }
}
} // namespace

PngResult::Type CPngDecoder::Decode(const uint8_t* _pData, size_t _uSize, CPngImage& _Image)
{
    _Image = CPngImage();
    if (_uSize <= 32 || !_pData)
        return PngResult::TooShort;
    if (std::memcmp(_pData, Signature, sizeof(Signature)) != 0)
        return PngResult::BadSignature;

    size_t uOffset = sizeof(Signature);
    // The first chunk: a 13-byte IHDR (the size check above leaves room for it
    // and its CRC).
    const uint32_t uFirstLength = ReadBigEndian32(_pData + uOffset);
    const uint32_t uFirstType = ReadBigEndian32(_pData + uOffset + 4);
    if (uFirstType != ChunkIHDR || uFirstLength != HeaderDataSize)
        return PngResult::NoHeader;
    const uint8_t* pHeader = _pData + uOffset + ChunkHeaderSize;
    const uint32_t uWidth = ReadBigEndian32(pHeader);
    const uint32_t uHeight = ReadBigEndian32(pHeader + 4);
    const uint8_t uDepth = pHeader[8];
    const uint8_t uColorType = pHeader[9];
    const uint8_t uCompressionMethod = pHeader[10];
    const uint8_t uFilterMethod = pHeader[11];
    const uint8_t uInterlaceMethod = pHeader[12];
    uOffset += ChunkHeaderSize + HeaderDataSize + ChunkCRCSize;

    if (uDepth != 8)
        return PngResult::UnhandledDepth;
    if (uInterlaceMethod != 0)
        return PngResult::Interlaced;
    if (uFilterMethod != 0)
        return PngResult::BadFilterMethod;
    if (uCompressionMethod != 0)
        return PngResult::BadCompressionMethod;

    uint32_t uBpp = 0;
    switch (uColorType)
    {
    case ColorType::Grey:
        uBpp = 1;
        break;
    case ColorType::RGB:
        uBpp = 3;
        break;
    case ColorType::GreyAlpha:
        uBpp = 2;
        break;
    case ColorType::RGBA:
        uBpp = 4;
        break;
    case ColorType::Indexed:
        // Refused when its PLTE chunk is reached.
        break;
    default:
        return PngResult::UnhandledColorType;
    }
    if (uWidth == 0 || uHeight == 0 || uWidth > MaxSide || uHeight > MaxSide)
        return PngResult::BadSize;

    // The chunks up to IEND; the image data may be split over several IDATs.
    std::vector<SSpan> imageData;
    uint64_t uImageDataSize = 0;
    for (;;)
    {
        if (_uSize - uOffset < ChunkHeaderSize)
            return PngResult::Truncated;
        const uint32_t uLength = ReadBigEndian32(_pData + uOffset);
        const uint32_t uType = ReadBigEndian32(_pData + uOffset + 4);
        uOffset += ChunkHeaderSize;
        if (uint64_t(uLength) + ChunkCRCSize > _uSize - uOffset)
            return PngResult::Truncated;
        if (uType == ChunkPLTE)
            return PngResult::Indexed;
        if (uType == ChunkIDAT && uLength > 0)
        {
            imageData.push_back({_pData + uOffset, uLength});
            uImageDataSize += uLength;
        }
        uOffset += uLength + ChunkCRCSize;
        if (uType == ChunkIEND)
            break;
    }
    if (uBpp == 0)
        return PngResult::UnhandledColorType;

    const uint64_t uRawSize = uint64_t(uHeight) * (uint64_t(uBpp) * uWidth + 1);
    if (imageData.empty() || uImageDataSize * MaxInflateRatio + InflateSlack < uRawSize)
        return PngResult::NoImageData;

    const std::unique_ptr<uint8_t[]> pRaw(new uint8_t[uRawSize]);
    if (!Inflate(imageData, pRaw.get(), uint32_t(uRawSize)))
        return PngResult::BadImageData;

    const bool bAlpha = uColorType == ColorType::RGBA || uColorType == ColorType::GreyAlpha;
    const uint32_t uOutBpp = bAlpha ? 4 : 3;
    _Image.m_Pixels.Resize(uint32_t(uint64_t(uOutBpp) * uWidth * uHeight));
    uint8_t* pOutput = _Image.m_Pixels.GetData();
    switch (uColorType)
    {
    case ColorType::Grey:
        UnfilterGreyRows<1>(pRaw.get(), pOutput, uWidth, uHeight);
        break;
    case ColorType::GreyAlpha:
        UnfilterGreyRows<2>(pRaw.get(), pOutput, uWidth, uHeight);
        break;
    case ColorType::RGB:
        UnfilterRows<3>(pRaw.get(), pOutput, uWidth, uHeight);
        break;
    default:
        UnfilterRows<4>(pRaw.get(), pOutput, uWidth, uHeight);
        break;
    }
    _Image.m_uWidth = uWidth;
    _Image.m_uHeight = uHeight;
    _Image.m_uFormat = bAlpha ? FormatRGBA : FormatRGB;
    return PngResult::Ok;
}

const char* CPngDecoder::GetResultText(PngResult::Type _eResult)
{
    switch (_eResult)
    {
    case PngResult::Ok:
        return "Ok";
    case PngResult::TooShort:
        return "too short to be a PNG";
    case PngResult::BadSignature:
        return "Incorrect header for a PNG";
    case PngResult::UnhandledDepth:
        return "Unhandled PNG format";
    case PngResult::Interlaced:
        return "Interlaced PNG are not handled";
    case PngResult::BadFilterMethod:
        return "Filter method on PNG is not handled";
    case PngResult::BadCompressionMethod:
        return "Compression method on PNG is not handled";
    case PngResult::Indexed:
        return "Indexed PNG not handled";
    case PngResult::NoHeader:
        return "the first chunk is not a 13-byte IHDR";
    case PngResult::BadSize:
        return "image size is 0 or above 16384 on a side";
    case PngResult::UnhandledColorType:
        return "unhandled PNG colour type";
    case PngResult::Truncated:
        return "truncated PNG (a chunk runs past the end, or IEND is missing)";
    case PngResult::NoImageData:
        return "too little image data for the image's size";
    case PngResult::BadImageData:
        return "the image data does not inflate to the image's size";
    }
    return "unknown result";
}
} // namespace Engine

#include "engine/render/PngDecoder.h"

#include "engine/render/Inflate.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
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

// The Paeth predictor: the left byte when pa <= pb and pa <= pc, else the
// upper-left one when pc < pb, else the one above; written without branches.
inline uint8_t Paeth(int _iLeft, int _iUp, int _iUpperLeft)
{
    const int iP = _iUp - _iUpperLeft;
    const int iQ = _iLeft - _iUpperLeft;
    const int iPa = std::abs(iP);
    const int iPb = std::abs(iQ);
    const int iPc = std::abs(iP + iQ);
    const int iNearer = iPb < iPa ? _iUp : _iLeft;
    const int iNearest = iPb < iPa ? iPb : iPa;
    return uint8_t(iPc < iNearest ? _iUpperLeft : iNearer);
}

// The row filters below write each byte after reading the bytes it comes
// from and never read a destination byte they have not written: the
// destination may be the source or lie before it (an image inflated into its
// output moves each row to the left as its filter is undone).

// Up: byte-wise sums with the row above, 16 bytes at a time where SSE2 is there.
inline void UnupRow(const uint8_t* _pSource, uint8_t* _pDest, const uint8_t* _pPrevious, uint32_t _uCount)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= _uCount; i += 16)
    {
        const __m128i sum =
            _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(_pSource + i)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(_pPrevious + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(_pDest + i), sum);
    }
#endif
    for (; i < _uCount; ++i)
        _pDest[i] = uint8_t(_pSource[i] + _pPrevious[i]);
}

// Pixels of 3 or 4 bytes as 32-bit words, the bytes summed and averaged
// each in its own lane (an RGB pixel's fourth byte is 0 and never stored):
// one step a pixel where the filters' chain of dependencies runs.
inline uint32_t AddBytes(uint32_t _uA, uint32_t _uB)
{
    return ((_uA & 0x7F7F7F7Fu) + (_uB & 0x7F7F7F7Fu)) ^ ((_uA ^ _uB) & 0x80808080u);
}

// (a + b) >> 1 in each byte.
inline uint32_t AverageBytes(uint32_t _uA, uint32_t _uB)
{
    return (_uA & _uB) + (((_uA ^ _uB) & 0xFEFEFEFEu) >> 1);
}

// Three bytes go in and out one by one: a copy of three bytes through a
// 32-bit word in memory would stall on every pixel.
template <uint32_t Bpp>
inline uint32_t LoadPixel(const uint8_t* _pBytes)
{
    if constexpr (Bpp == 3)
    {
        return uint32_t(_pBytes[0]) | (uint32_t(_pBytes[1]) << 8) | (uint32_t(_pBytes[2]) << 16);
    }
    else
    {
        uint32_t uValue;
        std::memcpy(&uValue, _pBytes, 4);
        return uValue;
    }
}

template <uint32_t Bpp>
inline void StorePixel(uint8_t* _pBytes, uint32_t _uValue)
{
    if constexpr (Bpp == 3)
    {
        _pBytes[0] = uint8_t(_uValue);
        _pBytes[1] = uint8_t(_uValue >> 8);
        _pBytes[2] = uint8_t(_uValue >> 16);
    }
    else
    {
        std::memcpy(_pBytes, &_uValue, 4);
    }
}

// Sub: each pixel plus the one to its left.
template <uint32_t Bpp>
void UnsubRowPixels(const uint8_t* _pSource, uint8_t* _pDest, uint32_t _uCount)
{
    uint32_t uLeft = 0;
    for (uint32_t i = 0; i < _uCount; i += Bpp)
    {
        uLeft = AddBytes(LoadPixel<Bpp>(_pSource + i), uLeft);
        StorePixel<Bpp>(_pDest + i, uLeft);
    }
}

// Average: each pixel plus the mean of the one to its left and the one above
// (0 on the first row).
template <uint32_t Bpp>
void UnaverageRowPixels(const uint8_t* _pSource, uint8_t* _pDest, const uint8_t* _pPrevious, uint32_t _uCount)
{
    uint32_t uLeft = 0;
    if (!_pPrevious)
    {
        for (uint32_t i = 0; i < _uCount; i += Bpp)
        {
            uLeft = AddBytes(LoadPixel<Bpp>(_pSource + i), (uLeft & 0xFEFEFEFEu) >> 1);
            StorePixel<Bpp>(_pDest + i, uLeft);
        }
        return;
    }
    for (uint32_t i = 0; i < _uCount; i += Bpp)
    {
        uLeft = AddBytes(LoadPixel<Bpp>(_pSource + i), AverageBytes(uLeft, LoadPixel<Bpp>(_pPrevious + i)));
        StorePixel<Bpp>(_pDest + i, uLeft);
    }
}

#if defined(__SSE2__)
// The Paeth filter of a row of 3- or 4-byte pixels with a row above, one pixel
// at a time in 16-bit lanes (the same selection as Paeth above).
template <uint32_t Bpp>
void UnpaethRowSimd(const uint8_t* _pSource, uint8_t* _pDest, const uint8_t* _pPrevious, uint32_t _uCount)
{
    const __m128i zero = _mm_setzero_si128();
    const auto load = [&](const uint8_t* _pBytes) {
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(LoadPixel<Bpp>(_pBytes))), zero);
    };
    const auto absolute = [&](__m128i _Value) { return _mm_max_epi16(_Value, _mm_sub_epi16(zero, _Value)); };
    __m128i left = zero;
    __m128i upperLeft = zero;
    for (uint32_t i = 0; i < _uCount; i += Bpp)
    {
        const __m128i up = load(_pPrevious + i);
        const __m128i filtered = load(_pSource + i);
        const __m128i p = _mm_sub_epi16(up, upperLeft);
        const __m128i q = _mm_sub_epi16(left, upperLeft);
        const __m128i pa = absolute(p);
        const __m128i pb = absolute(q);
        const __m128i pc = absolute(_mm_add_epi16(p, q));
        const __m128i upNearer = _mm_cmplt_epi16(pb, pa);
        const __m128i nearer = _mm_or_si128(_mm_and_si128(upNearer, up), _mm_andnot_si128(upNearer, left));
        const __m128i nearest = _mm_min_epi16(pa, pb);
        const __m128i cornerNearest = _mm_cmplt_epi16(pc, nearest);
        const __m128i predictor =
            _mm_or_si128(_mm_and_si128(cornerNearest, upperLeft), _mm_andnot_si128(cornerNearest, nearer));
        // Both lie in the low bytes of their lanes: a sum of bytes wraps as
        // the filter's sum does and leaves the high bytes 0.
        left = _mm_add_epi8(filtered, predictor);
        StorePixel<Bpp>(_pDest + i, uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(left, left))));
        upperLeft = up;
    }
}
#endif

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
        if constexpr (Bpp >= 3)
        {
            UnsubRowPixels<Bpp>(_pSource, _pDest, _uCount);
            return;
        }
        for (uint32_t i = 0; i < Bpp; ++i)
            _pDest[i] = _pSource[i];
        for (uint32_t i = Bpp; i < _uCount; ++i)
            _pDest[i] = uint8_t(_pSource[i] + _pDest[i - Bpp]);
        return;
    case 2: // Up
        if (!_pPrevious)
            break;
        UnupRow(_pSource, _pDest, _pPrevious, _uCount);
        return;
    case 3: // Average
        if constexpr (Bpp >= 3)
        {
            UnaverageRowPixels<Bpp>(_pSource, _pDest, _pPrevious, _uCount);
            return;
        }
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
            if constexpr (Bpp >= 3)
            {
                UnsubRowPixels<Bpp>(_pSource, _pDest, _uCount);
                return;
            }
            for (uint32_t i = 0; i < Bpp; ++i)
                _pDest[i] = _pSource[i];
            for (uint32_t i = Bpp; i < _uCount; ++i)
                _pDest[i] = uint8_t(_pSource[i] + _pDest[i - Bpp]);
            return;
        }
#if defined(__SSE2__)
        if constexpr (Bpp >= 3)
        {
            UnpaethRowSimd<Bpp>(_pSource, _pDest, _pPrevious, _uCount);
            return;
        }
#endif
        // With no byte to the left, the predictor is the byte above.
        for (uint32_t i = 0; i < Bpp; ++i)
            _pDest[i] = uint8_t(_pSource[i] + _pPrevious[i]);
        for (uint32_t i = Bpp; i < _uCount; ++i)
            _pDest[i] = uint8_t(_pSource[i] + Paeth(_pDest[i - Bpp], _pPrevious[i], _pPrevious[i - Bpp]));
        return;
    default:
        break;
    }
    if (_pDest != _pSource)
        std::memmove(_pDest, _pSource, _uCount);
}

// A grey (Bpp 1) or grey + alpha (Bpp 2) row expanded to R, G, B or R, G, B, A.
template <uint32_t Bpp>
void ExpandGreyRow(const uint8_t* _pSource, uint8_t* _pDest, uint32_t _uWidth)
{
    for (uint32_t x = 0; x < _uWidth; ++x, _pSource += Bpp)
    {
        const uint8_t uGrey = _pSource[0];
        *_pDest++ = uGrey;
        *_pDest++ = uGrey;
        *_pDest++ = uGrey;
        if constexpr (Bpp == 2)
            *_pDest++ = _pSource[1];
    }
}

// The image data's inflation through zlib: the spans of the IDAT chunks handed to zlib in
// turn, and ranges of output filled from them. Once zlib can give no more
// output (the stream ended, or it is damaged from some point on), what it gave
// before is good and what follows is not looked at.
class CInflater
{
public:
    explicit CInflater(const std::vector<SSpan>& _Spans) : m_Spans(_Spans) {}
    ~CInflater()
    {
        if (m_bStarted)
            inflateEnd(&m_Stream);
    }
    CInflater(const CInflater&) = delete;
    CInflater& operator=(const CInflater&) = delete;

    bool Start()
    {
        m_bStarted = inflateInit(&m_Stream) == Z_OK;
#if ZLIB_VERNUM >= 0x1290
        // The stream's checksum is never looked at (see the header), so zlib
        // need not compute it.
        if (m_bStarted)
            inflateValidate(&m_Stream, 0);
#endif
        return m_bStarted;
    }

    // Fills the range; false when the stream ends, breaks or runs out of data
    // before. The last range asks for the end of the stream: zlib keeps no
    // window of its own (and copies none of its output into one) when a
    // single call inflates the whole stream from one span.
    bool Fill(uint8_t* _pOut, uint32_t _uCount, bool _bLast)
    {
        m_Stream.next_out = _pOut;
        m_Stream.avail_out = _uCount;
        while (m_Stream.avail_out > 0)
        {
            if (m_bEnded || !Feed())
                return false;
            const int iResult = inflate(&m_Stream, _bLast ? Z_FINISH : Z_NO_FLUSH);
            // Z_BUF_ERROR with input left and room for output: no progress
            // is possible.
            if (iResult == Z_STREAM_END || (iResult != Z_OK && iResult != Z_BUF_ERROR) ||
                (iResult == Z_BUF_ERROR && m_Stream.avail_in > 0 && m_Stream.avail_out > 0))
                m_bEnded = true;
        }
        return true;
    }

private:
    // Gives zlib the next span when it has used up the last; false when none is left.
    bool Feed()
    {
        if (m_Stream.avail_in > 0)
            return true;
        if (m_uNextSpan == m_Spans.size())
            return false;
        m_Stream.next_in = const_cast<Bytef*>(m_Spans[m_uNextSpan].m_pData);
        m_Stream.avail_in = m_Spans[m_uNextSpan].m_uSize;
        ++m_uNextSpan;
        return true;
    }

    const std::vector<SSpan>& m_Spans;
    z_stream m_Stream{};
    size_t m_uNextSpan = 0;
    bool m_bStarted = false;
    bool m_bEnded = false;
};

// An image up to this many filtered bytes is inflated in one go by the
// decoder's own inflate (Inflate.h), straight into its output; a larger one
// goes through zlib a block of rows at a time, so that a file claiming a huge
// image with little data fails before the whole output is touched.
constexpr uint64_t OneCallLimit = 64u << 20;

// The image data in one piece: the one IDAT chunk's bytes where there is one,
// else every chunk's joined into _Joined (IDAT chunks split it anywhere).
SSpan JoinImageData(const std::vector<SSpan>& _Spans, uint64_t _uDataSize, std::unique_ptr<uint8_t[]>& _Joined)
{
    if (_Spans.size() == 1)
        return _Spans[0];
    _Joined.reset(new uint8_t[size_t(_uDataSize)]);
    uint8_t* pTo = _Joined.get();
    for (const SSpan& span : _Spans)
    {
        std::memcpy(pTo, span.m_pData, span.m_uSize);
        pTo += span.m_uSize;
    }
    return {_Joined.get(), uint32_t(_uDataSize)};
}

// An image inflated in one call. RGB and RGBA rows are inflated into the
// output itself, and each row then moves to its place (one byte a row above
// it to the left) as its filter is undone; grey rows are inflated apart,
// unfiltered where they are and expanded into the output.
template <uint32_t Bpp>
bool InflateInOneCall(const std::vector<SSpan>& _Spans, uint64_t _uDataSize, uint32_t _uWidth, uint32_t _uHeight,
                      Base::CBuffer& _Output)
{
    constexpr uint32_t OutBpp = Bpp == 1 ? 3 : Bpp == 2 ? 4 : Bpp;
    const uint32_t uRowSize = Bpp * _uWidth;
    const uint32_t uRawSize = _uHeight * (uRowSize + 1);
    std::unique_ptr<uint8_t[]> joined;
    const SSpan stream = JoinImageData(_Spans, _uDataSize, joined);
    if constexpr (Bpp >= 3)
    {
        // Every byte is inflated into before it is read: no zero fill.
        _Output.ResizeForOverwrite(uRawSize);
        uint8_t* pData = _Output.GetData();
        if (!InflateInto(stream.m_pData, stream.m_uSize, pData, uRawSize))
            return false;
        for (uint32_t y = 0; y < _uHeight; ++y)
        {
            uint8_t* pDest = pData + size_t(y) * uRowSize;
            UnfilterRow<Bpp>(pDest[y], pDest + y + 1, pDest, y == 0 ? nullptr : pDest - uRowSize, uRowSize);
        }
        _Output.ResizeForOverwrite(_uHeight * uRowSize);
        return true;
    }
    else
    {
        const std::unique_ptr<uint8_t[]> pRaw(new uint8_t[uRawSize]);
        if (!InflateInto(stream.m_pData, stream.m_uSize, pRaw.get(), uRawSize))
            return false;
        _Output.ResizeForOverwrite(OutBpp * _uWidth * _uHeight);
        uint8_t* pDest = _Output.GetData();
        for (uint32_t y = 0; y < _uHeight; ++y)
        {
            uint8_t* pRow = pRaw.get() + size_t(y) * (uRowSize + 1);
            UnfilterRow<Bpp>(pRow[0], pRow + 1, pRow + 1, y == 0 ? nullptr : pRow - uRowSize, uRowSize);
            ExpandGreyRow<Bpp>(pRow + 1, pDest, _uWidth);
            pDest += OutBpp * _uWidth;
        }
        return true;
    }
}

// Inflates the image data and undoes the row filters into the output. The
// stream must give height x (bytes per pixel x width + 1) bytes; what comes
// after the last row is not looked at. Bpp is the file's bytes per pixel;
// grey (1) and grey + alpha (2) rows are expanded to R, G, B and R, G, B, A.
template <uint32_t Bpp>
bool InflateAndUnfilter(const std::vector<SSpan>& _Spans, uint64_t _uDataSize, uint32_t _uWidth, uint32_t _uHeight,
                        Base::CBuffer& _Output)
{
    constexpr uint32_t OutBpp = Bpp == 1 ? 3 : Bpp == 2 ? 4 : Bpp;
    const uint32_t uRowSize = Bpp * _uWidth;
    const uint32_t uStride = uRowSize + 1;
    const uint64_t uRawSize = uint64_t(_uHeight) * uStride;

    if (uRawSize <= OneCallLimit)
        return InflateInOneCall<Bpp>(_Spans, _uDataSize, _uWidth, _uHeight, _Output);

    // Blocks of about 64 KiB: small enough to stay in the cache and off the
    // page allocator, at least one row.
    constexpr uint32_t BlockBudget = 64 * 1024;
    const uint32_t uBlockRows = std::min(_uHeight, std::max(1u, BlockBudget / uStride));
    const std::unique_ptr<uint8_t[]> pBlock(new uint8_t[size_t(uBlockRows) * uStride]);
    // The last reconstructed row of the previous block ("up" of the next row).
    std::vector<uint8_t> previousRow(uRowSize);
    std::vector<uint8_t> expandedRow(Bpp < 3 ? size_t(_uWidth) * OutBpp : 0);
    CInflater inflater(_Spans);
    if (!inflater.Start())
        return false;
    _Output.Reserve(uint32_t(uint64_t(OutBpp) * _uWidth * _uHeight));
    for (uint32_t y = 0; y < _uHeight;)
    {
        const uint32_t uRows = std::min(uBlockRows, _uHeight - y);
        if (!inflater.Fill(pBlock.get(), uRows * uStride, y + uRows == _uHeight))
            return false;
        for (uint32_t uRow = 0; uRow < uRows; ++uRow, ++y)
        {
            uint8_t* pRow = pBlock.get() + size_t(uRow) * uStride;
            const uint8_t* pPrevious =
                y == 0 ? nullptr : uRow == 0 ? previousRow.data() : pRow - uStride + 1;
            UnfilterRow<Bpp>(pRow[0], pRow + 1, pRow + 1, pPrevious, uRowSize);
            if constexpr (Bpp >= 3)
            {
                _Output.Append(pRow + 1, uRowSize);
            }
            else
            {
                ExpandGreyRow<Bpp>(pRow + 1, expandedRow.data(), _uWidth);
                _Output.Append(expandedRow.data(), uint32_t(expandedRow.size()));
            }
        }
        std::memcpy(previousRow.data(), pBlock.get() + size_t(uRows - 1) * uStride + 1, uRowSize);
    }
    return true;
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

    const bool bAlpha = uColorType == ColorType::RGBA || uColorType == ColorType::GreyAlpha;
    bool bDecoded = false;
    switch (uColorType)
    {
    case ColorType::Grey:
        bDecoded = InflateAndUnfilter<1>(imageData, uImageDataSize, uWidth, uHeight, _Image.m_Pixels);
        break;
    case ColorType::GreyAlpha:
        bDecoded = InflateAndUnfilter<2>(imageData, uImageDataSize, uWidth, uHeight, _Image.m_Pixels);
        break;
    case ColorType::RGB:
        bDecoded = InflateAndUnfilter<3>(imageData, uImageDataSize, uWidth, uHeight, _Image.m_Pixels);
        break;
    default:
        bDecoded = InflateAndUnfilter<4>(imageData, uImageDataSize, uWidth, uHeight, _Image.m_Pixels);
        break;
    }
    if (!bDecoded)
    {
        _Image = CPngImage();
        return PngResult::BadImageData;
    }
    _Image.m_uWidth = uWidth;
    _Image.m_uHeight = uHeight;
    _Image.m_uFormat = bAlpha ? PixelFormat::Converted32 : PixelFormat::RGB24;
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

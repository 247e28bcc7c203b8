// The custom mutator of the PNG targets (decoder and loader).
//
// Random byte changes to a PNG almost always break the zlib checksum or a
// chunk, so they rarely reach the row filters. This mutator therefore works
// on the image as the decoder sees it: it inflates the image data, changes the
// rows (filter types, bytes, length) or the header fields (size, depth, colour
// type, interlace), then writes a valid file again (deflated rows, chunk
// CRCs), now and then with a damaged stream or extra data after it. Inputs
// that are no PNG at all become one, from their bytes as rows.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

// libFuzzer's own byte mutator; absent from the replay build, which never
// mutates.
extern "C" size_t LLVMFuzzerMutate(uint8_t* _pData, size_t _uSize, size_t _uMaxSize) __attribute__((weak));

namespace
{
constexpr uint8_t Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Mutated images stay small, so each input decodes fast.
constexpr uint32_t MaxSide = 64;

struct SPng
{
    uint32_t m_uWidth = 1;
    uint32_t m_uHeight = 1;
    uint8_t m_uDepth = 8;
    uint8_t m_uColorType = 6;
    uint8_t m_uInterlace = 0;
    // The inflated image data: rows of a filter byte and the filtered pixels.
    std::vector<uint8_t> m_Rows;
};

uint32_t ReadBigEndian(const uint8_t* _pBytes)
{
    return (uint32_t(_pBytes[0]) << 24) | (uint32_t(_pBytes[1]) << 16) | (uint32_t(_pBytes[2]) << 8) |
           _pBytes[3];
}

void PutBigEndian(std::vector<uint8_t>& _Out, uint32_t _uValue)
{
    for (int iShift = 24; iShift >= 0; iShift -= 8)
        _Out.push_back(uint8_t(_uValue >> iShift));
}

void PutChunk(std::vector<uint8_t>& _Out, const char* _pType, const uint8_t* _pData, size_t _uSize)
{
    PutBigEndian(_Out, uint32_t(_uSize));
    const size_t uStart = _Out.size();
    _Out.insert(_Out.end(), _pType, _pType + 4);
    if (_uSize > 0)
        _Out.insert(_Out.end(), _pData, _pData + _uSize);
    PutBigEndian(_Out, uint32_t(crc32(0, _Out.data() + uStart, uInt(_Out.size() - uStart))));
}

uint32_t BytesPerPixel(uint8_t _uColorType)
{
    switch (_uColorType)
    {
    case 0:
        return 1;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 3;
    }
}

size_t RawSize(const SPng& _Png)
{
    return size_t(_Png.m_uHeight) * (size_t(BytesPerPixel(_Png.m_uColorType)) * _Png.m_uWidth + 1);
}

// The header and the inflated image data of a PNG file (as far as it inflates).
bool Parse(const uint8_t* _pData, size_t _uSize, SPng& _Png)
{
    if (_uSize < 33 || std::memcmp(_pData, Signature, 8) != 0 || ReadBigEndian(_pData + 8) != 13 ||
        std::memcmp(_pData + 12, "IHDR", 4) != 0)
        return false;
    const uint8_t* pHeader = _pData + 16;
    _Png.m_uWidth = ReadBigEndian(pHeader);
    _Png.m_uHeight = ReadBigEndian(pHeader + 4);
    _Png.m_uDepth = pHeader[8];
    _Png.m_uColorType = pHeader[9];
    _Png.m_uInterlace = pHeader[12];
    if (_Png.m_uWidth == 0 || _Png.m_uHeight == 0 || _Png.m_uWidth > MaxSide || _Png.m_uHeight > MaxSide)
        return false;

    std::vector<uint8_t> stream;
    for (size_t uOffset = 33; uOffset + 12 <= _uSize;)
    {
        const uint32_t uLength = ReadBigEndian(_pData + uOffset);
        if (uLength > _uSize - uOffset - 12)
            break;
        if (std::memcmp(_pData + uOffset + 4, "IDAT", 4) == 0)
            stream.insert(stream.end(), _pData + uOffset + 8, _pData + uOffset + 8 + uLength);
        uOffset += 12 + size_t(uLength);
    }
    _Png.m_Rows.assign(RawSize(_Png) + 64, 0);
    z_stream zstream{};
    if (stream.empty() || inflateInit(&zstream) != Z_OK)
        return false;
    zstream.next_in = stream.data();
    zstream.avail_in = uInt(stream.size());
    zstream.next_out = _Png.m_Rows.data();
    zstream.avail_out = uInt(_Png.m_Rows.size());
    inflate(&zstream, Z_FINISH);
    _Png.m_Rows.resize(_Png.m_Rows.size() - zstream.avail_out);
    inflateEnd(&zstream);
    return !_Png.m_Rows.empty();
}

// A PNG file of the image; _uStreamDamage 0 writes a whole stream, else one
// of: cut inside, no checksum, extra bytes after it, two IDAT chunks.
std::vector<uint8_t> Build(const SPng& _Png, uint32_t _uStreamDamage, std::mt19937& _Random)
{
    std::vector<uint8_t> stream(compressBound(uLong(_Png.m_Rows.size())));
    uLongf uStreamSize = uLongf(stream.size());
    compress2(stream.data(), &uStreamSize, _Png.m_Rows.data(), uLong(_Png.m_Rows.size()), 6);
    stream.resize(uStreamSize);
    switch (_uStreamDamage)
    {
    case 1:
        stream.resize(stream.size() - std::min<size_t>(stream.size() - 1, 1 + _Random() % 16));
        break;
    case 2:
        stream.resize(stream.size() - 4);
        break;
    case 3:
        for (int i = 0, iCount = 1 + int(_Random() % 8); i < iCount; ++i)
            stream.push_back(uint8_t(_Random()));
        break;
    default:
        break;
    }

    std::vector<uint8_t> file(Signature, Signature + 8);
    uint8_t header[13];
    for (int i = 0; i < 4; ++i)
    {
        header[i] = uint8_t(_Png.m_uWidth >> (24 - 8 * i));
        header[4 + i] = uint8_t(_Png.m_uHeight >> (24 - 8 * i));
    }
    header[8] = _Png.m_uDepth;
    header[9] = _Png.m_uColorType;
    header[10] = 0;
    header[11] = 0;
    header[12] = _Png.m_uInterlace;
    PutChunk(file, "IHDR", header, sizeof(header));
    if (_uStreamDamage == 4 && stream.size() > 1)
    {
        const size_t uSplit = 1 + _Random() % (stream.size() - 1);
        PutChunk(file, "IDAT", stream.data(), uSplit);
        PutChunk(file, "IDAT", stream.data() + uSplit, stream.size() - uSplit);
    }
    else
    {
        PutChunk(file, "IDAT", stream.data(), stream.size());
    }
    PutChunk(file, "IEND", nullptr, 0);
    return file;
}

// A small image made from arbitrary bytes: they become the rows.
SPng FromBytes(const uint8_t* _pData, size_t _uSize, std::mt19937& _Random)
{
    static const uint8_t ColorTypes[] = {0, 2, 4, 6};
    SPng png;
    png.m_uColorType = ColorTypes[_Random() % 4];
    png.m_uWidth = 1 + _Random() % 16;
    png.m_uHeight = 1 + _Random() % 16;
    png.m_Rows.assign(_pData, _pData + _uSize);
    png.m_Rows.resize(RawSize(png), 0);
    return png;
}

void MutateRows(SPng& _Png, std::mt19937& _Random)
{
    const size_t uStride = size_t(BytesPerPixel(_Png.m_uColorType)) * _Png.m_uWidth + 1;
    switch (_Random() % 4)
    {
    case 0:
        // A row's filter type, valid (0 to 4) or not.
        if (!_Png.m_Rows.empty())
            _Png.m_Rows[(_Random() % _Png.m_uHeight) * uStride % _Png.m_Rows.size()] = uint8_t(_Random() % 6);
        break;
    case 1:
        // Every row one filter type.
        for (size_t uRow = 0; uRow < _Png.m_Rows.size(); uRow += uStride)
            _Png.m_Rows[uRow] = uint8_t(_Random() % 5);
        break;
    case 2:
    {
        // The length: up to 4 bytes short or long, or exactly right.
        const size_t uRaw = RawSize(_Png);
        const size_t uChange = _Random() % 9;
        _Png.m_Rows.resize(_Random() % 2 || uRaw + uChange < 4 ? uRaw : uRaw + uChange - 4, 0);
        break;
    }
    default:
        // libFuzzer's byte changes on the rows.
        if (LLVMFuzzerMutate && !_Png.m_Rows.empty())
        {
            const size_t uSize = _Png.m_Rows.size();
            _Png.m_Rows.resize(uSize + 64);
            _Png.m_Rows.resize(LLVMFuzzerMutate(_Png.m_Rows.data(), uSize, _Png.m_Rows.size()));
        }
        break;
    }
}

void MutateHeader(SPng& _Png, std::mt19937& _Random)
{
    static const uint8_t ColorTypes[] = {0, 2, 3, 4, 6, 1, 7};
    static const uint8_t Depths[] = {8, 8, 8, 16, 4, 1};
    switch (_Random() % 4)
    {
    case 0:
        _Png.m_uWidth = 1 + _Random() % MaxSide;
        break;
    case 1:
        _Png.m_uHeight = 1 + _Random() % MaxSide;
        break;
    case 2:
        _Png.m_uColorType = ColorTypes[_Random() % (sizeof(ColorTypes) - (_Random() % 4 ? 2 : 0))];
        break;
    default:
        if (_Random() % 2)
            _Png.m_uDepth = Depths[_Random() % sizeof(Depths)];
        else
            _Png.m_uInterlace = uint8_t(_Random() % 8 == 0);
        break;
    }
    // Mostly the rows follow the new size, so the image still decodes.
    if (_Random() % 4)
        _Png.m_Rows.resize(RawSize(_Png), 0);
}
} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* _pData, size_t _uSize, size_t _uMaxSize,
                                          unsigned int _uSeed)
{
    std::mt19937 random(_uSeed);
    SPng png;
    if (!Parse(_pData, _uSize, png))
        png = FromBytes(_pData, _uSize, random);
    else if (random() % 3 == 0)
        MutateHeader(png, random);
    else
        MutateRows(png, random);
    // Mostly a whole stream; now and then one damaged or followed by more.
    const uint32_t uStreamDamage = random() % 4 == 0 ? 1 + random() % 4 : 0;
    const std::vector<uint8_t> file = Build(png, uStreamDamage, random);
    if (file.size() > _uMaxSize)
        return LLVMFuzzerMutate ? LLVMFuzzerMutate(_pData, _uSize, _uMaxSize) : _uSize;
    std::memcpy(_pData, file.data(), file.size());
    return file.size();
}

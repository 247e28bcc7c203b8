/*
 * Builds a complete PNG file in memory from rows of 8-bit pixels and can write it to disk. Encode
 * copies the rows with a filter byte in front of each, lets zlib compress them in one call, then
 * appends the signature and three chunks, each framed by PutChunk. Save goes on to WriteFile only
 * when Encode has succeeded.
 */
#include "engine/render/PngWriter.h"

#include "engine/render/PixelFormat.h"
#include "foundation/CRC32.h"
#include "foundation/File.h"

#include <algorithm>
#include <cstdio>
#include <zlib.h>

namespace Engine
{
namespace
{
// Most significant byte first, the order PNG uses: 258 is written as 0, 0, 1, 2.
void PutU32(Base::CBuffer& _Buffer, uint32_t _uValue)
{
    const uint8_t Bytes[4] = {uint8_t(_uValue >> 24), uint8_t(_uValue >> 16), uint8_t(_uValue >> 8),
                              uint8_t(_uValue)};
    _Buffer.Append(Bytes, 4);
}

void PutChunk(Base::CBuffer& _Png, const char (&_Type)[5], const uint8_t* _pData, uint32_t _uLength)
{
    PutU32(_Png, _uLength);
    // The CRC covers the type and the data but not the length, so its start is taken after the
    // length. An offset stays right even if Append moves the storage, where a pointer would not.
    const uint32_t uStart = _Png.GetSize();
    _Png.Append(_Type, 4);
    if (_uLength > 0)
        _Png.Append(_pData, _uLength);
    const Base::CCRC32 Crc(_Png.GetData() + uStart, _uLength + 4);
    PutU32(_Png, Crc.GetValue());
}
} // namespace

bool CPngWriter::Encode(Base::CBuffer& _Png, const uint8_t* _pPixels, uint32_t _uWidth, uint32_t _uHeight,
                        uint32_t _uChannels)
{
    // Cleared before the checks, and nothing is appended until zlib has succeeded, so each failure
    // leaves it empty.
    _Png.Clear();
    if ((_uChannels != 3 && _uChannels != 4) || _uWidth == 0 || _uHeight == 0 || _uWidth > MaxSurfaceSide ||
        _uHeight > MaxSurfaceSide || !_pPixels)
        return false;

    const uint32_t uRowBytes = _uWidth * _uChannels;
    // One extra byte per row holds the filter type: 2 x 2 RGB pixels take 2 x (6 + 1) = 14 bytes.
    Base::CBuffer Raw((uRowBytes + 1) * _uHeight);
    for (uint32_t y = 0; y < _uHeight; ++y)
    {
        uint8_t* pRow = Raw.GetData() + size_t(y) * (uRowBytes + 1);
        pRow[0] = 0; // filter: none
        std::copy(_pPixels + size_t(y) * uRowBytes, _pPixels + size_t(y + 1) * uRowBytes, pRow + 1);
    }
    // The bound is the worst case. compress2 replaces it with the length really written, which is
    // why IDAT takes this variable and not the size of the buffer.
    uLongf uCompressedSize = compressBound(Raw.GetSize());
    Base::CBuffer Compressed{uint32_t(uCompressedSize)};
    if (compress2(Compressed.GetData(), &uCompressedSize, Raw.GetData(), Raw.GetSize(),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;

    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    _Png.Append(Signature, 8);
    Base::CBuffer Header;
    PutU32(Header, _uWidth);
    PutU32(Header, _uHeight);
    // Bit depth, colour type, then compression, filter and interlace method 0; with the two sizes
    // this makes the 13 bytes of an IHDR.
    const uint8_t Rest[5] = {8, uint8_t(_uChannels == 4 ? 6 : 2), 0, 0, 0};
    Header.Append(Rest, 5);
    PutChunk(_Png, "IHDR", Header.GetData(), Header.GetSize());
    PutChunk(_Png, "IDAT", Compressed.GetData(), uint32_t(uCompressedSize));
    PutChunk(_Png, "IEND", nullptr, 0);
    return true;
}

bool CPngWriter::WriteFile(const Base::CString& _strPath, const Base::CBuffer& _Bytes)
{
    return Base::ReplaceFile(_strPath, _Bytes.GetData(), _Bytes.GetSize());
}

bool CPngWriter::Save(const Base::CString& _strPath, const uint8_t* _pPixels, uint32_t _uWidth,
                      uint32_t _uHeight, uint32_t _uChannels)
{
    Base::CBuffer Png;
    return Encode(Png, _pPixels, _uWidth, _uHeight, _uChannels) && WriteFile(_strPath, Png);
}
} // namespace Engine

/*
 * Decodes and encodes PNG images in memory through libpng, and assembles PNG files by hand with
 * only zlib's help. The two public libpng functions own the libpng structs, the row pointers and
 * the I/O state; ReadImage and WriteImage do the work that may fail. A libpng error goes through
 * StoreError, which jumps back to the setjmp in the helper, so the helper returns false and its
 * caller still destroys the structs. CPngBuilder never calls libpng, so it can also write files
 * that libpng would refuse.
 */
#include "tests/engine/render/LibpngOracle.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace TestSupport
{
namespace
{
// The read position in a caller's buffer, which is neither owned nor copied and must outlive the
// decoding.
struct SMemoryReader
{
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uOffset;
};

void ReadFromMemory(png_structp _pPng, png_bytep _pOut, png_size_t _uCount)
{
    SMemoryReader* pReader = static_cast<SMemoryReader*>(png_get_io_ptr(_pPng));
    // The offset never passes the size, so the subtraction cannot wrap. png_error does not return,
    // so a truncated file never reaches the copy.
    if (_uCount > pReader->m_uSize - pReader->m_uOffset)
        png_error(_pPng, "read past the end of the data");
    std::memcpy(_pOut, pReader->m_pData + pReader->m_uOffset, _uCount);
    pReader->m_uOffset += _uCount;
}

void WriteToVector(png_structp _pPng, png_bytep _pData, png_size_t _uCount)
{
    std::vector<uint8_t>* pOut = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(_pPng));
    pOut->insert(pOut->end(), _pData, _pData + _uCount);
}

// Passed because libpng's default flush would treat the io pointer as a FILE*, and here it is a
// vector.
void FlushNothing(png_structp) {}

// libpng requires that an error handler does not return, hence the jump. The error pointer must be
// an SLibpngImage in both directions, which is why the encoder supplies one too. The text is
// copied before the jump.
void StoreError(png_structp _pPng, png_const_charp _pMessage)
{
    SLibpngImage* pImage = static_cast<SLibpngImage*>(png_get_error_ptr(_pPng));
    pImage->m_strError = _pMessage;
    png_longjmp(_pPng, 1);
}

// Warnings do not change the verdict; without this handler libpng would print them.
void IgnoreWarning(png_structp, png_const_charp) {}

// Everything the longjmp may skip lives outside this frame (in _Image and the
// rows vector, made before setjmp and only resized inside).
bool ReadImage(png_structp _pPng, png_infop _pInfo, SLibpngImage& _Image, std::vector<png_bytep>& _Rows)
{
    // Reached a second time, with a nonzero value, when StoreError jumps here. _Image then keeps
    // whatever was filled in before the error.
    if (setjmp(png_jmpbuf(_pPng)))
        return false;
    png_read_info(_pPng, _pInfo);
    // libpng writes through pointers to its own integer type, which need not be uint32_t, so the
    // sizes go through locals.
    png_uint_32 uWidth = 0;
    png_uint_32 uHeight = 0;
    png_get_IHDR(_pPng, _pInfo, &uWidth, &uHeight, &_Image.m_iBitDepth, &_Image.m_iColorType,
                 &_Image.m_iInterlace, nullptr, nullptr);
    _Image.m_uWidth = uWidth;
    _Image.m_uHeight = uHeight;
    // Such images still count as read: the header fields are set, m_Pixels stays empty and the
    // result is true.
    if (_Image.m_iBitDepth != 8 || _Image.m_iInterlace != PNG_INTERLACE_NONE ||
        (_Image.m_iColorType & PNG_COLOR_MASK_PALETTE))
        return true;
    // Grey becomes three equal channels, and grey with alpha becomes four bytes per pixel.
    if (!(_Image.m_iColorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(_pPng);
    // Must follow the transformation above, so that the row size counts the expanded channels: a
    // grey row 5 pixels wide takes 15 bytes, not 5.
    png_read_update_info(_pPng, _pInfo);
    const size_t uRowBytes = png_get_rowbytes(_pPng, _pInfo);
    _Image.m_Pixels.resize(uRowBytes * uHeight);
    _Rows.resize(uHeight);
    // Set only after the resize, since a later reallocation would leave the row pointers dangling.
    for (png_uint_32 y = 0; y < uHeight; ++y)
        _Rows[y] = _Image.m_Pixels.data() + y * uRowBytes;
    png_read_image(_pPng, _Rows.data());
    // Reads on to the end of the file, so an error in a chunk behind the pixels also makes the
    // result false.
    png_read_end(_pPng, nullptr);
    return true;
}

bool WriteImage(png_structp _pPng, png_infop _pInfo, uint32_t _uWidth, uint32_t _uHeight, int _iColorType,
                const std::vector<uint8_t>& _Pixels, int _iFilter, std::vector<png_bytep>& _Rows)
{
    if (setjmp(png_jmpbuf(_pPng)))
        return false;
    // Indexed by the PNG filter number 0 to 4; the values are libpng's mask bits, not those
    // numbers.
    static const int Filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                                  PNG_FILTER_PAETH};
    png_set_IHDR(_pPng, _pInfo, _uWidth, _uHeight, 8, _iColorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(_pPng, PNG_FILTER_TYPE_BASE, _iFilter < 0 ? PNG_ALL_FILTERS : Filters[_iFilter]);
    png_write_info(_pPng, _pInfo);
    // Rows are taken as packed without padding: 24 bytes of R, G, B at height 2 give 12 bytes per
    // row, 4 pixels.
    const size_t uRowBytes = _Pixels.size() / _uHeight;
    _Rows.resize(_uHeight);
    for (uint32_t y = 0; y < _uHeight; ++y)
        _Rows[y] = const_cast<png_bytep>(_Pixels.data() + y * uRowBytes);
    png_write_image(_pPng, _Rows.data());
    png_write_end(_pPng, nullptr);
    return true;
}

uint32_t Crc(const uint8_t* _pData, size_t _uSize, uint32_t _uCrc = 0)
{
    return uint32_t(crc32(_uCrc, _pData, uInt(_uSize)));
}

// PNG stores its integers with the high byte first: 258 becomes 0, 0, 1, 2.
void PushBigEndian(std::vector<uint8_t>& _Out, uint32_t _uValue)
{
    _Out.push_back(uint8_t(_uValue >> 24));
    _Out.push_back(uint8_t(_uValue >> 16));
    _Out.push_back(uint8_t(_uValue >> 8));
    _Out.push_back(uint8_t(_uValue));
}
} // namespace

bool DecodeWithLibpng(const uint8_t* _pData, size_t _uSize, SLibpngImage& _Image)
{
    // Clears what an earlier decode left, so old pixels or error text cannot pass for this file's.
    _Image = SLibpngImage();
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &_Image, &StoreError, &IgnoreWarning);
    if (!pPng)
        return false;
    png_infop pInfo = png_create_info_struct(pPng);
    // Lives in this frame, below which ReadImage runs, so it is still valid after a jump.
    SMemoryReader reader{_pData, _uSize, 0};
    png_set_read_fn(pPng, &reader, &ReadFromMemory);
    std::vector<png_bytep> rows;
    const bool bRead = pInfo && ReadImage(pPng, pInfo, _Image, rows);
    // Runs after success and failure alike. The info struct is passed only if it was created.
    png_destroy_read_struct(&pPng, pInfo ? &pInfo : nullptr, nullptr);
    return bRead;
}

std::vector<uint8_t> EncodeWithLibpng(uint32_t _uWidth, uint32_t _uHeight, int _iColorType,
                                      const std::vector<uint8_t>& _Pixels, int _iFilter)
{
    std::vector<uint8_t> out;
    SLibpngImage error;
    // Only gives StoreError a place to write; the text is dropped and the caller sees an empty
    // vector.
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, &StoreError, &IgnoreWarning);
    if (!pPng)
        return {};
    png_infop pInfo = png_create_info_struct(pPng);
    png_set_write_fn(pPng, &out, &WriteToVector, &FlushNothing);
    std::vector<png_bytep> rows;
    const bool bWritten =
        pInfo && WriteImage(pPng, pInfo, _uWidth, _uHeight, _iColorType, _Pixels, _iFilter, rows);
    png_destroy_write_struct(&pPng, pInfo ? &pInfo : nullptr);
    // A failed write may have left the start of a file in out, so that is discarded.
    return bWritten ? out : std::vector<uint8_t>();
}

std::vector<uint8_t> ReadFileBytes(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    if (!file)
        return {};
    // Stream buffer iterators take the bytes as they are; formatted reading would skip whitespace
    // values.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

CPngBuilder& CPngBuilder::Signature()
{
    static const uint8_t Bytes[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    m_Bytes.insert(m_Bytes.end(), Bytes, Bytes + 8);
    return *this;
}

// Writes length, type, data and CRC. The type must have at least four characters, and exactly four
// are used. An empty IEND chunk takes 4 + 4 + 0 + 4 = 12 bytes.
CPngBuilder& CPngBuilder::Chunk(const char* _pType, const std::vector<uint8_t>& _Data)
{
    PushBigEndian(m_Bytes, uint32_t(_Data.size()));
    const size_t uTypeOffset = m_Bytes.size();
    m_Bytes.insert(m_Bytes.end(), _pType, _pType + 4);
    m_Bytes.insert(m_Bytes.end(), _Data.begin(), _Data.end());
    // The CRC covers type and data but not the length, so it starts at the type's offset. An
    // offset is kept rather than a pointer because the inserts may reallocate.
    PushBigEndian(m_Bytes, Crc(m_Bytes.data() + uTypeOffset, 4 + _Data.size()));
    return *this;
}

// Gives the 13 data bytes of IHDR, 4 + 4 + 5, without checking them, so a test can ask for values
// that no valid file has.
CPngBuilder& CPngBuilder::Header(uint32_t _uWidth, uint32_t _uHeight, uint8_t _uDepth, uint8_t _uColorType,
                                 uint8_t _uCompression, uint8_t _uFilter, uint8_t _uInterlace)
{
    std::vector<uint8_t> data;
    PushBigEndian(data, _uWidth);
    PushBigEndian(data, _uHeight);
    data.push_back(_uDepth);
    data.push_back(_uColorType);
    data.push_back(_uCompression);
    data.push_back(_uFilter);
    data.push_back(_uInterlace);
    return Chunk("IHDR", data);
}

CPngBuilder& CPngBuilder::ImageData(const std::vector<uint8_t>& _Raw)
{
    return Chunk("IDAT", Compress(_Raw));
}

std::vector<uint8_t> CPngBuilder::Compress(const std::vector<uint8_t>& _Raw)
{
    // The upper bound on the compressed size; compress2 replaces it with the real one, to which
    // the vector is then cut.
    uLongf uSize = compressBound(uLong(_Raw.size()));
    std::vector<uint8_t> out(uSize);
    compress2(out.data(), &uSize, _Raw.data(), uLong(_Raw.size()), Z_DEFAULT_COMPRESSION);
    out.resize(uSize);
    return out;
}
} // namespace TestSupport

#pragma once

// libpng as a test-only oracle and encoder for the PNG decoder's tests (the
// program itself never links libpng), and a builder of hand-made PNG files
// whose chunks and filtered rows a test chooses byte by byte.

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{
// An image as libpng reads it without transformations, except that grey is
// expanded to R, G, B (with png_set_gray_to_rgb).
struct SLibpngImage
{
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    int m_iBitDepth = 0;
    int m_iColorType = 0;
    int m_iInterlace = 0;
    // Rows top to bottom, R, G, B or R, G, B, A bytes; filled only for 8-bit,
    // non-interlaced, non-palette images.
    std::vector<uint8_t> m_Pixels;
    // libpng's error text when it refused the file.
    std::string m_strError;
};

// Reads the header and, for the images our decoder handles, the pixels. False
// when libpng refuses the file.
bool DecodeWithLibpng(const uint8_t* _pData, size_t _uSize, SLibpngImage& _Image);

// Encodes 8-bit pixels (1, 2, 3 or 4 bytes per pixel by colour type 0, 4, 2 or
// 6) with libpng, forcing the row filter (0 None .. 4 Paeth) on every row; a
// negative filter lets libpng choose one per row, as image tools do.
std::vector<uint8_t> EncodeWithLibpng(uint32_t _uWidth, uint32_t _uHeight, int _iColorType,
                                      const std::vector<uint8_t>& _Pixels, int _iFilter);

// Reads a whole file; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& _strPath);

// Assembles a PNG chunk by chunk (CRCs are computed, though the decoder
// ignores them).
class CPngBuilder
{
public:
    CPngBuilder() { Signature(); }
    CPngBuilder& Signature();
    CPngBuilder& Chunk(const char* _pType, const std::vector<uint8_t>& _Data);
    CPngBuilder& Header(uint32_t _uWidth, uint32_t _uHeight, uint8_t _uDepth, uint8_t _uColorType,
                        uint8_t _uCompression = 0, uint8_t _uFilter = 0, uint8_t _uInterlace = 0);
    // One IDAT holding the zlib stream of the raw (already filtered) rows.
    CPngBuilder& ImageData(const std::vector<uint8_t>& _Raw);
    CPngBuilder& End() { return Chunk("IEND", {}); }

    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

    // The zlib stream of the bytes.
    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& _Raw);

private:
    std::vector<uint8_t> m_Bytes;
};
} // namespace TestSupport

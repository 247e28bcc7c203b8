#pragma once

// libpng as the test oracle for the engine's PNG writer (the product has no libpng).

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace RenderTest
{
// Decodes a PNG file into R, G, B, A bytes; false when libpng refuses it.
inline bool DecodePng(const std::string& _strPath, std::vector<uint8_t>& _Rgba, uint32_t& _uWidth,
                      uint32_t& _uHeight)
{
    png_image Image = {};
    Image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&Image, _strPath.c_str()))
        return false;
    Image.format = PNG_FORMAT_RGBA;
    _Rgba.resize(PNG_IMAGE_SIZE(Image));
    if (!png_image_finish_read(&Image, nullptr, _Rgba.data(), 0, nullptr))
    {
        png_image_free(&Image);
        return false;
    }
    _uWidth = Image.width;
    _uHeight = Image.height;
    return true;
}

// pngcheck's verdict (true when it is not installed).
inline bool PngCheckAccepts(const std::string& _strPath)
{
    if (std::system("command -v pngcheck >/dev/null 2>&1") != 0)
        return true;
    return std::system(("pngcheck -q '" + _strPath + "' >/dev/null 2>&1").c_str()) == 0;
}
} // namespace RenderTest

/*
 * Turns the bytes of a PNG file into a texture, or into an error when that cannot be done. The
 * size is read straight from the header first, so that an oversized image is refused before the
 * decoder runs. The decoder then fills a local image, whose size and format are set on the texture
 * before Create takes over the pixels. The decoder reports by result code alone; the first switch
 * settles success and short files, the second picks the codes that also fail a check after their
 * log line.
 */
#include "engine/render/PngLoader.h"

#include "engine/render/PngDecoder.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceLog.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/Conversions.h"
#include "foundation/NativePath.h"

#include <cstring>
#include <utility>

namespace Engine
{
namespace
{
// The width and height the header gives (big-endian, behind the signature and
// the IHDR chunk's length and type), when the file is long enough to hold them.
bool ReadHeaderSize(const uint8_t* _pBytes, uint32_t _uSize, uint32_t& _uWidth, uint32_t& _uHeight)
{
    // 24 bytes are the 8 of the signature, 4 each of chunk length and chunk type, and the two
    // 4-byte sizes. On false the outputs keep their values and the decoder is left to judge the
    // file.
    if (_uSize < 24 || std::memcmp(_pBytes, CPngDecoder::Signature, sizeof(CPngDecoder::Signature)) != 0)
        return false;
    const auto Big = [_pBytes](uint32_t _uAt)
    {
        // Each byte is widened before its shift, since a plain int shifted by 24 could run into
        // the sign bit. The bytes 0, 0, 4, 0 give 1024.
        return (uint32_t(_pBytes[_uAt]) << 24) | (uint32_t(_pBytes[_uAt + 1]) << 16) |
               (uint32_t(_pBytes[_uAt + 2]) << 8) | uint32_t(_pBytes[_uAt + 3]);
    };
    _uWidth = Big(16);
    _uHeight = Big(20);
    return true;
}
} // namespace

void CPngLoader::Decode(const uint8_t* _pBytes, uint32_t _uSize, const CResourceHandle& _Handle)
{
    CTypedResourceHandle<CTexture> texture(_Handle);
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    // Four bytes are counted per pixel whatever the colour type, and the product is taken in 64
    // bits so that large sizes cannot wrap. 4096 x 4096 x 4 is exactly 64 MiB and still passes.
    if (ReadHeaderSize(_pBytes, _uSize, uWidth, uHeight) &&
        (uWidth > MaxTextureSide || uHeight > MaxTextureSide ||
         uint64_t(uWidth) * uHeight * 4 > MaxTextureBytes))
    {
        LogResource(Base::ToNativePath(texture->GetName()) + ": the texture is " + Base::ConvertToString(uWidth) +
                        " x " + Base::ConvertToString(uHeight) + " pixels, more than " +
                        Base::ConvertToString(MaxTextureSide) + " on a side: it is not loaded",
                    Base::LogLevel::Error);
        return;
    }
    CPngImage image;
    const PngResult::Type eResult = CPngDecoder::Decode(_pBytes, _uSize, image);
    switch (eResult)
    {
    case PngResult::Ok:
        texture->SetWidth(image.m_uWidth);
        texture->SetHeight(image.m_uHeight);
        texture->SetFormat(image.m_uFormat);
        if (!texture->Create(std::move(image.m_Pixels)))
            LogResource(texture->GetName() + ": the texture could not be created", Base::LogLevel::Error);
        return;
    // Returning here, ahead of the log line below, is what keeps such files silent.
    case PngResult::TooShort:
        return;
    default:
        break;
    }
    // Every other result is an error; its log line names the file (the failed
    // checks below keep their own texts).
    LogResource(Base::ToNativePath(texture->GetName()) + ": " + CPngDecoder::GetResultText(eResult),
                Base::LogLevel::Error);
    switch (eResult)
    {
    case PngResult::BadSignature:
        Base::FailCheck("pngHeader[i] == fileHeader[i]", "Incorrect header for a PNG");
    case PngResult::UnhandledDepth:
        Base::FailCheck("header.m_Depth == 8", "Unhandled PNG format");
    case PngResult::Interlaced:
        Base::FailCheck("header.m_InterlaceMethod == 0", "Interlaced PNG are not handled");
    case PngResult::BadFilterMethod:
        Base::FailCheck("header.m_FilterMethod == 0", "Filter method on PNG is not handled");
    case PngResult::BadCompressionMethod:
        Base::FailCheck("header.m_CompressionMethod == 0", "Compression method on PNG is not handled");
    case PngResult::Indexed:
        Base::FailCheck("0", "Indexed PNG not handled");
    // Codes such as Truncated or UnhandledColorType end with the log line as their only report.
    default:
        return;
    }
}
} // namespace Engine

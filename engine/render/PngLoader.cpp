#include "engine/render/PngLoader.h"

#include "engine/render/PngDecoder.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceLog.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"

namespace Engine
{
void CPngLoader::Decode(const uint8_t* _pBytes, uint32_t _uSize, const CResourceHandle& _Handle)
{
    CTypedResourceHandle<CTexture> texture(_Handle);
    CPngImage image;
    const PngResult::Type eResult = CPngDecoder::Decode(_pBytes, _uSize, image);
    switch (eResult)
    {
    case PngResult::Ok:
        texture->SetWidth(image.m_uWidth);
        texture->SetHeight(image.m_uHeight);
        texture->SetFormat(image.m_uFormat);
        if (!texture->Create(image.m_Pixels))
            LogResource(texture->GetName() + ": the texture could not be created", Base::LogLevel::Error);
        return;
    case PngResult::TooShort:
        return;
    default:
        break;
    }
    // Every other result is an error; its log line names the file (the failed
    // checks below keep their own texts).
    LogResource(texture->GetName() + ": " + CPngDecoder::GetResultText(eResult), Base::LogLevel::Error);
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
    default:
        return;
    }
}
} // namespace Engine

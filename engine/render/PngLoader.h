#pragma once

// Engine::CPngLoader: the "png" loader: the file's bytes go through the
// program's own decoder (PngDecoder.h) and become the texture (format 1 for
// R, G, B, format 3 for R, G, B, A, which the texture stores as B, G, R, A).
//
// Unhandled PNG kinds are failed checks, as the engine has always refused
// them: a wrong signature ("Incorrect header for a PNG"), a bit depth other
// than 8 ("Unhandled PNG format"), interlacing, another filter or compression
// method, and palettes ("Indexed PNG not handled"). A file of 32 bytes or less
// is left unloaded silently; a damaged file (truncated, bad sizes, bad image
// data) is left unloaded with an error in the log. So is, before any decoding,
// an image wider or taller than MaxTextureSide pixels or whose decoded pixels
// would take more than MaxTextureBytes; the error names the file and its size.

#include "engine/render/TextureLoader.h"

#include <cstdint>

namespace Engine
{
class CPngLoader : public CTextureLoader
{
    ZK_DECLARE_TYPE(CPngLoader, CTextureLoader)

    static constexpr uint32_t MaxTextureSide = 4096;
    static constexpr uint64_t MaxTextureBytes = uint64_t(64) << 20;

    void Decode(const uint8_t* _pBytes, uint32_t _uSize, const CResourceHandle& _Handle) override;
};

using CPngLoaderFactory = CTypedResourceLoaderFactory<CPngLoader>;
} // namespace Engine

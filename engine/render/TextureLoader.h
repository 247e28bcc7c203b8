#pragma once

// The loaders of image files. Engine::CTextureLoader hands the file's bytes
// (in place when the reader holds them whole) to Decode, which sets the texture's size and format and creates
// it. Only PNG has a decoder (CPngLoader, PngLoader.h); the "bmp", "dds", "jpg"
// and "tga" loaders decode nothing: such a texture is left uncreated and
// "unsupported image format" is logged.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Base
{
class CBuffer;
}

namespace Engine
{
class CTextureLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTextureLoader, CResourceLoader)

    // When the texture is not created yet: reads _uSize bytes and decodes them.
    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    // The texture of that name (made through the renderer).
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
    // Decodes the file bytes into the texture. Here nothing is decoded: the
    // texture stays uncreated and "unsupported image format" is logged.
    virtual void Decode(const uint8_t* _pBytes, uint32_t _uSize, const CResourceHandle& _Handle);
};

class CBmpLoader : public CTextureLoader
{
    ZK_DECLARE_TYPE(CBmpLoader, CTextureLoader)
};
class CDdsLoader : public CTextureLoader
{
    ZK_DECLARE_TYPE(CDdsLoader, CTextureLoader)
};
class CJpgLoader : public CTextureLoader
{
    ZK_DECLARE_TYPE(CJpgLoader, CTextureLoader)
};
class CTgaLoader : public CTextureLoader
{
    ZK_DECLARE_TYPE(CTgaLoader, CTextureLoader)
};

using CBmpLoaderFactory = CTypedResourceLoaderFactory<CBmpLoader>;
using CDdsLoaderFactory = CTypedResourceLoaderFactory<CDdsLoader>;
using CJpgLoaderFactory = CTypedResourceLoaderFactory<CJpgLoader>;
using CTgaLoaderFactory = CTypedResourceLoaderFactory<CTgaLoader>;
} // namespace Engine

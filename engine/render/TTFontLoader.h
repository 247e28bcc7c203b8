#pragma once

// Engine::CTTFontLoader: the "ttf" loader. It reads nothing from the file: the
// font resource (a system font, SystemFont.h) is created 15 points high,
// neither bold nor italic.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Engine
{
class CTTFontLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTTFontLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CTTFontLoaderFactory = CTypedResourceLoaderFactory<CTTFontLoader>;
} // namespace Engine

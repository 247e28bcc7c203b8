#pragma once

// The "tvkmaterial" format: a text tree with
//   Diffuse <texture file>           loaded through the resource manager
//   UV <left> <top> <right> <bottom> the UV rectangle (four numbers, single blanks)
//   Flags <name>|<name>...           optional; "Additive" (case-sensitive) is 1
// Engine::CTvkMaterialLoader fills a CMaterial from it; a missing "Diffuse" or
// "UV", or fewer than four UV numbers, loads with defaults (no texture, 0 for
// the missing numbers) and a logged error. Engine::CTvkMaterialSaver writes
// one back ("Flags" only when the flags are not 0; only "Additive" has a name).

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
class CTvkMaterialLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkMaterialLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;

    // "Additive" pieces of a "|"-separated text give 1; other pieces nothing.
    static uint32_t FlagsFromText(const Base::CString& _strText);
    // "Additive" when bit 1 is set, else the empty text.
    static Base::CString FlagsToText(uint32_t _uFlags);
};

class CTvkMaterialSaver : public CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkMaterialSaver, CResourceSaver)

    void Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkMaterialLoaderFactory = CTypedResourceLoaderFactory<CTvkMaterialLoader>;
using CTvkMaterialSaverFactory = CTypedResourceSaverFactory<CTvkMaterialSaver>;
} // namespace Engine

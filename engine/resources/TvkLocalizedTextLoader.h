#pragma once

// Engine::CTvkLocalizedTextLoader: the loader of "tvklocalizedtexts" files (text
// tree with the resource header): the root holds one localized-text section
// (LocalizedTexts.h). Load adds every text entry, then every resource entry,
// in document order, to the table.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Engine
{
class CTvkLocalizedTextLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkLocalizedTextLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    // Get or create the CLocalizedTexts of the name.
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CTvkLocalizedTextLoaderFactory = CTypedResourceLoaderFactory<CTvkLocalizedTextLoader>;
} // namespace Engine

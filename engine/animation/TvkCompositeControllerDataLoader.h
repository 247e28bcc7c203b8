#pragma once

// The "tvkcompositecontroller" format: a text tree holding one node below the
// root, "Skeleton", with the skeleton section (SkeletonSection.h). A file
// without "Skeleton", or whose "Skeleton" has no child, fails the check
// "Cannot Find Skeleton node in composite controller" or "Cannot Find root
// joint node in composite controller".

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
class CTvkCompositeControllerDataLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkCompositeControllerDataLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkCompositeControllerDataSaver : public CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkCompositeControllerDataSaver, CResourceSaver)

    void Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkCompositeControllerDataLoaderFactory =
    CTypedResourceLoaderFactory<CTvkCompositeControllerDataLoader>;
using CTvkCompositeControllerDataSaverFactory = CTypedResourceSaverFactory<CTvkCompositeControllerDataSaver>;
} // namespace Engine

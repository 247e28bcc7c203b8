#pragma once

// The "tvkvfx" format, a text tree whose keys are found by a depth-first
// search from the root, each optional:
//   CompositeController <file>   the figure (controller or skin data)
//   Animation <file>             what it plays
//   Loop <bool>                  true when the text, upper-cased, is "TRUE"
// An absent key leaves the empty handle, or no loop. There is no saver.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Engine
{
class CTvkVfxDataLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkVfxDataLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CTvkVfxDataLoaderFactory = CTypedResourceLoaderFactory<CTvkVfxDataLoader>;
} // namespace Engine

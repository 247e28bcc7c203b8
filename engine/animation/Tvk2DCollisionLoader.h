#pragma once

// The "tvk2dcollision" format: a text tree whose direct root children "Rect"
// and "Disk" are the shapes, in any number and order (other names, and shapes
// nested deeper, are ignored):
//   Rect: "Min" x y and "Max" x y, each (0, 0) when missing;
//   Disk: "Center" x y ((0, 0) when missing) and "Radius" (0 when missing).
// The keys may sit at any depth inside their shape; a missing number reads as 0.
// The saver writes every rectangle, then every disk.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
class CTvk2DCollisionLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvk2DCollisionLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvk2DCollisionSaver : public CResourceSaver
{
    ZK_DECLARE_TYPE(CTvk2DCollisionSaver, CResourceSaver)

    void Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvk2DCollisionLoaderFactory = CTypedResourceLoaderFactory<CTvk2DCollisionLoader>;
using CTvk2DCollisionSaverFactory = CTypedResourceSaverFactory<CTvk2DCollisionSaver>;
} // namespace Engine

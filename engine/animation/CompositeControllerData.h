#pragma once

// Engine::CCompositeControllerData: the resource a composite controller is made
// from: a bare skeleton (the "tvkcompositecontroller" format, or the SWF
// importer, fills its joints). Skin data extends it with a mesh.

#include "engine/animation/Skeleton.h"
#include "engine/resources/Resource.h"

#include <memory>

namespace Engine
{
class CCompositeControllerData : public IResource
{
    ZK_DECLARE_TYPE(CCompositeControllerData, IResource)

    // With a skeleton whose root is "ROOT".
    CCompositeControllerData();
    ~CCompositeControllerData() override;

    // A new, empty instance (for the loader registry).
    static CCompositeControllerData* CreateResource() { return new CCompositeControllerData(); }

    CSkeleton* GetSkeleton() const { return m_pSkeleton.get(); }

private:
    std::unique_ptr<CSkeleton> m_pSkeleton;
};
} // namespace Engine

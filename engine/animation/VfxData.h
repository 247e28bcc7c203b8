#pragma once

// Engine::CVfxData: a visual effect as the "tvkvfx" format gives it: the
// figure (composite controller or skin data; none is allowed), the animation
// it plays and whether it loops.

#include "engine/animation/Animation.h"
#include "engine/animation/CompositeControllerData.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

namespace Engine
{
class CVfxData : public IResource
{
    ZK_DECLARE_TYPE(CVfxData, IResource)

    // Empty handles, no loop.
    CVfxData() = default;
    ~CVfxData() override = default;
    static CVfxData* CreateResource() { return new CVfxData(); }

    const CTypedResourceHandle<CCompositeControllerData>& GetCompositeController() const { return m_Controller; }
    void SetCompositeController(const CTypedResourceHandle<CCompositeControllerData>& _Controller)
    {
        m_Controller = _Controller;
    }
    const CTypedResourceHandle<CAnimation>& GetAnimation() const { return m_Animation; }
    void SetAnimation(const CTypedResourceHandle<CAnimation>& _Animation) { m_Animation = _Animation; }
    bool IsLooping() const { return m_bLoop; }
    void SetLoop(bool _bLoop) { m_bLoop = _bLoop; }

private:
    CTypedResourceHandle<CCompositeControllerData> m_Controller;
    CTypedResourceHandle<CAnimation> m_Animation;
    bool m_bLoop = false;
};
} // namespace Engine

#pragma once

// Engine::CRtcData: a real-time cinematic as the "tvkrtc" format gives it: the
// frame rectangle the backgrounds are drawn in, the figure (composite
// controller or skin data) and the scenes in playing order.

#include "engine/animation/Animation.h"
#include "engine/animation/CompositeControllerData.h"
#include "engine/render/Material.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/Rect.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// One scene: the animation the figure plays, over an optional background.
class CRtcScene
{
public:
    CTypedResourceHandle<CMaterial> m_Background;
    CTypedResourceHandle<CAnimation> m_Animation;
    bool m_bLoop = false;
    // When the scene ends, everything imported into the figure during it is removed.
    bool m_bCleanAtEnd = false;
};

class CRtcData : public IResource
{
    ZK_DECLARE_TYPE(CRtcData, IResource)

    // An empty frame, no figure, no scene.
    CRtcData() = default;
    ~CRtcData() override = default;
    static CRtcData* CreateResource() { return new CRtcData(); }

    // (min x, min y, max x, max y).
    const Maths::CRect& GetFrame() const { return m_Frame; }
    void SetFrame(const Maths::CRect& _Frame) { m_Frame = _Frame; }
    const CTypedResourceHandle<CCompositeControllerData>& GetCompositeController() const { return m_Controller; }
    void SetCompositeController(const CTypedResourceHandle<CCompositeControllerData>& _Controller)
    {
        m_Controller = _Controller;
    }
    uint32_t GetSceneCount() const { return uint32_t(m_Scenes.size()); }
    // The scene at the index, which must be below the count.
    const CRtcScene& GetScene(uint32_t _uIndex) const;
    void AddScene(const CRtcScene& _Scene) { m_Scenes.push_back(_Scene); }

private:
    Maths::CRect m_Frame{0.0f, 0.0f, 0.0f, 0.0f};
    CTypedResourceHandle<CCompositeControllerData> m_Controller;
    std::vector<CRtcScene> m_Scenes;
};
} // namespace Engine

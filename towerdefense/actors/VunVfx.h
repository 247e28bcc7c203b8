#pragma once

// TD::CVunVfx: a visual effect drawn by the map among its actors, in the
// depth order of its render layer: 3 behind every actor ("Back" messages), 4
// among the actors by y (unmarked messages, the flame thrower), 5 in front of
// them ("Front" messages, the zapper's beam), 6 above that (weather, tesla
// arcs). Its key is ((layer << 11) | t) << 18 | 0x28000, t being the effect's
// y + 1 truncated, unless a fixed key was set.
//
// Showing (when it plays) puts the effect on its map's renderables, once;
// hiding (when it finishes) takes it off and forgets the map. It takes
// itself off the map when it goes. Weak pointers to it answer null once it
// is deleted (the effects manager deletes finished effects).
//
//     auto* pEffect = new TD::CVunVfx(pMap, data, 4);
//     pEffect->SetPosition(vWhere);
//     pEffect->Play();            // the manager deletes it when it is done

#include "towerdefense/field/RenderableByMap.h"

#include "engine/animation/Vfx.h"

#include "foundation/WeakPtr.h"

#include <cstdint>

namespace TD
{
class CMap;

class CVunVfx : public Engine::CVfx, public IRenderableByMap, public Base::CWeakTarget
{
    ZK_DECLARE_TYPE2(CVunVfx, Engine::CVfx, IRenderableByMap)

    CVunVfx(CMap* _pMap, const Engine::CTypedResourceHandle<Engine::CVfxData>& _Data, int32_t _iLayer);
    // Leaves the map's renderables.
    ~CVunVfx() override;

    void Render(Engine::CRenderer& _Renderer) override { Engine::CVfx::Render(_Renderer); }
    void Show() override;
    void Hide() override;
    uint32_t GetRenderDepth() const override;
    // True: the map that draws an effect deletes it when it goes.
    bool IsOwnedByMap() const override { return true; }
    // The key becomes fixed, whatever the position.
    void SetRenderDepth(uint32_t _uDepth);

    CMap* GetMap() const { return m_pMap; }
    int32_t GetLayer() const { return m_iLayer; }

private:
    CMap* m_pMap = nullptr;
    int32_t m_iLayer = 0;
    uint32_t m_uFixedDepth = 0;
    bool m_bDepthFixed = false;
    bool m_bListed = false;
};
} // namespace TD

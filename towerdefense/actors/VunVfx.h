#pragma once

// TD::CVunVfx: a visual effect drawn by the map among its actors, in the
// depth order of its render layer (3 behind the actors, 4 among them by y, 5
// and 6 in front). It takes itself off its map's renderables when it goes.

#include "towerdefense/actors/RenderableByMap.h"

#include "engine/resources/ResourceHandle.h"

#include <cstdint>

namespace Engine
{
class CVfxData;
}

namespace TD
{
class CMap;

class CVunVfx : public IRenderableByMap
{
    ZK_DECLARE_TYPE(CVunVfx, IRenderableByMap)

    CVunVfx(CMap* _pMap, const Engine::CTypedResourceHandle<Engine::CVfxData>& _Data, int32_t _iLayer);
    // Leaves the map's renderables.
    ~CVunVfx() override;

    void Render(Engine::CRenderer& _Renderer) override;
    // ((layer << 11) | t) << 18 | 0x28000, t being the effect's y + 1 truncated.
    uint32_t GetRenderDepth() const override;

    CMap* GetMap() const { return m_pMap; }

private:
    Engine::CTypedResourceHandle<Engine::CVfxData> m_Data;
    CMap* m_pMap = nullptr;
    int32_t m_iLayer = 0;
};
} // namespace TD

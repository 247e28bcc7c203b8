#pragma once

// TD::CVunTrail: a trail drawn by its map behind every actor (its key is
// always 0x60000000). It is on the map's renderables from its construction to
// its destruction; its owner feeds it (CTrail::AddSample, CTrail::Update).

#include "towerdefense/field/RenderableByMap.h"

#include "engine/animation/Trail.h"

#include <cstdint>

namespace TD
{
class CMap;

class CVunTrail : public Engine::CTrail, public IRenderableByMap
{
    ZK_DECLARE_TYPE2(CVunTrail, Engine::CTrail, IRenderableByMap)

    // Adds itself to the map's renderables (a null map: drawn by none).
    CVunTrail(const Engine::CTypedResourceHandle<Engine::CTrailData>& _Data, CMap* _pMap);
    // Leaves the map's renderables.
    ~CVunTrail() override;

    void Render(Engine::CRenderer& _Renderer) override { Engine::CTrail::Render(_Renderer); }
    uint32_t GetRenderDepth() const override { return 0x60000000u; }

    CMap* GetMap() const { return m_pMap; }

private:
    CMap* m_pMap = nullptr;
};
} // namespace TD

#include "towerdefense/actors/VunVfx.h"

#include "towerdefense/level/Map.h"

namespace TD
{
CVunVfx::CVunVfx(CMap* _pMap, const Engine::CTypedResourceHandle<Engine::CVfxData>& _Data, int32_t _iLayer)
    : m_Data(_Data), m_pMap(_pMap), m_iLayer(_iLayer)
{
}

CVunVfx::~CVunVfx()
{
    if (m_pMap)
        m_pMap->RemoveRenderable(this);
}

void CVunVfx::Render(Engine::CRenderer& /*_Renderer*/) {}

uint32_t CVunVfx::GetRenderDepth() const
{
    // The effect stands at y = 0 until it is positioned.
    const uint32_t uT = 1;
    return ((uint32_t(m_iLayer) << 11 | uT) << 18) | 0x28000u;
}
} // namespace TD

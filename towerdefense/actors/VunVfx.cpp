/*
 * Lists an effect on its map while it is shown and computes its draw key. Hide drops the map
 * pointer, so a later Show does not list the effect again.
 */
#include "towerdefense/actors/VunVfx.h"

#include "towerdefense/field/Map.h"

#include <cmath>

namespace TD
{
CVunVfx::CVunVfx(CMap* _pMap, const Engine::CTypedResourceHandle<Engine::CVfxData>& _Data, int32_t _iLayer)
    : Engine::CVfx(_Data), m_pMap(_pMap), m_iLayer(_iLayer)
{
}

CVunVfx::~CVunVfx()
{
    ReleaseWeakReferences();
    if (m_pMap)
        m_pMap->RemoveRenderable(this);
}

void CVunVfx::Show()
{
    Engine::CVfx::Show();
    if (m_pMap && !m_bListed)
    {
        m_pMap->AddRenderable(this);
        m_bListed = true;
    }
}

void CVunVfx::Hide()
{
    Engine::CVfx::Hide();
    if (m_pMap)
        m_pMap->RemoveRenderable(this);
    m_bListed = false;
    m_pMap = nullptr;
}

uint32_t CVunVfx::GetRenderDepth() const
{
    if (m_bDepthFixed)
        return m_uFixedDepth;
    const double dT = std::trunc(double(GetTransform().GetPosition().y) + 1.0);
    // A y outside the int32 range, or NaN, counts as 0, since converting it would be undefined.
    const uint32_t uT = dT > -2147483648.0 && dT < 2147483647.0 ? uint32_t(int32_t(dT)) : 0u;
    // Layer 4 at y 99.5 gives t = 100 and the key 0x81928000.
    return ((uint32_t(m_iLayer) << 11 | uT) << 18) | 0x28000u;
}

void CVunVfx::SetRenderDepth(uint32_t _uDepth)
{
    m_bDepthFixed = true;
    m_uFixedDepth = _uDepth;
}
} // namespace TD

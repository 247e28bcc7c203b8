/*
 * Ties a trail's place among its map's renderables to its own lifetime, so the map must outlive
 * the trail.
 */
#include "towerdefense/actors/VunTrail.h"

#include "towerdefense/field/Map.h"

namespace TD
{
CVunTrail::CVunTrail(const Engine::CTypedResourceHandle<Engine::CTrailData>& _Data, CMap* _pMap)
    : Engine::CTrail(_Data), m_pMap(_pMap)
{
    if (m_pMap)
        m_pMap->AddRenderable(this);
}

CVunTrail::~CVunTrail()
{
    if (m_pMap)
        m_pMap->RemoveRenderable(this);
}
} // namespace TD

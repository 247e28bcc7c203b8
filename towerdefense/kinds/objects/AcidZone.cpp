/*
 * Spreads a modifier to the creeps around a fixed point until its time is up. The constructor
 * hands the zone to the map, which from then on updates and finally deletes it, while the zone
 * itself owns its effect through a weak pointer. The two resources are independent: without the
 * effect data the acid still works unseen, and without the modifier data the zone only shows its
 * effect.
 */
#include "towerdefense/kinds/objects/AcidZone.h"

#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/kinds/creeps/Creep.h"

#include "game/Game.h"
#include "game/Modifier.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace TD
{
namespace
{
constexpr uint32_t AcidRadiusParam = 41;
constexpr uint32_t AcidLifetimeParam = 42;
constexpr int32_t AcidEffectLayer = 5;

// The resource of the game resource path when it is a T; an invalid handle
// (with an error) when it is of another kind.
template <class T> Engine::CTypedResourceHandle<T> LoadAcidResource(uint32_t _uPath)
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    if (!pManager)
        return Engine::CTypedResourceHandle<T>();
    const Engine::CResourceHandle handle = pManager->LoadResource(GetGameResourcePath(_uPath));
    if (!handle.IsValid())
        return Engine::CTypedResourceHandle<T>();
    // The kind is checked before the typed handle is made. A missing manager or a failed load
    // returns earlier, without a message from here.
    if (!handle.Get()->IsKindOf(T::StaticTypeId()))
    {
        Base::CLogger::GetInstance().Log("The acid zone's game resource " + Base::ConvertToString(_uPath) +
                                             " is not of the expected kind: it is left out",
                                         Base::LogLevel::Error);
        return Engine::CTypedResourceHandle<T>();
    }
    return Engine::CTypedResourceHandle<T>(handle);
}
} // namespace

CAcidZone::CAcidZone(const Maths::CFloat2& _vPosition, CMap* _pMap)
    : m_pMap(_pMap), m_vPosition(_vPosition),
      m_EffectData(LoadAcidResource<Engine::CVfxData>(ResourcePath::AcidZoneVfx)),
      m_ModifierData(LoadAcidResource<Game::CModifierData>(ResourcePath::AcidModifier))
{
    if (m_pMap)
        m_pMap->AddZone(this);
    if (m_EffectData.IsValid())
    {
        auto* pEffect = new CVunVfx(m_pMap, m_EffectData, AcidEffectLayer);
        m_pEffect = pEffect;
        pEffect->SetPosition(m_vPosition);
        pEffect->Play();
    }
}

CAcidZone::~CAcidZone()
{
    // The weak pointer gives null when the effect has already been deleted elsewhere, which
    // prevents a second delete. The effect goes before the handle to the data it was made from.
    if (CVunVfx* pEffect = m_pEffect.Get())
    {
        m_pEffect.Reset();
        delete pEffect;
    }
    m_EffectData.Release();
    m_ModifierData.Release();
}

bool CAcidZone::Update(float _fDt)
{
    m_fElapsed += _fDt;
    // Checked before the creeps are served, so the last update gives no modifier: with a lifetime
    // of 5 and steps of 2, the updates at 2 and 4 apply it and the one at 6 removes the zone.
    if (GetGameParam(AcidLifetimeParam) <= m_fElapsed)
    {
        if (m_pMap)
            m_pMap->RemoveZone(this);
        return false;
    }
    if (m_pMap && m_ModifierData.IsValid() && m_ModifierData->IsLoaded())
    {
        const CMap& map = *m_pMap;
        // The reach is decided by tile, not by each creep's own distance. The walk passes the
        // column first, but GetCreepsOnTile takes the row first.
        map.ForEachTileInRadius(m_vPosition, GetGameParam(AcidRadiusParam), [&](uint8_t _uColumn, uint8_t _uRow) {
            // A copy: the walk stays valid whatever a new modifier sets off.
            const std::vector<CCreep*> creeps = map.GetCreepsOnTile(_uRow, _uColumn);
            for (CCreep* pCreep : creeps)
                pCreep->AddModifier(Game::CreateModifier(m_ModifierData));
        });
    }
    return true;
}
} // namespace TD

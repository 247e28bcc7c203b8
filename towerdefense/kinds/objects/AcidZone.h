#pragma once

// TD::CAcidZone: the pool of acid an acid trap leaves on the field, a map
// zone (MapZone.h). For game parameter 42 seconds it shows its effect (game
// resource path 10, render layer 5) and, in every update, gives each creep
// filed on a tile within game parameter 41 tiles of its centre a new
// modifier of the data of game resource path 11 (a creep that already has it
// has it restarted). It applies nothing while the modifier data is still
// loading. At the first update at or past its lifetime it asks the map to
// remove it, and the map deletes it after its zone update; the effect goes
// with it.
//
// Created with new; the zone hands itself to the map at once:
//
//     new TD::CAcidZone(vPosition, pMap);

#include "towerdefense/field/MapZone.h"

#include "engine/animation/VfxData.h"
#include "engine/resources/ResourceHandle.h"

#include "game/ModifierData.h"

#include "foundation/2DVector.h"
#include "foundation/WeakPtr.h"

namespace TD
{
class CMap;
class CVunVfx;

class CAcidZone : public IMapZone
{
    ZK_DECLARE_TYPE(CAcidZone, IMapZone)

    // Loads its two resources, joins the map's zones and plays its effect at
    // the position. Resources of another kind are left out with an error.
    CAcidZone(const Maths::CFloat2& _vPosition, CMap* _pMap);
    // Deletes the effect when it is still there.
    ~CAcidZone() override;

    // The time grows; at the lifetime the zone asks to be removed (false);
    // otherwise the creeps in reach get the modifier (true).
    bool Update(float _fDt) override;

    float GetElapsed() const { return m_fElapsed; }
    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    CVunVfx* GetEffect() const { return m_pEffect.Get(); }

private:
    float m_fElapsed = 0.0f;
    CMap* m_pMap = nullptr;
    // The effects manager may have deleted a finished one-shot effect.
    Base::CWeakPtr<CVunVfx> m_pEffect;
    Maths::CFloat2 m_vPosition;
    Engine::CTypedResourceHandle<Engine::CVfxData> m_EffectData;
    Engine::CTypedResourceHandle<Game::CModifierData> m_ModifierData;
};
} // namespace TD

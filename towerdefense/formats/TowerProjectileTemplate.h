/*
 * Holds a projectile's description as an engine resource: two typed handles and three values, each
 * with its own getter and setter. The setters store what they are given without checking it, so a
 * caller that needs limits must apply them first. The getters for the handles and the size return
 * references into the template, which last no longer than it does.
 */
#pragma once

// TD::CTowerProjectileTemplate: the template of what a tower fires (not a game
// actor): its picture, size, speed, life time and the effect played where it
// hits.

#include "engine/animation/VfxData.h"
#include "engine/render/Material.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"

namespace TD
{
class CTowerProjectileTemplate : public Engine::IResource
{
    ZK_DECLARE_TYPE(CTowerProjectileTemplate, Engine::IResource)

    CTowerProjectileTemplate() = default;
    ~CTowerProjectileTemplate() override = default;
    // Hands over a raw pointer from new with the values at their defaults; the caller takes charge
    // of its lifetime.
    static CTowerProjectileTemplate* CreateResource() { return new CTowerProjectileTemplate(); }

    const Engine::CTypedResourceHandle<Engine::CVfxData>& GetImpactEffect() const { return m_ImpactEffect; }
    void SetImpactEffect(const Engine::CTypedResourceHandle<Engine::CVfxData>& _Effect)
    {
        m_ImpactEffect = _Effect;
    }
    const Engine::CTypedResourceHandle<Engine::CMaterial>& GetMaterial() const { return m_Material; }
    void SetMaterial(const Engine::CTypedResourceHandle<Engine::CMaterial>& _Material)
    {
        m_Material = _Material;
    }
    const Maths::CFloat2& GetSize() const { return m_Size; }
    void SetSize(const Maths::CFloat2& _Size) { m_Size = _Size; }
    // World units per second.
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float _fSpeed) { m_fSpeed = _fSpeed; }
    // Seconds.
    float GetMaxLifeTime() const { return m_fMaxLifeTime; }
    void SetMaxLifeTime(float _fLifeTime) { m_fMaxLifeTime = _fLifeTime; }

private:
    Engine::CTypedResourceHandle<Engine::CVfxData> m_ImpactEffect;
    Engine::CTypedResourceHandle<Engine::CMaterial> m_Material;
    Maths::CFloat2 m_Size{1.0f, 1.0f};
    // With the defaults a projectile covers 1 world unit: speed 1 for 1 second.
    float m_fSpeed = 1.0f;
    float m_fMaxLifeTime = 1.0f;
};
} // namespace TD

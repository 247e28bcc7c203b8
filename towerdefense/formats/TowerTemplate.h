/*
 * Extends the deck element template with a block of tuning numbers and two resource references,
 * which keep their defaults until the setters replace them. The tuning is exchanged as one value,
 * while the references are typed, so the generated object is given by an actor template and the
 * fired one by a projectile template.
 */
#pragma once

// TD::CTowerTemplate: the template of a tower, a deck element with its tuning,
// the object it generates and the projectile it fires.

#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/formats/TowerParams.h"
#include "towerdefense/formats/TowerProjectileTemplate.h"

namespace TD
{
class CTowerTemplate : public CTDActorFromDeckTemplate
{
    ZK_DECLARE_TYPE(CTowerTemplate, CTDActorFromDeckTemplate)

    CTowerTemplate() = default;
    ~CTowerTemplate() override = default;
    static CTowerTemplate* CreateResource() { return new CTowerTemplate(); }

    const CTowerParams& GetParams() const { return m_Params; }
    // Replaces the whole block: to change one number, copy GetParams(), change the copy and pass
    // it back, or the other numbers are overwritten too.
    void SetParams(const CTowerParams& _Params) { m_Params = _Params; }

    const Engine::CTypedResourceHandle<CTDActorTemplate>& GetGeneratedObjectTemplate() const
    {
        return m_GeneratedObjectTemplate;
    }
    void SetGeneratedObjectTemplate(const Engine::CTypedResourceHandle<CTDActorTemplate>& _Template)
    {
        m_GeneratedObjectTemplate = _Template;
    }
    const Engine::CTypedResourceHandle<CTowerProjectileTemplate>& GetFiredObjectTemplate() const
    {
        return m_FiredObjectTemplate;
    }
    void SetFiredObjectTemplate(const Engine::CTypedResourceHandle<CTowerProjectileTemplate>& _Template)
    {
        m_FiredObjectTemplate = _Template;
    }

private:
    CTowerParams m_Params;
    Engine::CTypedResourceHandle<CTDActorTemplate> m_GeneratedObjectTemplate;
    Engine::CTypedResourceHandle<CTowerProjectileTemplate> m_FiredObjectTemplate;
};
} // namespace TD

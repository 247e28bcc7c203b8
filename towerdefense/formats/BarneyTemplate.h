#pragma once

// TD::CBarneyTemplate: the template of Barney, who generates gears.

#include "towerdefense/formats/GearTemplate.h"

namespace TD
{
class CBarneyTemplate : public CTDActorTemplate
{
    ZK_DECLARE_TYPE(CBarneyTemplate, CTDActorTemplate)

    CBarneyTemplate() = default;
    ~CBarneyTemplate() override = default;
    static CBarneyTemplate* CreateResource() { return new CBarneyTemplate(); }

    // The gear Barney generates.
    const Engine::CTypedResourceHandle<CGearTemplate>& GetGeneratedCog() const { return m_GeneratedCog; }
    void SetGeneratedCog(const Engine::CTypedResourceHandle<CGearTemplate>& _Cog) { m_GeneratedCog = _Cog; }
    // Seconds between two gears.
    float GetGenerationDelay() const { return m_fGenerationDelay; }
    void SetGenerationDelay(float _fDelay) { m_fGenerationDelay = _fDelay; }
    // The most gears of his on the field at once.
    uint32_t GetCogLimit() const { return m_uCogLimit; }
    void SetCogLimit(uint32_t _uLimit) { m_uCogLimit = _uLimit; }

private:
    Engine::CTypedResourceHandle<CGearTemplate> m_GeneratedCog;
    float m_fGenerationDelay = 0.0f;
    uint32_t m_uCogLimit = 0;
};
} // namespace TD

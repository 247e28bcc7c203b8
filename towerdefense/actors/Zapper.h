#pragma once

// TD::CZapper: the player's beam tool, with the template of its look, timings,
// sounds and effects.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/ZapperTemplate.h"

#include "engine/resources/ResourceHandle.h"

namespace TD
{
class CZapper : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CZapper, CPlayerSkill)

    CZapper() = default;
    ~CZapper() override = default;

    const Engine::CTypedResourceHandle<CZapperTemplate>& GetTemplate() const { return m_Template; }
    void SetTemplate(const Engine::CTypedResourceHandle<CZapperTemplate>& _Template) { m_Template = _Template; }

private:
    Engine::CTypedResourceHandle<CZapperTemplate> m_Template;
};
} // namespace TD

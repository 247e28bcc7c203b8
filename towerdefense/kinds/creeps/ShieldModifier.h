#pragma once

// TD::CShieldModifier: the buff that shields a creep (handed out by the
// professor's shield skill over the shared "ShieldSkillModifier" data). Given
// its creep it raises the creep's shield; when its time runs out it asks the
// shield to end. It changes no value. A zap that bursts the shield deletes the
// modifier without its end.

#include "game/Modifier.h"

namespace TD
{
class CCreep;

class CShieldModifier : public Game::CBuff
{
    ZK_DECLARE_TYPE(CShieldModifier, Game::CBuff)

    using Game::CBuff::CBuff;
    ~CShieldModifier() override = default;

    float GetValue() const override { return 0.0f; }
    float GetBaseValue() const override { return 0.0f; }
    void SetValue(float /*_fValue*/) override {}
    void Apply(float /*_fDt*/) override {}
    // The creep's shield ends.
    void OnEnd() override;
    // The target must be a creep (a failed "Bad cast" check otherwise); its
    // shield is raised.
    void SetTarget(Game::IAlterable* _pTarget) override;

    CCreep* GetCreep() const { return m_pCreep; }

private:
    CCreep* m_pCreep = nullptr;
};
} // namespace TD

#pragma once

// TD::CGenerator: the "Generator" tower. It never shoots: each time its
// charge reaches ShootingDelay x the delay factor it fires (the charge kept
// as a tower's is), and
// the "DoEvent" message (type 5) of its "Fire" animation makes a gear (the
// template's generated object) in its spawn-from-tower state.
//
// The delay factor depends on how many generators exist when it is asked
// (this one included), n: game parameter 38 for n up to parameter 36, 39 for
// n up to parameter 37, 40 above. A generator starts with an empty charge.

#include "towerdefense/kinds/towers/Tower.h"

namespace TD
{
class CGenerator : public CTower
{
    ZK_DECLARE_TYPE(CGenerator, CTower)

    // An empty charge; one more generator.
    explicit CGenerator(const TowerTemplateHandle& _Template);
    // One generator less.
    ~CGenerator() override;

    // The actor's handling, then the gear on "DoEvent".
    void OnAnimationMessage(const Engine::CAnimationMessage& _Message) override;
    CCreep* FindTarget(uint32_t /*_uRange*/) override { return nullptr; }
    // ShootingDelay x the delay factor.
    float GetShotDelay() const override;
    bool HasTarget() const override { return true; }
    bool IsGenerator() const override { return true; }

    static float GetDelayFactor();
    // The generators in existence.
    static uint32_t GetGeneratorCount() { return s_uGeneratorCount; }

private:
    static inline uint32_t s_uGeneratorCount = 0;
};
} // namespace TD

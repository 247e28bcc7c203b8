#pragma once

// TD::CFlameThrower: the "FlameThrower" kind, a tower that fires continuously:
// always ready, in Fire it retargets and burns its target at every update
// (ImpactPower x the previous frame time x the heat factor, with the
// template's modifiers) behind a flame effect pointed at it.
//
// Heat level 0 to 2: firing without a break heats it to level 1 after game
// parameter 31 seconds and to level 2 after parameters 31 + 32 (overclocked
// twice as fast); idle for parameter 33 seconds (overclocked: twice as long)
// it cools back to 0. A level changes the animations and sounds to their
// "Charge<level>" variants, the flame effect (game resource paths 13 to 15)
// and the damage factor (1, parameter 34, parameter 35). Going down or
// freezing puts it back to level 0 at once. Without a target the flame goes
// out, the heat stays. The parameters are read at each use.
//
// A flame effect that has finished (one-shot data) is started again at the
// next shot.

#include "towerdefense/kinds/towers/ChargedTower.h"

namespace TD
{
class CFlameThrower : public CChargedTower
{
    ZK_DECLARE_TYPE(CFlameThrower, CTower)

    using CChargedTower::CChargedTower;
    ~CFlameThrower() override;

    bool Update(float _fDt) override;
    void Destroy() override;
    void Shoot() override;
    void OnDismantlingStarted() override;
    void OnWentDown() override;
    void OnFrozen() override;

    // A new level replays the state's animation and restarts the flame and
    // the "Shoot" sound in the new variant.
    void SetLevel(int32_t _iLevel);
    void StopFlame() { StopEffect(); }
    CVunVfx* GetFlame() const { return m_pVfx.Get(); }
    float GetFiringTime() const { return m_fFiringTime; }
    float GetCoolingTime() const { return m_fCoolingTime; }

private:
    void StartFlame();
    void AimFlame();

    float m_fFiringTime = 0.0f;
    float m_fCoolingTime = 0.0f;
};
} // namespace TD

#pragma once

// TD::CTesla: the "Tesla" kind, a tower that fires continuously: always ready,
// in Fire it retargets and strikes its target at every update (ImpactPower x
// the previous frame time, with the template's modifiers) behind an arc
// effect (game resource path 16) stretched to the target (scale = distance /
// game parameter 63, read once; 1 when that parameter is 0).
//
// While it does not shoot (and is not down) it charges: after game parameter
// 52 seconds it reaches level 1, then after parameter 53 more seconds (the
// time is not reset by a level change) level 2, never above; overclocked it
// charges twice as fast. A level changes the animations and sounds to their
// "Charge<level>" variants. Its next shot adds a bolt (effect paths 17 and 18)
// worth ImpactPower x parameter 50 or 51 and drops it back to level 0. Going
// down or freezing resets it to level 0.

#include "towerdefense/kinds/towers/ChargedTower.h"

namespace TD
{
class CTesla : public CChargedTower
{
    ZK_DECLARE_TYPE(CTesla, CTower)

    explicit CTesla(const TowerTemplateHandle& _Template);
    ~CTesla() override;

    bool Update(float _fDt) override;
    void Destroy() override;
    void Shoot() override;
    void OnDismantlingStarted() override;
    void OnWentDown() override;
    void OnFrozen() override;

    // Nothing when unchanged or 3 or more; replays the state's animation.
    void SetLevel(int32_t _iLevel);
    float GetLevelTime() const { return m_fLevelTime; }
    void StopArc() { StopEffect(); }
    CVunVfx* GetArc() const { return m_pVfx.Get(); }

private:
    // Aims the effect at the target and stretches it over the distance.
    void AimAndStretch(CVunVfx& _Effect);
    // The arc and the "Shoot" sound stopped, back to level 0 uncharged.
    void Discharge();

    float m_fLevelTime = 0.0f;
    float m_fArcLength = 0.0f;
};
} // namespace TD

#pragma once

// TD::CCow: a cow grazing on its pasture, the creeps' objective.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/kinds/CreepObjective.h"

namespace TD
{
class CCow : public CTDActor, public ICreepObjective
{
    ZK_DECLARE_TYPE2(CCow, CTDActor, ICreepObjective)

    using CTDActor::CTDActor;
    ~CCow() override = default;

    bool IsFlying() const { return m_bFlying; }
    void SetFlying() { m_bFlying = true; }
    void ClearFlying() { m_bFlying = false; }
    // The current speed and the normal one.
    virtual float GetSpeed() const { return m_fSpeed; }
    virtual float GetBaseSpeed() const { return m_fBaseSpeed; }
    virtual void SetSpeed(float _fSpeed) { m_fSpeed = _fSpeed; }

    // The tool's VisitCow.
    void Accept(CPlayerSkill* _pTool) override
    {
        if (_pTool)
            _pTool->VisitCow(this);
    }

protected:
    float m_fBaseSpeed = 0.0f;
    float m_fSpeed = 0.0f;
    bool m_bFlying = false;
};
} // namespace TD

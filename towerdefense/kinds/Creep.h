#pragma once

// TD::CCreep: the base of the alien creeps that walk the map's paths to the
// pastures and carry cows off.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActor.h"

namespace TD
{
class CCreep : public CTDActor
{
    ZK_DECLARE_TYPE(CCreep, CTDActor)

    using CTDActor::CTDActor;
    ~CCreep() override = default;

    // A hit's damage (the creep's health is its kind's).
    virtual void TakeDamage(float /*_fAmount*/) {}
    // How dangerous the creep is now (the towers aim at the highest).
    float GetThreat() const { return m_fThreat; }
    // How far the creep has come along its path.
    float GetPathDistance() const { return m_fPathDistance; }
    // The shield bubble (raised by the shield modifier).
    bool HasShield() const { return m_bShielded; }

    // The tool's VisitCreep.
    void Accept(CPlayerSkill* _pTool) override
    {
        if (_pTool)
            _pTool->VisitCreep(this);
    }

protected:
    float m_fThreat = 0.0f;
    float m_fPathDistance = 0.0f;
    bool m_bShielded = false;
};
} // namespace TD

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

    virtual void TakeDamage(float _f) { m_fDamage += _f; }
    float GetThreat() const { return m_fThreat; }
    float GetPathDistance() const { return m_fPathDistance; }
    bool HasShield() const { return m_bShield; }
    float m_fDamage = 0, m_fThreat = 0, m_fPathDistance = 0; bool m_bShield = false;
    // The tool's VisitCreep.
    void Accept(CPlayerSkill* _pTool) override
    {
        if (_pTool)
            _pTool->VisitCreep(this);
    }
};
} // namespace TD

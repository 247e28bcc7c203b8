#pragma once

// TD::CFridge: the "Fridge" kind, a tower that prefers, among creeps of equal
// threat, those that do not carry its effects yet: a creep's score is its
// threat less 0.1 for each of the template's modifiers it already carries.

#include "towerdefense/kinds/towers/Tower.h"

namespace TD
{
class CFridge : public CTower
{
    ZK_DECLARE_TYPE(CFridge, CTower)

    using CTower::CTower;
    ~CFridge() override = default;

    float GetTargetScore(CCreep* _pCreep, float _fThreat) const override;
};
} // namespace TD

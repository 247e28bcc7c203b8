#pragma once

// TD::CStove: the "Radiator" kind. It keeps frost away from the towers within
// its range: always ready and always with a target, it stays in Fire and at
// every update sets their frost rate to game parameter 14 for their next
// update, or, overclocked, breaks their frost. It never freezes by exposure
// and does nothing while down or frozen (its down states do not shoot).

#include "towerdefense/kinds/towers/Tower.h"

namespace TD
{
class CStove : public CTower
{
    ZK_DECLARE_TYPE(CStove, CTower)

    using CTower::CTower;
    ~CStove() override = default;

    CCreep* FindTarget(uint32_t /*_uRange*/) override { return nullptr; }
    // The charge and target are left as they are.
    void Shoot() override;
    bool IsReadyToShoot() const override { return true; }
    bool HasTarget() const override { return true; }
    bool CanFreeze() const override { return false; }
};
} // namespace TD

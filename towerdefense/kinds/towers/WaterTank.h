#pragma once

// TD::CWaterTank: the "Sprinkler" kind. While a tower within its range is
// down, it fires: at every update it raises their down-recovery factor for
// their next update to at least game parameter 46 (47 overclocked), so their
// down phase ends after DownDuration / that factor. Always ready; its own
// down states do not shoot, so it never speeds up its own recovery.

#include "towerdefense/kinds/towers/Tower.h"

namespace TD
{
class CWaterTank : public CTower
{
    ZK_DECLARE_TYPE(CWaterTank, CTower)

    using CTower::CTower;
    ~CWaterTank() override = default;

    CCreep* FindTarget(uint32_t /*_uRange*/) override { return nullptr; }
    void Shoot() override;
    bool IsReadyToShoot() const override { return true; }
    // A tower within range is down.
    bool HasTarget() const override;
};
} // namespace TD

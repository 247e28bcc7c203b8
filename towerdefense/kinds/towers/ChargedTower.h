#pragma once

// TD::CChargedTower: the base of the towers that fire continuously (the flame
// thrower and the tesla). Always ready to shoot, each shot counts for the
// frame time of the update before it; a charge level above 0 plays the
// animations and sounds in their "Charge<level>" variants; one effect pointed
// at the target (the flame, the arc) is held weakly, so one that has finished
// is never touched again. The kinds keep their own type ids (this class adds
// none).

#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/kinds/towers/Tower.h"

#include "foundation/WeakPtr.h"

#include <cstdint>

namespace TD
{
class CChargedTower : public CTower
{
public:
    using CTower::CTower;

    // The tower's update, then the frame time is kept for the next shot.
    bool Update(float _fDt) override;
    // Level 0: the name; above: name + "Charge" + level.
    Base::CString GetVariantName(const Base::CString& _strName) const override;
    // The deck element's names; the tower states' at every level.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    bool IsReadyToShoot() const override { return true; }

    int32_t GetLevel() const { return m_iLevel; }
    // The highest charge level.
    static constexpr int32_t TopLevel = 2;

protected:
    // A new level replays the current state's animation in its variant; false
    // (nothing done) when the level is unchanged.
    bool ChangeLevel(int32_t _iLevel);
    // Stops the effect and forgets it.
    void StopEffect();

    int32_t m_iLevel = 0;
    Base::CWeakPtr<CVunVfx> m_pVfx;
    // The frame time of the last update, which the next shot counts for.
    float m_fLastFrameTime = 0.0f;
};
} // namespace TD

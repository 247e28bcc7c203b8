#pragma once

// TD::CTDActorVacuumedState: an actor pulled in by the vacuum skill. Entered,
// it plays the actor's "BeingVacuumed" animation, whose length is the travel
// time; each update moves every axis that has not arrived by
// (target - coordinate) x min(1, dt / remaining), so the actor glides in a
// straight line to the actor's vacuum target and arrives when the time is up.
// Once both axes have arrived (at the latest on the first update after the
// travel time, at once without the animation), the actor's states are popped
// and its parent destroys it; an actor without parent is only emptied of its
// states and stops (logged).

#include "towerdefense/actors/TDActorState.h"

namespace TD
{
class CTDActorVacuumedState : public CTDActorState
{
    ZK_DECLARE_TYPE(CTDActorVacuumedState, CTDActorState)

    CTDActorVacuumedState() = default;
    ~CTDActorVacuumedState() override = default;

    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;

    // Seconds, the length of the "BeingVacuumed" animation.
    float GetTravelTime() const { return m_fTravelTime; }

    // The animation it plays.
    static constexpr const char* AnimationName = "BeingVacuumed";

private:
    float m_fTravelTime = 0.0f;
};
} // namespace TD

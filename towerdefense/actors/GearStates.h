#pragma once

// The states of a gear (TD::CGear). Each plays the gear animation of its name
// on entry; a change of state replaces the current one.
//
//   spawn (from a tower / from Barney)  animation over -> Idle
//   Idle      grabbed -> Grabbed; else expired -> Despawn; else alerting -> Alert
//   Alert     grabbed -> Grabbed; else expired -> Despawn
//   Grabbed   animation over -> GoToGUI
//   GoToGUI   ("TravelToGUI") each axis eases a fraction min(1, 7 x dt) of
//             the way to (game parameter 15, game parameter 16) while it is
//             more than 4 units away; once both are within 4 -> Register
//             (the gear is not moved onto the point)
//   Register  animation over -> the player's AddCogs(value), then removal
//   Despawn   animation over -> off the map's object lists, then removal

#include "towerdefense/actors/TDActorKindState.h"

#include "foundation/2DVector.h"
#include "foundation/String.h"

namespace TD
{
class CGear;

class CGearStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CGearStateParams, CTDActorStateParams)

    explicit CGearStateParams(CGear* _pGear = nullptr);
    ~CGearStateParams() override = default;

    CGear* m_pGear = nullptr;
};

class CGearState : public CTDActorKindState<CGear, CGearStateParams, &CGearStateParams::m_pGear>
{
    ZK_DECLARE_TYPE(CGearState, CTDActorState)

    CGear* GetGear() const { return m_pActor; }

protected:
    // Grabbed -> Grabbed, else expired -> Despawn; whether the state changed.
    bool LeaveWhenGrabbedOrExpired();
};

class CGearSpawnState : public CGearState
{
    ZK_DECLARE_TYPE(CGearSpawnState, CGearState)
    bool Update(float _fDt) override;
};

class CGearSpawnFromTowerState : public CGearSpawnState
{
    ZK_DECLARE_TYPE(CGearSpawnFromTowerState, CGearSpawnState)
    const char* GetAnimationName() const override { return "SpawnFromTower"; }
};

class CGearSpawnFromBarneyState : public CGearSpawnState
{
    ZK_DECLARE_TYPE(CGearSpawnFromBarneyState, CGearSpawnState)
    const char* GetAnimationName() const override { return "SpawnFromBarney"; }
};

class CGearIdleState : public CGearState
{
    ZK_DECLARE_TYPE(CGearIdleState, CGearState)
    const char* GetAnimationName() const override { return "Idle"; }
    bool Update(float _fDt) override;
};

class CGearAlertState : public CGearState
{
    ZK_DECLARE_TYPE(CGearAlertState, CGearState)
    const char* GetAnimationName() const override { return "Alert"; }
    bool Update(float _fDt) override;
};

class CGearGrabbedState : public CGearState
{
    ZK_DECLARE_TYPE(CGearGrabbedState, CGearState)
    const char* GetAnimationName() const override { return "Grabbed"; }
    bool Update(float _fDt) override;
};

class CGearGoToGUIState : public CGearState
{
    ZK_DECLARE_TYPE(CGearGoToGUIState, CGearState)
    const char* GetAnimationName() const override { return "TravelToGUI"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    const Maths::CFloat2& GetTarget() const { return m_vTarget; }

private:
    Maths::CFloat2 m_vTarget;
};

class CGearRegisterState : public CGearState
{
    ZK_DECLARE_TYPE(CGearRegisterState, CGearState)
    const char* GetAnimationName() const override { return "Register"; }
    bool Update(float _fDt) override;
};

class CGearDespawnState : public CGearState
{
    ZK_DECLARE_TYPE(CGearDespawnState, CGearState)
    const char* GetAnimationName() const override { return "Despawn"; }
    bool Update(float _fDt) override;
};
} // namespace TD

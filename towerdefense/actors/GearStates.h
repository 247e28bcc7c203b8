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

#include "towerdefense/actors/TDActorState.h"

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

class CGearState : public CTDActorState
{
    ZK_DECLARE_TYPE(CGearState, CTDActorState)

    // The parameters must be CGearStateParams ("Bad cast, object type is not
    // this one" otherwise).
    bool Init(const Base::CStateParams* _pParams) override;

    CGear* GetGear() const { return m_pGear; }

protected:
    // Replaces this state by a new T for the same gear.
    template <class T> void ChangeTo();
    // Plays the animation and keeps its length.
    void PlayAnimation(const char* _pName);

    CGear* m_pGear = nullptr;
    float m_fAnimationLength = 0.0f;
};

class CGearSpawnState : public CGearState
{
    ZK_DECLARE_TYPE(CGearSpawnState, CGearState)

    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    virtual const char* GetAnimationName() const = 0;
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
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CGearAlertState : public CGearState
{
    ZK_DECLARE_TYPE(CGearAlertState, CGearState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CGearGrabbedState : public CGearState
{
    ZK_DECLARE_TYPE(CGearGrabbedState, CGearState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CGearGoToGUIState : public CGearState
{
    ZK_DECLARE_TYPE(CGearGoToGUIState, CGearState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    const Maths::CFloat2& GetTarget() const { return m_vTarget; }

private:
    Maths::CFloat2 m_vTarget;
};

class CGearRegisterState : public CGearState
{
    ZK_DECLARE_TYPE(CGearRegisterState, CGearState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CGearDespawnState : public CGearState
{
    ZK_DECLARE_TYPE(CGearDespawnState, CGearState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};
} // namespace TD

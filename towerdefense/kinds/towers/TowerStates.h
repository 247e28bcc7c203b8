#pragma once

// The states of a tower (TD::CTower). Each plays the tower animation of its
// name (through the tower's variant name) on entry and keeps its length (0
// without such an animation, so a state waiting for it moves on at its first
// update).
//
// Every state's update first runs the shared base update: elapsed time += dt;
// a tower being dismantled pushes CTowerDisassembleState over a state that
// allows it (and stops there); a frozen tower changes to CTowerFrozenState
// (the destruction state ignores it: a tower being destroyed stays so);
// otherwise the charge grows by dt (2 x dt overclocked).
//
//   Setup             animation over -> Idle
//   Idle              overclocked -> BeginOverclocked; ready with a target -> Fire
//   Fire              ("Shoot" sound while in it) shoots when ready; animation
//                     over -> BeginOverclocked / stay (ready with a target) / Idle
//   BeginOverclocked  animation over -> FireOverclocked (ready with a target) / IdleOverclocked
//   IdleOverclocked   overclock time >= OverclockDuration -> GoDown, EndOverclocked;
//                     ready with a target -> FireOverclocked
//   FireOverclocked   shoots as Fire; animation over -> (overclock over) GoDown,
//                     EndOverclocked / stay / IdleOverclocked
//   EndOverclocked -> BeginDown -> Down, each when its animation is over
//   Down              not down any more, or elapsed >= the down duration -> EndDown
//   EndDown           animation over -> Idle; leaving it ends the down phase
//   Frozen            (animation stopped) ice gone -> IdleOverclocked / Idle
//                     (down) / Down (then EndDown at once)
//   Disassemble       (pushed) dismantling stopped -> popped, the state below
//                     resumes with its animation restarted
//   Destruction       animation over -> the tower is removed

#include "towerdefense/actors/TDActorKindState.h"

namespace TD
{
class CTower;

class CTowerStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CTowerStateParams, CTDActorStateParams)

    explicit CTowerStateParams(CTower* _pTower = nullptr);
    ~CTowerStateParams() override = default;

    CTower* m_pTower = nullptr;
};

class CTowerState : public CTDActorKindState<CTower, CTowerStateParams, &CTowerStateParams::m_pTower>
{
    ZK_DECLARE_TYPE(CTowerState, CTDActorState)

    // The shared base update (see the file comment).
    bool Update(float _fDt) override;

    // While the tower is down, its update sets the skin's animation speed to
    // the recovery factor unless the top state keeps it.
    virtual bool KeepsAnimationSpeed() const { return false; }
    virtual bool AllowsDismantling() const { return true; }
    // Whether the base update hands a frozen tower over to the frozen state.
    virtual bool NoticesFreezing() const { return true; }

    CTower* GetTower() const { return m_pActor; }

protected:
    // When ready: the target search, whose creep (when it finds one) becomes
    // the target.
    void Retarget();
    // When ready: retarget, shoot at a target, and retarget again when still ready.
    void FireStep();
};

class CTowerSetupState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerSetupState, CTowerState)
    const char* GetAnimationName() const override { return "Setup"; }
    bool Update(float _fDt) override;
};

class CTowerIdleState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerIdleState, CTowerState)
    const char* GetAnimationName() const override { return "Idle"; }
    bool Update(float _fDt) override;
};

class CTowerFireState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerFireState, CTowerState)
    const char* GetAnimationName() const override { return "Fire"; }
    void OnEnter(Base::CState* _pPrevious) override;
    void OnLeave(Base::CState* _pNext) override;
    bool Update(float _fDt) override;
};

class CTowerBeginOverclockedState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerBeginOverclockedState, CTowerState)
    const char* GetAnimationName() const override { return "BeginOverclocked"; }
    bool Update(float _fDt) override;
};

class CTowerIdleOverclockedState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerIdleOverclockedState, CTowerState)
    const char* GetAnimationName() const override { return "IdleOverclocked"; }
    bool Update(float _fDt) override;
};

class CTowerFireOverclockedState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerFireOverclockedState, CTowerState)
    const char* GetAnimationName() const override { return "FireOverclocked"; }
    bool Update(float _fDt) override;
};

class CTowerEndOverclockedState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerEndOverclockedState, CTowerState)
    const char* GetAnimationName() const override { return "EndOverclocked"; }
    bool Update(float _fDt) override;
};

class CTowerBeginDownState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerBeginDownState, CTowerState)
    const char* GetAnimationName() const override { return "BeginDown"; }
    bool KeepsAnimationSpeed() const override { return true; }
    bool Update(float _fDt) override;
};

class CTowerDownState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerDownState, CTowerState)
    const char* GetAnimationName() const override { return "Down"; }
    bool Update(float _fDt) override;
};

class CTowerEndDownState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerEndDownState, CTowerState)
    const char* GetAnimationName() const override { return "EndDown"; }
    void OnLeave(Base::CState* _pNext) override;
    bool Update(float _fDt) override;
};

class CTowerFrozenState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerFrozenState, CTowerState)
    const char* GetAnimationName() const override { return ""; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CTowerDisassembleState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerDisassembleState, CTowerState)
    const char* GetAnimationName() const override { return "Disassembled"; }
    bool AllowsDismantling() const override { return false; }
    bool Update(float _fDt) override;
};

class CTowerDestructionState : public CTowerState
{
    ZK_DECLARE_TYPE(CTowerDestructionState, CTowerState)
    const char* GetAnimationName() const override { return "Destroy"; }
    bool AllowsDismantling() const override { return false; }
    bool NoticesFreezing() const override { return false; }
    bool Update(float _fDt) override;
};
} // namespace TD

#pragma once

// The states of a cow. Each plays its animation when it is entered (L, the
// length SetAnimation gave) and decides in its update:
//
//   Idle        "Idle" (a first state starts at a random time of it); a cow
//               a helicowpter lifted as it grazed: TakeOff (it lands where
//               it stands, so no cow stays flying, out of every creep's
//               reach, for the rest of the level); a cow without pasture
//               that finds one to reach: ComeBack
//   Grabbed     "Grabbed"; after L: Carried
//   Carried     "Carried"; abducted: Abducted
//   Abducted    "Abduction"; after L: removed from the level
//   Dropped     "Dropped"; after L: ComeBack
//   ComeBack    "ComeBack"; walks back (below)
//   StartRun    "StartRun"; after L: Run
//   Run         "Run"; walks back (below)
//   TakeOff     "TakeOff" (flying); after L: Fly
//   Fly         "Fly"; flies back along the path (game parameter 56 tiles per
//               second) for at most game parameter 55 s, then Land
//   Land        "Land"; after L: ComeBack; leaving ends the flight
//   TeleportIn  pushed; "CarriedTeleportIn" or "TeleportIn" (teleporting);
//               after L: TeleportOut
//   TeleportOut "CarriedTeleportOut" or "TeleportOut"; placed at the first
//               other "PortalDummy" tile in row order; after L: pop; leaving
//               ends the teleport
//
// Walking back (ComeBack and Run): at the path start with no pasture to
// reach: Idle; at the path start: straight to the pasture; flying: TakeOff; at
// an open portal: push TeleportIn; ComeBack sped up: StartRun, Run no longer
// sped up: ComeBack; else back along the path at its speed.

#include "towerdefense/actors/TDActorKindState.h"

namespace TD
{
class CCow;

class CCowStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CCowStateParams, CTDActorStateParams)

    explicit CCowStateParams(CCow* _pCow = nullptr);
    ~CCowStateParams() override = default;

    CCow* m_pCow = nullptr;
};

class CCowState : public CTDActorKindState<CCow, CCowStateParams, &CCowStateParams::m_pCow>
{
    ZK_DECLARE_TYPE(CCowState, CTDActorState)

    CCow* GetCow() const { return m_pActor; }
};

class CCowIdleState : public CCowState
{
    ZK_DECLARE_TYPE(CCowIdleState, CCowState)
    const char* GetAnimationName() const override { return "Idle"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CCowGrabbedState : public CCowState
{
    ZK_DECLARE_TYPE(CCowGrabbedState, CCowState)
    const char* GetAnimationName() const override { return "Grabbed"; }
    bool Update(float _fDt) override;
};

class CCowCarriedState : public CCowState
{
    ZK_DECLARE_TYPE(CCowCarriedState, CCowState)
    const char* GetAnimationName() const override { return "Carried"; }
    bool Update(float _fDt) override;
};

class CCowAbductedState : public CCowState
{
    ZK_DECLARE_TYPE(CCowAbductedState, CCowState)
    const char* GetAnimationName() const override { return "Abduction"; }
    bool Update(float _fDt) override;
};

class CCowDroppedState : public CCowState
{
    ZK_DECLARE_TYPE(CCowDroppedState, CCowState)
    const char* GetAnimationName() const override { return "Dropped"; }
    bool Update(float _fDt) override;
};

class CCowComeBackState : public CCowState
{
    ZK_DECLARE_TYPE(CCowComeBackState, CCowState)
    const char* GetAnimationName() const override { return "ComeBack"; }
    bool Update(float _fDt) override;
};

class CCowStartRunState : public CCowState
{
    ZK_DECLARE_TYPE(CCowStartRunState, CCowState)
    const char* GetAnimationName() const override { return "StartRun"; }
    bool Update(float _fDt) override;
};

class CCowRunState : public CCowState
{
    ZK_DECLARE_TYPE(CCowRunState, CCowState)
    const char* GetAnimationName() const override { return "Run"; }
    bool Update(float _fDt) override;
};

class CCowTakeOffState : public CCowState
{
    ZK_DECLARE_TYPE(CCowTakeOffState, CCowState)
    const char* GetAnimationName() const override { return "TakeOff"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CCowFlyState : public CCowState
{
    ZK_DECLARE_TYPE(CCowFlyState, CCowState)
    const char* GetAnimationName() const override { return "Fly"; }
    bool Update(float _fDt) override;
};

class CCowLandState : public CCowState
{
    ZK_DECLARE_TYPE(CCowLandState, CCowState)
    const char* GetAnimationName() const override { return "Land"; }
    bool Update(float _fDt) override;
    void OnLeave(Base::CState* _pNext) override;
};

// TeleportIn and TeleportOut play their names, or "Carried" + their names
// while the cow is carried.
class CCowTeleportInState : public CCowState
{
    ZK_DECLARE_TYPE(CCowTeleportInState, CCowState)
    static constexpr const char* FreeAnimation = "TeleportIn";
    static constexpr const char* CarriedAnimation = "CarriedTeleportIn";
    const char* GetAnimationName() const override;
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CCowTeleportOutState : public CCowState
{
    ZK_DECLARE_TYPE(CCowTeleportOutState, CCowState)
    static constexpr const char* FreeAnimation = "TeleportOut";
    static constexpr const char* CarriedAnimation = "CarriedTeleportOut";
    const char* GetAnimationName() const override;
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    void OnLeave(Base::CState* _pNext) override;
};
} // namespace TD

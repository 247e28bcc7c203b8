#pragma once

// The states of a creep. Every state plays its animation when it is entered
// (L, the length SetAnimation gave) and decides in its update, the first rule
// that applies:
//
//   Spawn            "Spawn"; after L: ResumeGoToCow (walking, threat := Threat)
//   GoToCow          "GoToCow"; dead: Die; an objective found: grab it, turn
//                    back unless on the escape path, CarryCow; end of the
//                    inbound path: turn back; exit reached: Escape; at an open
//                    portal: push TeleportIn; else walk
//   CarryCow         "CarryCow"; dead: Die; exit: Escape; portal: push
//                    TeleportIn; end of an inbound path (a carrier put on
//                    one): turn back; else walk (the objective follows)
//   Escape           "Escape", the objective abducted; after L: off the map
//   Die              "Die", the objective released; after L: Remove
//   TeleportIn       pushed over the walking state; "TeleportIn"; after L:
//                    TeleportOut
//   TeleportOut      "TeleportOut"; the creep comes out at the other
//                    "PortalDummy" tile that leads furthest along its way
//                    (CCreep::FindPortalWayOut: a carrier on the road to the
//                    exit); after L: pop (the walking state resumes);
//                    leaving restarts the portal cooldown
//   OpenPortal       "OpenPortal"; its "DoEvent" message opens the map's
//                    portals; after L: Die, CarryCow or GoToCow
//   StartRocketJump  "Skill"; after L: RocketJump
//   RocketJump       "Jumping" (the objective "RocketJump"); flies straight
//                    to the target at |d| x 0.75 per second for 1.333 s, then
//                    snaps onto the path there: EndRocketJump
//   EndRocketJump    "Land"; after L: Die, CarryCow or GoToCow
//   Skill            "Skill" (a skill's use); kinds that move during their
//                    skill walk on as in GoToCow meanwhile (and may grab);
//                    after L: Die, CarryCow or GoToCow
//
// A creep whose life falls to 0 outside the walking states dies when one of
// them takes over; a creep killed while escaping still escapes. A portal that
// leads no further along a creep's way is walked over (each way through one
// leaves less to walk, so no creep goes round through portals). Where no
// path lies under a jump target, the creep keeps its path (logged).

#include "towerdefense/actors/TDActorKindState.h"

#include "foundation/2DVector.h"
#include "foundation/Event.h"

namespace Engine
{
class CAnimationMessage;
}

namespace TD
{
class CCreep;

class CCreepStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CCreepStateParams, CTDActorStateParams)

    explicit CCreepStateParams(CCreep* _pCreep = nullptr);
    ~CCreepStateParams() override = default;

    CCreep* m_pCreep = nullptr;
};

// The rocket jump's parameters: the world position the creep jumps to.
class CCreepRocketJumpStateParams : public CCreepStateParams
{
    ZK_DECLARE_TYPE(CCreepRocketJumpStateParams, CCreepStateParams)

    CCreepRocketJumpStateParams(CCreep* _pCreep = nullptr, const Maths::CFloat2& _vTarget = Maths::CFloat2())
        : CCreepStateParams(_pCreep), m_vTarget(_vTarget)
    {
    }
    ~CCreepRocketJumpStateParams() override = default;

    Maths::CFloat2 m_vTarget;
};

class CCreepState : public CTDActorKindState<CCreep, CCreepStateParams, &CCreepStateParams::m_pCreep>
{
    ZK_DECLARE_TYPE(CCreepState, CTDActorState)

    CCreep* GetCreep() const { return m_pActor; }
};

class CCreepSpawnState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepSpawnState, CCreepState)
    const char* GetAnimationName() const override { return "Spawn"; }
    bool Update(float _fDt) override;
};

class CCreepGoToCowState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepGoToCowState, CCreepState)
    const char* GetAnimationName() const override { return "GoToCow"; }
    bool Update(float _fDt) override;
};

class CCreepCarryCowState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepCarryCowState, CCreepState)
    const char* GetAnimationName() const override { return "CarryCow"; }
    bool Update(float _fDt) override;
};

class CCreepEscapeState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepEscapeState, CCreepState)
    const char* GetAnimationName() const override { return "Escape"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CCreepDieState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepDieState, CCreepState)
    const char* GetAnimationName() const override { return "Die"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CCreepTeleportInState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepTeleportInState, CCreepState)
    const char* GetAnimationName() const override { return "TeleportIn"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CCreepTeleportOutState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepTeleportOutState, CCreepState)
    const char* GetAnimationName() const override { return "TeleportOut"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    void OnLeave(Base::CState* _pNext) override;
};

class CCreepOpenPortalState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepOpenPortalState, CCreepState)

    CCreepOpenPortalState();
    ~CCreepOpenPortalState() override;

    const char* GetAnimationName() const override { return "OpenPortal"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    void OnLeave(Base::CState* _pNext) override;
    // A "DoEvent" message (type 5) opens every portal of the creep's map.
    virtual void OnAnimationMessage(const Engine::CAnimationMessage& _Message);

private:
    void Unsubscribe();

    Base::CEventMemberSubscriber<CCreepOpenPortalState, void(const Engine::CAnimationMessage&)> m_Subscriber;
    bool m_bSubscribed = false;
};

class CCreepStartRocketJumpState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepStartRocketJumpState, CCreepState)
    // The creep-state Init; the parameters must be rocket-jump parameters.
    bool Init(const Base::CStateParams* _pParams) override;
    const char* GetAnimationName() const override { return "Skill"; }
    bool Update(float _fDt) override;

    const Maths::CFloat2& GetTarget() const { return m_vTarget; }

private:
    Maths::CFloat2 m_vTarget;
};

class CCreepRocketJumpState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepRocketJumpState, CCreepState)

    // The flight lasts this long (1 / 0.75 s).
    static constexpr float FlightTime = 1.333333f;
    // What the objective it carries plays in flight, and again once landed.
    static constexpr const char* ObjectiveFlightAnimation = "RocketJump";
    static constexpr const char* ObjectiveLandedAnimation = "Carried";

    bool Init(const Base::CStateParams* _pParams) override;
    const char* GetAnimationName() const override { return "Jumping"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;

    float GetFlightSpeed() const { return m_fFlightSpeed; }

private:
    Maths::CFloat2 m_vStart;
    Maths::CFloat2 m_vTarget;
    Maths::CFloat2 m_vDirection;
    float m_fFlightSpeed = 0.0f;
};

class CCreepSkillState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepSkillState, CCreepState)
    const char* GetAnimationName() const override { return "Skill"; }
    bool Update(float _fDt) override;
};

class CCreepEndRocketJumpState : public CCreepState
{
    ZK_DECLARE_TYPE(CCreepEndRocketJumpState, CCreepState)
    const char* GetAnimationName() const override { return "Land"; }
    bool Update(float _fDt) override;
};
} // namespace TD

#pragma once

// The states of a crate (TD::CCrate). Each plays the crate animation of its
// name on entry; a change of state replaces the current one.
//
//   Idle         grabbed -> IdleGrabbed
//   IdleGrabbed  listens to the tower builder: ElementBuilt marks the build,
//                Dropped clears the crate's grabbed flag; built -> the crate's
//                Remove; else no longer grabbed -> Idle

#include "towerdefense/actors/TDActorKindState.h"

#include "foundation/Event.h"

namespace TD
{
class CBuildTower;
class CCrate;
class CPlayerSkill;
class CTDActorFromDeck;

class CCrateStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CCrateStateParams, CTDActorStateParams)

    explicit CCrateStateParams(CCrate* _pCrate = nullptr);
    ~CCrateStateParams() override = default;

    CCrate* m_pCrate = nullptr;
};

class CCrateState : public CTDActorKindState<CCrate, CCrateStateParams, &CCrateStateParams::m_pCrate>
{
    ZK_DECLARE_TYPE(CCrateState, CTDActorState)

    CCrate* GetCrate() const { return m_pActor; }
};

class CCrateIdleState : public CCrateState
{
    ZK_DECLARE_TYPE(CCrateIdleState, CCrateState)
    const char* GetAnimationName() const override { return "Idle"; }
    bool Update(float _fDt) override;
};

class CCrateIdleGrabbedState : public CCrateState
{
    ZK_DECLARE_TYPE(CCrateIdleGrabbedState, CCrateState)

    CCrateIdleGrabbedState();
    ~CCrateIdleGrabbedState() override;

    const char* GetAnimationName() const override { return "IdleGrabbed"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    void OnLeave(Base::CState* _pNext) override;

    void OnBuilderDropped(CPlayerSkill* _pTool);
    void OnElementBuilt(CBuildTower* _pBuilder, CTDActorFromDeck* _pElement);

private:
    void Unsubscribe();

    Base::CEventMemberSubscriber<CCrateIdleGrabbedState, void(CPlayerSkill*)> m_DroppedSubscriber;
    Base::CEventMemberSubscriber<CCrateIdleGrabbedState, void(CBuildTower*, CTDActorFromDeck*)> m_BuiltSubscriber;
    // The builder listened to (null when none).
    CBuildTower* m_pBuilder = nullptr;
    bool m_bBuilt = false;
};
} // namespace TD

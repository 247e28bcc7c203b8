#pragma once

// Base::CStateParams and Base::CState: a state of a state machine and the base
// of the parameter objects given to a state when it is made.
//
// A state is created by the machine's ChangeState or PushState, initialised with
// its parameters (Init), entered (OnEnter) when its machine is or becomes
// active, left (OnLeave) when it is replaced or popped, and deleted one update
// after it was left (OnExit just before). Derived states call the base of each
// hook; in Update they stop when the base returns false.

#include "foundation/TypeId.h"

namespace Base
{
class CStateMachine;

// The empty base of every state's parameters. Each state family derives its own
// class with the fields it needs; parameter objects live on the caller's stack
// for the duration of the change.
class CStateParams
{
    ZK_DECLARE_ROOT_TYPE(CStateParams)

    CStateParams() = default;
    virtual ~CStateParams() = default;
};

class CState
{
    ZK_DECLARE_ROOT_TYPE(CState)

    CState() = default;
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;
    virtual ~CState() = default;

    // Called once after creation, before the state is entered. Derived states
    // cast the parameters to their own class (DynamicCast) and copy what they
    // need. The machine ignores the result.
    virtual bool Init(const CStateParams* _pParams);
    // Adds _fDt to the elapsed time; true.
    virtual bool Update(float _fDt);
    // Called just before the state is deleted: forgets the machine.
    virtual void OnExit();
    // Sets active and restarts the elapsed time at 0.
    virtual void OnEnter(CState* _pPrevious);
    // Clears active.
    virtual void OnLeave(CState* _pNext);

    CStateMachine* GetStateMachine() const { return m_pStateMachine; }
    void SetStateMachine(CStateMachine* _pStateMachine) { m_pStateMachine = _pStateMachine; }
    // Seconds spent in the state since it was last entered.
    float GetElapsedTime() const { return m_fElapsedTime; }
    bool IsActive() const { return m_bActive; }

protected:
    float m_fElapsedTime = 0.0f;
    CStateMachine* m_pStateMachine = nullptr;
    bool m_bActive = false;
};
} // namespace Base

#pragma once

// Base::CStateMachine: a stack of states of which only the top one runs.
//
// The machine owns its states. A state that is left is deleted at the start of
// the machine's next update (at once when it is popped outside an update), so
// a state may change the machine's state from inside its own Update and go on
// running until it returns. Nothing runs until Activate.
//
//     struct CWalkParams : Base::CStateParams { ZK_DECLARE_TYPE(CWalkParams, Base::CStateParams) float m_fSpeed; };
//     machine.ChangeState<CWalkState>(CWalkParams{...});
//
// Destroying a machine calls OnExit on every state it still holds, top first,
// and deletes it; no state is left or entered then (a derived owner is already
// gone at that point).

#include "foundation/State.h"
#include "foundation/Uncopyable.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace Base
{
class CStateMachine : public IUncopyable
{
    ZK_DECLARE_TYPE(CStateMachine, IUncopyable)

    CStateMachine() = default;
    ~CStateMachine() override;

    // Deletes the states left since the last update (newest first); when the
    // machine is active, runs the top state's Update and returns true; an
    // inactive machine returns false (and keeps queueing popped states).
    virtual bool Update(float _fDt);
    // Hooks called by Activate and Deactivate; empty here.
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

    // Sets the machine active, enters a top state that was never entered (with
    // null as previous state) and calls OnActivate. Nothing when already active.
    void Activate();
    // Clears active and calls OnDeactivate; the top state is not left. Nothing
    // when already inactive.
    void Deactivate();
    bool IsActive() const { return m_bActive; }

    // Gives the state this machine; when active, enters it with the current top
    // (or null) as previous; pushes it. The state below is not told anything.
    void PushState(CState* _pState);
    // When active, enters _pState with _pPrevious; pushes it.
    void EnterState(CState* _pState, CState* _pPrevious);
    // Takes the top state off, leaves it (new top as next), enters the new top
    // (the old state as previous), and deletes the old state at once or, during
    // an update, after it. Nothing on an empty stack.
    void PopState();
    void PopAllStates();
    // The top state, or null.
    CState* GetCurrentState() const { return m_States.empty() ? nullptr : m_States.back(); }
    size_t GetStateCount() const { return m_States.size(); }

    // Replaces the top state by a new T: the old top's OnLeave (new state), the
    // new state's Init (parameters), its OnEnter (old state) when active, push;
    // the old state is deleted at the start of the next update.
    template <class T>
    T* ChangeState(const CStateParams& _Params)
    {
        T* pState = new T();
        pState->SetStateMachine(this);
        CState* pOld = nullptr;
        if (!m_States.empty())
        {
            pOld = m_States.back();
            m_States.pop_back();
            pOld->OnLeave(pState);
        }
        try
        {
            pState->Init(&_Params);
        }
        catch (...)
        {
            // A failed check thrown from Init (tests): the machine keeps both
            // states, so that they are deleted with it.
            m_States.push_back(pState);
            if (pOld)
                m_PendingDeletions.push_back(pOld);
            throw;
        }
        EnterState(pState, pOld);
        if (pOld)
            m_PendingDeletions.push_back(pOld);
        return pState;
    }

    // Pushes a new T over the current state: Init (parameters), then PushState.
    template <class T>
    T* PushState(const CStateParams& _Params)
    {
        T* pState = new T();
        pState->SetStateMachine(this);
        try
        {
            pState->Init(&_Params);
        }
        catch (...)
        {
            m_States.push_back(pState);
            throw;
        }
        PushState(static_cast<CState*>(pState));
        return pState;
    }

private:
    // A stack of states that holds its first few entries in place: a machine
    // rarely stacks more than one or two, and its update then finds the top
    // state without leaving the machine's own memory.
    template <size_t InPlace> class CStateStack
    {
    public:
        bool empty() const { return m_uSize == 0; }
        size_t size() const { return m_uSize; }
        CState* back() const { return Data()[m_uSize - 1]; }
        void pop_back() { --m_uSize; }
        void push_back(CState* _pState)
        {
            if (m_uSize == Capacity())
                Grow();
            Data()[m_uSize++] = _pState;
        }

    private:
        CState* const* Data() const { return m_pSpill ? m_pSpill.get() : m_InPlace; }
        CState** Data() { return m_pSpill ? m_pSpill.get() : m_InPlace; }
        size_t Capacity() const { return m_pSpill ? m_uSpillCapacity : InPlace; }
        void Grow()
        {
            const size_t uCapacity = Capacity() * 2;
            std::unique_ptr<CState*[]> pSpill(new CState*[uCapacity]);
            std::copy(Data(), Data() + m_uSize, pSpill.get());
            m_pSpill = std::move(pSpill);
            m_uSpillCapacity = uCapacity;
        }

        CState* m_InPlace[InPlace] = {};
        std::unique_ptr<CState*[]> m_pSpill;
        size_t m_uSize = 0;
        size_t m_uSpillCapacity = 0;
    };

    void DeletePendingStates();

    CStateStack<3> m_States;
    CStateStack<2> m_PendingDeletions;
    bool m_bActive = false;
    bool m_bUpdating = false;
};
} // namespace Base

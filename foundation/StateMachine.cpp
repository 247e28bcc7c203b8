/*
 * Runs the top of a stack of owned states and ends the life of those taken off. While m_bUpdating
 * is set, a popped state goes to m_PendingDeletions, emptied by the next Update or the destructor,
 * so a state can pop itself from inside its own Update.
 */
#include "foundation/StateMachine.h"

namespace Base
{
CStateMachine::~CStateMachine()
{
    while (!m_States.empty())
    {
        CState* pState = m_States.back();
        m_States.pop_back();
        pState->OnExit();
        delete pState;
    }
    DeletePendingStates();
}

void CStateMachine::DeletePendingStates()
{
    while (!m_PendingDeletions.empty())
    {
        CState* pState = m_PendingDeletions.back();
        m_PendingDeletions.pop_back();
        pState->OnExit();
        delete pState;
    }
}

bool CStateMachine::Update(float _fDt)
{
    m_bUpdating = true;
    DeletePendingStates();
    if (!m_bActive)
        return false;
    if (CState* pTop = GetCurrentState())
    {
        // A failed check thrown from a state ends the update too: states
        // popped afterwards (by a shutdown) are deleted at once.
        try
        {
            pTop->Update(_fDt);
        }
        catch (...)
        {
            m_bUpdating = false;
            throw;
        }
    }
    m_bUpdating = false;
    return true;
}

void CStateMachine::Activate()
{
    if (m_bActive)
        return;
    m_bActive = true;
    CState* pTop = GetCurrentState();
    // A state pushed while the machine was inactive is entered here; one already active before
    // Deactivate is not entered again, so its elapsed time carries on.
    if (pTop && !pTop->IsActive())
        pTop->OnEnter(nullptr);
    OnActivate();
}

void CStateMachine::Deactivate()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    OnDeactivate();
}

void CStateMachine::PushState(CState* _pState)
{
    _pState->SetStateMachine(this);
    // Entered before it is pushed, so that GetCurrentState still gives the state below as the
    // previous one.
    if (m_bActive)
        _pState->OnEnter(GetCurrentState());
    m_States.push_back(_pState);
}

void CStateMachine::EnterState(CState* _pState, CState* _pPrevious)
{
    if (m_bActive)
        _pState->OnEnter(_pPrevious);
    m_States.push_back(_pState);
}

void CStateMachine::PopState()
{
    if (m_States.empty())
        return;
    CState* pOld = m_States.back();
    m_States.pop_back();
    CState* pNewTop = GetCurrentState();
    // Both hooks run before the old state is deleted, because the new top's OnEnter receives a
    // pointer to it.
    pOld->OnLeave(pNewTop);
    if (pNewTop)
        pNewTop->OnEnter(pOld);
    if (m_bUpdating)
    {
        m_PendingDeletions.push_back(pOld);
    }
    else
    {
        pOld->OnExit();
        delete pOld;
    }
}

void CStateMachine::PopAllStates()
{
    while (!m_States.empty())
        PopState();
}
} // namespace Base

/*
 * Default hooks of a state, which track whether it is active and add up its update time since it
 * was last entered.
 */
#include "foundation/State.h"

namespace Base
{
bool CState::Init(const CStateParams* /*_pParams*/)
{
    return true;
}

bool CState::Update(float _fDt)
{
    m_fElapsedTime += _fDt;
    return true;
}

void CState::OnExit()
{
    m_pStateMachine = nullptr;
}

void CState::OnEnter(CState* /*_pPrevious*/)
{
    m_bActive = true;
    m_fElapsedTime = 0.0f;
}

void CState::OnLeave(CState* /*_pNext*/)
{
    m_bActive = false;
}
} // namespace Base

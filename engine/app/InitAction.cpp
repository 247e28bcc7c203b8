/*
 * Keeps the life cycle shared by the start-up actions: Init takes ownership of the parameters, and
 * OnExit or, failing that, the destructor deletes them.
 */
#include "engine/app/InitAction.h"

#include "foundation/StateMachine.h"

namespace Engine
{
CInitAction::~CInitAction()
{
    delete m_pParams;
    m_pParams = nullptr;
}

bool CInitAction::Init(const Base::CStateParams* _pParams)
{
    CState::Init(_pParams);
    const CInitActionParams* pParams = Base::DynamicCast<CInitActionParams>(_pParams, true);
    // A repeated Init with the same object must not delete what it is about to keep.
    if (pParams != m_pParams)
        delete m_pParams;
    m_pParams = pParams;
    return true;
}

void CInitAction::OnExit()
{
    delete m_pParams;
    m_pParams = nullptr;
    CState::OnExit();
    SetStateMachine(nullptr);
}

void CInitAction::Log(const Base::CString& _strText, uint32_t _uLevel) const
{
    Base::CLogger::GetInstance().Log(_strText, _uLevel, GetLogChannel());
}

void CInitAction::PopSelf()
{
    // OnExit clears the machine, so a later call does nothing.
    if (Base::CStateMachine* pMachine = GetStateMachine())
        pMachine->PopState();
}
} // namespace Engine

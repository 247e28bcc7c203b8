/*
 * Drives the assault and its waves by polling: an Update runs the base update, tests the assault
 * or the wave, and changes state when the condition holds. Each change hands on m_Params, from
 * which the Init of the next state takes the same assault or wave. The launch states start the
 * current wave on entry, so that wave must be in place before the change.
 */
#include "towerdefense/level/AssaultStates.h"

#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/CreepWave.h"

#include "foundation/Assert.h"
#include "foundation/StateMachine.h"

namespace TD
{
namespace
{
void StartCurrentWave(CCreepAssault& _Assault)
{
    if (CCreepWave* pWave = _Assault.GetCurrentWave())
        pWave->Start();
}

// No current wave counts as over, so the assault moves on instead of waiting for a wave that does
// not exist.
bool IsCurrentWaveOver(const CCreepAssault& _Assault)
{
    return !_Assault.GetCurrentWave() || _Assault.GetCurrentWave()->IsOver();
}
} // namespace

bool CAssaultState::Init(const Base::CStateParams* _pParams)
{
    Base::CState::Init(_pParams);
    const CAssaultStateParams* pParams = Base::DynamicCast<CAssaultStateParams>(_pParams, true);
    ZK_CHECK_AS(pParams, "!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    m_pAssault = pParams->m_pAssault;
    // Kept beside the plain pointer so that the state can pass it to its successor.
    m_Params.m_pAssault = m_pAssault;
    return true;
}

bool CAssaultStartState::Update(float _fDt)
{
    CAssaultState::Update(_fDt);
    if (m_pAssault->GetWaveCount() > 0)
        GetStateMachine()->ChangeState<CAssaultLaunchFirstWaveState>(m_Params);
    else
        GetStateMachine()->ChangeState<CAssaultEndState>(m_Params);
    return true;
}

void CAssaultLaunchFirstWaveState::OnEnter(Base::CState* _pPrevious)
{
    CAssaultState::OnEnter(_pPrevious);
    m_pAssault->LaunchNextWave();
    StartCurrentWave(*m_pAssault);
}

bool CAssaultLaunchFirstWaveState::Update(float _fDt)
{
    CAssaultState::Update(_fDt);
    CCreepAssault& assault = *m_pAssault;
    if (!IsCurrentWaveOver(assault))
        return true;
    // While the last wave is current but creeps or alien objects remain, none of these branches
    // applies, and the test is repeated at the next update.
    if (assault.IsOver())
        GetStateMachine()->ChangeState<CAssaultEndState>(m_Params);
    else if (assault.IsNextToLastWave())
    {
        assault.NextWave();
        GetStateMachine()->ChangeState<CAssaultLaunchLastWaveState>(m_Params);
    }
    else if (!assault.IsLastWave())
    {
        assault.NextWave();
        GetStateMachine()->ChangeState<CAssaultLaunchWaveState>(m_Params);
    }
    return true;
}

void CAssaultLaunchWaveState::OnEnter(Base::CState* _pPrevious)
{
    CAssaultState::OnEnter(_pPrevious);
    StartCurrentWave(*m_pAssault);
}

bool CAssaultLaunchWaveState::Update(float _fDt)
{
    CAssaultState::Update(_fDt);
    CCreepAssault& assault = *m_pAssault;
    if (!IsCurrentWaveOver(assault))
        return true;
    // Read before NextWave, which makes the following wave current and so changes the answer. With
    // four waves, the end of the second gives false and this state class is entered again, so that
    // OnEnter starts the third; the end of the third gives true and leads to the last-wave state.
    const bool bNextIsLast = assault.IsNextToLastWave();
    assault.NextWave();
    if (bNextIsLast)
        GetStateMachine()->ChangeState<CAssaultLaunchLastWaveState>(m_Params);
    else
        GetStateMachine()->ChangeState<CAssaultLaunchWaveState>(m_Params);
    return true;
}

void CAssaultLaunchLastWaveState::OnEnter(Base::CState* _pPrevious)
{
    CAssaultState::OnEnter(_pPrevious);
    StartCurrentWave(*m_pAssault);
}

bool CAssaultLaunchLastWaveState::Update(float _fDt)
{
    CAssaultState::Update(_fDt);
    if (m_pAssault->IsOver())
        GetStateMachine()->ChangeState<CAssaultEndState>(m_Params);
    return true;
}

bool CAssaultEndState::Update(float _fDt)
{
    CAssaultState::Update(_fDt);
    // Stop pops the assault's state while this one is updating, so no member is used after it.
    m_pAssault->Stop();
    return true;
}

bool CWaveState::Init(const Base::CStateParams* _pParams)
{
    Base::CState::Init(_pParams);
    const CWaveStateParams* pParams = Base::DynamicCast<CWaveStateParams>(_pParams, true);
    ZK_CHECK_AS(pParams, "!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    m_pWave = pParams->m_pWave;
    m_Params.m_pWave = m_pWave;
    return true;
}

bool CWaveStartState::Update(float _fDt)
{
    CWaveState::Update(_fDt);
    GetStateMachine()->ChangeState<CWaveRunningState>(m_Params);
    return true;
}

bool CWaveRunningState::Update(float _fDt)
{
    CWaveState::Update(_fDt);
    // A true result keeps the state running; the first false ends it.
    if (!m_pWave->SpawnDue(m_fElapsedTime))
        GetStateMachine()->ChangeState<CWaveEndState>(m_Params);
    return true;
}

bool CWaveEndState::Update(float _fDt)
{
    CWaveState::Update(_fDt);
    // The wave object remains after this; the assault deletes it in DropCurrentWave.
    m_pWave->Stop();
    return true;
}
} // namespace TD

/*
 * Binds a state to the actor named in its parameters; a null actor leaves the state machine as it
 * was.
 */
#include "towerdefense/actors/TDActorState.h"

#include "towerdefense/actors/TDActor.h"

#include "foundation/Assert.h"

namespace TD
{
bool CTDActorState::Init(const Base::CStateParams* _pParams)
{
    if (!Base::CState::Init(_pParams))
        return false;
    const CTDActorStateParams* pParams = Base::DynamicCast<CTDActorStateParams>(_pParams, true);
    if (!pParams)
        return false;
    // Copies only the CTDActorStateParams part of a subclass.
    m_Params = *pParams;
    if (m_Params.m_pActor)
        SetStateMachine(m_Params.m_pActor);
    return true;
}
} // namespace TD

/*
 * Bridges an actor's state callbacks to methods of a script object. Init creates the object and
 * prepares the arguments; the later callbacks go through CallMethod, which does nothing unless
 * both the object and its program are set. OnExit gives the object back and clears both pointers,
 * so a call after it reaches no script.
 */
#include "towerdefense/actors/TDActorScriptedState.h"

#include "towerdefense/actors/TDActor.h"

#include "scripting/BaseScriptProgram.h"

#include "foundation/Assert.h"

namespace TD
{
bool CTDActorScriptedState::Init(const Base::CStateParams* _pParams)
{
    if (!Base::CState::Init(_pParams))
        return false;
    const CTDActorScriptedStateParams* pParams = Base::DynamicCast<CTDActorScriptedStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_strClassName = pParams->m_strClassName;
    // Program and object stay in locals until creation succeeds, so a failed Init leaves both
    // members null and OnExit has nothing to release.
    Scripting::CBaseScriptProgram* pProgram =
        Base::DynamicCast<Scripting::CBaseScriptProgram>(pParams->m_pProgram, true);
    Scripting::CBaseScriptObject* pObject = pProgram ? pProgram->CreateObject(m_strClassName) : nullptr;
    if (!pObject)
    {
        ZK_CHECK_AS(false, "m_pScriptObject",
                    "Script class '" + m_strClassName + "' not found in the level's script program");
        return false;
    }
    m_pProgram = pProgram;
    m_pObject = pObject;

    // The actor goes to the script as an object handle: an 8-byte pointer record.
    CTDActor* pActor = Base::DynamicCast<CTDActor>(GetStateMachine(), false);
    Engine::CScriptArgument actor;
    actor.m_uKind = Engine::ScriptArgument::Pointer | Engine::ScriptArgument::Int32;
    actor.m_uSize = uint32_t(sizeof(void*));
    actor.m_pPointer = pActor;
    const std::vector<Engine::CScriptArgument> arguments{actor};
    CallMethod("Init", &arguments);

    // The record holds the address of m_fDt, not its value: Update only stores the new step before
    // calling, and the state must not move in memory.
    Engine::CScriptArgument dt;
    dt.m_uKind = Engine::ScriptArgument::Float | Engine::ScriptArgument::Arithmetic;
    dt.m_uSize = uint32_t(sizeof(float));
    dt.m_pValue = &m_fDt;
    m_Arguments.assign(1, dt);
    return true;
}

void CTDActorScriptedState::CallMethod(const char* _pMethod, const std::vector<Engine::CScriptArgument>* _pArguments)
{
    if (!m_pObject || !m_pProgram)
        return;
    m_pProgram->SetMethod(m_pObject, _pMethod);
    m_pProgram->Call(_pArguments, 0, 0);
}

void CTDActorScriptedState::OnEnter(Base::CState* _pPrevious)
{
    Base::CState::OnEnter(_pPrevious);
    CallMethod("Enter", nullptr);
}

bool CTDActorScriptedState::Update(float _fDt)
{
    if (!Base::CState::Update(_fDt))
        return false;
    m_fDt = _fDt;
    CallMethod("Update", &m_Arguments);
    return true;
}

void CTDActorScriptedState::OnLeave(Base::CState* _pNext)
{
    // The script leaves before the base class does, mirroring OnEnter, where the base goes first.
    CallMethod("Exit", nullptr);
    Base::CState::OnLeave(_pNext);
}

void CTDActorScriptedState::OnExit()
{
    // The script's own clean-up needs the object alive, so it runs before ReleaseObject.
    CallMethod("Release", nullptr);
    if (m_pObject && m_pProgram)
        m_pProgram->ReleaseObject(m_pObject);
    m_pObject = nullptr;
    m_pProgram = nullptr;
    Base::CState::OnExit();
}
} // namespace TD

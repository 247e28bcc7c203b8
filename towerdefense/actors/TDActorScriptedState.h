#pragma once

// TD::CTDActorScriptedState: a state whose behaviour is a script class of the
// level's script program. Init makes an instance of the class named in the
// parameters and calls its "Init" with the owning actor; the state then calls
// "Enter" when it is entered, "Update" with the frame time each update while
// it is on top, "Exit" when it is left (changed away from or popped) and
// "Release" just before it is deleted, after which the program releases the
// instance. A state pushed over it leaves it alone (no Exit, no Release).
//
// The program must be a script program (Scripting::CBaseScriptProgram). A
// class the program lacks fails the check "Script class '<name>' not found
// in the level's script program" in Init, and the state then calls nothing.
// The results of the calls are not looked at.
//
//     pActor->ChangeState<CTDActorScriptedState>(CTDActorScriptedStateParams("CDance", pProgram));

#include "engine/resources/ScriptArgument.h"

#include "foundation/State.h"
#include "foundation/String.h"

#include <vector>

namespace Engine
{
class CProgram;
}

namespace Scripting
{
class CBaseScriptObject;
class CBaseScriptProgram;
} // namespace Scripting

namespace TD
{
class CTDActorScriptedStateParams : public Base::CStateParams
{
    ZK_DECLARE_TYPE(CTDActorScriptedStateParams, Base::CStateParams)

    CTDActorScriptedStateParams(const Base::CString& _strClassName, Engine::CProgram* _pProgram)
        : m_strClassName(_strClassName), m_pProgram(_pProgram)
    {
    }
    ~CTDActorScriptedStateParams() override = default;

    Base::CString m_strClassName;
    Engine::CProgram* m_pProgram = nullptr;
};

class CTDActorScriptedState : public Base::CState
{
    ZK_DECLARE_TYPE(CTDActorScriptedState, Base::CState)

    CTDActorScriptedState() = default;
    ~CTDActorScriptedState() override = default;

    bool Init(const Base::CStateParams* _pParams) override;
    bool Update(float _fDt) override;
    void OnExit() override;
    void OnEnter(Base::CState* _pPrevious) override;
    void OnLeave(Base::CState* _pNext) override;

    // The instance of the script class, or null.
    Scripting::CBaseScriptObject* GetScriptObject() const { return m_pObject; }
    const Base::CString& GetClassName() const { return m_strClassName; }

private:
    // Selects the method of the instance and calls it; nothing without one.
    void CallMethod(const char* _pMethod, const std::vector<Engine::CScriptArgument>* _pArguments);

    Scripting::CBaseScriptObject* m_pObject = nullptr;
    Scripting::CBaseScriptProgram* m_pProgram = nullptr;
    Base::CString m_strClassName;
    // One entry, reused for every "Update" call.
    std::vector<Engine::CScriptArgument> m_Arguments;
    float m_fDt = 0.0f;
};
} // namespace TD

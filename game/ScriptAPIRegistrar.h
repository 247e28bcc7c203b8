#pragma once

// Game::CScriptAPIRegistrar: the script layer's registrar with every refusal
// reported. The script API is a contract with the game's script files: a
// declaration the script engine refuses would only show, much later, as
// "Invalid configuration" on the next build. Each registration made through
// these helpers checks the engine's verdict and logs an Error naming the
// script type and the declaration that were refused:
//
//     "Script API: the engine refused \"<declaration>\" on <type> (code <n>)"
//
// The registration goes on after a refusal, as the engine's own does.

#include "scripting/AngelScriptCompiler.h"
#include "scripting/AngelScriptSubscriber.h"
#include "scripting/ScriptTypeRegistrar.h"

#include <initializer_list>
#include <utility>

namespace Game
{
// Logs the refusal of one registration. _pType may be null (global
// declarations); a code of 0 is not written (the caller does not know it).
void ReportRefusedScriptDeclaration(const char* _pType, const char* _pDeclaration, int _iCode = 0);

// True when the engine accepted the call (a result of 0 or more); a refusal is reported.
inline bool CheckScriptRegistration(int _iResult, const char* _pType, const char* _pDeclaration)
{
    if (_iResult >= 0)
        return true;
    ReportRefusedScriptDeclaration(_pType, _pDeclaration, _iResult);
    return false;
}

// Checks that the type of that name exists and holds the behaviour (the last
// one its kind of registration makes); a missing one is reported.
bool CheckScriptTypeBehaviour(AS::asIScriptEngine* _pEngine, const char* _pType,
                              AS::asEBehaviours _eBehaviour, const char* _pWhat);

// The global function, checked.
template <class F>
bool RegisterScriptFunction(AS::asIScriptEngine* _pEngine, const char* _pDeclaration, F _pFunction)
{
    if (Scripting::RegisterFunction(_pEngine, _pDeclaration, _pFunction))
        return true;
    ReportRefusedScriptDeclaration(nullptr, _pDeclaration);
    return false;
}

// The global property at the address, checked.
bool RegisterScriptGlobal(AS::asIScriptEngine* _pEngine, const char* _pDeclaration, void* _pAddress);

// The enumeration and its values, in order, checked.
void RegisterScriptEnum(AS::asIScriptEngine* _pEngine, const char* _pName,
                        std::initializer_list<std::pair<const char*, int>> _Values);

// The handler type of one native event signature (its funcdef, the type and
// SetCallback), checked as a whole.
bool CheckScriptHandler(AS::asIScriptEngine* _pEngine, bool _bFuncdef, const char* _pFuncdef,
                        const char* _pHandlerName);
template <class F>
bool RegisterScriptHandler(AS::asIScriptEngine* _pEngine, const char* _pFuncdef, const char* _pHandlerName)
{
    const bool bFuncdef = Scripting::RegisterEventHandler<F>(_pEngine, _pFuncdef, _pHandlerName);
    return CheckScriptHandler(_pEngine, bFuncdef, _pFuncdef, _pHandlerName);
}

template <class T> class CScriptAPIRegistrar : public Scripting::CScriptTypeRegistrar<T>
{
    using Base = Scripting::CScriptTypeRegistrar<T>;

public:
    using Base::Base;

    CScriptAPIRegistrar& ReferenceType()
    {
        Base::RegisterReferenceType();
        CheckScriptTypeBehaviour(this->GetEngine(), this->GetName(), AS::asBEHAVE_RELEASE, "reference type");
        return *this;
    }
    CScriptAPIRegistrar& ValueType(bool _bPlainData)
    {
        Base::RegisterValueType(_bPlainData);
        CheckScriptTypeBehaviour(this->GetEngine(), this->GetName(), AS::asBEHAVE_DESTRUCT, "value type");
        return *this;
    }
    CScriptAPIRegistrar& StringType()
    {
        Base::RegisterStringType();
        CheckScriptTypeBehaviour(this->GetEngine(), this->GetName(), AS::asBEHAVE_DESTRUCT, "string type");
        return *this;
    }

    // A method of T or of its first-base chain.
    template <class M> CScriptAPIRegistrar& Method(const char* _pDeclaration, M _pMethod)
    {
        if (!Base::RegisterMethod(_pDeclaration, _pMethod))
            ReportRefusedScriptDeclaration(this->GetName(), _pDeclaration);
        return *this;
    }
    // A free function taking the object first.
    template <class F> CScriptAPIRegistrar& Function(const char* _pDeclaration, F _pFunction)
    {
        if (!Base::RegisterObjectFunction(_pDeclaration, _pFunction))
            ReportRefusedScriptDeclaration(this->GetName(), _pDeclaration);
        return *this;
    }
    CScriptAPIRegistrar& Property(const char* _pDeclaration, int _iOffset)
    {
        if (!Base::RegisterProperty(_pDeclaration, _iOffset))
            ReportRefusedScriptDeclaration(this->GetName(), _pDeclaration);
        return *this;
    }
};
} // namespace Game

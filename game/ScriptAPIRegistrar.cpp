/*
 * Checks what the script engine made of a registration and logs what it refused. Where the engine
 * returns a code, that code is judged; where a registration gives no usable result, the type is
 * looked up again and its behaviours are searched. A failed check neither stops nor undoes
 * anything, so callers may go on registering.
 */
#include "game/ScriptAPIRegistrar.h"

#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace Game
{
void ReportRefusedScriptDeclaration(const char* _pType, const char* _pDeclaration, int _iCode)
{
    Base::CString strText =
        Base::CString("Script API: the engine refused \"") + (_pDeclaration ? _pDeclaration : "") + "\"";
    if (_pType)
        strText += Base::CString(" on ") + _pType;
    // AngelScript's error codes are negative, which leaves 0 free to mean that no code is known.
    if (_iCode != 0)
        strText += " (code " + Base::ConvertToString(int32_t(_iCode)) + ")";
    Base::CLogger::GetInstance().Log(strText, Base::LogLevel::Error);
}

namespace
{
bool HasBehaviour(const AS::asITypeInfo& _Type, AS::asEBehaviours _eBehaviour)
{
    for (AS::asUINT u = 0; u < _Type.GetBehaviourCount(); ++u)
    {
        // The starting value is only a placeholder; it is compared only after the engine has
        // returned a behaviour and filled it in.
        AS::asEBehaviours eBehaviour = AS::asBEHAVE_CONSTRUCT;
        if (_Type.GetBehaviourByIndex(u, &eBehaviour) && eBehaviour == _eBehaviour)
            return true;
    }
    return false;
}
} // namespace

bool CheckScriptTypeBehaviour(AS::asIScriptEngine* _pEngine, const char* _pType,
                              AS::asEBehaviours _eBehaviour, const char* _pWhat)
{
    const AS::asITypeInfo* pType = _pEngine->GetTypeInfoByName(_pType);
    if (pType && HasBehaviour(*pType, _eBehaviour))
        return true;
    ReportRefusedScriptDeclaration(_pType, _pWhat);
    return false;
}

bool RegisterScriptGlobal(AS::asIScriptEngine* _pEngine, const char* _pDeclaration, void* _pAddress)
{
    return CheckScriptRegistration(_pEngine->RegisterGlobalProperty(_pDeclaration, _pAddress), nullptr,
                                   _pDeclaration);
}

void RegisterScriptEnum(AS::asIScriptEngine* _pEngine, const char* _pName,
                        std::initializer_list<std::pair<const char*, int>> _Values)
{
    CheckScriptRegistration(_pEngine->RegisterEnum(_pName), _pName, "enum");
    // The values are tried even when the enum itself was refused, so each refused value gets its
    // own log entry.
    for (const auto& [pValueName, iValue] : _Values)
        CheckScriptRegistration(_pEngine->RegisterEnumValue(_pName, pValueName, iValue), _pName, pValueName);
}

bool CheckScriptHandler(AS::asIScriptEngine* _pEngine, bool _bFuncdef, const char* _pFuncdef,
                        const char* _pHandlerName)
{
    // A refused funcdef does not end the check, so one call can report both the funcdef and the
    // type. SetCallback is looked up only on a type that passed its own test, which also keeps a
    // null type from being used.
    bool bAccepted = true;
    if (!_bFuncdef)
    {
        ReportRefusedScriptDeclaration(nullptr, _pFuncdef);
        bAccepted = false;
    }
    const AS::asITypeInfo* pType = _pEngine->GetTypeInfoByName(_pHandlerName);
    if (!pType || pType->GetFactoryCount() != 1 || !HasBehaviour(*pType, AS::asBEHAVE_RELEASEREFS))
    {
        ReportRefusedScriptDeclaration(_pHandlerName, "handler type");
        bAccepted = false;
    }
    else if (!pType->GetMethodByName("SetCallback"))
    {
        ReportRefusedScriptDeclaration(_pHandlerName, "SetCallback");
        bAccepted = false;
    }
    return bAccepted;
}
} // namespace Game

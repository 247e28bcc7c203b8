#include "scripting/AngelScriptProgram.h"

#include "scripting/ScriptContextPool.h"
#include "scripting/ScriptLimits.h"
#include "scripting/ScriptStop.h"
#include "scripting/ScriptWatchdog.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

#include <chrono>

namespace Scripting
{
namespace
{
void LogError(const Base::CString& _strText)
{
    Base::CLogger::GetInstance().Log(_strText, Base::LogLevel::Error);
}

void SetArgument(AS::asIScriptContext* _pContext, AS::asUINT _uIndex, const Engine::CScriptArgument& _Argument)
{
    using namespace Engine::ScriptArgument;
    const uint32_t uKind = _Argument.m_uKind;
    if (uKind & Pointer)
    {
        _pContext->SetArgObject(_uIndex, _Argument.m_pPointer);
        return;
    }
    if (uKind & Reference)
    {
        _pContext->SetArgAddress(_uIndex, _Argument.m_pValue);
        return;
    }
    // The values are read through the value address.
    const void* pValue = _Argument.m_pValue;
    if (!pValue)
        return;
    if (uKind & Float)
        _pContext->SetArgFloat(_uIndex, *static_cast<const float*>(pValue));
    else if (uKind & (Int8 | Bool))
        _pContext->SetArgByte(_uIndex, *static_cast<const AS::asBYTE*>(pValue));
    else if (uKind & Int16)
        _pContext->SetArgWord(_uIndex, *static_cast<const AS::asWORD*>(pValue));
    else if (uKind & Int32)
        _pContext->SetArgDWord(_uIndex, *static_cast<const AS::asDWORD*>(pValue));
    else if (uKind & Int64)
        _pContext->SetArgQWord(_uIndex, *static_cast<const AS::asQWORD*>(pValue));
}

Base::CString Text(const char* _pText)
{
    return Base::CString(_pText ? _pText : "");
}

// A call watched until it is over, whatever way it ends.
class CWatchedCall
{
public:
    CWatchedCall(AS::asIScriptContext* _pContext, std::chrono::milliseconds _Limit)
        : m_pContext(_pContext), m_uTicket(CScriptWatchdog::GetShared().Watch(_pContext, _Limit))
    {
    }
    ~CWatchedCall() { End(); }
    CWatchedCall(const CWatchedCall&) = delete;
    CWatchedCall& operator=(const CWatchedCall&) = delete;

    // Ends the watch: true when the watchdog stopped the call. The context
    // keeps no stopping line callback afterwards.
    bool End()
    {
        const uint64_t uTicket = m_uTicket;
        m_uTicket = 0;
        if (uTicket == 0)
            return false;
        const bool bStopped = CScriptWatchdog::GetShared().Unwatch(uTicket);
        // The object bound sets the callback on the running context too.
        if (bStopped || CScriptStop::IsPending())
            m_pContext->ClearLineCallback();
        return bStopped;
    }

private:
    AS::asIScriptContext* m_pContext;
    uint64_t m_uTicket;
};

// Sets the arguments, runs the context under the watchdog and reports the
// outcome (ExecuteContext). With _bExceptionFails false, a script exception
// is logged and gives false instead of failing the check (a stopped script
// fails it all the same).
bool RunContext(AS::asIScriptContext* _pContext, const Engine::CScriptArgument* _pArguments, size_t _uCount,
                bool _bExceptionFails)
{
    for (size_t i = 0; i < _uCount; ++i)
        SetArgument(_pContext, AS::asUINT(i), _pArguments[i]);

    CWatchedCall watched(_pContext, GetCallTimeLimit());
    const int iState = _pContext->Execute();
    watched.End();
    // A stop after the last line did nothing: the call finished.
    if (iState == AS::asEXECUTION_FINISHED && !CScriptStop::IsPending())
        return true;
    // A stopped call is not resumed.
    if (iState == AS::asEXECUTION_SUSPENDED)
        _pContext->Abort();
    if (CScriptStop::IsPending())
        CScriptStop::RaisePending();
    if (iState == AS::asEXECUTION_EXCEPTION && _pContext->GetExceptionString() != nullptr)
    {
        CScriptStop::RecordException(_pContext, Text(_pContext->GetExceptionString()));
        if (_bExceptionFails)
            CScriptStop::RaisePending();
        CScriptStop::LogPending();
        return false;
    }
    for (const Base::CString& strLine : CScriptStop::CallStackLines(_pContext))
        LogError(strLine);
    return false;
}

// The script class's constructor without arguments, or null.
AS::asIScriptFunction* DefaultFactory(const AS::asITypeInfo* _pType)
{
    for (AS::asUINT i = 0; i < _pType->GetFactoryCount(); ++i)
    {
        AS::asIScriptFunction* pFactory = _pType->GetFactoryByIndex(i);
        if (pFactory && pFactory->GetParamCount() == 0)
            return pFactory;
    }
    return nullptr;
}
} // namespace

bool ExecuteContext(AS::asIScriptContext* _pContext, const std::vector<Engine::CScriptArgument>* _pArguments,
                    int32_t /*_iFirst*/, int32_t /*_iSecond*/)
{
    return _pArguments ? ExecuteContext(_pContext, _pArguments->data(), _pArguments->size())
                       : ExecuteContext(_pContext, nullptr, 0);
}

bool ExecuteContext(AS::asIScriptContext* _pContext, const Engine::CScriptArgument* _pArguments, size_t _uCount)
{
    return RunContext(_pContext, _pArguments, _uCount, true);
}

IAngelScriptProgramHost* IAngelScriptProgramHost::FromEngine(const AS::asIScriptEngine* _pEngine)
{
    return _pEngine ? static_cast<IAngelScriptProgramHost*>(_pEngine->GetUserData(ProgramHostUserData)) : nullptr;
}

CAngelScriptProgram::CAngelScriptProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint,
                                         AS::asIScriptEngine* _pEngine)
    : CBaseScriptProgram(_strName, _strEntryPoint), m_pEngine(_pEngine)
{
    if (m_pEngine)
        m_pEngine->AddRef();
}

CAngelScriptProgram::~CAngelScriptProgram()
{
    if (!m_pEngine)
        return;
    Close();
    // No failed check out of a destructor: a stopped global's destructor is logged.
    CScriptStop::LogPending();
}

bool CAngelScriptProgram::Init()
{
    if (!CBaseScriptProgram::Init() || !m_pEngine)
        return false;
    m_pModule = m_pEngine->GetModule(GetName().c_str(), AS::asGM_ALWAYS_CREATE);
    return m_pModule != nullptr;
}

void CAngelScriptProgram::Shutdown()
{
    Close();
    // The globals' destructors ran on contexts the library watches.
    CScriptStop::RaisePending();
}

void CAngelScriptProgram::Close()
{
    if (!m_pEngine)
        return;
    if (m_pModule)
    {
        // No event may go on calling into the discarded module.
        if (IAngelScriptProgramHost* pHost = IAngelScriptProgramHost::FromEngine(m_pEngine))
            pHost->DetachHandlersOf(m_pModule, GetName());
        m_pModule->Discard();
        m_pModule = nullptr;
    }
    m_pEntryFunction = nullptr;
    m_pObject = nullptr;
    m_pMethod = nullptr;
    m_pEngine->Release();
    m_pEngine = nullptr;
}

bool CAngelScriptProgram::LoadObject(const Engine::CTypedResourceHandle<Engine::CObjectScript>& /*_Script*/)
{
    Base::CLogger::GetInstance().Log("The program " + GetName() +
                                         " cannot be made from a compiled script object: scripts are built "
                                         "from their sources",
                                     Base::LogLevel::Warning);
    SetCompiled(false);
    return false;
}

bool CAngelScriptProgram::Compile()
{
    Base::CLogger::GetInstance().Log("Compiling " + GetName(), Base::LogLevel::Information);
    IAngelScriptProgramHost* pHost = IAngelScriptProgramHost::FromEngine(m_pEngine);
    if (pHost)
        pHost->TakeFirstError();
    SetCompiled(m_pModule && m_pModule->Build() >= 0);
    SetFirstCompileError(pHost ? pHost->TakeFirstError() : Base::CString());
    m_pEntryFunction = m_pModule ? m_pModule->GetFunctionByName(GetEntryPoint().c_str()) : nullptr;
    // The global initialisers ran at the build, on a context the library watches.
    CScriptStop::RaisePending();
    return IsCompiled();
}

bool CAngelScriptProgram::Call(const std::vector<Engine::CScriptArgument>* _pArguments, int32_t _iFirst,
                               int32_t _iSecond)
{
    AS::asIScriptFunction* pFunction = m_pEntryFunction;
    AS::asIScriptObject* pObject = nullptr;
    if (!pFunction && m_pObject)
    {
        pFunction = m_pMethod;
        pObject = m_pObject;
    }
    if (!pFunction || !m_pEngine)
    {
        // Nothing to run: the report of a call that could not start.
        LogError("Call Stack");
        return false;
    }
    // The prepared context holds the function and the object until the call
    // is over, whatever the script does to them meanwhile.
    const CRequestedContext context(m_pEngine);
    if (!context.Get())
    {
        LogError("Call Stack");
        return false;
    }
    context.Get()->Prepare(pFunction);
    if (pObject)
        context.Get()->SetObject(pObject);
    return ExecuteContext(context.Get(), _pArguments, _iFirst, _iSecond);
}

void CAngelScriptProgram::OnEntryPointChanged(const Base::CString& /*_strOld*/, const Base::CString& /*_strNew*/)
{
    m_pEntryFunction = m_pModule ? m_pModule->GetFunctionByName(GetEntryPoint().c_str()) : nullptr;
    m_pObject = nullptr;
    m_pMethod = nullptr;
}

CAngelScriptObject* CAngelScriptProgram::CreateObject(const Base::CString& _strClassName)
{
    AS::asITypeInfo* pType = m_pModule ? m_pModule->GetTypeInfoByName(_strClassName.c_str()) : nullptr;
    if (!pType || !(pType->GetFlags() & AS::asOBJ_SCRIPT_OBJECT) || (pType->GetFlags() & AS::asOBJ_ABSTRACT))
    {
        LogError("script class '" + _strClassName + "' not found in program '" + GetName() + "'");
        return nullptr;
    }
    AS::asIScriptObject* pObject = Construct(pType);
    if (!pObject)
    {
        LogError("script class '" + _strClassName + "' could not be created in program '" + GetName() + "'");
        return nullptr;
    }
    return new CAngelScriptObject(pObject);
}

AS::asIScriptObject* CAngelScriptProgram::Construct(AS::asITypeInfo* _pType)
{
    // Run as a call of the engine's own (the library's factory would resume
    // a stopped constructor): watched, and reported with its place.
    AS::asIScriptFunction* pFactory = DefaultFactory(_pType);
    if (!pFactory || !m_pEngine)
        return nullptr;
    const CRequestedContext context(m_pEngine);
    if (!context.Get() || context.Get()->Prepare(pFactory) < 0)
        return nullptr;
    if (!RunContext(context.Get(), nullptr, 0, false))
        return nullptr;
    auto* pObject = static_cast<AS::asIScriptObject*>(context.Get()->GetReturnObject());
    if (pObject)
        pObject->AddRef();
    return pObject;
}

CAngelScriptObject* CAngelScriptProgram::CloneObject(CBaseScriptObject* _pObject)
{
    if (!_pObject)
        return nullptr;
    AS::asIScriptObject* pSource = Base::DynamicCast<CAngelScriptObject>(_pObject, true)->GetScriptObject();
    if (!pSource || !m_pEngine)
        return nullptr;
    AS::asITypeInfo* pType = pSource->GetObjectType();
    AS::asIScriptObject* pCopy = Construct(pType);
    if (!pCopy)
    {
        LogError("script class '" + Text(pType->GetName()) + "' could not be created in program '" + GetName() +
                 "'");
        return nullptr;
    }
    // A script's opAssign runs on a context the library watches (or nested
    // in the running call).
    m_pEngine->AssignScriptObject(pCopy, pSource, pType);
    auto* pClone = new CAngelScriptObject(pCopy);
    if (CScriptStop::IsPending())
    {
        delete pClone;
        CScriptStop::RaisePending();
    }
    return pClone;
}

void CAngelScriptProgram::ReleaseObject(CBaseScriptObject* _pObject)
{
    if (!_pObject)
        return;
    CAngelScriptObject* pObject = Base::DynamicCast<CAngelScriptObject>(_pObject, true);
    // The selection must not outlive the object.
    if (pObject->GetScriptObject() && pObject->GetScriptObject() == m_pObject)
    {
        m_pObject = nullptr;
        m_pMethod = nullptr;
    }
    // Its destructor runs on a context the library watches (or nested in
    // the running call).
    delete pObject;
    CScriptStop::RaisePending();
}

void CAngelScriptProgram::GarbageCollect()
{
    if (m_pEngine)
        m_pEngine->GarbageCollect(AS::asGC_FULL_CYCLE);
    CScriptStop::RaisePending();
}

int CAngelScriptProgram::SetMethod(CBaseScriptObject* _pObject, const Base::CString& _strMethodName)
{
    m_pEntryFunction = nullptr;
    m_pObject = _pObject ? Base::DynamicCast<CAngelScriptObject>(_pObject, true)->GetScriptObject() : nullptr;
    m_pMethod = m_pObject ? m_pObject->GetObjectType()->GetMethodByName(_strMethodName.c_str(), true) : nullptr;
    return m_pMethod ? m_pMethod->GetId() : AS::asNO_FUNCTION;
}

int CAngelScriptProgram::GetScriptClassCount() const
{
    return m_pModule ? int(m_pModule->GetObjectTypeCount()) : 0;
}

Base::CString CAngelScriptProgram::GetScriptClassName(int _iIndex) const
{
    if (!m_pModule || _iIndex < 0)
        return Base::CString();
    const AS::asITypeInfo* pType = m_pModule->GetObjectTypeByIndex(AS::asUINT(_iIndex));
    return pType ? Text(pType->GetName()) : Base::CString();
}

void CAngelScriptProgram::GetScriptClassProperties(const Base::CString& _strClassName, std::vector<uint32_t>& _Kinds,
                                                   std::vector<Base::CString>& _Names) const
{
    using namespace Engine::ScriptArgument;
    const AS::asITypeInfo* pType = m_pModule ? m_pModule->GetTypeInfoByName(_strClassName.c_str()) : nullptr;
    if (!pType)
        return;
    std::vector<const AS::asITypeInfo*> chain;
    for (; pType; pType = pType->GetBaseType())
        chain.push_back(pType);
    // The root class first. A type lists its inherited properties too, so they
    // come once per type of the chain.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        for (AS::asUINT i = 0; i < (*it)->GetPropertyCount(); ++i)
        {
            const char* pName = nullptr;
            int iTypeId = 0;
            (*it)->GetProperty(i, &pName, &iTypeId);
            uint32_t uKind = Int32;
            if (iTypeId & AS::asTYPEID_MASK_OBJECT)
                uKind = Object;
            else if (iTypeId == AS::asTYPEID_FLOAT || iTypeId == AS::asTYPEID_DOUBLE)
                uKind = Float;
            else if (iTypeId == AS::asTYPEID_INT64 || iTypeId == AS::asTYPEID_UINT64)
                uKind = Int64;
            _Kinds.push_back(uKind);
            _Names.push_back(Text(pName));
        }
    }
}
} // namespace Scripting

#include "scripting/AngelScriptCompiler.h"

#include "scripting/AngelScriptProgram.h"
#include "scripting/ScriptHandler.h"
#include "scripting/ScriptLimits.h"
#include "scripting/ScriptStop.h"
#include "scripting/ScriptWatchdog.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/Assert.h"
#include "foundation/Clock.h"
#include "foundation/Conversions.h"
#include "foundation/Exception.h"
#include "foundation/Logger.h"

#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Scripting
{
namespace
{
// The engine's user data slot that leads back to the compiler.
constexpr AS::asPWORD CompilerUserData = 0x51434D50;

// Loading is done at once while the compiler builds, so that the includes it
// requests are read before their sections are added; the previous mode comes back.
class CImmediateLoading
{
public:
    CImmediateLoading() : m_pManager(Engine::CResourceManager::GetInstance())
    {
        if (!m_pManager)
            return;
        m_bWasDeferred = m_pManager->IsDeferredLoading();
        m_pManager->SetDeferredLoading(false);
    }
    ~CImmediateLoading()
    {
        if (m_pManager)
            m_pManager->SetDeferredLoading(m_bWasDeferred);
    }
    CImmediateLoading(const CImmediateLoading&) = delete;
    CImmediateLoading& operator=(const CImmediateLoading&) = delete;

private:
    Engine::CResourceManager* m_pManager;
    bool m_bWasDeferred = false;
};

// A check failed inside an engine function a script called (a bad argument,
// as a rule): thrown by the diverter below, caught by the script library
// around that function.
class CScriptCheckFailure : public std::exception
{
public:
    explicit CScriptCheckFailure(Base::CString _strText) : m_strText(std::move(_strText)) {}
    const char* what() const noexcept override { return m_strText.c_str(); }

private:
    Base::CString m_strText;
};

// An engine function as a script writer calls it: "CDeck.GetSlot" for a
// method, "Name" or "Space::Name" for a global function, a property by its
// name ("CActor.Position", not its accessor's "get_Position").
Base::CString ScriptName(const AS::asIScriptFunction& _Function)
{
    std::string strName = _Function.GetName() ? _Function.GetName() : "";
    if (_Function.IsProperty() && (strName.starts_with("get_") || strName.starts_with("set_")))
        strName.erase(0, 4);
    const char* pObject = _Function.GetObjectName();
    const char* pNamespace = _Function.GetNamespace();
    if (pObject && *pObject)
        strName = std::string(pObject) + "." + strName;
    else if (pNamespace && *pNamespace)
        strName = std::string(pNamespace) + "::" + strName;
    return strName;
}

// The diverter of failed checks (Assert.h): a check that fails while a script
// runs an engine function on this thread becomes a script exception at the
// script's line, which the script may catch and which is otherwise reported
// with the script's place. Any other failed check (the engine's own calls, a
// release the library makes outside a call) stops the program as before.
void DivertCheckToScript(std::string_view _Expression, std::string_view _Message)
{
    AS::asIScriptContext* pContext = AS::asGetActiveContext();
    if (!pContext || pContext->GetState() != AS::asEXECUTION_ACTIVE || !pContext->GetSystemFunction())
        return;
    Base::CString strText(_Message.empty() ? _Expression : _Message);
    if (AS::asIScriptFunction* pFunction = pContext->GetSystemFunction())
        strText += " (in " + ScriptName(*pFunction) + ")";
    throw CScriptCheckFailure(std::move(strText));
}

// The engine's exception thrown by native code a script called (a file the
// check refuses, for instance) and a check failed there become the script
// exception of their message, so that the report names what failed; any
// other keeps the library's text.
void TranslateException(AS::asIScriptContext* _pContext, void* /*_pUnused*/)
{
    try
    {
        throw;
    }
    catch (const Base::CException& exception)
    {
        CScriptStop::NoteDataFailure(exception.GetExpression(), exception.GetMessage());
        _pContext->SetException(exception.GetMessage().c_str());
    }
    catch (const CScriptCheckFailure& failure)
    {
        _pContext->SetException(failure.what());
    }
    catch (...)
    {
    }
}

// The file a source comes from; a script not read from a file goes by its name.
Base::CFileName SourceFileName(const Engine::CSourceScript& _Script)
{
    return _Script.GetFileName().IsValid() ? _Script.GetFileName() : Base::CFileName(_Script.GetName());
}
} // namespace

CAngelScriptCompiler::~CAngelScriptCompiler()
{
    if (m_pEngine)
        CAngelScriptCompiler::Shutdown();
}

bool CAngelScriptCompiler::Init()
{
    if (!CBaseScriptCompiler::Init())
        return false;
    Base::CLogger& logger = Base::CLogger::GetInstance();
    const char* pOptions = AS::asGetLibraryOptions();
    if (pOptions && std::strstr(pOptions, "AS_MAX_PORTABILITY"))
    {
        logger.Log(Base::CString("The script library ") + AS::asGetLibraryVersion() +
                       " is built with AS_MAX_PORTABILITY: the script API needs native calling conventions",
                   Base::LogLevel::Error);
        return false;
    }
    // Counted from the first engine on (ScriptLimits.h).
    InstallObjectCount();
    Base::SetFailedCheckDiverter(&DivertCheckToScript);
    InstallAbortReport();
    m_pEngine = AS::asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!m_pEngine)
    {
        logger.Log(Base::CString("The script engine could not be created (library ") + AS::asGetLibraryVersion() +
                       ", built for " ANGELSCRIPT_VERSION_STRING ")",
                   Base::LogLevel::Error);
        return false;
    }
    m_pEngine->SetUserData(this, CompilerUserData);
    m_pEngine->SetUserData(static_cast<IAngelScriptProgramHost*>(this), ProgramHostUserData);
    if (!m_bWatchdogUser)
    {
        m_bWatchdogUser = true;
        CScriptWatchdog::GetShared().AddUser();
    }
    // A runaway recursion ends in a script exception instead of taking the memory.
    m_pEngine->SetEngineProperty(AS::asEP_MAX_CALL_STACK_SIZE, MaxCallStackDepth);
    // Garbage is collected once a frame (CollectGarbageStep), not in every call.
    m_pEngine->SetEngineProperty(AS::asEP_AUTO_GARBAGE_COLLECT, 0);
    // Without the pool the engine would make a context for every call.
    m_ContextPool.Install(m_pEngine);
    m_pEngine->SetTranslateAppExceptionCallback(FunctionPointer(&TranslateException), nullptr, AS::asCALL_CDECL);
    return m_pEngine->SetMessageCallback(MethodPointer(&CAngelScriptCompiler::MessageCallback), this,
                                         AS::asCALL_THISCALL) >= 0;
}

void CAngelScriptCompiler::CollectGarbageStep()
{
    if (!m_pEngine)
        return;
    const uint64_t uStart = Base::GetTimeMicroseconds();
    // The library's incremental collection never tells that a cycle is over
    // (a step answers 1 even with nothing left to do): the steps are counted
    // instead, from the objects the collector holds, so that a cycle over all
    // of them takes a few frames and garbage made faster is collected faster.
    AS::asUINT uObjects = 0;
    m_pEngine->GetGCStatistics(&uObjects);
    const uint64_t uSteps = GarbageStepsPerFrame + uint64_t(uObjects) * GarbageStepsPerObject;
    for (uint64_t uDone = 0; uDone < uSteps; uDone += GarbageStepBatch)
    {
        m_pEngine->GarbageCollect(AS::asGC_ONE_STEP | AS::asGC_DESTROY_GARBAGE | AS::asGC_DETECT_GARBAGE,
                                  AS::asUINT(GarbageStepBatch));
        if (Base::GetTimeMicroseconds() - uStart >= GarbageStepBudget)
            break;
    }
    m_uLastGarbageStepTime = Base::GetTimeMicroseconds() - uStart;
    // The destructors ran on contexts the library watches; a script stopped
    // anywhere else that nothing reported yet is reported here, once a frame.
    CScriptStop::RaisePending();
}

void CAngelScriptCompiler::Shutdown()
{
    // The events of the application and the GUI outlive the scripts: no event
    // may keep a handler that calls into them.
    const std::vector<IScriptHandler*> handlers(m_LiveHandlers.begin(), m_LiveHandlers.end());
    for (IScriptHandler* pHandler : handlers)
    {
        if (m_LiveHandlers.count(pHandler))
            pHandler->DetachFromEvents();
    }
    for (IScriptHandler* pHandler : handlers)
    {
        if (m_LiveHandlers.count(pHandler))
            pHandler->ReleaseCallback();
    }
    if (m_pEngine)
    {
        // The idle contexts hold references to the engine.
        m_ContextPool.Uninstall();
        m_pEngine->Release();
        m_pEngine = nullptr;
    }
    CBaseScriptCompiler::Shutdown();
    // A destructor stopped as the programs went is logged (Shutdown may run
    // from a destructor, which fails no check).
    CScriptStop::LogPending();
    for (IScriptHandler* pHandler : m_LiveHandlers)
        pHandler->ForgetCompiler();
    m_LiveHandlers.clear();
    if (m_bWatchdogUser)
    {
        m_bWatchdogUser = false;
        CScriptWatchdog::GetShared().RemoveUser();
    }
}

CAngelScriptCompiler* CAngelScriptCompiler::FromEngine(const AS::asIScriptEngine* _pEngine)
{
    return _pEngine ? static_cast<CAngelScriptCompiler*>(_pEngine->GetUserData(CompilerUserData)) : nullptr;
}

void CAngelScriptCompiler::DetachHandlersOf(const AS::asIScriptModule* _pModule, const Base::CString& _strProgramName)
{
    const std::vector<IScriptHandler*> handlers(m_LiveHandlers.begin(), m_LiveHandlers.end());
    for (IScriptHandler* pHandler : handlers)
    {
        if (!m_LiveHandlers.count(pHandler) || !pHandler->IsSubscribed())
            continue;
        AS::asIScriptFunction* pFunction = pHandler->GetCallback();
        if (pFunction && pFunction->GetFuncType() == AS::asFUNC_DELEGATE)
            pFunction = pFunction->GetDelegateFunction();
        if (!pFunction || pFunction->GetModule() != _pModule)
            continue;
        Base::CLogger::GetInstance().Log("A script handler calling " + Base::CString(pFunction->GetDeclaration(true)) +
                                             " was still subscribed when the program " + _strProgramName +
                                             " shut down: it is unsubscribed",
                                         Base::LogLevel::Warning);
        pHandler->DetachFromEvents();
    }
}

Engine::CProgram* CAngelScriptCompiler::CreateProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint)
{
    auto* pProgram = new CAngelScriptProgram(_strName, _strEntryPoint, m_pEngine);
    pProgram->Init();
    return pProgram;
}

void CAngelScriptCompiler::Build(Engine::CProgram* _pProgram)
{
    CAngelScriptProgram* pProgram = Base::DynamicCast<CAngelScriptProgram>(_pProgram, true);
    ZK_CHECK(pProgram != nullptr, "The script compiler builds no null program");
    CImmediateLoading immediateLoading;
    struct SIncludedFilesReset
    {
        std::set<Base::CFileName>& m_Files;
        ~SIncludedFilesReset() { m_Files.clear(); }
    } reset{m_IncludedFiles};
    m_IncludedFiles.clear();
    for (const auto& source : GetSources())
    {
        // A source that an earlier one included is in the module already.
        if (AddIncludedFile(source.first))
            ProcessSource(*pProgram, source.second);
    }
}

void CAngelScriptCompiler::ProcessSource(CAngelScriptProgram& _Program,
                                         const Engine::CTypedResourceHandle<Engine::CSourceScript>& _Source)
{
    ZK_CHECK(_Source.IsValid(), "A script source must be a valid script");
    const Base::CFileName file = SourceFileName(*_Source);
    ZK_CHECK(_Source->IsLoaded(), "script source " + file.GetFullFileName() + " is not loaded");

    Base::CString strText = _Source->GetSource();
    std::vector<Base::CFileName> includes;
    const size_t uSize = strText.size();
    size_t uPosition = 0;
    size_t uLength = 0;
    while (uPosition < uSize)
    {
        AS::asETokenClass eClass = Token(strText, uPosition, uLength);
        if (eClass == AS::asTC_COMMENT || eClass == AS::asTC_WHITESPACE)
        {
            uPosition += uLength;
            continue;
        }
        if (strText[uPosition] != '#')
        {
            uPosition = SkipStatement(strText, uPosition);
            continue;
        }
        // A directive: "#", "include", at most one whitespace token, then "name".
        const size_t uStart = uPosition++;
        if (uPosition >= uSize)
            break;
        eClass = Token(strText, uPosition, uLength);
        if (eClass != AS::asTC_IDENTIFIER || strText.compare(uPosition, uLength, "include") != 0)
            continue;
        uPosition += uLength;
        if (uPosition >= uSize)
            break;
        eClass = Token(strText, uPosition, uLength);
        if (eClass == AS::asTC_WHITESPACE)
        {
            uPosition += uLength;
            if (uPosition >= uSize)
                break;
            eClass = Token(strText, uPosition, uLength);
        }
        if (eClass != AS::asTC_VALUE || uLength <= 2 || strText[uPosition] != '"')
            continue;
        includes.push_back(Base::CFileName(strText.GetSubString(uint32_t(uPosition + 1), uint32_t(uLength - 2))));
        uPosition += uLength;
        BlankRange(strText, uStart, uPosition - uStart);
    }

    // Section names are bare file names: messages and exception reports use them.
    AS::asIScriptModule* pModule = _Program.GetModule();
    ZK_CHECK(pModule != nullptr, "The program " + _Program.GetName() + " has no script module");
    m_pEngine->SetEngineProperty(AS::asEP_COPY_SCRIPT_SECTIONS, 1);
    pModule->AddScriptSection(file.GetFileName().c_str(), strText.data(), strText.size(), 0);

    for (Base::CFileName include : includes)
    {
        if (include.GetDirName().IsRelative())
            include = file.GetDirName() + include;
        if (!AddIncludedFile(include))
            continue;
        Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
        ZK_CHECK(pManager != nullptr, "No resource manager to load the include " + include.GetFullFileName());
        const Engine::CTypedResourceHandle<Engine::CSourceScript> included = pManager->LoadResource(include);
        ProcessSource(_Program, included);
    }
}

AS::asETokenClass CAngelScriptCompiler::Token(const Base::CString& _strText, size_t _uPosition, size_t& _uLength) const
{
    AS::asUINT uLength = 0;
    const AS::asETokenClass eClass =
        m_pEngine->ParseToken(_strText.data() + _uPosition, _strText.size() - _uPosition, &uLength);
    _uLength = uLength > 0 ? uLength : 1;
    return eClass;
}

size_t CAngelScriptCompiler::SkipStatement(const Base::CString& _strText, size_t _uPosition) const
{
    const size_t uSize = _strText.size();
    size_t uLength = 0;
    // Only token starts are looked at: a ";" or "{" in a string or comment does not count.
    while (_uPosition < uSize && _strText[_uPosition] != ';' && _strText[_uPosition] != '{')
    {
        Token(_strText, _uPosition, uLength);
        _uPosition += uLength;
    }
    size_t uResult = _uPosition + 1;
    if (_uPosition >= uSize || _strText[_uPosition] != '{')
        return uResult;

    int iDepth = 1;
    while (iDepth > 0)
    {
        if (uResult >= uSize)
            return uResult;
        if (Token(_strText, uResult, uLength) == AS::asTC_KEYWORD && uLength == 1)
        {
            if (_strText[uResult] == '{')
                ++iDepth;
            else if (_strText[uResult] == '}')
                --iDepth;
        }
        uResult += uLength;
    }
    return uResult;
}

void CAngelScriptCompiler::BlankRange(Base::CString& _strText, size_t _uStart, size_t _uCount)
{
    for (size_t i = _uStart; i < _uStart + _uCount && i < _strText.size(); ++i)
    {
        if (_strText[i] != '\n')
            _strText[i] = ' ';
    }
}

void CAngelScriptCompiler::MessageCallback(const AS::asSMessageInfo& _Message)
{
    const char* pPrefix = "ERROR: ";
    if (_Message.type == AS::asMSGTYPE_INFORMATION)
        pPrefix = "INFO: ";
    else if (_Message.type == AS::asMSGTYPE_WARNING)
        pPrefix = "WARNING: ";
    const Base::CString strText = Base::CString(_Message.section ? _Message.section : "") + " (" +
                                  Base::ConvertToString(uint32_t(_Message.row)) + ", " +
                                  Base::ConvertToString(uint32_t(_Message.col)) + "): " + pPrefix +
                                  (_Message.message ? _Message.message : "");
    m_CompileMessage.Raise(strText);
    uint32_t uLevel = Base::LogLevel::Information;
    if (_Message.type == AS::asMSGTYPE_ERROR)
    {
        uLevel = Base::LogLevel::Error;
        if (m_strFirstError.IsEmpty())
            m_strFirstError = strText;
    }
    else if (_Message.type == AS::asMSGTYPE_WARNING)
        uLevel = Base::LogLevel::Warning;
    Base::CLogger::GetInstance().Log(strText, uLevel);
}
} // namespace Scripting

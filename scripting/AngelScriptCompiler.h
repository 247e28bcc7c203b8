#pragma once

// Scripting::CAngelScriptCompiler: the program's script compiler. It owns the
// script engine, builds the sources of a script project into the module of an
// Scripting::CAngelScriptProgram, and reports every message of the engine in
// one form, "<section> (<row>, <column>): INFO: |WARNING: |ERROR: <message>",
// through its CompileMessage event and the log (errors at the level Error,
// warnings at Warning, the rest at Information). The first error since
// TakeFirstError is kept for the error report of a program that does not
// compile.
//
// Sources may include other files with a directive at the top level of the
// file, where a statement may start: "#include" followed by a file name in
// double quotes, resolved against the including file's directory unless it is
// absolute. The directive is blanked (newlines kept, so rows and columns of
// messages stay those of the file) and the included file is added as a section
// of its own after the including one. Every file is added once per Build,
// whether it is a project source, an include, or both.
//
// The engine's automatic garbage collection is off (it would run a step in
// every script call): the game calls CollectGarbageStep once a frame, and a
// program's GarbageCollect runs a full cycle (between levels).
//
// The scripts run on the engine, whoever starts them, are bounded by the limits
// of ScriptLimits.h (the call time limit through the process's watchdog,
// ScriptWatchdog.h; the object bound through the memory functions Init
// installs before the process's first engine): the compiler is one of the
// watchdog's users from Init to Shutdown, so its thread, started by the first
// call, is joined when the last compiler shuts down. A script stopped by a
// limit and not reported yet is reported by the frame's CollectGarbageStep
// (ScriptStop.h), and logged only by Shutdown.
//
// An engine exception (Base::CException) thrown by native code that a script
// called becomes the script exception of its message ("<path> : File data is
// corrupted", for instance); other C++ exceptions keep the library's "Caught
// an exception from the application".
//
// The compiler keeps the list of live script event handlers made on its engine
// (AngelScriptSubscriber.h): Shutdown takes them out of every event before the
// engine goes, since the events of the application and the GUI outlive it.

#include "scripting/AngelScript.h"
#include "scripting/AngelScriptProgram.h"
#include "scripting/BaseScriptCompiler.h"
#include "scripting/ScriptContextPool.h"

#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/String.h"

#include <cstdint>
#include <set>

namespace Scripting
{
class IScriptHandler;

class CAngelScriptCompiler : public CBaseScriptCompiler, public IAngelScriptProgramHost
{
    ZK_DECLARE_TYPE(CAngelScriptCompiler, CBaseScriptCompiler)

    using CompileMessageSubscriber = Base::CEventSubscriber<void(const Base::CString&)>;

    CAngelScriptCompiler() = default;
    // Shuts down first when Shutdown has not run.
    ~CAngelScriptCompiler() override;

    // Creates the engine and installs the context pool and the message
    // callback. False (after an Error log line) when the library is built
    // without native calling conventions, or when the engine or the callback
    // cannot be set up.
    bool Init() override;
    // Takes every live handler out of its events and drops its callback,
    // empties the context pool, releases the compiler's reference to the
    // engine, then shuts down and deletes the cached programs (the engine goes
    // with the last one), and leaves the watchdog.
    void Shutdown() override;
    // Adds the pending sources and their includes to the program's module.
    // Loading is not deferred meanwhile, so includes are read at once; a source
    // or include that is still not loaded fails the check "script source <file>
    // is not loaded".
    void Build(Engine::CProgram* _pProgram) override;
    // The engine's collector runs no step of its own on each call: once a
    // frame this runs GarbageStepsPerFrame incremental steps, and
    // GarbageStepsPerObject more for each object the collector holds, in
    // batches of GarbageStepBatch, stopping after the batch that ends past
    // GarbageStepBudget microseconds.
    void CollectGarbageStep() override;
    static constexpr uint64_t GarbageStepBudget = 100;
    static constexpr uint64_t GarbageStepsPerFrame = 32;
    static constexpr uint64_t GarbageStepsPerObject = 2;
    static constexpr uint64_t GarbageStepBatch = 16;
    // The microseconds the last CollectGarbageStep took (for benchmarks).
    uint64_t GetLastGarbageStepTime() const { return m_uLastGarbageStepTime; }
    // A new Scripting::CAngelScriptProgram on the engine, its Init done.
    Engine::CProgram* CreateProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint) override;

    AS::asIScriptEngine* GetEngine() const { return m_pEngine; }
    // The engine's contexts, reused from call to call (installed by Init,
    // emptied by Shutdown).
    const CScriptContextPool& GetContextPool() const { return m_ContextPool; }

    // The engine's message callback.
    void MessageCallback(const AS::asSMessageInfo& _Message);
    void RegisterToEventCompileMessage(CompileMessageSubscriber* _pSubscriber)
    {
        m_CompileMessage.Subscribe(_pSubscriber);
    }
    void UnregisterFromEventCompileMessage(CompileMessageSubscriber* _pSubscriber)
    {
        m_CompileMessage.Unsubscribe(_pSubscriber);
    }

    // The first error message since the last call, and forgets it.
    Base::CString TakeFirstError() override
    {
        Base::CString strError;
        strError.swap(m_strFirstError);
        return strError;
    }

    // The compiler that made the engine, or null.
    static CAngelScriptCompiler* FromEngine(const AS::asIScriptEngine* _pEngine);

    // The list of live handlers, kept by the handlers themselves.
    void AddLiveHandler(IScriptHandler* _pHandler) { m_LiveHandlers.insert(_pHandler); }
    void RemoveLiveHandler(IScriptHandler* _pHandler) { m_LiveHandlers.erase(_pHandler); }
    size_t GetLiveHandlerCount() const { return m_LiveHandlers.size(); }
    // Takes the handlers whose script function belongs to the module out of
    // their events, with a Warning for each that was still subscribed.
    void DetachHandlersOf(const AS::asIScriptModule* _pModule, const Base::CString& _strProgramName) override;

private:
    // Adds the source to the module as a section, then its includes.
    void ProcessSource(CAngelScriptProgram& _Program, const Engine::CTypedResourceHandle<Engine::CSourceScript>& _Source);
    // The position just after the statement (or block) that starts at _uPosition.
    size_t SkipStatement(const Base::CString& _strText, size_t _uPosition) const;
    // The class and length of the token at the position (a length of at least 1).
    AS::asETokenClass Token(const Base::CString& _strText, size_t _uPosition, size_t& _uLength) const;
    // False when the file was added during this Build already.
    bool AddIncludedFile(const Base::CFileName& _FileName) { return m_IncludedFiles.insert(_FileName).second; }

    static void BlankRange(Base::CString& _strText, size_t _uStart, size_t _uCount);

    // The files added to the module during the current Build.
    std::set<Base::CFileName> m_IncludedFiles;
    AS::asIScriptEngine* m_pEngine = nullptr;
    Base::CEvent<void(const Base::CString&)> m_CompileMessage;
    Base::CString m_strFirstError;
    std::set<IScriptHandler*> m_LiveHandlers;
    CScriptContextPool m_ContextPool;
    bool m_bWatchdogUser = false;
    uint64_t m_uLastGarbageStepTime = 0;
};
} // namespace Scripting

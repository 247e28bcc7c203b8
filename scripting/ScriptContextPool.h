#pragma once

// Scripting::CScriptContextPool: the script contexts of one engine, kept from
// call to call instead of being made and destroyed for each. Installed as the
// engine's context callbacks, it serves every RequestContext (the programs'
// calls, the event handlers' calls, and the engine's own calls of script
// constructors) from its idle contexts, making one only when none is idle, and
// takes each back at ReturnContext. A context in use is never idle, so a call
// made while another runs (a handler raising another event, a program called
// from native code that a script called) gets a context of its own.
//
// The contexts the library asks for itself (to run a constructor, a
// destructor or the global initialisers outside any script call: the
// collector's destructors, a release from native code, a module's build) are
// watched from their request to their return (ScriptWatchdog.h), with the
// call time limit of ScriptLimits.h; the calls of the engine's own
// (CRequestedContext) are watched by ExecuteContext instead.
//
// A context goes back unprepared: its function, object, arguments and return
// value are released and an exception state is ended, so nothing of one call
// reaches the next. At most MaxIdle contexts are kept; the rest are released.
//
// Scripting::CRequestedContext holds one context of the engine for a call and
// gives it back however the call ends (a failed check may throw). Without a
// pool installed the engine makes a context and releases it.

#include "scripting/AngelScript.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Scripting
{
class CScriptContextPool
{
public:
    static constexpr size_t MaxIdle = 8;

    CScriptContextPool() = default;
    // Uninstalls first.
    ~CScriptContextPool();
    CScriptContextPool(const CScriptContextPool&) = delete;
    CScriptContextPool& operator=(const CScriptContextPool&) = delete;

    // Becomes the engine's source of contexts; false when the engine refuses
    // the callbacks or the pool serves an engine already.
    bool Install(AS::asIScriptEngine* _pEngine);
    // Gives the engine back its own handling (a context is then made for each
    // request and released when it comes back, those in use now included) and
    // releases the idle contexts, with the references they hold to the engine.
    void Uninstall();

    // The contexts the pool has made so far, and those waiting for a call.
    size_t GetCreatedCount() const { return m_uCreated; }
    size_t GetIdleCount() const { return m_Idle.size(); }

    // A context of the engine for a call of the engine's own (CRequestedContext):
    // not watched here.
    static AS::asIScriptContext* RequestForCall(AS::asIScriptEngine* _pEngine);

private:
    struct SWatched
    {
        AS::asIScriptContext* m_pContext;
        uint64_t m_uTicket;
    };

    static AS::asIScriptContext* Request(AS::asIScriptEngine* _pEngine, void* _pPool);
    static void Return(AS::asIScriptEngine* _pEngine, AS::asIScriptContext* _pContext, void* _pPool);
    // Ends the watch of a context the library asked for, if it has one.
    void EndWatch(AS::asIScriptContext* _pContext);

    AS::asIScriptEngine* m_pEngine = nullptr;
    std::vector<AS::asIScriptContext*> m_Idle;
    // The contexts the library asked for and has not given back, with their watches.
    std::vector<SWatched> m_Watched;
    size_t m_uCreated = 0;
};

class CRequestedContext
{
public:
    explicit CRequestedContext(AS::asIScriptEngine* _pEngine)
        : m_pEngine(_pEngine), m_pContext(CScriptContextPool::RequestForCall(_pEngine))
    {
    }
    ~CRequestedContext()
    {
        if (m_pContext)
            m_pEngine->ReturnContext(m_pContext);
    }
    CRequestedContext(const CRequestedContext&) = delete;
    CRequestedContext& operator=(const CRequestedContext&) = delete;

    // Null when the engine could make none.
    AS::asIScriptContext* Get() const { return m_pContext; }

private:
    AS::asIScriptEngine* m_pEngine;
    AS::asIScriptContext* m_pContext;
};
} // namespace Scripting

#include "scripting/ScriptContextPool.h"

#include "scripting/ScriptLimits.h"
#include "scripting/ScriptStop.h"
#include "scripting/ScriptWatchdog.h"

#include <algorithm>

namespace Scripting
{
namespace
{
// Set while the engine's own call asks for its context.
thread_local bool t_bRequestForCall = false;
} // namespace

CScriptContextPool::~CScriptContextPool()
{
    Uninstall();
}

bool CScriptContextPool::Install(AS::asIScriptEngine* _pEngine)
{
    if (!_pEngine || m_pEngine)
        return false;
    if (_pEngine->SetContextCallbacks(&CScriptContextPool::Request, &CScriptContextPool::Return, this) < 0)
        return false;
    m_pEngine = _pEngine;
    m_Idle.reserve(MaxIdle);
    return true;
}

void CScriptContextPool::Uninstall()
{
    if (!m_pEngine)
        return;
    m_pEngine->SetContextCallbacks(nullptr, nullptr, nullptr);
    m_pEngine = nullptr;
    // Contexts still out come back to the engine itself: no watch may
    // outlive them.
    while (!m_Watched.empty())
        EndWatch(m_Watched.back().m_pContext);
    std::vector<AS::asIScriptContext*> idle;
    idle.swap(m_Idle);
    for (AS::asIScriptContext* pContext : idle)
        pContext->Release();
}

AS::asIScriptContext* CScriptContextPool::RequestForCall(AS::asIScriptEngine* _pEngine)
{
    t_bRequestForCall = true;
    AS::asIScriptContext* pContext = _pEngine->RequestContext();
    t_bRequestForCall = false;
    return pContext;
}

AS::asIScriptContext* CScriptContextPool::Request(AS::asIScriptEngine* _pEngine, void* _pPool)
{
    auto* pPool = static_cast<CScriptContextPool*>(_pPool);
    AS::asIScriptContext* pContext = nullptr;
    if (!pPool->m_Idle.empty())
    {
        pContext = pPool->m_Idle.back();
        pPool->m_Idle.pop_back();
    }
    else
    {
        pContext = _pEngine->CreateContext();
        if (pContext)
            ++pPool->m_uCreated;
    }
    if (pContext && !t_bRequestForCall)
        pPool->m_Watched.push_back(
            SWatched{pContext, CScriptWatchdog::GetShared().Watch(pContext, GetCallTimeLimit())});
    return pContext;
}

void CScriptContextPool::EndWatch(AS::asIScriptContext* _pContext)
{
    const auto it = std::find_if(m_Watched.rbegin(), m_Watched.rend(),
                                 [_pContext](const SWatched& _Watched) { return _Watched.m_pContext == _pContext; });
    if (it == m_Watched.rend())
        return;
    const uint64_t uTicket = it->m_uTicket;
    m_Watched.erase(std::next(it).base());
    if (CScriptWatchdog::GetShared().Unwatch(uTicket) || CScriptStop::IsPending())
    {
        _pContext->ClearLineCallback();
        // The library gives up on a run that does not finish; one left
        // suspended is ended so that it can be unprepared.
        if (_pContext->GetState() == AS::asEXECUTION_SUSPENDED)
            _pContext->Abort();
    }
}

void CScriptContextPool::Return(AS::asIScriptEngine* /*_pEngine*/, AS::asIScriptContext* _pContext, void* _pPool)
{
    if (!_pContext)
        return;
    auto* pPool = static_cast<CScriptContextPool*>(_pPool);
    if (!pPool->m_Watched.empty())
        pPool->EndWatch(_pContext);
    // Unprepare releases what the call left (function, object, arguments,
    // return value) and ends an exception state; a context still running or
    // suspended refuses, and is not kept.
    if (pPool->m_Idle.size() >= MaxIdle || _pContext->Unprepare() < 0)
    {
        _pContext->Release();
        return;
    }
    pPool->m_Idle.push_back(_pContext);
}
} // namespace Scripting

#include "scripting/ScriptContextPool.h"

namespace Scripting
{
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
    std::vector<AS::asIScriptContext*> idle;
    idle.swap(m_Idle);
    for (AS::asIScriptContext* pContext : idle)
        pContext->Release();
}

AS::asIScriptContext* CScriptContextPool::Request(AS::asIScriptEngine* _pEngine, void* _pPool)
{
    auto* pPool = static_cast<CScriptContextPool*>(_pPool);
    if (!pPool->m_Idle.empty())
    {
        AS::asIScriptContext* pContext = pPool->m_Idle.back();
        pPool->m_Idle.pop_back();
        return pContext;
    }
    AS::asIScriptContext* pContext = _pEngine->CreateContext();
    if (pContext)
        ++pPool->m_uCreated;
    return pContext;
}

void CScriptContextPool::Return(AS::asIScriptEngine* /*_pEngine*/, AS::asIScriptContext* _pContext, void* _pPool)
{
    if (!_pContext)
        return;
    auto* pPool = static_cast<CScriptContextPool*>(_pPool);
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

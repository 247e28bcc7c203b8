#include "scripting/ScriptLimits.h"

#include "scripting/ScriptStop.h"

#include "engine/platform/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace Scripting
{
namespace
{
std::atomic<long long> s_llCallTimeLimit{DefaultCallTimeLimit.count()};
std::atomic<long long> s_llLiveObjects{0};
std::atomic<long long> s_llObjectLimit{static_cast<long long>(DefaultObjectLimit)};
std::atomic<bool> s_bObjectCountInstalled{false};

void* AllocateCounted(size_t _uSize)
{
    const long long llLive = s_llLiveObjects.fetch_add(1, std::memory_order_relaxed) + 1;
    if (llLive > s_llObjectLimit.load(std::memory_order_relaxed)) [[unlikely]]
    {
        // The block is given all the same (the library cannot do without it);
        // the script making it stops at its next line.
        if (AS::asIScriptContext* pContext = AS::asGetActiveContext())
            pContext->SetLineCallback(FunctionPointer(&CScriptStop::StopForObjects), nullptr, AS::asCALL_CDECL);
    }
    return std::malloc(_uSize);
}

void FreeCounted(void* _pBlock)
{
    if (!_pBlock)
        return;
    s_llLiveObjects.fetch_sub(1, std::memory_order_relaxed);
    std::free(_pBlock);
}

void ReportAbortInScript(int _iSignal)
{
    if (_iSignal != SIGABRT)
        return;
    AS::asIScriptContext* pContext = AS::asGetActiveContext();
    if (!pContext || pContext->GetState() != AS::asEXECUTION_ACTIVE)
        return;
    // An abort is raised by the thread that meets it: the script's thread
    // runs here as in a call of its own, and never goes back to the library.
    CScriptStop::Record(pContext, "The script library stopped on a failed check of its own (a million "
                                  "references to one object, for instance)");
    CScriptStop::RaisePending();
}
} // namespace

void InstallAbortReport()
{
    Engine::CQuitSignals::SetFatalSignalHook(&ReportAbortInScript);
}

void InstallObjectCount()
{
    if (!s_bObjectCountInstalled.exchange(true))
        AS::asSetGlobalMemoryFunctions(&AllocateCounted, &FreeCounted);
}

size_t GetLiveObjectCount()
{
    const long long llLive = s_llLiveObjects.load(std::memory_order_relaxed);
    return llLive > 0 ? size_t(llLive) : 0;
}

size_t GetObjectLimit()
{
    return size_t(s_llObjectLimit.load());
}

size_t SetObjectLimit(size_t _uLimit)
{
    return size_t(s_llObjectLimit.exchange(static_cast<long long>(_uLimit)));
}

std::chrono::milliseconds GetCallTimeLimit()
{
    return std::chrono::milliseconds(s_llCallTimeLimit.load());
}

std::chrono::milliseconds SetCallTimeLimit(std::chrono::milliseconds _Limit)
{
    return std::chrono::milliseconds(s_llCallTimeLimit.exchange(_Limit.count()));
}

bool AcceptStringLength(size_t _uLength)
{
    if (_uLength <= MaxStringLength)
        return true;
    if (AS::asIScriptContext* pContext = AS::asGetActiveContext())
        pContext->SetException("String longer than 16 MiB");
    return false;
}
} // namespace Scripting

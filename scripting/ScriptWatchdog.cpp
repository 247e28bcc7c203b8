#include "scripting/ScriptWatchdog.h"

#include "scripting/ScriptStop.h"

#include <algorithm>
#include <csignal>
#include <cstdint>

#include <pthread.h>

namespace Scripting
{
namespace
{
// The innermost watch open on this thread (0: none).
thread_local uint64_t t_uOpenTicket = 0;
} // namespace

CScriptWatchdog::~CScriptWatchdog()
{
    Stop();
}

CScriptWatchdog& CScriptWatchdog::GetShared()
{
    static CScriptWatchdog s_Watchdog;
    return s_Watchdog;
}

uint64_t CScriptWatchdog::Watch(AS::asIScriptContext* _pContext, std::chrono::milliseconds _Limit)
{
    // Nothing runs while a stopped script waits to be reported.
    const bool bAtOnce = CScriptStop::IsPending();
    uint64_t uTicket = 0;
    bool bStart = false;
    {
        const std::lock_guard<CSpinLock> lock(m_Lock);
        uTicket = m_uNextTicket++;
        m_Watches.push_back(
            SWatch{uTicket, _pContext, Clock::time_point::max(), _Limit, t_uOpenTicket, false, bAtOnce, false});
        bStart = !m_bStarted;
        m_bStarted = true;
    }
    t_uOpenTicket = uTicket;
    if (bStart)
    {
        // The thread looks at the watches first thing. It takes no signal:
        // those of the process keep going to the threads they went to.
        const std::lock_guard<std::mutex> lock(m_SleepMutex);
        m_bStop = false;
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        m_Thread = std::thread(&CScriptWatchdog::Run, this);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    else if (bAtOnce)
    {
        const std::lock_guard<std::mutex> lock(m_SleepMutex);
        ++m_uWakeRequests;
        m_Wake.notify_one();
    }
    return uTicket;
}

bool CScriptWatchdog::Unwatch(uint64_t _uTicket)
{
    const std::lock_guard<CSpinLock> lock(m_Lock);
    // Nested calls end innermost first: the watch is the last one, as a rule.
    const auto it = std::find_if(m_Watches.rbegin(), m_Watches.rend(),
                                 [_uTicket](const SWatch& _Watch) { return _Watch.m_uTicket == _uTicket; });
    if (it == m_Watches.rend())
        return false;
    const bool bStopped = it->m_bStopped;
    t_uOpenTicket = it->m_uOuterTicket;
    m_Watches.erase(std::next(it).base());
    return bStopped;
}

void CScriptWatchdog::StopCall(const SWatch& _Watch)
{
    _Watch.m_pContext->SetLineCallback(FunctionPointer(&CScriptStop::StopForTime),
                                       reinterpret_cast<void*>(uintptr_t(_Watch.m_Limit.count())),
                                       AS::asCALL_CDECL);
}

void CScriptWatchdog::AddUser()
{
    const std::lock_guard<std::mutex> lock(m_SleepMutex);
    ++m_iUsers;
}

void CScriptWatchdog::RemoveUser()
{
    {
        const std::lock_guard<std::mutex> lock(m_SleepMutex);
        if (m_iUsers == 0 || --m_iUsers > 0)
            return;
    }
    Stop();
}

void CScriptWatchdog::Stop()
{
    std::thread thread;
    {
        const std::lock_guard<std::mutex> lock(m_SleepMutex);
        m_bStop = true;
        thread.swap(m_Thread);
        m_Wake.notify_all();
    }
    if (!thread.joinable())
        return;
    thread.join();
    const std::lock_guard<CSpinLock> lock(m_Lock);
    m_bStarted = false;
}

bool CScriptWatchdog::IsRunning() const
{
    const std::lock_guard<std::mutex> lock(m_SleepMutex);
    return m_Thread.joinable();
}

size_t CScriptWatchdog::GetWatchedCount() const
{
    const std::lock_guard<CSpinLock> lock(m_Lock);
    return m_Watches.size();
}

void CScriptWatchdog::Run()
{
    std::unique_lock<std::mutex> sleep(m_SleepMutex);
    while (!m_bStop)
    {
        Clock::time_point next;
        {
            const std::lock_guard<CSpinLock> lock(m_Lock);
            // Read under the lock: every watch here was made before, so its
            // call started before this time.
            const Clock::time_point now = Clock::now();
            next = now + SamplePeriod;
            // Outer watches come before those nested in them.
            for (size_t i = 0; i < m_Watches.size(); ++i)
            {
                SWatch& watch = m_Watches[i];
                if (!watch.m_bSeen)
                {
                    watch.m_bSeen = true;
                    watch.m_Deadline = watch.m_bAtOnce ? now : now + watch.m_Limit;
                    for (size_t j = i; j-- > 0;)
                    {
                        const SWatch& outer = m_Watches[j];
                        if (outer.m_uTicket != watch.m_uOuterTicket)
                            continue;
                        if (outer.m_Deadline < watch.m_Deadline)
                        {
                            watch.m_Deadline = outer.m_Deadline;
                            watch.m_Limit = outer.m_Limit;
                        }
                        break;
                    }
                }
                if (watch.m_bStopped || watch.m_Deadline <= now)
                {
                    // Under the lock: the call cannot end its watch
                    // meanwhile, so the context is still the one of this
                    // call. Set again and again: a run the library nests on
                    // the context, as it ends, may take the callback's turn
                    // away.
                    StopCall(watch);
                    watch.m_bStopped = true;
                    next = std::min(next, now + RearmPeriod);
                }
                else
                    next = std::min(next, watch.m_Deadline);
            }
        }
        const uint64_t uSeen = m_uWakeRequests;
        const auto woken = [this, uSeen] { return m_bStop || m_uWakeRequests != uSeen; };
        m_Wake.wait_until(sleep, next, woken);
    }
}
} // namespace Scripting

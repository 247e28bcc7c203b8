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
using Clock = CScriptWatchdog::Clock;

// The deadline and limit of the innermost watch open on this thread.
thread_local Clock::time_point t_Deadline = Clock::time_point::max();
thread_local std::chrono::milliseconds t_Limit{0};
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
    // The call starts after this reading: the deadline is never early.
    Clock::time_point deadline = Clock::now() + _Limit;
    std::chrono::milliseconds limit = _Limit;
    if (t_Deadline < deadline)
    {
        deadline = t_Deadline;
        limit = t_Limit;
    }
    // Nothing runs while a stopped script waits to be reported.
    if (CScriptStop::IsPending())
        deadline = Clock::time_point::min();
    const SWatch watch{0, _pContext, deadline, limit, false, t_Deadline, t_Limit};
    t_Deadline = deadline;
    t_Limit = limit;
    uint64_t uTicket = 0;
    bool bStart = false;
    bool bWake = false;
    {
        const std::lock_guard<CSpinLock> lock(m_Lock);
        uTicket = m_uNextTicket++;
        m_Watches.push_back(watch);
        m_Watches.back().m_uTicket = uTicket;
        bStart = !m_bStarted;
        m_bStarted = true;
        // Calls come with deadlines later than the one the thread waits for,
        // as a rule: it is woken for an earlier one, or when it waits for none.
        bWake = deadline < m_WakeAt;
        if (bWake)
            m_WakeAt = deadline;
    }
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
    else if (bWake)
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
    t_Deadline = it->m_OuterDeadline;
    t_Limit = it->m_OuterLimit;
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
    m_WakeAt = Clock::time_point::max();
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
        Clock::time_point next = Clock::time_point::max();
        {
            const std::lock_guard<CSpinLock> lock(m_Lock);
            const Clock::time_point now = Clock::now();
            for (SWatch& watch : m_Watches)
            {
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
            m_WakeAt = next;
        }
        const uint64_t uSeen = m_uWakeRequests;
        const auto woken = [this, uSeen] { return m_bStop || m_uWakeRequests != uSeen; };
        if (next == Clock::time_point::max())
            m_Wake.wait(sleep, woken);
        else
            m_Wake.wait_until(sleep, next, woken);
    }
}
} // namespace Scripting

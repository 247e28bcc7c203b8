#include "scripting/ScriptWatchdog.h"

#include <algorithm>
#include <csignal>
#include <ctime>

#include <pthread.h>

namespace Scripting
{
namespace
{
using Clock = CScriptWatchdog::Clock;

Clock::time_point Coarse(clockid_t _iClock)
{
    timespec time{};
    clock_gettime(_iClock, &time);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(time.tv_sec) +
                                                                         std::chrono::nanoseconds(time.tv_nsec)));
}

// The coarse clock never runs ahead of the precise one (the one of
// std::chrono::steady_clock) and lags it by less than its resolution.
Clock::duration CoarseResolution()
{
    static const Clock::duration s_Resolution = []
    {
        timespec resolution{};
        clock_getres(CLOCK_MONOTONIC_COARSE, &resolution);
        return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(resolution.tv_sec) +
                                                           std::chrono::nanoseconds(resolution.tv_nsec));
    }();
    return s_Resolution;
}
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
    // The call started at the latest one resolution after the coarse time:
    // the deadline is never early.
    const Clock::time_point deadline = Coarse(CLOCK_MONOTONIC_COARSE) + CoarseResolution() + _Limit;
    uint64_t uTicket = 0;
    bool bStart = false;
    bool bWake = false;
    {
        const std::lock_guard<CSpinLock> lock(m_Lock);
        uTicket = m_uNextTicket++;
        m_Watches.push_back(SWatch{uTicket, _pContext, deadline, false});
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
    const bool bSuspended = it->m_bSuspended;
    m_Watches.erase(std::next(it).base());
    return bSuspended;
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
                if (watch.m_bSuspended)
                    continue;
                if (watch.m_Deadline <= now)
                {
                    // Under the lock: the call cannot end its watch
                    // meanwhile, so the context is still the one of this call.
                    watch.m_pContext->Suspend();
                    watch.m_bSuspended = true;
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

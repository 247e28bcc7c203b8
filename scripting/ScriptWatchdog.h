#pragma once

// Scripting::CScriptWatchdog: stops script calls that run past their time
// limit, so that the calls pay nothing while they run (no line callback). One
// thread, started by the first Watch, sleeps until the earliest deadline of
// the calls it watches; a call still watched then is suspended
// (asIScriptContext::Suspend, which the library allows from another thread),
// and its context stops at its next line, or when the native function it is in
// returns. The caller of Execute sees asEXECUTION_SUSPENDED, and Unwatch tells
// it that the watchdog did it.
//
// A context is only ever suspended between its Watch and its Unwatch: both
// hold the watchdog's lock, and each watch is known by a ticket of its own, so
// a context that finished and went back to its pool, or runs another call, is
// never touched for an older one. A suspension that comes after the last line
// has run leaves the context finished with the request pending (the library
// would suspend its next call at once): Unwatch answers true, and the caller
// unprepares the context (ExecuteContext, AngelScriptProgram.h).
//
// Watches nest (a script calls native code that calls a script): each call is
// watched on its own context, and an outer call whose deadline passes while an
// inner one runs stops when the inner one has returned.
//
// Deadlines are read on the coarse monotonic clock (a few ns against tens for
// the precise one) and moved on by its resolution, so that no call is stopped
// before its limit; it may be stopped up to twice that resolution (a few ms)
// after it.
//
// The script engines share the process's watchdog (GetShared): each compiler
// is one of its users from Init to Shutdown, and the thread is joined when the
// last one leaves. The thread blocks every signal, so the process's signals
// reach the threads they reached before. Watch and Unwatch may come from any
// thread; Stop (and the destructor) joins the thread, and a later Watch starts
// it again.

#include "scripting/AngelScript.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace Scripting
{
class CScriptWatchdog
{
public:
    using Clock = std::chrono::steady_clock;

    CScriptWatchdog() = default;
    // Stops first.
    ~CScriptWatchdog();
    CScriptWatchdog(const CScriptWatchdog&) = delete;
    CScriptWatchdog& operator=(const CScriptWatchdog&) = delete;

    // The watchdog of every script engine of the process.
    static CScriptWatchdog& GetShared();

    // Watches the call the context is about to execute until Unwatch with the
    // ticket returned; it is suspended once it has run for the limit. The
    // context must outlive the watch.
    uint64_t Watch(AS::asIScriptContext* _pContext, std::chrono::milliseconds _Limit);
    // Ends the watch; true when the context was suspended. An unknown ticket
    // gives false.
    bool Unwatch(uint64_t _uTicket);

    // A user keeps the thread (once started) until it leaves; the last user
    // to leave stops it. Leaving without having come does nothing.
    void AddUser();
    void RemoveUser();

    // Ends and joins the thread (nothing when it is not running).
    void Stop();
    bool IsRunning() const;
    // The calls being watched.
    size_t GetWatchedCount() const;

private:
    struct SWatch
    {
        uint64_t m_uTicket;
        AS::asIScriptContext* m_pContext;
        Clock::time_point m_Deadline;
        bool m_bSuspended;
    };

    // The lock of the watches: a call takes it twice, for a few instructions
    // each time, and the thread once a deadline.
    class CSpinLock
    {
    public:
        void lock()
        {
            while (m_Flag.test_and_set(std::memory_order_acquire))
            {
                while (m_Flag.test(std::memory_order_relaxed))
                    std::this_thread::yield();
            }
        }
        void unlock() { m_Flag.clear(std::memory_order_release); }

    private:
        std::atomic_flag m_Flag;
    };

    void Run();

    // Guards the watches, the ticket, m_WakeAt, m_bStarted.
    mutable CSpinLock m_Lock;
    std::vector<SWatch> m_Watches;
    uint64_t m_uNextTicket = 1;
    // When the thread wakes next by itself (max: only when woken); a deadline
    // before it wakes the thread.
    Clock::time_point m_WakeAt = Clock::time_point::max();
    bool m_bStarted = false;

    // The thread sleeps on these; it holds the mutex from its look at the
    // watches until it waits, so that no wake is lost.
    mutable std::mutex m_SleepMutex;
    std::condition_variable m_Wake;
    uint64_t m_uWakeRequests = 0;
    bool m_bStop = false;
    std::thread m_Thread;
    int m_iUsers = 0;
};
} // namespace Scripting

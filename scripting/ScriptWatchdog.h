#pragma once

// Scripting::CScriptWatchdog: stops script calls that run past their time
// limit, so that the calls pay nothing while they run (no line callback until
// then, and no clock read: Watch and Unwatch only add and take away an entry
// under a lock). One thread, started by the first Watch, wakes every
// SamplePeriod and at the earliest deadline it knows. The first time it sees
// a watch, the call has started already: its deadline is that time plus the
// limit, so no call is ever stopped before its limit, however late the
// thread runs on a loaded machine, and none much later than its limit plus
// SamplePeriod. A call still watched at its deadline is stopped for good: the
// thread sets the stopping line callback on its context
// (CScriptStop::StopForTime, ScriptStop.h), which aborts the context at its
// next line with the report of that line, and sets it again every
// RearmPeriod until the watch ends, so that no run the library nests on the
// context, nor the library's own retries, can outlast it. The caller sees its
// Execute end (asEXECUTION_ABORTED as a rule), and Unwatch tells it that the
// watchdog stopped it; it then clears the context's line callback.
//
// A context is only ever touched between its Watch and its Unwatch: both
// hold the watchdog's lock, and each watch is known by a ticket of its own, so
// a context that finished and went back to its pool, or runs another call, is
// never touched for an older one. A stop that comes after the last line has
// run does nothing (the callback acts only on a running context): the call
// finished.
//
// Watches nest (a script calls native code that calls a script, or the
// library runs a constructor or destructor on a context of its own): a watch
// made while another is open on the same thread ends by the outer one's
// deadline at the latest, so a call with everything it runs is bounded by its
// limit. Watch and Unwatch of a call come from the thread that runs it, in
// nested order. While a stopped script's report waits to be raised
// (ScriptStop.h), a new watch is stopped as soon as the thread sees it.
//
// The script engines share the process's watchdog (GetShared): each compiler
// is one of its users from Init to Shutdown, and the thread is joined when the
// last one leaves. The thread blocks every signal, so the process's signals
// reach the threads they reached before. Stop (and the destructor) joins the
// thread, and a later Watch starts it again.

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

    // How often the thread looks for new watches, and how often a stopped
    // call that has not ended is stopped again.
    static constexpr std::chrono::milliseconds SamplePeriod{20};
    static constexpr std::chrono::milliseconds RearmPeriod{10};

    // Watches the call the context is about to execute until Unwatch with the
    // ticket returned; it is stopped once it has run for the limit (counted
    // from the thread's first sight of it), or by the deadline of the watch it
    // is nested in. The context must outlive the watch.
    uint64_t Watch(AS::asIScriptContext* _pContext, std::chrono::milliseconds _Limit);
    // Ends the watch; true when the context was stopped (its line callback is
    // then the watchdog's, for the caller to clear). An unknown ticket gives
    // false.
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
        // Set by the thread when it first sees the watch.
        Clock::time_point m_Deadline;
        // The limit the deadline comes from, for the report.
        std::chrono::milliseconds m_Limit;
        // The watch open on the thread when this one was made (0: none).
        uint64_t m_uOuterTicket;
        bool m_bSeen;
        // Made while a stopped script waited to be reported.
        bool m_bAtOnce;
        bool m_bStopped;
    };

    // Sets the stopping line callback on the watch's context.
    static void StopCall(const SWatch& _Watch);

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

    // Guards the watches, the ticket, m_bStarted.
    mutable CSpinLock m_Lock;
    std::vector<SWatch> m_Watches;
    uint64_t m_uNextTicket = 1;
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

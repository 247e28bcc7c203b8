#pragma once

// Engine::CQuitSignals: SIGTERM, SIGINT and SIGHUP ask the game to quit. The
// first one is a request that the frame loop takes (CApplication::Tick quits
// with -1, as closing the window does). When that request has not been taken
// TakeWithin later (the frame loop is held by a script that never returns, a
// modal box, ...) or when a second signal comes, the process ends at once with
// the signal's status, after the log's last line ("Application ended by signal
// <n> without Shutdown") when it can be written safely.
//
// SIGPIPE is ignored: a write to a pipe whose reader has gone (stderr piped to
// a program that ended) fails with EPIPE instead of ending the game.
//
// A signal that ends the process by itself (a fault such as SIGSEGV, SIGFPE or
// SIGBUS, an abort, SIGQUIT, ...) writes the same last line first; the handler
// then hands the signal back to the action there was before (the default: the
// process ends with the signal's status). Before the line, the fatal-signal
// hook (when one is set) may report what was running on the thread that met
// the signal, or end the program its own way.

#include <chrono>

namespace Engine
{
class CQuitSignals
{
public:
    // How long a request waits to be taken.
    static constexpr std::chrono::milliseconds TakeWithin{800};

    // Installs the handlers of SIGTERM, SIGINT, SIGHUP and SIGALRM (the wait)
    // and those of the fatal signals, ignores SIGPIPE, and keeps SDL from installing its own.
    // Once per process, before SDL starts.
    static void Install();
    // True once for each request that came and was not taken yet; the wait
    // for it stops.
    static bool TakeRequest();

    // Called first by the handler of a fatal signal, with the signal, on the
    // thread that met it (null: none). Returns the previous hook.
    using FatalSignalHook = void (*)(int _iSignal);
    static FatalSignalHook SetFatalSignalHook(FatalSignalHook _pHook);
};
} // namespace Engine

#pragma once

// Engine::CQuitSignals: SIGTERM, SIGINT and SIGHUP ask the game to quit. The
// first one is a request that the frame loop takes (CApplication::Tick quits
// with -1, as closing the window does). When that request has not been taken
// two seconds later (the frame loop is held by a script that never returns, a
// modal box, ...) or when a second signal comes, the process ends at once with
// the signal's status, after the log's last line ("Application ended by signal
// <n> without Shutdown") when it can be written safely.

namespace Engine
{
class CQuitSignals
{
public:
    // The seconds a request waits to be taken.
    static constexpr unsigned TakeWithin = 2;

    // Installs the handlers of SIGTERM, SIGINT, SIGHUP and SIGALRM (the wait),
    // and keeps SDL from installing its own. Once per process, before SDL starts.
    static void Install();
    // True once for each request that came and was not taken yet; the wait
    // for it stops.
    static bool TakeRequest();
};
} // namespace Engine

#include "engine/platform/QuitSignals.h"

#include "foundation/Logger.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace Engine
{
namespace
{
// The signal of the request waiting to be taken (0: none), and whether one
// came at all in this run.
std::atomic<int> g_iPending{0};
std::atomic<bool> g_bSignalled{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handlers need lock-free flags");

// Ends the process with the signal's status; the log's last line first.
[[noreturn]] void EndNow(int _iSignal)
{
    char szLine[96] = "[System][Warning] Application ended by signal ";
    size_t uLength = 0;
    while (szLine[uLength])
        ++uLength;
    char szDigits[12];
    size_t uDigits = 0;
    for (int iValue = _iSignal; iValue > 0 || uDigits == 0; iValue /= 10)
        szDigits[uDigits++] = char('0' + iValue % 10);
    while (uDigits > 0)
        szLine[uLength++] = szDigits[--uDigits];
    for (const char* pRest = " without Shutdown"; *pRest; ++pRest)
        szLine[uLength++] = *pRest;
    szLine[uLength] = 0;
    Base::CLogger::GetInstance().WriteLineFromSignalHandler(szLine);

    struct sigaction Default = {};
    Default.sa_handler = SIG_DFL;
    sigemptyset(&Default.sa_mask);
    sigaction(_iSignal, &Default, nullptr);
    sigset_t Signals;
    sigemptyset(&Signals);
    sigaddset(&Signals, _iSignal);
    sigprocmask(SIG_UNBLOCK, &Signals, nullptr);
    raise(_iSignal);
    // The default action of these signals ends the process; just in case.
    _exit(128 + _iSignal);
}

void OnQuitSignal(int _iSignal)
{
    // The second signal, or one more while a taken request is still being
    // carried out: at once.
    if (g_bSignalled.exchange(true))
        EndNow(_iSignal);
    g_iPending = _iSignal;
    alarm(CQuitSignals::TakeWithin);
}

void OnAlarm(int)
{
    const int iSignal = g_iPending;
    if (iSignal != 0)
        EndNow(iSignal);
}

void Handle(int _iSignal, void (*_pHandler)(int))
{
    struct sigaction Action = {};
    Action.sa_handler = _pHandler;
    sigemptyset(&Action.sa_mask);
    // Neither handler is interrupted by the other's signals.
    sigaddset(&Action.sa_mask, SIGTERM);
    sigaddset(&Action.sa_mask, SIGINT);
    sigaddset(&Action.sa_mask, SIGHUP);
    sigaddset(&Action.sa_mask, SIGALRM);
    Action.sa_flags = SA_RESTART;
    sigaction(_iSignal, &Action, nullptr);
}
} // namespace

void CQuitSignals::Install()
{
    // The logger exists before a handler may need it.
    Base::CLogger::GetInstance();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Handle(SIGALRM, &OnAlarm);
    Handle(SIGTERM, &OnQuitSignal);
    Handle(SIGINT, &OnQuitSignal);
    Handle(SIGHUP, &OnQuitSignal);
}

bool CQuitSignals::TakeRequest()
{
    if (g_iPending.load() == 0)
        return false;
    alarm(0);
    return g_iPending.exchange(0) != 0;
}
} // namespace Engine

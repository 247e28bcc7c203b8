#include "engine/platform/QuitSignals.h"

#include "foundation/Logger.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <sys/time.h>
#include <unistd.h>

namespace Engine
{
namespace
{
// The signal of the request waiting to be taken (0: none), and whether one
// came at all in this run.
std::atomic<int> g_iPending{0};
std::atomic<bool> g_bSignalled{false};
std::atomic<CQuitSignals::FatalSignalHook> g_pFatalSignalHook{nullptr};

// The signals whose default action ends the process and that the game can
// meet, and the actions they had before Install.
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL,  SIGABRT,
                                SIGTRAP, SIGSYS, SIGQUIT, SIGXCPU, SIGXFSZ};
struct sigaction g_PreviousActions[sizeof(FatalSignals) / sizeof(FatalSignals[0])];

// Where the handlers run when the stack is what overflowed.
alignas(16) char g_AlternateStack[64 * 1024];

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handlers need lock-free flags");

// The log's last line for the signal.
void WriteLastLine(int _iSignal)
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
}

// Ends the process with the signal's status; the log's last line first.
[[noreturn]] void EndNow(int _iSignal)
{
    WriteLastLine(_iSignal);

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
    itimerval Wait = {};
    Wait.it_value.tv_sec = time_t(CQuitSignals::TakeWithin.count() / 1000);
    Wait.it_value.tv_usec = suseconds_t(CQuitSignals::TakeWithin.count() % 1000 * 1000);
    setitimer(ITIMER_REAL, &Wait, nullptr);
}

void StopWait()
{
    const itimerval None = {};
    setitimer(ITIMER_REAL, &None, nullptr);
}

// A fatal signal: the hook, the last line, then the signal goes back to the
// action it had before, which takes it as soon as this handler returns (a
// fault met again when its instruction runs again, as well).
void OnFatalSignal(int _iSignal)
{
    if (CQuitSignals::FatalSignalHook pHook = g_pFatalSignalHook.load())
        pHook(_iSignal);
    WriteLastLine(_iSignal);
    size_t uIndex = 0;
    while (FatalSignals[uIndex] != _iSignal)
        ++uIndex;
    sigaction(_iSignal, &g_PreviousActions[uIndex], nullptr);
    raise(_iSignal);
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
    // A write to a closed pipe or socket (stderr whose reader is gone) fails
    // with EPIPE; that is no reason to end.
    signal(SIGPIPE, SIG_IGN);

    stack_t Stack = {};
    Stack.ss_sp = g_AlternateStack;
    Stack.ss_size = sizeof(g_AlternateStack);
    sigaltstack(&Stack, nullptr);
    for (size_t i = 0; i < sizeof(FatalSignals) / sizeof(FatalSignals[0]); ++i)
    {
        // A signal the parent made the game ignore stays ignored.
        sigaction(FatalSignals[i], nullptr, &g_PreviousActions[i]);
        if (g_PreviousActions[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction Action = {};
        Action.sa_handler = &OnFatalSignal;
        sigemptyset(&Action.sa_mask);
        Action.sa_flags = SA_ONSTACK;
        sigaction(FatalSignals[i], &Action, nullptr);
    }
}

bool CQuitSignals::TakeRequest()
{
    if (g_iPending.load() == 0)
        return false;
    StopWait();
    return g_iPending.exchange(0) != 0;
}

CQuitSignals::FatalSignalHook CQuitSignals::SetFatalSignalHook(FatalSignalHook _pHook)
{
    return g_pFatalSignalHook.exchange(_pHook);
}
} // namespace Engine

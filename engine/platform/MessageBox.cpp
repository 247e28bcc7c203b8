#include "engine/platform/MessageBox.h"

#include "engine/platform/SdlSystem.h"
#include "engine/platform/XWindowGuard.h"
#include "foundation/Assert.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Engine
{
namespace
{
bool IsSet(const char* _pName)
{
    const char* pValue = std::getenv(_pName);
    return pValue && *pValue;
}

// The process showing a box (0: none). SDL's X11 box is drawn by a forked
// copy of the process, which the process waits for.
std::atomic<pid_t> g_BoxOwner{0};

// In a copy forked while a box is shown: the copy ends when the process that
// shows the box ends, however it ends (a signal, an exit, SIGKILL), and a
// signal sent to the copy ends it at once instead of running the game's quit
// handlers in it (nor do its faults write the game's last line).
void OnForkedChild()
{
    const pid_t Owner = g_BoxOwner.load();
    if (Owner == 0)
        return;
    struct sigaction Default = {};
    Default.sa_handler = SIG_DFL;
    sigemptyset(&Default.sa_mask);
    for (int iSignal : {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
                        SIGSYS, SIGQUIT, SIGXCPU, SIGXFSZ, SIGPIPE})
        sigaction(iSignal, &Default, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Ended before the request was made: nobody waits for this copy.
    if (getppid() != Owner)
        _exit(1);
}
} // namespace

bool CanShowErrorMessageBox()
{
    const char* pHeadless = std::getenv("QUILLMOOR_HEADLESS");
    if (pHeadless && *pHeadless && std::strcmp(pHeadless, "0") != 0)
        return false;
    const char* pDriver = std::getenv("SDL_VIDEODRIVER");
    if (pDriver && (std::strcmp(pDriver, "dummy") == 0 || std::strcmp(pDriver, "offscreen") == 0))
        return false;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

void ShowErrorMessageBox(const char* _pText)
{
    if (!CanShowErrorMessageBox())
        return;
    SDL_Window* pOwner = nullptr;
    if (CSdlSystem* pSystem = CSdlSystem::GetInstance())
    {
        // Up to a shown cursor, as many steps as it takes.
        while (pSystem->GetCursorCounter() < 0)
            pSystem->ShowCursor();
        // Owned by the game's window, the box stays above it: a click on the
        // game (which draws nothing while the box waits) would otherwise put
        // its window over the box, and every click and key meant for the box
        // would go to the game. Not a window destroyed under the game.
        if (!CXWindowGuard::IsWindowLost())
            pOwner = pSystem->GetWindow();
    }
    else
    {
        SDL_ShowCursor(SDL_ENABLE);
    }
    static const bool bGuarded = pthread_atfork(nullptr, nullptr, &OnForkedChild) == 0;
    (void)bGuarded;
    g_BoxOwner = getpid();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", _pText ? _pText : "", pOwner) != 0 && pOwner)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", _pText ? _pText : "", nullptr);
    g_BoxOwner = 0;
}

void InstallErrorMessageBox()
{
    Base::SetErrorMessageHandler(&ShowErrorMessageBox);
}
} // namespace Engine

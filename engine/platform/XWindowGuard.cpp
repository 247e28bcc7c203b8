// Kept out of the unity batches (engine/CMakeLists.txt): Xlib's macros (None,
// Bool, ...) must not reach other files.

#include "engine/platform/XWindowGuard.h"

#include "engine/platform/QuitRequest.h"
#include "foundation/Logger.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <dlfcn.h>

namespace Engine
{
namespace
{
// Turns the loss of the main window or its display into an orderly end of the game. Guard puts in
// two Xlib handlers, which hold for the whole process and share g_Guard: the window, the handlers
// they replaced and whether the window is lost. The first error about the window logs a warning
// and raises a quit request, and Release puts the old handlers back.
struct SGuard
{
    // Xlib's functions, from the library SDL has loaded.
    XErrorHandler (*m_pSetErrorHandler)(XErrorHandler) = nullptr;
    XIOErrorHandler (*m_pSetIOErrorHandler)(XIOErrorHandler) = nullptr;
    int (*m_pSync)(Display*, Bool) = nullptr;
    XErrorHandler m_pPrevious = nullptr;
    XIOErrorHandler m_pPreviousIO = nullptr;
    Display* m_pDisplay = nullptr;
    Window m_Window = 0;
    bool m_bInstalled = false;
    bool m_bLost = false;
};
SGuard g_Guard;

int OnXError(Display* _pDisplay, XErrorEvent* _pError)
{
    // Once the window is lost every error is dropped, whatever resource it names, since calls made
    // until the game ends may fail on others.
    if (g_Guard.m_Window != 0 && (_pError->resourceid == g_Guard.m_Window || g_Guard.m_bLost))
    {
        if (!g_Guard.m_bLost)
        {
            g_Guard.m_bLost = true;
            Base::CLogger& logger = Base::CLogger::GetInstance();
            logger.Log("The main window was destroyed: the game ends as when it is closed", Base::LogLevel::Warning,
                       logger.RegisterCategory("System"));
            CQuitRequest::Raise(-1);
        }
        return 0;
    }
    return g_Guard.m_pPrevious ? g_Guard.m_pPrevious(_pDisplay, _pError) : 0;
}

// Xlib ends the process when this returns: it never does.
int OnDisplayLost(Display*)
{
    constexpr int ExitCode = -1;
    Base::CLogger& logger = Base::CLogger::GetInstance();
    logger.LogLastLine("Application ended by the loss of its display (exit code -1) without Shutdown",
                       Base::LogLevel::Warning, logger.RegisterCategory("System"));
    // Runs no destructors or exit handlers, which might still call on the dead connection.
    std::_Exit(ExitCode);
}
} // namespace

void CXWindowGuard::Guard(SDL_Window* _pWindow)
{
    // Otherwise a second Guard would save OnXError as its own predecessor, and forwarding would
    // recurse.
    Release();
    SDL_SysWMinfo info;
    // SDL wants the version filled in before the query.
    SDL_VERSION(&info.version);
    if (!_pWindow || !SDL_GetWindowWMInfo(_pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // RTLD_NOLOAD gives a handle only if the library is already loaded.
    void* pLibrary = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!pLibrary)
        return;
    g_Guard.m_pSetErrorHandler =
        reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(pLibrary, "XSetErrorHandler"));
    g_Guard.m_pSetIOErrorHandler =
        reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(dlsym(pLibrary, "XSetIOErrorHandler"));
    g_Guard.m_pSync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(pLibrary, "XSync"));
    // SDL keeps the library loaded as long as its video runs.
    dlclose(pLibrary);
    if (!g_Guard.m_pSetErrorHandler || !g_Guard.m_pSetIOErrorHandler || !g_Guard.m_pSync)
        return;
    g_Guard.m_pDisplay = info.info.x11.display;
    g_Guard.m_Window = info.info.x11.window;
    g_Guard.m_bLost = false;
    g_Guard.m_pPrevious = g_Guard.m_pSetErrorHandler(&OnXError);
    g_Guard.m_pPreviousIO = g_Guard.m_pSetIOErrorHandler(&OnDisplayLost);
    g_Guard.m_bInstalled = true;
}

void CXWindowGuard::Release()
{
    if (!g_Guard.m_bInstalled)
        return;
    // Waits for the server, so that pending errors still meet OnXError; False keeps queued events.
    g_Guard.m_pSync(g_Guard.m_pDisplay, False);
    g_Guard.m_pSetErrorHandler(g_Guard.m_pPrevious);
    g_Guard.m_pSetIOErrorHandler(g_Guard.m_pPreviousIO);
    // Clears the lost flag too: ask IsWindowLost before Release.
    g_Guard = SGuard();
}

bool CXWindowGuard::IsWindowLost()
{
    return g_Guard.m_bLost;
}
} // namespace Engine

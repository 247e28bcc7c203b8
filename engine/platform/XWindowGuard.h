#pragma once

// Engine::CXWindowGuard: the main window destroyed under the game. Without a
// window manager another client may destroy the window instead of asking it to
// close; every later call on it is an X error, and Xlib's answer to an error
// is to end the process (exit 1, no last log line). While a window is guarded,
// the errors about it are taken as its close (CApplication::Quit(-1), with a
// warning in the log) and go no further; other errors go to the handler that
// was there before. Only an SDL window on X11 is guarded.

struct SDL_Window;

namespace Engine
{
class CXWindowGuard
{
public:
    // Guards the window (instead of one guarded before).
    static void Guard(SDL_Window* _pWindow);
    // Lets the errors go to the handler of before, once those of the window's
    // destruction have come in. Call after destroying the window, while the
    // display is still open.
    static void Release();
    // The guarded window has been destroyed under the game.
    static bool IsWindowLost();
};
} // namespace Engine

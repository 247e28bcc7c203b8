#pragma once

// Engine::CXWindowGuard: the main window destroyed under the game. Without a
// window manager another client may destroy the window instead of asking it to
// close; every later call on it is an X error, and Xlib's answer to an error
// is to end the process (exit 1, no last log line). While a window is guarded,
// the errors about it are taken as its close (CApplication::Quit(-1), with a
// warning in the log) and go no further; other errors go to the handler that
// was there before.
//
// While a window is guarded, a lost display (the X server gone, the
// connection broken) ends the game with the log's last line, "Application
// ended by the loss of its display (exit code -1) without Shutdown", and the
// status -1, as a window closed: Xlib's own answer ends the process with 1, as
// an error would, without a last line. (The error box's wait answers a lost
// display its own way, MessageBox.h.) Only an SDL window on X11 is guarded.

struct SDL_Window;

namespace Engine
{
class CXWindowGuard
{
public:
    // Guards the window (instead of one guarded before).
    static void Guard(SDL_Window* _pWindow);
    // Lets the errors and a lost display go to the handlers of before, once
    // the errors of the window's destruction have come in. Call after destroying the window, while the
    // display is still open.
    static void Release();
    // The guarded window has been destroyed under the game.
    static bool IsWindowLost();
};
} // namespace Engine

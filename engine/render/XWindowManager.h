#pragma once

// Engine::CXWindowManager: whether a window manager looks after the windows
// of an SDL window's X display. Without one, nobody frames, places or sizes a
// window: a window asked for full screen keeps its size unless the game sizes
// it itself (SDLGLContext.h). The answer is the root window's
// "_NET_SUPPORTING_WM_CHECK" property (a window manager that follows the
// freedesktop conventions sets it); Xlib is taken from the library SDL has
// loaded.

struct SDL_Window;

namespace Engine
{
class CXWindowManager
{
public:
    // True when a window manager runs on the window's display, and for a
    // window that is not on X11 (its system looks after it) or that cannot be
    // asked.
    static bool IsPresent(SDL_Window* _pWindow);
};
} // namespace Engine

// Kept out of the unity batches (engine/CMakeLists.txt): Xlib's macros (None,
// Bool, ...) must not reach other files.

#include "engine/render/XWindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <dlfcn.h>

namespace Engine
{
bool CXWindowManager::IsPresent(SDL_Window* _pWindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!_pWindow || !SDL_GetWindowWMInfo(_pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    void* pLibrary = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!pLibrary)
        return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                      unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto pInternAtom = reinterpret_cast<InternAtom>(dlsym(pLibrary, "XInternAtom"));
    auto pGetWindowProperty = reinterpret_cast<GetWindowProperty>(dlsym(pLibrary, "XGetWindowProperty"));
    auto pFree = reinterpret_cast<Free>(dlsym(pLibrary, "XFree"));
    // SDL keeps the library loaded as long as its video runs.
    dlclose(pLibrary);
    if (!pInternAtom || !pGetWindowProperty || !pFree)
        return true;
    Display* pDisplay = info.info.x11.display;
    // Only if the atom exists: a display where no window manager ever ran
    // has not made it.
    const Atom check = pInternAtom(pDisplay, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int iFormat = 0;
    unsigned long uCount = 0;
    unsigned long uAfter = 0;
    unsigned char* pData = nullptr;
    const int iStatus = pGetWindowProperty(pDisplay, DefaultRootWindow(pDisplay), check, 0, 1, False, XA_WINDOW,
                                           &type, &iFormat, &uCount, &uAfter, &pData);
    const bool bPresent = iStatus == Success && pData && uCount == 1 && type == XA_WINDOW;
    if (pData)
        pFree(pData);
    return bPresent;
}
} // namespace Engine

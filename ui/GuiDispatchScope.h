#pragma once

// GUI::CGuiDispatchScope: keeps windows alive while the GUI is dispatching.
//
// A scope is open while a module offers an input to its forms or updates them
// (and while the GUI manager routes input or updates). Handlers run inside
// that dispatch may destroy the very windows that called them: a Click
// handler closing the form that holds the clicked button. While any scope is
// open, the component factory's DestroyComponent (and a module's Clear) only
// detach such a window at once (it leaves its parent and its module, so it is
// neither drawn nor asked again) and queue it here; the queued subtrees are
// deleted whole when the outermost scope closes. Outside every scope windows
// are deleted at once.
//
// Modules destroyed by the GUI manager while a scope is open are likewise
// taken out at once and deleted when the outermost scope closes, after the
// windows.
//
// Scopes nest (one counter for the whole GUI) and are used on the main thread
// only.

#include <vector>

namespace GUI
{
class CGuiModule;
class CWindow;

class CGuiDispatchScope
{
public:
    CGuiDispatchScope();
    // Closing the outermost scope deletes every queued window, in the order
    // queued.
    ~CGuiDispatchScope();
    CGuiDispatchScope(const CGuiDispatchScope&) = delete;
    CGuiDispatchScope& operator=(const CGuiDispatchScope&) = delete;

    // True while at least one scope is open.
    static bool IsOpen();
    // Queues a detached window for deletion at the close of the outermost
    // scope; a window queued already is not queued twice. Only while open.
    static void Defer(CWindow* _pWindow);
    static bool IsDeferred(const CWindow* _pWindow);
    // Queues a module taken out of the GUI manager (only while open).
    static void DeferModule(CGuiModule* _pModule);

private:
    static int& Depth();
    static std::vector<CWindow*>& Queue();
    static std::vector<CGuiModule*>& ModuleQueue();
};
} // namespace GUI

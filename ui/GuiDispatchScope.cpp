/*
 * Counts nested dispatches and postpones deletions until the last one ends. Constructor and
 * destructor move a shared depth counter up and down; Defer and DeferModule fill two shared
 * queues, refusing null and duplicates, and the destructor that brings the depth to zero empties
 * both. The state sits in function-local statics, so every scope object works on the same counter
 * and queues.
 */
#include "ui/GuiDispatchScope.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiModule.h"

#include <algorithm>

namespace GUI
{
int& CGuiDispatchScope::Depth()
{
    static int s_iDepth = 0;
    return s_iDepth;
}

std::vector<CWindow*>& CGuiDispatchScope::Queue()
{
    static std::vector<CWindow*> s_Queue;
    return s_Queue;
}

CGuiDispatchScope::CGuiDispatchScope()
{
    ++Depth();
}

CGuiDispatchScope::~CGuiDispatchScope()
{
    // With two scopes nested, the inner close takes the depth from 2 to 1 and returns; the outer
    // one reaches 0 and drains the queues.
    if (--Depth() > 0)
        return;
    // Deleting a window may queue nothing more (no scope is open now), but a
    // destructor could open and close a scope of its own: take the queue
    // over first.
    while (!Queue().empty() || !ModuleQueue().empty())
    {
        std::vector<CWindow*> Windows;
        Windows.swap(Queue());
        for (CWindow* pWindow : Windows)
            CComponentFactory::DestroyComponent(pWindow);
        std::vector<CGuiModule*> Modules;
        Modules.swap(ModuleQueue());
        for (CGuiModule* pModule : Modules)
            delete pModule;
    }
}

std::vector<CGuiModule*>& CGuiDispatchScope::ModuleQueue()
{
    static std::vector<CGuiModule*> s_Queue;
    return s_Queue;
}

void CGuiDispatchScope::DeferModule(CGuiModule* _pModule)
{
    std::vector<CGuiModule*>& Modules = ModuleQueue();
    if (_pModule && std::find(Modules.begin(), Modules.end(), _pModule) == Modules.end())
        Modules.push_back(_pModule);
}

bool CGuiDispatchScope::IsOpen()
{
    return Depth() > 0;
}

void CGuiDispatchScope::Defer(CWindow* _pWindow)
{
    if (_pWindow && !IsDeferred(_pWindow))
        Queue().push_back(_pWindow);
}

bool CGuiDispatchScope::IsDeferred(const CWindow* _pWindow)
{
    const std::vector<CWindow*>& Windows = Queue();
    return std::find(Windows.begin(), Windows.end(), _pWindow) != Windows.end();
}
} // namespace GUI

#include "ui/GuiDispatchScope.h"

#include "ui/ComponentFactory.h"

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
    if (--Depth() > 0)
        return;
    // Deleting a window may queue nothing more (no scope is open now), but a
    // destructor could open and close a scope of its own: take the queue
    // over first.
    while (!Queue().empty())
    {
        std::vector<CWindow*> Windows;
        Windows.swap(Queue());
        for (CWindow* pWindow : Windows)
            CComponentFactory::DestroyComponent(pWindow);
    }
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

/*
 * Runs the instruction line that builds a component from another instruction set. Parse keeps the
 * set name and optional component name, and Execute later hands them to the manager's component
 * factory and leaves the root window in the context.
 */
#include "ui/CreationCommands.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiLog.h"
#include "ui/GuiManager.h"

namespace GUI
{
CGenericCreationCommand::CGenericCreationCommand(const Base::CCRCString& _Keyword) : CGuiCommand(_Keyword) {}

CGenericCreationCommand::~CGenericCreationCommand() = default;

bool CGenericCreationCommand::Parse(const std::vector<Base::CString>& _Words)
{
    m_bHasSetName = !_Words.empty() && !_Words[0].IsEmpty();
    if (!m_bHasSetName)
    {
        LogGui("A generic creation line names no instruction set: it makes nothing", Base::LogLevel::Warning);
        return false;
    }
    m_SetName = Base::CCRCString(_Words[0]);
    if (_Words.size() == 2)
        m_ComponentName = Base::CCRCString(_Words[1]);
    return true;
}

bool CGenericCreationCommand::Execute(CGuiCommandContext& _Context)
{
    CWindow* pWindow = nullptr;
    CGuiManager* pManager = GetGuiManager();
    if (m_bHasSetName && pManager && pManager->GetComponentFactory())
    {
        const Base::CCRCString& Name =
            m_ComponentName != Base::CCRCString::Null() ? m_ComponentName : _Context.GetName();
        pWindow = pManager->GetComponentFactory()->CreateComponent(m_SetName, Name);
    }
    // Set even when null, so after a failed line the context does not still hold the window of an
    // earlier one.
    _Context.SetCurrentWindow(pWindow);
    return pWindow != nullptr;
}
} // namespace GUI

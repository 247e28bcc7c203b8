#pragma once

// TD::CSlotCreationCommand<TSlot>: the GUI creation command of one of the
// HUD's slot components (DeckSlotCreationCommand.h, ToolSlotCreationCommand.h).
// The keyword takes no words; Execute makes a new slot with an empty name and
// stores it as the context's current window (the interpreter names it and
// applies the other commands).

#include "ui/GuiCommand.h"
#include "ui/GuiCommandContext.h"

namespace TD
{
class CSlotCreationCommandBase : public GUI::CGuiCommand
{
    ZK_DECLARE_TYPE(CSlotCreationCommandBase, GUI::CGuiCommand)

    using GUI::CGuiCommand::CGuiCommand;

    bool Parse(const std::vector<Base::CString>& /*_Words*/) override { return true; }
    void OnExecuted() override {}
    bool Execute() override { return false; }
    void Undo() override {}
    using GUI::CGuiCommand::Execute;
};

template <class TSlot> class CSlotCreationCommand : public CSlotCreationCommandBase
{
public:
    using CSlotCreationCommandBase::CSlotCreationCommandBase;

    using CSlotCreationCommandBase::Execute;
    bool Execute(GUI::CGuiCommandContext& _Context) override
    {
        TSlot* pSlot = new TSlot(Base::CCRCString());
        _Context.SetCurrentWindow(pSlot);
        return pSlot != nullptr;
    }
};
} // namespace TD

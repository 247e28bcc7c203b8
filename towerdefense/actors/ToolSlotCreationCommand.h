#pragma once

// TD::CToolSlotCreationCommand: the GUI creation command of the "ToolSlot"
// component, the HUD's tool slot; TD::CToolSlotCreationCommandFactory makes it
// for the GUI command interpreter. The slot window itself is not built yet:
// Execute makes nothing and answers false.

#include "ui/GuiCommand.h"
#include "ui/TypedGuiCommandFactory.h"

namespace TD
{
class CToolSlotCreationCommand : public GUI::CGuiCommand
{
    ZK_DECLARE_TYPE(CToolSlotCreationCommand, GUI::CGuiCommand)

    explicit CToolSlotCreationCommand(const Base::CCRCString& _Keyword) : GUI::CGuiCommand(_Keyword) {}
    ~CToolSlotCreationCommand() override = default;

    bool Parse(const std::vector<Base::CString>& /*_Words*/) override { return true; }
    void OnExecuted() override {}
    bool Execute() override { return false; }
    void Undo() override {}

    using GUI::CGuiCommand::Execute;
    bool Execute(GUI::CGuiCommandContext& /*_Context*/) override { return false; }
};

using CToolSlotCreationCommandFactory = GUI::CTypedGuiCommandFactory<CToolSlotCreationCommand>;
} // namespace TD

#pragma once

// TD::CSlotCreationCommand: the base of the GUI creation commands of the HUD's
// slot components (DeckSlotCreationCommand.h, ToolSlotCreationCommand.h). The
// slot windows themselves are not built yet: a slot command takes any words,
// and Execute makes nothing and answers false.

#include "ui/GuiCommand.h"

namespace TD
{
class CSlotCreationCommand : public GUI::CGuiCommand
{
    ZK_DECLARE_TYPE(CSlotCreationCommand, GUI::CGuiCommand)

    using GUI::CGuiCommand::CGuiCommand;

    bool Parse(const std::vector<Base::CString>& /*_Words*/) override { return true; }
    void OnExecuted() override {}
    bool Execute() override { return false; }
    void Undo() override {}

    using GUI::CGuiCommand::Execute;
    bool Execute(GUI::CGuiCommandContext& /*_Context*/) override { return false; }
};
} // namespace TD

#pragma once

// TD::CDeckSlotCreationCommand: the GUI creation command of the "DeckSlot"
// component, the HUD's deck slot; TD::CDeckSlotCreationCommandFactory makes it
// for the GUI command interpreter. The slot window itself is not built yet:
// Execute makes nothing and answers false.

#include "ui/GuiCommand.h"
#include "ui/TypedGuiCommandFactory.h"

namespace TD
{
class CDeckSlotCreationCommand : public GUI::CGuiCommand
{
    ZK_DECLARE_TYPE(CDeckSlotCreationCommand, GUI::CGuiCommand)

    explicit CDeckSlotCreationCommand(const Base::CCRCString& _Keyword) : GUI::CGuiCommand(_Keyword) {}
    ~CDeckSlotCreationCommand() override = default;

    bool Parse(const std::vector<Base::CString>& /*_Words*/) override { return true; }
    void OnExecuted() override {}
    bool Execute() override { return false; }
    void Undo() override {}

    using GUI::CGuiCommand::Execute;
    bool Execute(GUI::CGuiCommandContext& /*_Context*/) override { return false; }
};

using CDeckSlotCreationCommandFactory = GUI::CTypedGuiCommandFactory<CDeckSlotCreationCommand>;
} // namespace TD

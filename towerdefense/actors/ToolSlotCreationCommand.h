#pragma once

// TD::CToolSlotCreationCommand: the GUI creation command of the "ToolSlot"
// component, the HUD's tool slot; TD::CToolSlotCreationCommandFactory makes it
// for the GUI command interpreter. The slot window itself is not built yet
// (SlotCreationCommand.h): Execute makes nothing and answers false.

#include "towerdefense/actors/SlotCreationCommand.h"

#include "ui/TypedGuiCommandFactory.h"

namespace TD
{
class CToolSlotCreationCommand : public CSlotCreationCommand
{
    ZK_DECLARE_TYPE(CToolSlotCreationCommand, CSlotCreationCommand)

    using CSlotCreationCommand::CSlotCreationCommand;
};

using CToolSlotCreationCommandFactory = GUI::CTypedGuiCommandFactory<CToolSlotCreationCommand>;
} // namespace TD

#pragma once

// TD::CToolSlotCreationCommand: the GUI creation command of the "ToolSlot"
// component, the HUD's tool slot; TD::CToolSlotCreationCommandFactory makes it
// for the GUI command interpreter. Execute makes a new TD::CToolSlot.

#include "towerdefense/actors/ToolSlot.h"
#include "towerdefense/actors/SlotCreationCommand.h"

#include "ui/TypedGuiCommandFactory.h"

namespace TD
{
class CToolSlotCreationCommand : public CSlotCreationCommand<CToolSlot>
{
    ZK_DECLARE_TYPE(CToolSlotCreationCommand, CSlotCreationCommandBase)

    using CSlotCreationCommand<CToolSlot>::CSlotCreationCommand;
};

using CToolSlotCreationCommandFactory = GUI::CTypedGuiCommandFactory<CToolSlotCreationCommand>;
} // namespace TD

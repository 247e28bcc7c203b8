#pragma once

// TD::CDeckSlotCreationCommand: the GUI creation command of the "DeckSlot"
// component, the HUD's deck slot; TD::CDeckSlotCreationCommandFactory makes it
// for the GUI command interpreter. The slot window itself is not built yet
// (SlotCreationCommand.h): Execute makes nothing and answers false.

#include "towerdefense/actors/SlotCreationCommand.h"

#include "ui/TypedGuiCommandFactory.h"

namespace TD
{
class CDeckSlotCreationCommand : public CSlotCreationCommand
{
    ZK_DECLARE_TYPE(CDeckSlotCreationCommand, CSlotCreationCommand)

    using CSlotCreationCommand::CSlotCreationCommand;
};

using CDeckSlotCreationCommandFactory = GUI::CTypedGuiCommandFactory<CDeckSlotCreationCommand>;
} // namespace TD

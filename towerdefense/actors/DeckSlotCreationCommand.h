#pragma once

// TD::CDeckSlotCreationCommand: the GUI creation command of the "DeckSlot"
// component, the HUD's deck slot; TD::CDeckSlotCreationCommandFactory makes it
// for the GUI command interpreter. Execute makes a new TD::CDeckSlot.

#include "towerdefense/actors/DeckSlot.h"
#include "towerdefense/actors/SlotCreationCommand.h"

#include "ui/TypedGuiCommandFactory.h"

namespace TD
{
class CDeckSlotCreationCommand : public CSlotCreationCommand<CDeckSlot>
{
    ZK_DECLARE_TYPE(CDeckSlotCreationCommand, CSlotCreationCommandBase)

    using CSlotCreationCommand<CDeckSlot>::CSlotCreationCommand;
};

using CDeckSlotCreationCommandFactory = GUI::CTypedGuiCommandFactory<CDeckSlotCreationCommand>;
} // namespace TD

#pragma once

// GUI::WindowState: the state bits of a window (the mouse over it, disabled,
// pressed, checked, locked, selected), and their text form in style sheets:
// the names of the bits joined by "|".

#include "foundation/String.h"

#include <cstdint>

namespace GUI
{
namespace WindowState
{
enum Type : uint32_t
{
    Over = 0x04,
    Disabled = 0x08,
    Down = 0x10,
    Checked = 0x20,
    Locked = 0x40,
    Selected = 0x80
};

// Splits the text at every "|"; each piece naming a bit exactly ("Over",
// "Disabled", "Down", "Checked", "Locked", "Selected") adds it, other pieces
// (empty ones included) add nothing.
uint32_t FromString(const Base::CString& _strText);
// The names of the bits set, in the order above, joined by "|"; "" for none.
Base::CString ToString(uint32_t _uBits);
} // namespace WindowState
} // namespace GUI

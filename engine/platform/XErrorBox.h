#pragma once

// The error box on an X display (see MessageBox.h), drawn with Xlib on a
// connection of its own, in the process that shows it (the game's forked
// copy). Xlib is the library SDL loads, loaded by name: the engine does not
// link it.
//
// The box is a window named "Error": the text's lines above an OK button
// centred at its foot (its middle 40 pixels above the box's lower edge). Its
// font is the first the display has of a proportional 14-pixel font that
// covers Unicode, a fixed one that does, a proportional Latin-1 one, and
// "fixed" (every server has it); the text is bounded by what that font draws
// (FitErrorText): its lines within the screen's width less a margin for a
// window manager's frame, and within ErrorBoxColumns characters, its lines
// as many as the screen's height holds, ErrorBoxLines at most. The box lies
// centred on the owner window when the owner holds it, else on the screen
// (a third down, as the owner's), kept inside the screen either way. It is
// a modal dialog of its owner (a window manager keeps it above), of a fixed
// size, and takes the input focus once it is drawn, and again at a click on
// it: without a window manager the keyboard would stay with the game.
// Return, the keypad's Enter, Escape, a click on OK and the window manager's
// close answer it.

#include <string_view>

namespace Engine
{
// Shows the box on the display DISPLAY names, owned by the X window
// _uOwnerWindow (0: none), and waits until it is answered: true then; false
// when Xlib or the display cannot be had. For a process of its own: a lost
// display, or an X error but the refused focus of a window not yet viewable,
// ends the process with _exit(_iFailureStatus).
bool ShowXErrorBox(std::string_view _Text, unsigned long _uOwnerWindow, int _iFailureStatus);
} // namespace Engine

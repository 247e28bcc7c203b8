#pragma once

// The error box of the platform: installed as the foundation's error message
// handler (Base::ShowErrorMessage), which has already copied the text to
// stderr. The box shows the cursor, then SDL's modal box captioned "Error"
// with the error icon, owned by the game's window when there is one (so that
// the window manager keeps it above the window: a click on the game cannot
// hide it), else, or when the owned box cannot be shown, without owner. It is skipped, so that nothing ever waits
// for a click that cannot come, when there is no display (neither DISPLAY nor
// WAYLAND_DISPLAY set, or SDL_VIDEODRIVER "dummy" or "offscreen") or when the
// environment variable QUILLMOOR_HEADLESS is set to anything but "0".
//
// SDL's X11 box is drawn by a forked copy of the process. A copy forked while
// the box is shown ends with the process, by whatever signal or exit the
// process ends, and a signal sent to the copy alone ends it at once: no copy
// outlives the game.

namespace Engine
{
// Installs the box as the error message handler (idempotent).
void InstallErrorMessageBox();
// True when a box may be shown (see above).
bool CanShowErrorMessageBox();
// Shows the cursor and the box when CanShowErrorMessageBox; the handler itself.
void ShowErrorMessageBox(const char* _pText);
} // namespace Engine

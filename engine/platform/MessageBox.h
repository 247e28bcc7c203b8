#pragma once

// The error box of the platform: installed as the foundation's error message
// handler (Base::ShowErrorMessage), which has already copied the whole report
// to stderr. The box shows the cursor, then SDL's modal box captioned "Error"
// with the error icon, owned by the game's window when there is one (so that
// the window manager keeps it above the window: a click on the game cannot
// hide it), else without owner; an owned box that fails is tried once more
// without owner while the display is there, unless SDL, ending it, has met
// the copy's closed connection to the game's window first (a window with the
// focus). Its text is bounded first (FitErrorText), so that the box and its OK fit on the
// screen; the log keeps the whole report. It is skipped, so that nothing ever
// waits for a click that cannot come, when there is no display (neither
// DISPLAY nor WAYLAND_DISPLAY set, or SDL_VIDEODRIVER "dummy" or "offscreen")
// or when the environment variable QUILLMOOR_HEADLESS is set to anything but
// "0".
//
// The box is drawn by a forked copy of the process, which the process waits
// for. The copy never runs the game's exit handlers: it ends with _exit on
// every path, an X error or a lost display included, and it ends with the
// process, by whatever signal or exit the process ends; a signal sent to the
// copy alone ends it at once: no copy outlives the game. While it waits, the
// game's window keeps answering its window manager (its pings, when the wait
// is on the thread that made the window) and the events it receives are
// dropped; a display lost meanwhile ends the answering, not the wait. A box
// that cannot be shown (the copy failed, or the server refused its window)
// leaves the report on stderr, says so there, and returns.

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine
{
// Installs the box as the error message handler (idempotent).
void InstallErrorMessageBox();
// True when a box may be shown (see above).
bool CanShowErrorMessageBox();
// Shows the cursor and the box when CanShowErrorMessageBox; the handler itself.
void ShowErrorMessageBox(const char* _pText);

// The bounds of the box's text: columns per line (a wide character takes
// two, see FitErrorText) and lines. The box's font draws a wide character in
// 16 pixels at most, another in 10: a line stays within 900 pixels, and the
// box with its OK within a screen of 1024 x 768, or of 800 x 600 for most
// texts.
constexpr size_t ErrorBoxColumns = 88;
constexpr size_t ErrorBoxLines = 16;
// The text as the box shows it: UTF-8 kept whole (a byte that is not shown
// as "?", a control character as a space), lines broken between words at
// ErrorBoxColumns columns, where capitals, "m", "w", "@", "%" and every
// character beyond ASCII take two; a word wider than that kept by its start
// and end around "..."; past ErrorBoxLines lines the last one says how many
// more the log holds.
std::string FitErrorText(std::string_view _Text);
} // namespace Engine

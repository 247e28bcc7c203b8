#pragma once

// The error box of the platform: installed as the foundation's error message
// handler (Base::ShowErrorMessage), which has already copied the whole report
// to stderr. The box shows the cursor, then the box captioned "Error" with
// the report's text and an OK button.
//
// On an X display (DISPLAY set) the box is a window of its own (XErrorBox.h):
// a dialog of the game's window when there is one (so that a window manager
// keeps it above the window: a click on the game cannot hide it), drawn with
// a font of the display, its text bounded by what that font draws (see
// FitErrorText) within the screen, centred on the game's window, or on the
// screen when that holds it better, and it takes the keyboard as it shows,
// with or without a window manager: Return, Escape, OK or the window
// manager's close answer it. Without an X display (WAYLAND_DISPLAY alone) it
// is SDL's box, owned by the game's window, its lines bounded at
// ErrorBoxColumns characters; an owned box that fails is tried once more
// without owner while the display is there, unless SDL, ending it, has met
// the copy's closed connection to the game's window first. The log keeps the
// whole report. No box is tried, so that nothing ever waits for a click that
// cannot come, when there is no display (neither DISPLAY nor WAYLAND_DISPLAY
// set, or SDL_VIDEODRIVER "dummy" or "offscreen") or when the environment
// variable QUILLMOOR_HEADLESS is set to anything but "0".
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
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
// Installs the box as the error message handler (idempotent).
void InstallErrorMessageBox();
// True when a box may be shown (see above).
bool CanShowErrorMessageBox();
// Shows the cursor and the box when CanShowErrorMessageBox; the handler itself.
void ShowErrorMessageBox(const char* _pText);

// The bounds of the box's text: characters per line and lines. The width
// its font draws a line with bounds it too (SErrorBoxBounds).
constexpr size_t ErrorBoxColumns = 72;
constexpr size_t ErrorBoxLines = 16;
// Drawn for a character the box's font has no glyph for.
constexpr char32_t MissingGlyphMark = U'?';

// What bounds the box's text on one display.
struct SErrorBoxBounds
{
    // The width in pixels the box's font draws the character with, negative
    // when the font has no glyph for it.
    std::function<int(char32_t)> m_GlyphWidth;
    // The widest line, in pixels.
    int m_iMaxWidth = 0;
    // The most lines (ErrorBoxLines at most).
    size_t m_uMaxLines = ErrorBoxLines;
};

// The lines the box shows for the text: UTF-8 decoded (a byte that starts no
// valid sequence shown as "?", a control character as a space), a character
// the font has no glyph for as MissingGlyphMark; each line of the text broken
// between words into lines of at most ErrorBoxColumns characters that the
// font draws within the bounds' width; a word longer than that kept by its
// start and end around "..."; past the bounds' lines the last one says how
// many more the log holds.
std::vector<std::u32string> FitErrorText(std::string_view _Text, const SErrorBoxBounds& _Bounds);
} // namespace Engine

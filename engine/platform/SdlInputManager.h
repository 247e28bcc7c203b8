#pragma once

// Engine::CSdlInputManager: the input manager of an SDL window. Its pump polls
// SDL's event queue and hands each event to the input manager of the event's
// window (the process-wide table of window ids); events of a window without a
// manager are dropped, so closing a window before its manager exists quits
// nothing.
//
// How SDL's events become device state:
// - SDL_QUIT and the window's close: the quit request with -1
//   (QuitRequest.h; the application's frame loop reads it).
// - Focus lost / gained: CInputManager::NotifyFocusLost / NotifyFocusGained.
// - Key down (not a repeat) and key up: Press / Release of the key's set-1
//   scan code (TranslateScancode); keys without a code are ignored. Once a
//   key has been pressed in a pump, key releases wait for the next frame
//   (and so does any later change of a key whose change waits): a press is
//   dispatched with the keys that were down when it came still down, where
//   within one frame the keyboard would report a key pressed and released as
//   released only, and a modifier released as not down. A quick Alt +
//   Return, whose events often come together with Alt released first, is
//   then a Return pressed while Alt is down. Characters are never held back.
// - Characters, as a Windows character message carries them: the text input's
//   UTF-8 decoded, code points up to 0xFF as one byte each, any other as
//   RefusedCharacter (HandlesKeyboardEvents.h), bytes of no valid sequence
//   dropped;
//   and, made from key presses, repeats included: Backspace 8, Tab 9, Return
//   and keypad Enter 13, Escape 27, Ctrl + letter 1 to 26 (not with Alt).
// - Mouse motion: the position. A button: Press or Release of its bit (left
//   1, right 4, middle 2; the side buttons are ignored), then the position.
//   A frame dispatches its buttons at its one position, so mouse changes may
//   wait for a later frame, and once one waits every later one waits behind
//   it, in order: once a button has been pressed in a pump, button releases
//   wait; a button changes at most once a pump; and after a button change,
//   a motion or a button elsewhere waits. A quick click whose press and
//   release come in one frame is a press in that frame and a release in the
//   next, not a release only; a click followed at once by a move elsewhere
//   is dispatched where it was clicked, not where the pointer went.
// - The wheel: its vertical turn in notches, positive away from the user
//   (negated when the system reports it flipped); a later turn in the same
//   frame replaces an earlier one.
// - The pointer before any motion: the first pump puts the mouse where the
//   system's pointer lies, when it lies over the window (SDL reports no motion
//   for a pointer that was there before the window and has not moved), before
//   the events of the queue.

#include "engine/platform/InputManager.h"

#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

union SDL_Event;

namespace Engine
{
class CSdlInputManager : public CInputManager
{
    ZK_DECLARE_TYPE(CSdlInputManager, CInputManager)

    // Serves the SDL window with this id (SDL_GetWindowID) and enters itself in
    // the table; starts SDL's text input.
    explicit CSdlInputManager(uint32_t _uWindowId);
    // Leaves the table.
    ~CSdlInputManager() override;

    uint32_t GetWindowId() const { return m_uWindowId; }

    // Applies one event to this manager's devices (see above).
    void HandleEvent(const SDL_Event& _Event);

    // Hands the event to the manager of its window; SDL_QUIT, which belongs to
    // no window, goes to _pDefault. False when no manager took it.
    static bool RouteEvent(const SDL_Event& _Event, CSdlInputManager* _pDefault);
    // The manager of the window, or null.
    static CSdlInputManager* Find(uint32_t _uWindowId);

    // The set-1 scan code (extended keys + 0x80, KeyScanCode) of an SDL
    // scancode; 0 when the key has none.
    static uint32_t TranslateScancode(int _iSdlScancode);
    // The character a key press carries beside the text input (8, 9, 13, 27,
    // Ctrl + letter), or 0. _iKeycode is SDL's key code, _uModifiers its
    // modifier state.
    static uint8_t ControlCharacter(int32_t _iKeycode, uint32_t _uModifiers);
    // Appends the code points of the UTF-8 text: those that fit in one byte
    // as that byte, the others as RefusedCharacter.
    void AddText(const char* _pText);

protected:
    // Applies the key and mouse changes that waited, then polls SDL's queue
    // until it is empty, routing every event.
    void PumpMessages() override;

private:
    // Presses or releases the key now, or in the next frame (see above).
    void ChangeKey(uint32_t _uKey, bool _bPress);
    // A motion (no button bit) or a button's press or release, with the
    // position it came at (window pixels).
    struct SMouseChange
    {
        uint32_t m_uMask;
        bool m_bPress;
        float m_fX;
        float m_fY;
    };
    // Applies the mouse change now, or in a later frame (see above).
    void ChangeMouse(const SMouseChange& _Change);
    // The first pump's placing of the pointer (see above).
    void PlacePointer();

    uint32_t m_uWindowId;
    std::vector<std::pair<uint32_t, bool>> m_DeferredKeys;
    std::bitset<256> m_DeferredKeySet;
    bool m_bKeyPressedInPump = false;
    std::vector<SMouseChange> m_DeferredMouse;
    uint32_t m_uButtonsChangedInPump = 0;
    bool m_bButtonPressedInPump = false;
    bool m_bPointerPlaced = false;
};
} // namespace Engine

#pragma once

// Engine::IHandlesKeyboardEvents: a listener of the keyboard. The keyboard
// offers each key change and each character to its listeners in order until
// one returns true.

#include "engine/platform/KeyScanCode.h"
#include "foundation/TypeId.h"

#include <cstdint>

namespace Engine
{
class CKeyboard;

// The character byte that stands for a character typed that no single byte
// carries (a code point above 0xFF): text fields take nothing and may say
// that the game cannot show it. No key or text gives the byte 0 otherwise.
inline constexpr uint8_t RefusedCharacter = 0;

class IHandlesKeyboardEvents
{
    ZK_DECLARE_ROOT_TYPE(IHandlesKeyboardEvents)

    virtual ~IHandlesKeyboardEvents() = default;
    virtual bool OnKeyDown(CKeyboard& _Keyboard, KeyScanCode::Value _eKey) = 0;
    virtual bool OnKeyUp(CKeyboard& _Keyboard, KeyScanCode::Value _eKey) = 0;
    virtual bool OnKeyHeld(CKeyboard& _Keyboard, KeyScanCode::Value _eKey) = 0;
    // A character as a single byte (code points up to 0xFF; RefusedCharacter
    // for any other).
    virtual bool OnChar(CKeyboard& _Keyboard, uint8_t _uCharacter) = 0;
};
} // namespace Engine

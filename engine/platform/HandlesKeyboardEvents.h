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

class IHandlesKeyboardEvents
{
    ZK_DECLARE_ROOT_TYPE(IHandlesKeyboardEvents)

    virtual ~IHandlesKeyboardEvents() = default;
    virtual bool OnKeyDown(CKeyboard& _Keyboard, KeyScanCode::Value _eKey) = 0;
    virtual bool OnKeyUp(CKeyboard& _Keyboard, KeyScanCode::Value _eKey) = 0;
    virtual bool OnKeyHeld(CKeyboard& _Keyboard, KeyScanCode::Value _eKey) = 0;
    // A character as a single byte (code points up to 0xFF).
    virtual bool OnChar(CKeyboard& _Keyboard, uint8_t _uCharacter) = 0;
};
} // namespace Engine

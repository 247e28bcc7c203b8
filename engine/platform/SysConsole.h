#pragma once

// Engine::CSysConsole: a text console with colours. Colours are the 4-bit
// console colour codes: bit 0 blue, bit 1 green, bit 2 red, bit 3 intensity.
// The system keeps the console it creates; the engine writes nothing to it.

#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Engine
{
class CSysConsole : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CSysConsole, Base::IUncopyable)

    ~CSysConsole() override = default;
    virtual void SetForegroundColour(uint16_t _uColour) = 0;
    virtual void SetBackgroundColour(uint16_t _uColour) = 0;
    // The text unchanged (it is not a format).
    virtual void Write(const Base::CString& _strText) = 0;
    // The text followed by "\n".
    virtual void WriteLine(const Base::CString& _strText) = 0;
    virtual void ResetColours() = 0;
};
} // namespace Engine

#pragma once

// GUI::Orientation: the direction in which gauges, sliders and scroll bars
// grow, and its text form in style sheets and instruction files.

#include "foundation/String.h"

#include <cstdint>

namespace GUI
{
namespace Orientation
{
enum Type : uint32_t
{
    TopToBottom = 0,
    BottomToTop = 1,
    LeftToRight = 2,
    RightToLeft = 3
};

// "TopToBottom", "BottomToTop", "LeftToRight", "RightToLeft", compared exactly;
// any other text gives LeftToRight.
Type FromString(const Base::CString& _strText);
// The name of the value; any other value gives the empty text.
Base::CString ToString(uint32_t _uValue);
} // namespace Orientation
} // namespace GUI

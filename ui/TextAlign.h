#pragma once

// GUI::TextAlign: how a text sits in its window (the values the bitmap font
// lays out with), and its text form in style sheets and instruction files.

#include "engine/render/Font.h"
#include "foundation/String.h"

#include <cstdint>

namespace GUI
{
namespace TextAlign
{
using Type = Engine::TextAlign::Type;
inline constexpr Type LeftAligned = Engine::TextAlign::LeftAligned;
inline constexpr Type RightAligned = Engine::TextAlign::RightAligned;
inline constexpr Type Centered = Engine::TextAlign::Centered;
inline constexpr Type Justified = Engine::TextAlign::Justified;

// "RightAligned", "Centered", "Justified", compared exactly; any other text
// (lower-case "centered" included) gives LeftAligned.
Type FromString(const Base::CString& _strText);
// "RightAligned", "Centered", "Justified"; 0 and any other value "LeftAligned".
Base::CString ToString(uint32_t _uValue);
} // namespace TextAlign
} // namespace GUI

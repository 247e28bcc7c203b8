#pragma once

// The alien objects: obstacles that bring aliens onto the field (graves and
// ninja logs). An assault is not over while one of them exists.

#include <cstdint>

namespace TD
{
// The number of graves and ninja logs that exist.
uint32_t GetAlienObjectCount();
} // namespace TD

#pragma once

// The performance-counter clock: a monotonic counter and its frequency, and the
// time in milliseconds and microseconds derived from them. The values count
// from an arbitrary origin, so only differences mean anything.

#include <cstdint>

namespace Base
{
// The raw counter (nanoseconds of the monotonic clock).
uint64_t GetPerformanceCounter();
// Counts per second of GetPerformanceCounter.
uint64_t GetPerformanceFrequency();
// counter × 1000 / frequency, read afresh on every call.
uint64_t GetTimeMilliseconds();
// counter × 1000000 / frequency, read afresh on every call.
uint64_t GetTimeMicroseconds();

// _uCounter × 1000000 / _uFrequency (and × 1000 for milliseconds) without
// overflow of the intermediate product; 0 for a frequency of 0. For the same
// counter, ToMicroseconds / 1000 == ToMilliseconds.
uint64_t ToMicroseconds(uint64_t _uCounter, uint64_t _uFrequency);
uint64_t ToMilliseconds(uint64_t _uCounter, uint64_t _uFrequency);
} // namespace Base

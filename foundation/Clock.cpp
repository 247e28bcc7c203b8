#include "foundation/Clock.h"

#include <chrono>

namespace Base
{
namespace
{
constexpr uint64_t NanosecondsPerSecond = 1000000000u;

// counter × factor / frequency, with the product formed in 128 bits.
uint64_t Scale(uint64_t _uCounter, uint64_t _uFactor, uint64_t _uFrequency)
{
    if (_uFrequency == 0)
        return 0;
    unsigned __int128 uProduct = static_cast<unsigned __int128>(_uCounter) * _uFactor;
    return static_cast<uint64_t>(uProduct / _uFrequency);
}
} // namespace

// The steady clock of the standard library is the monotonic clock of the
// system (CLOCK_MONOTONIC), counted in nanoseconds.
uint64_t GetPerformanceCounter()
{
    auto Now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(Now).count());
}

uint64_t GetPerformanceFrequency()
{
    return NanosecondsPerSecond;
}

uint64_t GetTimeMilliseconds()
{
    uint64_t uCounter = GetPerformanceCounter();
    return ToMilliseconds(uCounter, GetPerformanceFrequency());
}

uint64_t GetTimeMicroseconds()
{
    uint64_t uCounter = GetPerformanceCounter();
    return ToMicroseconds(uCounter, GetPerformanceFrequency());
}

uint64_t ToMicroseconds(uint64_t _uCounter, uint64_t _uFrequency)
{
    return Scale(_uCounter, 1000000u, _uFrequency);
}

uint64_t ToMilliseconds(uint64_t _uCounter, uint64_t _uFrequency)
{
    return Scale(_uCounter, 1000u, _uFrequency);
}
} // namespace Base

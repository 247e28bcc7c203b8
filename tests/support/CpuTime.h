#pragma once

// The CPU time the calling thread has used: a measure of the work it did that
// a loaded machine does not stretch, as it stretches the clock's time (a
// starved thread waits between its slices while the clock runs on).

#include <chrono>
#include <ctime>

namespace TestSupport
{
inline std::chrono::nanoseconds ThreadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
} // namespace TestSupport

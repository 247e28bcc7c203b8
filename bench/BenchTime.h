#pragma once

// Helpers of the benchmarks' own timing.
//
// IsSmoke, MinTime: the test run's smoke pass (the environment variable
// QM_BENCH_SMOKE, set by ctest) runs every case once and quickly; MinTime is
// the least time a case runs, its own figure outside that pass.
//
// Median: the middle of the values (the mean of the two middle ones for an even
// count; 0 for none), what the paired cases report per pass.
//
// ThreadSeconds: the calling thread's CPU time. The paired cases time blocks of
// work of the engine and of its peer in turn with it, so that time the thread
// spends waiting for the core on a shared machine counts for neither.

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace Bench
{
// The test run's smoke pass: every case once, on the smallest data that still
// takes its paths.
inline bool IsSmoke()
{
    return std::getenv("QM_BENCH_SMOKE") != nullptr;
}

inline double MinTime(double _dSeconds)
{
    return IsSmoke() ? 1e-6 : _dSeconds;
}

inline double Median(std::vector<double> _Values)
{
    if (_Values.empty())
        return 0.0;
    std::sort(_Values.begin(), _Values.end());
    const size_t uHalf = _Values.size() / 2;
    return _Values.size() % 2 ? _Values[uHalf] : (_Values[uHalf - 1] + _Values[uHalf]) / 2.0;
}

inline double ThreadSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}
} // namespace Bench

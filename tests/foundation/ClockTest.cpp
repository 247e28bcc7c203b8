/*
 * Checks that the clock readings do not step back and that tick conversions stay exact over the
 * 64-bit range.
 */
#include "foundation/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(ClockTest, TheClocksNeverGoBackwards)
{
    uint64_t uCounter = Base::GetPerformanceCounter();
    uint64_t uMicro = Base::GetTimeMicroseconds();
    uint64_t uMilli = Base::GetTimeMilliseconds();
    for (int i = 0; i < 1000; ++i)
    {
        uint64_t uNextCounter = Base::GetPerformanceCounter();
        uint64_t uNextMicro = Base::GetTimeMicroseconds();
        uint64_t uNextMilli = Base::GetTimeMilliseconds();
        // Equal readings are allowed, since two calls can fall within one tick.
        ASSERT_GE(uNextCounter, uCounter);
        ASSERT_GE(uNextMicro, uMicro);
        ASSERT_GE(uNextMilli, uMilli);
        uCounter = uNextCounter;
        uMicro = uNextMicro;
        uMilli = uNextMilli;
    }
    // One tick of the counter is a nanosecond.
    EXPECT_EQ(Base::GetPerformanceFrequency(), 1000000000u);
    // Microseconds and milliseconds of the real clock agree.
    uint64_t uNow = Base::GetTimeMicroseconds() / 1000;
    // The microseconds are read first, so the later milliseconds can only be equal or greater; the
    // other order could fail across a millisecond boundary.
    EXPECT_LE(uNow, Base::GetTimeMilliseconds());
}

TEST(ClockTest, ConversionsDoNotOverflow)
{
    // Multiplying 2^62 ticks by a million before dividing would overflow 64 bits.
    const uint64_t uBig = uint64_t(1) << 62;
    EXPECT_EQ(Base::ToMicroseconds(uBig, 10000000u), uBig / 10);
    EXPECT_EQ(Base::ToMicroseconds(uBig, 1000000000u), uBig / 1000);
    EXPECT_EQ(Base::ToMilliseconds(uBig, 1000000000u), uBig / 1000000);
    // Three ticks at 2 per second last 1.5 seconds.
    EXPECT_EQ(Base::ToMicroseconds(3, 2), 1500000u);
    // A frequency of zero gives 0 and no division by zero.
    EXPECT_EQ(Base::ToMicroseconds(5, 0), 0u);

    // µs / 1000 == ms for the same counter, whatever the frequency.
    const uint64_t Counters[] = {0, 1, 999, 3579545, 1234567890123, uBig, ~uint64_t(0)};
    const uint64_t Frequencies[] = {3579545, 10000000, 1000000000};
    for (uint64_t uFrequency : Frequencies)
        for (uint64_t uCounter : Counters)
            EXPECT_EQ(Base::ToMicroseconds(uCounter, uFrequency) / 1000, Base::ToMilliseconds(uCounter, uFrequency))
                << uCounter << " at " << uFrequency;
}

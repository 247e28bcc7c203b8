// Writing 40,000 32-bit values into a caller's buffer through the stream
// writer, against putting the same bytes into a buffer one at a time: the
// writer's buffer grows geometrically, so both stay linear.
//
//   build/release/bench/foundation_bench --benchmark_filter=Write

#include "foundation/Buffer.h"
#include "foundation/StreamWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
constexpr uint32_t ValueCount = 40000;

void BM_WriteUInt32sThroughTheWriter(benchmark::State& _State)
{
    for (auto _ : _State)
    {
        Base::CBuffer buffer;
        {
            Base::CStreamWriter writer(buffer);
            for (uint32_t i = 0; i < ValueCount; ++i)
                writer << i;
        }
        benchmark::DoNotOptimize(buffer.GetData());
    }
}
BENCHMARK(BM_WriteUInt32sThroughTheWriter)->Unit(benchmark::kMicrosecond);

void BM_WriteUInt32sByteByByte(benchmark::State& _State)
{
    for (auto _ : _State)
    {
        Base::CBuffer buffer;
        for (uint32_t i = 0; i < ValueCount; ++i)
        {
            uint8_t bytes[4];
            std::memcpy(bytes, &i, 4);
            for (uint8_t uByte : bytes)
                buffer.PushBack(uByte);
        }
        benchmark::DoNotOptimize(buffer.GetData());
    }
}
BENCHMARK(BM_WriteUInt32sByteByByte)->Unit(benchmark::kMicrosecond);
} // namespace

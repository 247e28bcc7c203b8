// Writing 40,000 32-bit values into a caller's buffer through the stream
// writer, against putting the same bytes into a buffer one at a time: the
// writer's buffer grows geometrically, so both stay linear. The paired case
// runs both in turn, in an order that alternates, timed by the thread's CPU
// time, and reports each one's time a value and the writer's ratio to the
// byte push (the goal: at most 2):
//
//   taskset -c 2 build/release/bench/foundation_bench --benchmark_filter=Write
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include "bench/BenchTime.h"

#include "foundation/Buffer.h"
#include "foundation/StreamWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
constexpr uint32_t ValueCount = 40000;

// Into an empty buffer: a new one, or one emptied that keeps its storage.
void WriteThroughTheWriter(Base::CBuffer& _Buffer)
{
    {
        Base::CStreamWriter writer(_Buffer);
        for (uint32_t i = 0; i < ValueCount; ++i)
            writer << i;
    }
    benchmark::DoNotOptimize(_Buffer.GetData());
}

void PushByteByByte(Base::CBuffer& _Buffer)
{
    for (uint32_t i = 0; i < ValueCount; ++i)
    {
        uint8_t bytes[4];
        std::memcpy(bytes, &i, 4);
        for (uint8_t uByte : bytes)
            _Buffer.PushBack(uByte);
    }
    benchmark::DoNotOptimize(_Buffer.GetData());
}

void BM_WriteUInt32sThroughTheWriter(benchmark::State& _State)
{
    for (auto _ : _State)
    {
        Base::CBuffer buffer;
        WriteThroughTheWriter(buffer);
    }
}
BENCHMARK(BM_WriteUInt32sThroughTheWriter)->Unit(benchmark::kMicrosecond);

void BM_WriteUInt32sByteByByte(benchmark::State& _State)
{
    for (auto _ : _State)
    {
        Base::CBuffer buffer;
        PushByteByByte(buffer);
    }
}
BENCHMARK(BM_WriteUInt32sByteByByte)->Unit(benchmark::kMicrosecond);

// Both into buffers emptied for each round, which keep their storage: the
// cost a value, without the growth of new storage (which, on a machine where
// fresh pages are dear, would weigh on both alike and hide the difference).
void BM_WriteUInt32sPaired(benchmark::State& _State)
{
    Base::CBuffer writerBuffer;
    Base::CBuffer pushBuffer;
    double dWriter = 0.0;
    double dPush = 0.0;
    bool bWriterFirst = true;
    for (auto _ : _State)
    {
        for (int i = 0; i < 2; ++i)
        {
            const bool bWriter = bWriterFirst == (i == 0);
            Base::CBuffer& buffer = bWriter ? writerBuffer : pushBuffer;
            buffer.Clear();
            const double dStart = Bench::ThreadSeconds();
            if (bWriter)
                WriteThroughTheWriter(buffer);
            else
                PushByteByByte(buffer);
            (bWriter ? dWriter : dPush) += Bench::ThreadSeconds() - dStart;
        }
        bWriterFirst = !bWriterFirst;
    }
    const double dValues = double(_State.iterations()) * ValueCount;
    _State.counters["writer_ns"] = dWriter * 1e9 / dValues;
    _State.counters["push_ns"] = dPush * 1e9 / dValues;
    _State.counters["ratio"] = dWriter / dPush;
}
BENCHMARK(BM_WriteUInt32sPaired)->Unit(benchmark::kMicrosecond);
} // namespace

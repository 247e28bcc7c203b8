// CRC-32 throughput: the engine's byte-wise table against zlib's crc32 on the
// same data.

#include "foundation/CRC32.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include <zlib.h>

namespace
{
// The fixed seed gives both benchmarks identical bytes for a given size; the cast keeps the low 8
// bits of each draw.
std::vector<uint8_t> MakeData(size_t _uSize)
{
    std::vector<uint8_t> data(_uSize);
    std::mt19937 random(270582);
    for (uint8_t& uByte : data)
        uByte = uint8_t(random());
    return data;
}

void BM_CCRC32(benchmark::State& _State)
{
    const std::vector<uint8_t> data = MakeData(size_t(_State.range(0)));
    for (auto _ : _State)
    {
        Base::CCRC32 crc(data.data(), uint32_t(data.size()));
        benchmark::DoNotOptimize(crc.GetValue());
    }
    // Total bytes over all iterations, from which the library reports a rate that can be compared
    // between sizes.
    _State.SetBytesProcessed(int64_t(_State.iterations()) * _State.range(0));
}

void BM_ZlibCrc32(benchmark::State& _State)
{
    const std::vector<uint8_t> data = MakeData(size_t(_State.range(0)));
    for (auto _ : _State)
    {
        // Zero is the starting value zlib expects for a new checksum.
        uLong uCrc = ::crc32(0, data.data(), uInt(data.size()));
        benchmark::DoNotOptimize(uCrc);
    }
    _State.SetBytesProcessed(int64_t(_State.iterations()) * _State.range(0));
}
} // namespace

// 4096 bytes and 1048576 bytes; keep both registrations on the same sizes, or their rates no
// longer compare.
BENCHMARK(BM_CCRC32)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_ZlibCrc32)->Arg(4 << 10)->Arg(1 << 20);

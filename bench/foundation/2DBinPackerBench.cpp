// Packing an atlas of a few hundred images, as an import does.

#include "foundation/2DBinPacker.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
void BM_PackAtlas(benchmark::State& _State)
{
    std::mt19937 random(7u);
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    // Sides run from 4 to 63. The fixed seed repeats the list on each run, and making it before
    // the loop keeps it out of the timing.
    for (int64_t i = 0; i < _State.range(0); ++i)
        sizes.emplace_back(uint32_t(4 + random() % 60), uint32_t(4 + random() % 60));
    for (auto _ : _State)
    {
        // A new packer per iteration, so each one packs from 64 x 64 again instead of adding to
        // the last result.
        Base::C2DBinPacker packer(64, 64);
        packer.SetPadding(Base::BinPadding::Everywhere, 1, 1);
        packer.SetMaxSize(2048, 2048);
        for (size_t i = 0; i < sizes.size(); ++i)
            packer.Add(int(i), sizes[i].first, sizes[i].second);
        benchmark::DoNotOptimize(packer.GetBinCount());
    }
}
BENCHMARK(BM_PackAtlas)->Arg(100)->Arg(400);
} // namespace

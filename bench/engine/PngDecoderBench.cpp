// Decode time of one set of PNG files by the engine's decoder and by libpng
// (the reference, through the tests' libpng oracle; the engine itself never
// links it): every 8-bit RGB or RGBA,
// non-interlaced PNG of the installed icon themes, read into memory once.
//
//   build/release/bench/engine_bench --benchmark_filter=Png

#include "engine/render/PngDecoder.h"
#include "tests/engine/render/LibpngOracle.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <filesystem>
#include <vector>

namespace
{
// The files the engine's decoder takes: 8-bit RGB or RGBA, not interlaced.
bool IsPlainRgb(const std::vector<uint8_t>& _File)
{
    TestSupport::SLibpngImage image;
    return TestSupport::DecodeWithLibpng(_File.data(), _File.size(), image) && image.m_iBitDepth == 8 &&
           image.m_iInterlace == PNG_INTERLACE_NONE &&
           (image.m_iColorType == PNG_COLOR_TYPE_RGB || image.m_iColorType == PNG_COLOR_TYPE_RGBA);
}

struct SFileSet
{
    std::vector<std::vector<uint8_t>> m_Files;
    size_t m_uBytes = 0;
};

const SFileSet& GetFiles()
{
    static const SFileSet set = [] {
        SFileSet files;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/icons", error))
        {
            if (!entry.is_regular_file() || entry.path().extension() != ".png")
                continue;
            std::vector<uint8_t> bytes = TestSupport::ReadFileBytes(entry.path().string());
            if (!IsPlainRgb(bytes))
                continue;
            files.m_uBytes += bytes.size();
            files.m_Files.push_back(std::move(bytes));
        }
        return files;
    }();
    return set;
}

void BM_PngDecoder(benchmark::State& _State)
{
    const SFileSet& set = GetFiles();
    for (auto _ : _State)
    {
        for (const std::vector<uint8_t>& file : set.m_Files)
        {
            Engine::CPngImage image;
            benchmark::DoNotOptimize(Engine::CPngDecoder::Decode(file.data(), file.size(), image));
            benchmark::DoNotOptimize(image.m_Pixels.GetData());
        }
    }
    _State.counters["files"] = double(set.m_Files.size());
    _State.SetBytesProcessed(int64_t(_State.iterations()) * int64_t(set.m_uBytes));
}
BENCHMARK(BM_PngDecoder)->Unit(benchmark::kMillisecond);

void BM_PngLibpng(benchmark::State& _State)
{
    const SFileSet& set = GetFiles();
    for (auto _ : _State)
    {
        for (const std::vector<uint8_t>& file : set.m_Files)
        {
            TestSupport::SLibpngImage image;
            benchmark::DoNotOptimize(TestSupport::DecodeWithLibpng(file.data(), file.size(), image));
            benchmark::DoNotOptimize(image.m_Pixels.data());
        }
    }
    _State.counters["files"] = double(set.m_Files.size());
    _State.SetBytesProcessed(int64_t(_State.iterations()) * int64_t(set.m_uBytes));
}
BENCHMARK(BM_PngLibpng)->Unit(benchmark::kMillisecond);
} // namespace

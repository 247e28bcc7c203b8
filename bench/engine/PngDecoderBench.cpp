// Decode time of one set of PNG files by the engine's decoder and by libpng
// (the reference; the engine itself never links it): every 8-bit RGB or RGBA,
// non-interlaced PNG of the installed icon themes, read into memory once.
//
//   build/release/bench/engine_bench --benchmark_filter=Png

#include "engine/render/PngDecoder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
struct SMemoryReader
{
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uOffset;
};

void ReadFromMemory(png_structp _pPng, png_bytep _pOut, png_size_t _uCount)
{
    SMemoryReader* pReader = static_cast<SMemoryReader*>(png_get_io_ptr(_pPng));
    if (_uCount > pReader->m_uSize - pReader->m_uOffset)
        png_error(_pPng, "read past the end of the data");
    std::memcpy(_pOut, pReader->m_pData + pReader->m_uOffset, _uCount);
    pReader->m_uOffset += _uCount;
}

bool ReadRows(png_structp _pPng, png_infop _pInfo, std::vector<uint8_t>& _Pixels, std::vector<png_bytep>& _Rows,
              bool _bHeaderOnly, int& _iColorType)
{
    if (setjmp(png_jmpbuf(_pPng)))
        return false;
    png_read_info(_pPng, _pInfo);
    png_uint_32 uWidth = 0;
    png_uint_32 uHeight = 0;
    int iDepth = 0;
    int iInterlace = 0;
    png_get_IHDR(_pPng, _pInfo, &uWidth, &uHeight, &iDepth, &_iColorType, &iInterlace, nullptr, nullptr);
    if (_bHeaderOnly)
        return iDepth == 8 && iInterlace == PNG_INTERLACE_NONE &&
               (_iColorType == PNG_COLOR_TYPE_RGB || _iColorType == PNG_COLOR_TYPE_RGBA);
    const size_t uRowBytes = png_get_rowbytes(_pPng, _pInfo);
    _Pixels.resize(uRowBytes * uHeight);
    _Rows.resize(uHeight);
    for (png_uint_32 y = 0; y < uHeight; ++y)
        _Rows[y] = _Pixels.data() + y * uRowBytes;
    png_read_image(_pPng, _Rows.data());
    png_read_end(_pPng, nullptr);
    return true;
}

bool DecodeWithLibpng(const std::vector<uint8_t>& _File, std::vector<uint8_t>& _Pixels, bool _bHeaderOnly = false)
{
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    SMemoryReader reader{_File.data(), _File.size(), 0};
    png_set_read_fn(pPng, &reader, &ReadFromMemory);
    std::vector<png_bytep> rows;
    int iColorType = 0;
    const bool bRead = ReadRows(pPng, pInfo, _Pixels, rows, _bHeaderOnly, iColorType);
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    return bRead;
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
            std::ifstream stream(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            std::vector<uint8_t> unused;
            if (!DecodeWithLibpng(bytes, unused, true))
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
            std::vector<uint8_t> pixels;
            benchmark::DoNotOptimize(DecodeWithLibpng(file, pixels));
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    _State.counters["files"] = double(set.m_Files.size());
    _State.SetBytesProcessed(int64_t(_State.iterations()) * int64_t(set.m_uBytes));
}
BENCHMARK(BM_PngLibpng)->Unit(benchmark::kMillisecond);
} // namespace

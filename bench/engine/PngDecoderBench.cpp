// Decode time of PNG files by the engine's decoder against libpng and
// stb_image, paired: one pass decodes every file of a set by each, a block of
// files at a time by each decoder in an order that rotates from block to
// block, and adds up each decoder's thread CPU time; each pass gives one ratio
// to each peer, and the medians over the passes are reported (with the share
// of passes above the goals, 0.70 of libpng's time and 0.90 of stb_image's).
// Every decoder gives the engine's output: R, G, B or R, G, B, A rows. Two
// floors run beside them: zlib's inflation of the image data alone (one call,
// no checksum), which libpng pays, and the engine's own inflate alone (into
// one buffer), which the engine's decoder pays; what the decoder takes above
// the second is its own work outside inflate. Freed memory stays with the
// process meanwhile (see CWarmHeap).
//
// The sets: every 8-bit, non-interlaced RGB or RGBA PNG of the installed icon
// themes (4,843 icons of Debian's set), read into memory once; and three large
// images made at start and encoded by libpng with its own filter choice: a
// 2048 x 2048 RGBA gradient with noise, a 2048 x 2048 RGBA sheet of flat
// shapes on a transparent ground, and a 2048 x 1536 RGB picture of smooth
// shades.
//
//   taskset -c 2 build/release/bench/engine_bench --benchmark_filter=PngPaired
//       --benchmark_min_time=20

#include "bench/BenchTime.h"

#include "engine/render/Inflate.h"
#include "engine/render/PngDecoder.h"
#include "tests/engine/render/LibpngOracle.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <vector>

namespace
{
struct SFile
{
    std::vector<uint8_t> m_Bytes;
    bool m_bAlpha = false;
    // The image data (every IDAT chunk's, joined) and its inflated size, for
    // the floor.
    std::vector<uint8_t> m_ImageData;
    size_t m_uRawSize = 0;
};

uint32_t ReadBigEndian(const uint8_t* _pBytes)
{
    return (uint32_t(_pBytes[0]) << 24) | (uint32_t(_pBytes[1]) << 16) | (uint32_t(_pBytes[2]) << 8) |
           uint32_t(_pBytes[3]);
}

// Fills in the image data and its inflated size (files checked by IsPlainRgb).
void FindImageData(SFile& _File)
{
    const std::vector<uint8_t>& bytes = _File.m_Bytes;
    const uint32_t uWidth = ReadBigEndian(bytes.data() + 16);
    const uint32_t uHeight = ReadBigEndian(bytes.data() + 20);
    _File.m_uRawSize = size_t(uHeight) * (size_t(uWidth) * (_File.m_bAlpha ? 4 : 3) + 1);
    for (size_t uOffset = 8; uOffset + 12 <= bytes.size();)
    {
        const uint32_t uLength = ReadBigEndian(bytes.data() + uOffset);
        if (uLength > bytes.size() - uOffset - 12)
            break;
        if (std::memcmp(bytes.data() + uOffset + 4, "IDAT", 4) == 0)
            _File.m_ImageData.insert(_File.m_ImageData.end(), bytes.begin() + long(uOffset) + 8,
                                     bytes.begin() + long(uOffset) + 8 + uLength);
        uOffset += size_t(uLength) + 12;
    }
}

struct SFileSet
{
    std::vector<SFile> m_Files;
    size_t m_uBytes = 0;
};

// The files the engine's decoder takes: 8-bit RGB or RGBA, not interlaced
// (read from the header; palette images are refused by every decoder here).
bool IsPlainRgb(const std::vector<uint8_t>& _File, bool& _bAlpha)
{
    if (_File.size() < 33 || std::memcmp(_File.data(), Engine::CPngDecoder::Signature, 8) != 0 ||
        std::memcmp(_File.data() + 12, "IHDR", 4) != 0)
        return false;
    const uint8_t uDepth = _File[24];
    const uint8_t uColorType = _File[25];
    const uint8_t uInterlace = _File[28];
    _bAlpha = uColorType == PNG_COLOR_TYPE_RGBA;
    return uDepth == 8 && uInterlace == 0 && (uColorType == PNG_COLOR_TYPE_RGB || _bAlpha);
}

const SFileSet& GetIcons()
{
    static const SFileSet set = [] {
        SFileSet files;
        std::error_code error;
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/icons", error))
        {
            if (entry.is_regular_file() && entry.path().extension() == ".png")
                paths.push_back(entry.path());
        }
        // The same order on every run; the smoke pass takes one file in 40.
        std::sort(paths.begin(), paths.end());
        const size_t uStep = Bench::IsSmoke() ? 40 : 1;
        for (size_t i = 0; i < paths.size(); i += uStep)
        {
            const std::filesystem::path& path = paths[i];
            SFile file;
            file.m_Bytes = TestSupport::ReadFileBytes(path.string());
            if (!IsPlainRgb(file.m_Bytes, file.m_bAlpha))
                continue;
            FindImageData(file);
            files.m_uBytes += file.m_Bytes.size();
            files.m_Files.push_back(std::move(file));
        }
        return files;
    }();
    return set;
}

// A small generator of its own, so the images are the same on every run.
class CNoise
{
public:
    uint32_t Next()
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return m_uState >> 16;
    }

private:
    uint32_t m_uState = 2048;
};

SFile Encode(uint32_t _uWidth, uint32_t _uHeight, bool _bAlpha, const std::vector<uint8_t>& _Pixels)
{
    SFile file;
    file.m_bAlpha = _bAlpha;
    file.m_Bytes = TestSupport::EncodeWithLibpng(_uWidth, _uHeight, _bAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                                                 _Pixels, -1);
    FindImageData(file);
    return file;
}

const SFileSet& GetLargeImages()
{
    static const SFileSet set = [] {
        SFileSet images;
        CNoise noise;
        // The smoke pass makes them an eighth as wide and high.
        const uint32_t Side = Bench::IsSmoke() ? 256 : 2048;
        std::vector<uint8_t> pixels(size_t(Side) * Side * 4);
        // Smooth gradients with a little noise.
        for (uint32_t y = 0; y < Side; ++y)
            for (uint32_t x = 0; x < Side; ++x)
            {
                uint8_t* pPixel = pixels.data() + (size_t(y) * Side + x) * 4;
                const uint32_t uNoise = noise.Next() & 7;
                pPixel[0] = uint8_t((x >> 3) + uNoise);
                pPixel[1] = uint8_t((y >> 3) + uNoise);
                pPixel[2] = uint8_t(((x + y) >> 4) ^ uNoise);
                pPixel[3] = uint8_t(255 - (uNoise << 2));
            }
        images.m_Files.push_back(Encode(Side, Side, true, pixels));

        // Flat shapes with soft edges on a transparent ground: discs in a
        // grid, each of its own colour.
        std::fill(pixels.begin(), pixels.end(), uint8_t(0));
        const uint32_t Cell = Side / 16;
        for (uint32_t y = 0; y < Side; ++y)
            for (uint32_t x = 0; x < Side; ++x)
            {
                const float fDx = float(x % Cell) - float(Cell) / 2.0f + 0.5f;
                const float fDy = float(y % Cell) - float(Cell) / 2.0f + 0.5f;
                const float fCover =
                    std::clamp(float(Cell) * 0.39f - std::sqrt(fDx * fDx + fDy * fDy), 0.0f, 1.0f);
                if (fCover <= 0.0f)
                    continue;
                const uint32_t uCell = (y / Cell) * (Side / Cell) + x / Cell;
                uint8_t* pPixel = pixels.data() + (size_t(y) * Side + x) * 4;
                pPixel[0] = uint8_t(uCell * 37);
                pPixel[1] = uint8_t(uCell * 91 + (fDy > 0.0f ? 40 : 0));
                pPixel[2] = uint8_t(uCell * 53);
                pPixel[3] = uint8_t(fCover * 255.0f);
            }
        images.m_Files.push_back(Encode(Side, Side, true, pixels));

        // Smooth shades with fine grain, without alpha.
        const uint32_t Height = Side * 3 / 4;
        pixels.assign(size_t(Side) * Height * 3, 0);
        for (uint32_t y = 0; y < Height; ++y)
            for (uint32_t x = 0; x < Side; ++x)
            {
                uint8_t* pPixel = pixels.data() + (size_t(y) * Side + x) * 3;
                const float fX = float(x) / 300.0f;
                const float fY = float(y) / 220.0f;
                const uint32_t uGrain = noise.Next() % 5;
                pPixel[0] = uint8_t(120.0f + 100.0f * std::sin(fX + 0.5f * fY) + float(uGrain));
                pPixel[1] = uint8_t(110.0f + 90.0f * std::cos(fY - 0.3f * fX) + float(uGrain));
                pPixel[2] = uint8_t(100.0f + 60.0f * std::sin(fX * fY * 0.1f) + float(uGrain));
            }
        images.m_Files.push_back(Encode(Side, Height, false, pixels));
        for (const SFile& image : images.m_Files)
            images.m_uBytes += image.m_Bytes.size();
        return images;
    }();
    return set;
}

// The decoders, each into the engine's pixel layout.
bool DecodeByTheEngine(const SFile& _File)
{
    Engine::CPngImage image;
    const bool bDecoded = Engine::CPngDecoder::Decode(_File.m_Bytes.data(), _File.m_Bytes.size(), image) ==
                          Engine::PngResult::Ok;
    benchmark::DoNotOptimize(image.m_Pixels.GetData());
    return bDecoded;
}

struct SMemory
{
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uOffset;
};

void ReadMemory(png_structp _pPng, png_bytep _pOut, png_size_t _uCount)
{
    SMemory* pMemory = static_cast<SMemory*>(png_get_io_ptr(_pPng));
    if (_uCount > pMemory->m_uSize - pMemory->m_uOffset)
        png_error(_pPng, "read past the end");
    std::memcpy(_pOut, pMemory->m_pData + pMemory->m_uOffset, _uCount);
    pMemory->m_uOffset += _uCount;
}

// libpng as an application uses it: rows straight into one allocation. The
// rows' table and the pixels are made before setjmp and freed after.
bool ReadWithLibpng(png_structp _pPng, png_infop _pInfo, std::unique_ptr<uint8_t[]>& _pPixels,
                    std::vector<png_bytep>& _Rows)
{
    if (setjmp(png_jmpbuf(_pPng)))
        return false;
    png_read_info(_pPng, _pInfo);
    const png_uint_32 uHeight = png_get_image_height(_pPng, _pInfo);
    const size_t uRowBytes = png_get_rowbytes(_pPng, _pInfo);
    _pPixels.reset(new uint8_t[uRowBytes * uHeight]);
    _Rows.resize(uHeight);
    for (png_uint_32 y = 0; y < uHeight; ++y)
        _Rows[y] = _pPixels.get() + y * uRowBytes;
    png_read_image(_pPng, _Rows.data());
    png_read_end(_pPng, nullptr);
    return true;
}

// Silent: warnings about colour profiles of some icons would fill the output.
void StopOnError(png_structp _pPng, png_const_charp /*_pMessage*/)
{
    png_longjmp(_pPng, 1);
}
void IgnoreWarning(png_structp /*_pPng*/, png_const_charp /*_pMessage*/) {}

bool DecodeByLibpng(const SFile& _File)
{
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &StopOnError, &IgnoreWarning);
    if (!pPng)
        return false;
    png_infop pInfo = png_create_info_struct(pPng);
    SMemory memory{_File.m_Bytes.data(), _File.m_Bytes.size(), 0};
    png_set_read_fn(pPng, &memory, &ReadMemory);
    std::unique_ptr<uint8_t[]> pPixels;
    std::vector<png_bytep> rows;
    const bool bDecoded = pInfo && ReadWithLibpng(pPng, pInfo, pPixels, rows);
    benchmark::DoNotOptimize(pPixels.get());
    png_destroy_read_struct(&pPng, pInfo ? &pInfo : nullptr, nullptr);
    return bDecoded;
}

bool DecodeByStb(const SFile& _File)
{
    int iWidth = 0;
    int iHeight = 0;
    int iChannels = 0;
    stbi_uc* pPixels = stbi_load_from_memory(_File.m_Bytes.data(), int(_File.m_Bytes.size()), &iWidth, &iHeight,
                                             &iChannels, _File.m_bAlpha ? 4 : 3);
    benchmark::DoNotOptimize(pPixels);
    stbi_image_free(pPixels);
    return pPixels != nullptr;
}

// The floor of every decoder built on zlib: the image data inflated by one
// call into one buffer, without its checksum, and nothing else.
bool InflateOnly(const SFile& _File)
{
    const std::unique_ptr<uint8_t[]> pRaw(new uint8_t[_File.m_uRawSize]);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    inflateValidate(&stream, 0);
    stream.next_in = const_cast<Bytef*>(_File.m_ImageData.data());
    stream.avail_in = uInt(_File.m_ImageData.size());
    stream.next_out = pRaw.get();
    stream.avail_out = uInt(_File.m_uRawSize);
    const int iResult = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    benchmark::DoNotOptimize(pRaw.get());
    return iResult == Z_STREAM_END || (iResult == Z_BUF_ERROR && stream.avail_out == 0);
}

// The engine's floor: its own inflate of the image data alone, into one buffer.
bool OwnInflateOnly(const SFile& _File)
{
    const std::unique_ptr<uint8_t[]> pRaw(new uint8_t[_File.m_uRawSize]);
    const bool bInflated =
        Engine::InflateInto(_File.m_ImageData.data(), _File.m_ImageData.size(), pRaw.get(), _File.m_uRawSize);
    benchmark::DoNotOptimize(pRaw.get());
    return bInflated;
}

using Bench::Median;

double ShareAbove(const std::vector<double>& _Values, double _dLimit)
{
    if (_Values.empty())
        return 0.0;
    return double(std::count_if(_Values.begin(), _Values.end(), [&](double _d) { return _d > _dLimit; })) /
           double(_Values.size());
}

// Freed memory stays with the process while it lives: every decoder then
// works on memory it has had before, and the time measured is the decoding's,
// not the kernel's mapping fresh pages for one decoder but not the next
// (which depends on the order of the calls). The defaults come back after.
class CWarmHeap
{
public:
    CWarmHeap()
    {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    ~CWarmHeap()
    {
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
    }
    CWarmHeap(const CWarmHeap&) = delete;
    CWarmHeap& operator=(const CWarmHeap&) = delete;
};

// One iteration is one pass over the set.
void PairedPasses(benchmark::State& _State, const SFileSet& _Set, size_t _uBlock)
{
    const CWarmHeap warmHeap;
    using Decoder = bool (*)(const SFile&);
    constexpr size_t DecoderCount = 5;
    const Decoder decoders[DecoderCount] = {&DecodeByTheEngine, &DecodeByLibpng, &DecodeByStb, &InflateOnly,
                                            &OwnInflateOnly};
    const std::vector<SFile>& files = _Set.m_Files;
    for (const SFile& file : files)
    {
        for (Decoder decode : decoders)
            if (!decode(file))
            {
                _State.SkipWithError("a decoder refused a file of the set");
                return;
            }
    }
    std::vector<double> passes[DecoderCount];
    std::vector<double> toLibpng;
    std::vector<double> toStb;
    std::vector<double> floorToLibpng;
    std::vector<double> floorToStb;
    size_t uRotation = 0;
    for (auto _ : _State)
    {
        double dSeconds[DecoderCount] = {};
        for (size_t uFirst = 0; uFirst < files.size(); uFirst += _uBlock)
        {
            const size_t uEnd = std::min(files.size(), uFirst + _uBlock);
            for (size_t i = 0; i < DecoderCount; ++i)
            {
                const size_t uDecoder = (uRotation + i) % DecoderCount;
                const double dStart = Bench::ThreadSeconds();
                for (size_t uFile = uFirst; uFile < uEnd; ++uFile)
                    decoders[uDecoder](files[uFile]);
                dSeconds[uDecoder] += Bench::ThreadSeconds() - dStart;
            }
            uRotation = (uRotation + 1) % DecoderCount;
        }
        for (size_t i = 0; i < DecoderCount; ++i)
            passes[i].push_back(dSeconds[i]);
        toLibpng.push_back(dSeconds[0] / dSeconds[1]);
        toStb.push_back(dSeconds[0] / dSeconds[2]);
        floorToLibpng.push_back(dSeconds[3] / dSeconds[1]);
        floorToStb.push_back(dSeconds[3] / dSeconds[2]);
    }
    _State.counters["files"] = double(files.size());
    _State.counters["passes"] = double(toLibpng.size());
    _State.counters["engine_ms"] = Median(passes[0]) * 1e3;
    _State.counters["libpng_ms"] = Median(passes[1]) * 1e3;
    _State.counters["stb_ms"] = Median(passes[2]) * 1e3;
    _State.counters["inflate_ms"] = Median(passes[3]) * 1e3;
    _State.counters["own_inflate_ms"] = Median(passes[4]) * 1e3;
    _State.counters["to_libpng"] = Median(toLibpng);
    _State.counters["to_stb"] = Median(toStb);
    _State.counters["libpng_over_0.70"] = ShareAbove(toLibpng, 0.70);
    _State.counters["stb_over_0.90"] = ShareAbove(toStb, 0.90);
    _State.counters["inflate_to_libpng"] = Median(floorToLibpng);
    _State.counters["inflate_to_stb"] = Median(floorToStb);
}

void BM_PngPairedIcons(benchmark::State& _State)
{
    PairedPasses(_State, GetIcons(), 16);
}
BENCHMARK(BM_PngPairedIcons)->Unit(benchmark::kMillisecond);

void BM_PngPairedLargeImages(benchmark::State& _State)
{
    PairedPasses(_State, GetLargeImages(), 1);
}
BENCHMARK(BM_PngPairedLargeImages)->Unit(benchmark::kMillisecond);
} // namespace

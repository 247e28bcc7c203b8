// A 2048 x 2048 RGBA PNG (about 8 MiB on disk) made into a texture, two ways:
// - through the resource manager, as the game loads it (open, header-less
//   data read, decode, texture), at the check levels None and UseMasterFile
//   (which computes the file's CRC-32 against a master-file entry);
// - the lean path with the same decoder: fread of the whole file, decode,
//   and the same texture made from the pixels.
// The manager's path should stay within 1.1 x the lean one.
//
//   build/release/bench/engine_bench --benchmark_filter=Png2048

#include "bench/BenchTime.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "engine/resources/MasterFileData.h"
#include "engine/resources/ResourceManager.h"
#include "foundation/CRC32.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// The smoke pass makes it an eighth as wide and high.
const uint32_t Side = Bench::IsSmoke() ? 256 : 2048;

// The file, written once per run into a temporary folder (removed at exit).
class CBenchImage
{
public:
    CBenchImage()
    {
        m_Folder = std::filesystem::temp_directory_path() / ("quillmoor-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
        // Smooth gradients with a little noise: compresses as art does, not
        // as flat colour or pure noise.
        std::vector<uint8_t> pixels(size_t(Side) * Side * 4);
        std::mt19937 random(2048);
        for (uint32_t y = 0; y < Side; ++y)
        {
            for (uint32_t x = 0; x < Side; ++x)
            {
                uint8_t* pPixel = pixels.data() + (size_t(y) * Side + x) * 4;
                const uint32_t uNoise = random() & 7;
                pPixel[0] = uint8_t((x >> 3) + uNoise);
                pPixel[1] = uint8_t((y >> 3) + uNoise);
                pPixel[2] = uint8_t(((x + y) >> 4) ^ uNoise);
                pPixel[3] = uint8_t(255 - (uNoise << 2));
            }
        }
        m_strPath = (m_Folder / "image2048.png").string();
        Engine::CPngWriter::Save(m_strPath, pixels.data(), Side, Side, 4);
    }
    ~CBenchImage()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    const std::string& GetPath() const { return m_strPath; }

private:
    std::filesystem::path m_Folder;
    std::string m_strPath;
};

const CBenchImage& GetImage()
{
    static const CBenchImage s_Image;
    return s_Image;
}

// A master file that lists the image with its true CRC, as the game's lists
// every file.
Base::CFileName WriteMasterFile(const Base::CFileName& _Image)
{
    const std::string strImage = GetImage().GetPath();
    std::FILE* pFile = std::fopen(strImage.c_str(), "rb");
    std::vector<uint8_t> bytes(size_t(std::filesystem::file_size(strImage)));
    const size_t uRead = pFile ? std::fread(bytes.data(), 1, bytes.size(), pFile) : 0;
    if (pFile)
        std::fclose(pFile);
    const Base::CFileName masterFile(
        (std::filesystem::path(strImage).parent_path() / "bench.pvkmasterfile").string().c_str());
    // The image lies in a temporary folder: it stands as the user folder, which
    // the manager lets files be read from and written to.
    Engine::CResourceManager writer{Engine::GetEngineResourceRows()};
    writer.SetUserFolder(Base::CDirName(std::filesystem::path(strImage).parent_path().string().c_str()));
    writer.Start();
    Engine::CTypedResourceHandle<Engine::CMasterFileData> data =
        writer.GetResource<Engine::CMasterFileData>(masterFile.GetFullFileName());
    data->Set(_Image, Base::CCRC32(bytes.data(), uint32_t(uRead)));
    writer.SaveResource(data, masterFile);
    data.Release();
    writer.Stop();
    return masterFile;
}

void BM_Png2048ThroughTheResourceManager(benchmark::State& _State)
{
    const Base::CFileName path(GetImage().GetPath().c_str());
    const auto eLevel = Engine::ResourceCheck::Type(_State.range(0));
    const Base::CFileName masterFile =
        eLevel == Engine::ResourceCheck::UseMasterFile ? WriteMasterFile(path) : Base::CFileName();
    Engine::CResourceManager manager{Engine::GetEngineResourceRows()};
    manager.SetDeferredLoading(false);
    manager.SetMasterFileName(masterFile);
    manager.SetCheckLevel(eLevel);
    manager.SetUserFolder(Base::CDirName(std::filesystem::path(GetImage().GetPath()).parent_path().string().c_str()));
    manager.Start();
    if (eLevel == Engine::ResourceCheck::UseMasterFile &&
        (!manager.GetMasterFileData() || manager.GetMasterFileData()->Get(path) == Base::CCRC32::Null()))
    {
        _State.SkipWithError("the master file does not list the image");
        return;
    }
    for (auto _ : _State)
    {
        Engine::CTypedResourceHandle<Engine::CTexture> texture = manager.LoadResource(path);
        if (!texture->IsCreated())
        {
            _State.SkipWithError("the texture was not created");
            break;
        }
        benchmark::DoNotOptimize(texture.Get());
    }
    manager.Stop();
}
BENCHMARK(BM_Png2048ThroughTheResourceManager)
    ->ArgName("check")
    ->Arg(Engine::ResourceCheck::None)
    ->Arg(Engine::ResourceCheck::UseMasterFile)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(Bench::MinTime(2.0));

// fread + decode, and the same texture made from the pixels.
void BM_Png2048FreadAndDecode(benchmark::State& _State)
{
    const std::string& strPath = GetImage().GetPath();
    Engine::CResourceManager manager{Engine::GetEngineResourceRows()};
    for (auto _ : _State)
    {
        std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
        std::vector<uint8_t> bytes(size_t(std::filesystem::file_size(strPath)));
        const size_t uRead = std::fread(bytes.data(), 1, bytes.size(), pFile);
        std::fclose(pFile);
        Engine::CPngImage image;
        Engine::CPngDecoder::Decode(bytes.data(), uRead, image);
        Engine::CTypedResourceHandle<Engine::CTexture> texture = manager.GetResource<Engine::CTexture>("lean.png");
        texture->SetWidth(image.m_uWidth);
        texture->SetHeight(image.m_uHeight);
        texture->SetFormat(image.m_uFormat);
        texture->Create(std::move(image.m_Pixels));
        benchmark::DoNotOptimize(texture.Get());
    }
}
BENCHMARK(BM_Png2048FreadAndDecode)->Unit(benchmark::kMillisecond)->MinTime(Bench::MinTime(2.0));
} // namespace

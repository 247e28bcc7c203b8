// Replays inputs through the template formats' fuzz entry: the files and
// folders given on the command line, or, without any, our savers' files of
// every template kind and each of them cut short at every line. With
// "--write-seeds <folder>" it writes the savers' files there as a corpus
// for the fuzzer and replays nothing.

#include "tests/fuzz/TemplateFormatsFuzz.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize);

namespace
{
void Run(const std::string& _strInput)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(_strInput.data()), _strInput.size());
}

std::string ReadFile(const std::filesystem::path& _Path)
{
    std::ifstream file(_Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--write-seeds")
    {
        std::filesystem::create_directories(args[1]);
        int iSeed = 0;
        for (const std::string& strSeed : TemplateFuzz::MakeSeeds())
            std::ofstream(std::filesystem::path(args[1]) / ("seed" + std::to_string(iSeed++)),
                          std::ios::binary)
                << strSeed;
        return 0;
    }

    size_t uRuns = 0;
    if (args.empty())
    {
        for (const std::string& strSeed : TemplateFuzz::MakeSeeds())
        {
            Run(strSeed);
            ++uRuns;
            for (size_t uEnd = strSeed.find('\n'); uEnd != std::string::npos;
                 uEnd = strSeed.find('\n', uEnd + 1))
            {
                Run(strSeed.substr(0, uEnd));
                ++uRuns;
            }
        }
    }
    for (const std::string& strArg : args)
    {
        const std::filesystem::path path(strArg);
        if (std::filesystem::is_directory(path))
        {
            for (const auto& entry : std::filesystem::directory_iterator(path))
            {
                Run(ReadFile(entry.path()));
                ++uRuns;
            }
        }
        else
        {
            Run(ReadFile(path));
            ++uRuns;
        }
    }
    std::printf("template formats fuzz replay: %zu inputs, no finding\n", uRuns);
    return 0;
}

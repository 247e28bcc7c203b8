// Writes the seed corpus of the template formats' fuzz target: our savers'
// files of every template kind, and each of them cut short at every line.
//
//     template_formats_seeds <folder>

#include "tests/fuzz/TemplateFormatsFuzz.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: template_formats_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    size_t uWritten = 0;
    const auto write = [&](const std::string& _strSeed) {
        std::ofstream file(folder / ("seed" + std::to_string(uWritten++)), std::ios::binary);
        file << _strSeed;
        return bool(file);
    };
    for (const std::string& strSeed : TemplateFuzz::MakeSeeds())
    {
        if (!write(strSeed))
        {
            std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
            return 1;
        }
        for (size_t uEnd = strSeed.find('\n'); uEnd != std::string::npos; uEnd = strSeed.find('\n', uEnd + 1))
            if (!write(strSeed.substr(0, uEnd)))
                return 1;
    }
    std::printf("%zu template format seeds\n", uWritten);
    return 0;
}

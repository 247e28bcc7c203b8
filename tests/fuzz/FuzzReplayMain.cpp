// The main of a fuzz target's replay: runs the target's LLVMFuzzerTestOneInput
// once on every file named on the command line, or found in a folder named
// there (in name order), the way libFuzzer runs a corpus. A fault stops the
// run with the sanitizers' report; the file being run is named first.
//
//     png_decoder_replay tests/fuzz/corpus/png_decoder [more files or folders]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize);
extern "C" int LLVMFuzzerInitialize(int* _pArgc, char*** _pArgv) __attribute__((weak));

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path path = argv[i];
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
        {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path, error))
                if (entry.is_regular_file(error))
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        }
        else if (std::filesystem::is_regular_file(path, error))
        {
            inputs.push_back(path);
        }
        else
        {
            std::fprintf(stderr, "No such file or folder: %s\n", argv[i]);
            return 1;
        }
    }

    for (const std::filesystem::path& path : inputs)
    {
        std::fprintf(stderr, "Running %s\n", path.c_str());
        std::ifstream file(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A copy of exactly the file's size, so reads past its end are caught.
        std::vector<uint8_t> input(bytes);
        LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    }
    std::fprintf(stderr, "Replayed %zu inputs\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}

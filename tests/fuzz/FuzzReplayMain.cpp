// The main of a fuzz target's replay: runs the target's LLVMFuzzerTestOneInput
// once on every file named on the command line, or found in a folder named
// there (in name order), the way libFuzzer runs a corpus. A fault stops the
// run with the sanitizers' report; the file being run is named first.
//
//     png_decoder_replay tests/fuzz/corpus/png_decoder [more files or folders]
//
// Then it checks the target itself: an input must leave nothing behind, so
// after that first pass (which fills what is made once) the entry runs 100
// more times over the inputs in turn and the heap in use must not grow.
//
// Under AddressSanitizer the heap in use is the sanitizer's exact count. With
// the C library's allocator it is mallinfo2's count of the bytes in use, in
// which the blocks a thread keeps cached for reuse (glibc's tcache) count as
// used: a run that ends with a few more of them cached would read as growth.
// So the program starts itself once more with that cache switched off
// (GLIBC_TUNABLES=glibc.malloc.tcache_count=0), which makes the count exact.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QM_REPLAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_REPLAY_ASAN 1
#endif
#endif

#if defined(QM_REPLAY_ASAN)
// The sanitizer run time's count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize);
extern "C" int LLVMFuzzerInitialize(int* _pArgc, char*** _pArgv) __attribute__((weak));

namespace
{
size_t HeapInUse()
{
#if defined(QM_REPLAY_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::vector<uint8_t> ReadInput(const std::filesystem::path& _Path)
{
    std::ifstream file(_Path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void Run(const std::vector<uint8_t>& _Bytes)
{
    // A copy of exactly the file's size, so reads past its end are caught.
    std::vector<uint8_t> input(_Bytes);
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
}
} // namespace

int main(int argc, char** argv)
{
#if !defined(QM_REPLAY_ASAN)
    // Once: the same program with the allocator's per-thread cache off.
    constexpr const char* ExactHeap = "QM_REPLAY_EXACT_HEAP";
    if (!std::getenv(ExactHeap))
    {
        const char* pTunables = std::getenv("GLIBC_TUNABLES");
        std::string strTunables = "glibc.malloc.tcache_count=0";
        if (pTunables && *pTunables)
            strTunables = std::string(pTunables) + ":" + strTunables;
        setenv("GLIBC_TUNABLES", strTunables.c_str(), 1);
        setenv(ExactHeap, "1", 1);
        execv("/proc/self/exe", argv);
        std::perror("Cannot start the replay again with the allocator's cache off");
        return 1;
    }
#endif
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

    if (inputs.empty())
    {
        std::fprintf(stderr, "No inputs\n");
        return 1;
    }
    for (const std::filesystem::path& path : inputs)
    {
        std::fprintf(stderr, "Running %s\n", path.c_str());
        Run(ReadInput(path));
    }
    std::fprintf(stderr, "Replayed %zu inputs\n", inputs.size());

    constexpr size_t Repeats = 100;
    // Inputs spread over the list, each read before the heap is measured.
    std::vector<std::vector<uint8_t>> repeated;
    const size_t uCount = std::min(Repeats, inputs.size());
    for (size_t i = 0; i < uCount; ++i)
        repeated.push_back(ReadInput(inputs[i * inputs.size() / uCount]));
    const size_t uBefore = HeapInUse();
    for (size_t i = 0; i < Repeats; ++i)
        Run(repeated[i % repeated.size()]);
    const size_t uAfter = HeapInUse();
    if (uAfter > uBefore)
    {
        std::fprintf(stderr,
                     "The heap grew by %zu bytes over %zu more runs: an input leaves something behind\n",
                     uAfter - uBefore, Repeats);
        return 1;
    }
    return 0;
}

// Replays the save reader's fuzz entry: the files given on the command line,
// or, without arguments, the save fixtures of tests/data/saves (QM_TEST_DATA)
// cut at every length and with every byte flipped in turn.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize);

namespace
{
std::string ReadFile(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Run(const std::string& _strBytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(_strBytes.data()), _strBytes.size());
}
} // namespace

int main(int _iArgc, char** _ppArgv)
{
    if (_iArgc > 1)
    {
        for (int i = 1; i < _iArgc; ++i)
            Run(ReadFile(_ppArgv[i]));
        return 0;
    }
    const char* pData = std::getenv("QM_TEST_DATA");
    if (!pData)
    {
        std::cerr << "QM_TEST_DATA is not set\n";
        return 1;
    }
    int iInputs = 0;
    for (const char* pName : {"Golden.pvkvunsave", "Legacy.pvkvunsave"})
    {
        const std::string strSeed = ReadFile(std::string(pData) + "/saves/" + pName);
        if (strSeed.empty())
        {
            std::cerr << "missing seed " << pName << "\n";
            return 1;
        }
        for (size_t uLength = 0; uLength <= strSeed.size(); ++uLength, ++iInputs)
            Run(strSeed.substr(0, uLength));
        for (size_t uByte = 0; uByte < strSeed.size(); ++uByte)
        {
            for (unsigned char uFlip : {0x01, 0x80, 0xFF})
            {
                std::string strFlipped = strSeed;
                strFlipped[uByte] = char(strFlipped[uByte] ^ uFlip);
                Run(strFlipped);
                // Without its header too: the chunk reader alone.
                Run(strFlipped.substr(59));
                iInputs += 2;
            }
        }
    }
    std::cout << iInputs << " inputs replayed\n";
    return 0;
}

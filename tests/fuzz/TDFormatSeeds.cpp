// Writes the seed corpora of the map and level reader fuzz targets: the data
// parts of files written by the game's savers, one file per seed.
//
//     td_format_seeds <map corpus folder> <level corpus folder>

#include "tests/support/FormatFuzzing.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace
{
bool WriteSeeds(const std::filesystem::path& _Folder, const std::vector<std::string>& _Seeds)
{
    std::error_code error;
    std::filesystem::create_directories(_Folder, error);
    for (size_t i = 0; i < _Seeds.size(); ++i)
    {
        std::ofstream file(_Folder / ("seed" + std::to_string(i)), std::ios::binary);
        file << _Seeds[i];
        if (!file)
            return false;
    }
    return true;
}
} // namespace

int main(int _iArgc, char** _ppArgv)
{
    if (_iArgc != 3)
    {
        std::cerr << "usage: td_format_seeds <map corpus folder> <level corpus folder>\n";
        return 2;
    }
    if (!WriteSeeds(_ppArgv[1], TestSupport::MakeMapSeeds()) ||
        !WriteSeeds(_ppArgv[2], TestSupport::MakeLevelSeeds()))
    {
        std::cerr << "cannot write the seeds\n";
        return 1;
    }
    return 0;
}

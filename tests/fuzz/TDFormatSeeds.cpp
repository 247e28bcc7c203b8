// Writes the seed corpus of the map or the level reader fuzz target: the data
// parts of files written by the game's savers, one file per seed.
//
//     td_format_seeds map|level <folder>

#include "tests/support/FormatFuzzing.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

int main(int _iArgc, char** _ppArgv)
{
    const std::string strKind = _iArgc == 3 ? _ppArgv[1] : "";
    if (strKind != "map" && strKind != "level")
    {
        std::cerr << "usage: td_format_seeds map|level <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = _ppArgv[2];
    const std::vector<std::string> seeds =
        strKind == "map" ? TestSupport::MakeMapSeeds() : TestSupport::MakeLevelSeeds();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (size_t i = 0; i < seeds.size(); ++i)
    {
        std::ofstream file(folder / ("seed" + std::to_string(i)), std::ios::binary);
        file << seeds[i];
        if (!file)
        {
            std::cerr << "cannot write the seeds into " << folder.string() << "\n";
            return 1;
        }
    }
    return 0;
}

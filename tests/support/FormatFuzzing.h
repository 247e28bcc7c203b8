#pragma once

// What the fuzz targets of the map and level readers share with the test that
// replays their seeds: running a reader over any text, and the seed texts.
//
// Each run gets a resource manager of its own (the game's rows and the fake
// loaders registered, loading deferred, so that references are made but never
// read) and a failed-check handler that throws for its duration: a refusal is
// a clean result. Nothing outlives the run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{
// Reads the text as the data of a map (level) file; false when the reader
// refused it with a failed check.
bool ReadMapText(const uint8_t* _pData, size_t _uSize);
bool ReadLevelText(const uint8_t* _pData, size_t _uSize);

// Data parts of map and level files written by the game's savers.
std::vector<std::string> MakeMapSeeds();
std::vector<std::string> MakeLevelSeeds();
} // namespace TestSupport

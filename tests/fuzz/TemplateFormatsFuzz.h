#pragma once

// The actor template formats under arbitrary text: the loader of the kind
// the text names (the first word of its first line, see LoaderFuzz.h) reads
// the data on a fresh resource manager (the game's rows registered, the engine
// files that templates name read by loaders that read nothing, loading
// deferred so that the named files are only requested) and the template is
// written back by its saver. A failed check (a refusal) is a clean result;
// anything else that goes wrong, or a resource left behind, aborts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TemplateFuzz
{
// "tvkactortemplate", "tvkalientemplate", ...: the twelve extensions.
const std::vector<std::string>& Extensions();

// On a fresh resource manager, the loader of the kind the data names reads it
// into a template and its saver writes it; what was written is read again.
// Refusals are clean; a finding aborts.
void RunNamedKind(const uint8_t* _pData, size_t _uSize);

// Our savers' files: one fully populated template of each kind, as written,
// its root node named after its kind.
std::vector<std::string> MakeSeeds();
} // namespace TemplateFuzz

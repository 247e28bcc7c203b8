#pragma once

// The game's default sounds, synthesised and encoded as Ogg Vorbis by the
// content tool (the same bytes on every run with the same encoder).

#include <string>

namespace Tools
{
// Writes the sounds into the folder (which must exist): "Start.ogg". False,
// with a message on stderr, when one cannot be made or written.
bool MakeDefaultSounds(const std::string& _strFolder);
} // namespace Tools

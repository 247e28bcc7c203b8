#pragma once

// The pictures a content_build run decodes, kept for the rest of the run.
//
// A picture (an atlas, a level's background) is loaded by many parts of a
// build (each rig of its family, each level that shows it) and again by the
// lint. UsePictureCache gives the application's "png" loader a cache shared by
// every application of the process: a file whose bytes were decoded before is
// answered with a copy of those pixels, not decoded again. The loader still
// opens and reads the file as before (a part sees it as its input; the lint
// still compares it with the master file), and the key is a hash of the
// file's bytes, so a picture rewritten between two loads is decoded anew. A picture
// that does not decode is never kept: each load reports it as the engine does.

#include <cstddef>
#include <map>
#include <string>

namespace Engine
{
class CResourceManager;
}

namespace Tools
{
// Gives the manager's "png" loader the cache (nothing when it has no such loader).
void UsePictureCache(Engine::CResourceManager& _Manager);

// How many times each picture was decoded since the process started (or the
// last ForgetPictures), by the texture's name.
const std::map<std::string, int>& GetPictureDecodes();
// Empties the cache and the counts.
void ForgetPictures();
} // namespace Tools

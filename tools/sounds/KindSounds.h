#pragma once

// The sounds of the kinds and the player's tools, and the five level music
// tracks, synthesised from recipes (the sound step writes them).
//
// Sound effects are WAV files under Data/Sounds/Towers, Creeps, Objects,
// Field and Tools; looping ones join seamlessly (their last sample runs on
// into their first). The music is Data/Music/Level1.ogg to Level5.ogg, one
// mood a level, each a whole number of bars that loops.

#include <string>
#include <vector>

namespace Tools::Kinds
{
struct SSoundFile
{
    // "Data/Sounds/Towers/CannonShoot.wav".
    std::string m_strPath;
    // The code plays it looped.
    bool m_bLoop = false;
};

// Every sound effect of the kinds and tools, in path order.
const std::vector<SSoundFile>& GetSoundFiles();
// "Data/Music/Level1.ogg" ... "Data/Music/Level5.ogg".
const std::vector<std::string>& GetMusicFiles();

// Writes every sound effect and music track under the working folder's
// Data. False, with a message on stderr naming the file, on a failure.
bool MakeKindSounds();
} // namespace Tools::Kinds

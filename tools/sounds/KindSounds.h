#pragma once

// The sounds of the kinds and the player's tools, synthesised from their
// recipes (tools/content/Kinds/Sounds, SoundSource.h) over the sound
// functions below, and the level music from its songs
// (tools/content/Kinds/Sounds/Music.txt, MusicSource.h; the sound step
// writes them all). The sound functions, each making samples:
//   silence(s), tone(wave, from Hz, to Hz, s) (a glide), noise(s, seed),
//   bandnoise(s, seed, low, high), vibrato(wave, Hz, rate, depth, s),
//   bell(s, decay, partial Hz...), decayed(sound, time constant),
//   enveloped(sound, attack, decay, sustain, release), lowpassed(sound, Hz[,
//   poles]), highpassed(sound, Hz), tremolo(sound, Hz, depth),
//   overdriven(sound, drive), at(sound, offset s), cut(sound, s),
//   seamless(longer sound, loop s, fade s), mix(sound, gain, ...),
//   add(sound, sound, gain, offset s, ...), oneshot(sound[, peak dB]),
//   loop(sound[, peak dB]); and the shared recipes boom(Hz, s, seed),
//   explosion(s, seed), whoosh(s, seed, low, high), blip(from, to, s[,
//   wave]), clank(Hz, s, seed), crackle(s, seed, density), moo(s, pitch),
//   buzz(Hz, loop s, seed, crackle), roar(cut-off Hz, loop s, seed, hiss).
//
// Sound effects are WAV files under Data/Sounds/Towers, Creeps, Objects,
// Field and Tools; looping ones join seamlessly (their last sample runs on
// into their first). The music is Data/Music/<song>.ogg, one mood a level,
// each a whole number of bars that loops.

#include "tools/core/Formula.h"

#include <filesystem>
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

// Every sound effect of the kinds and tools, in path order, from the recipes
// of the sources (<sources>/Kinds/Sounds; none when they do not read, told
// in *_pError when given, else on stderr).
std::vector<SSoundFile> GetSoundFiles(const std::filesystem::path& _Sources, std::string* _pError = nullptr);
// The level music's files ("Data/Music/Level1.ogg", ...) in the songs' order
// (none, told on stderr, when the songs do not read).
std::vector<std::string> GetMusicFiles(const std::filesystem::path& _Sources);

// The sound functions above, for the recipes' formulas. A call with a value
// of the wrong type makes no samples and keeps its fault until the next
// ClearSoundFault.
const IFormulaFunctions& GetSoundFunctions();
const std::string& GetSoundFault();
void ClearSoundFault();

// Writes every sound effect and music track under the working folder's
// Data. False, with a message on stderr naming the file, on a failure.
bool MakeKindSounds();
} // namespace Tools::Kinds

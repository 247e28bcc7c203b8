#pragma once

// The sounds step of the content tool: the game's default sounds and music,
// synthesised from recipes (Synth.h), the effects written as WAV
// (Wave.h), the music encoded as Ogg Vorbis with a fixed serial (the same
// bytes on every run with the same encoder).

//
// The recipes of the content set are sound sets, each a function of its own
// file under tools/sounds/ registered with QM_SOUND_SET(Name); the step runs
// them in the order of their names after the start-up chime:
//
//     QM_SOUND_SET(Ui)
//     {
//         Tools::Synth::Samples click = Tools::Synth::Tone(Tools::Synth::Wave::Square, 1800, 900, 0.06);
//         Tools::Synth::Finish(click);
//         return Tools::WriteSoundEffect("Data/Sounds/Ui/Click.wav", click);
//     }

#include <string>
#include <utility>
#include <vector>

namespace Tools
{
// Writes the sounds into the folder (which must exist): "Start.ogg". False,
// with a message on stderr, when one cannot be made or written.
bool MakeDefaultSounds(const std::string& _strFolder);

using SoundSetFunction = bool (*)();
struct SSoundSetRegistrar
{
    SSoundSetRegistrar(const char* _pName, SoundSetFunction _pFunction);
};
// (name, function) pairs in name order.
std::vector<std::pair<std::string, SoundSetFunction>> GetRegisteredSoundSets();
} // namespace Tools

// Defines and registers a sound set (paths relative to the output folder).
#define QM_SOUND_SET(Name)                                                                                   \
    static bool QmSoundSet_##Name();                                                                         \
    static const Tools::SSoundSetRegistrar s_QmSoundSetRegistrar_##Name(#Name, &QmSoundSet_##Name);          \
    static bool QmSoundSet_##Name()

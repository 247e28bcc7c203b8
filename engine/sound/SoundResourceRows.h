#pragma once

// The rows of the formats the sound folder reads and writes: the sound mix
// data, WAV and Ogg Vorbis (engine/resources/LoaderSaverRows.h puts every
// folder's rows in order).

#include "engine/resources/LoaderSaverRows.h"

namespace Engine
{
extern const SLoaderRow g_SoundMixDataLoaderRow; // "tvksoundmixdata"
extern const SLoaderRow g_WaveLoaderRow;         // "wav"
extern const SLoaderRow g_OggLoaderRow;          // "ogg"

extern const SSaverRow g_SoundMixDataSaverRow; // "tvksoundmixdata"
} // namespace Engine

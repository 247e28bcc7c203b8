/*
 * Defines the rows that tie each sound format to the factories of its loader and saver. Sound mix
 * data is text and can be both loaded and saved; WAV and Ogg are binary and have loader rows only.
 */
#include "engine/sound/SoundResourceRows.h"

#include "engine/sound/OggLoader.h"
#include "engine/sound/TvkSoundMixDataLoader.h"
#include "engine/sound/TvkSoundMixDataSaver.h"
#include "engine/sound/WaveLoader.h"

namespace Engine
{
using ResourceEncoding::Binary;
using ResourceEncoding::Text;

// The header's extern declarations give these const objects external linkage.
const SLoaderRow g_SoundMixDataLoaderRow = {"tvksoundmixdata", "tvk", "soundmixdata", Text, true,
                                            &MakeLoaderRowFactory<CTvkSoundMixDataLoaderFactory>};
const SLoaderRow g_WaveLoaderRow = {"wav", "", "wav", Binary, false, &MakeLoaderRowFactory<CWaveLoaderFactory>};
const SLoaderRow g_OggLoaderRow = {"ogg", "", "ogg", Binary, false, &MakeLoaderRowFactory<COggLoaderFactory>};

const SSaverRow g_SoundMixDataSaverRow = {"tvksoundmixdata", "tvk", "soundmixdata", Text, true,
                                          &MakeSaverRowFactory<CTvkSoundMixDataSaverFactory>};
} // namespace Engine

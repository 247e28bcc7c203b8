/*
 * Binds the sound loader to the shared Ogg Vorbis decoder instance.
 */
#include "engine/sound/OggLoader.h"

#include "engine/sound/OggDecoder.h"

namespace Engine
{
COggLoader::COggLoader() : CSoundLoader(COggDecoder::GetInstance()) {}
} // namespace Engine

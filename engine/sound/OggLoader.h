#pragma once

// Engine::COggLoader: the loader of Ogg Vorbis sound files ("ogg"); see
// WaveLoader.h for what the sound loaders do.

#include "engine/sound/WaveLoader.h"

namespace Engine
{
class COggLoader : public CSoundLoader
{
    ZK_DECLARE_TYPE(COggLoader, CSoundLoader)

    COggLoader();
};

using COggLoaderFactory = CTypedResourceLoaderFactory<COggLoader>;
} // namespace Engine

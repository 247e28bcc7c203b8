#pragma once

// The application holds its sound player as an Engine::CSoundPlayer, an actor
// of the sound layer. This gives it as the actor it is; while the sound layer
// is not part of the build no sound player can exist, and the result is null.

#include "foundation/Actor.h"

#if __has_include("engine/sound/SoundPlayer.h")
#include "engine/sound/SoundPlayer.h"
#define ZK_HAS_SOUND_PLAYER 1
#else
#define ZK_HAS_SOUND_PLAYER 0
#endif

namespace Engine
{
class CSoundPlayer;

inline Base::CActor* GetSoundPlayerActor(CSoundPlayer* _pSoundPlayer)
{
#if ZK_HAS_SOUND_PLAYER
    return _pSoundPlayer;
#else
    (void)_pSoundPlayer;
    return nullptr;
#endif
}
} // namespace Engine

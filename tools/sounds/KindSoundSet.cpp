// The sounds of the kinds and the tools and the level music (their recipes:
// tools/sounds/KindSounds.cpp).

#include "tools/sounds/SoundSets.h"
#include "tools/sounds/KindSounds.h"

QM_SOUND_SET(Kinds)
{
    return Tools::Kinds::MakeKindSounds();
}

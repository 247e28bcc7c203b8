// The sounds of the kinds and the tools and the level music (their recipes:
// tools/kinds/KindSounds.cpp).

#include "tools/DefaultSounds.h"
#include "tools/kinds/KindSounds.h"

QM_SOUND_SET(Kinds)
{
    return Tools::Kinds::MakeKindSounds();
}

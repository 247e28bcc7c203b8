#pragma once

// The motion sources' check, part of the build's first step: every file of
// tools/content/Kinds/Motions reads (MotionSource.h), is named for a family,
// and its blocks name kinds of that family, motions those kinds play and
// parts of their pictures (the "Parts" of their rows), their sounds
// recipes of Kinds/Sounds (when given) and their effects those of the
// sources' Data/Vfx, so that a typo fails at once naming the file and line.

#include "tools/core/ContentSteps.h"
#include "tools/kinds/KindTables.h"
#include "tools/sounds/KindSounds.h"

namespace Tools
{
bool CheckMotionSources(const SContentBuild& _Build, const Kinds::CKindTables& _Tables,
                        const std::vector<Kinds::SSoundFile>* _pRecipes = nullptr);
} // namespace Tools

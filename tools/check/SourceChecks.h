#pragma once

// The check step's checks of the sources, each in a file of its own under
// tools/check/; CheckSources (StepCheck.cpp) runs them all, before anything
// is built, and fails when one found a fault. Each reports every fault it
// finds with Fail, at the source file and line of the fault, one message a
// fault.

#include "tools/core/ContentSteps.h"

#include <string>

namespace Tools
{
class CSourceTree;

// Reads a text tree source under the sources (CSourceTree); false, reported
// at its line, when it cannot be read or its braces do not pair up.
bool ReadSourceTree(const SContentBuild& _Build, const std::string& _strFile, CSourceTree& _Tree);

// The kinds' tables against the kinds, their keys and their pictures, and
// the motion sources (StepCheck.cpp).
bool CheckKindTables(const SContentBuild& _Build);
// The levels and the level infos, and the maps' sources (LevelCheck.cpp).
bool CheckLevelSources(const SContentBuild& _Build);
bool CheckMapSources(const SContentBuild& _Build);
// The instruction sets and the style sheets (GuiCheck.cpp).
bool CheckGuiSources(const SContentBuild& _Build);
// The play files of the build's m_Plays against the maps and the kinds
// (PlayCheck.cpp).
bool CheckPlays(const SContentBuild& _Build);
} // namespace Tools

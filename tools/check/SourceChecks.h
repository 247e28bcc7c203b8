#pragma once

// The check step's checks of the sources, each in a file of its own under
// tools/check/; CheckSources (StepCheck.cpp) runs them all, before anything
// is built, and fails when one found a fault. Each reports every fault it
// finds with Fail, at the source file and line of the fault, one message a
// fault.

#include "tools/core/ContentSteps.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Tools
{
class CSourceTree;

// Reads a text tree source under the sources (CSourceTree); false, reported
// at its line, when it cannot be read or its braces do not pair up.
bool ReadSourceTree(const SContentBuild& _Build, const std::string& _strFile, CSourceTree& _Tree);
// Every text tree source under the sources' Data/ folder with one of the
// extensions (".tvklevel", say), read with ReadSourceTree and handed to
// _Check with its file (relative to the sources, with '/'), its extension
// and its tree. A source that cannot be read is reported and skipped. False
// when one could not be read or a check returned false; true without a
// Data/ folder.
bool CheckDataSources(const SContentBuild& _Build, std::initializer_list<std::string_view> _Extensions,
                      const std::function<bool(const std::string& _strFile, const std::string& _strExtension,
                                               const CSourceTree& _Tree)>& _Check);

// The kinds' tables against the kinds, their keys and their pictures, and
// the motion sources (StepCheck.cpp).
bool CheckKindTables(const SContentBuild& _Build);
// The levels (their decks, the creeps they bring against their maps, the
// hints of their scripts), the level infos, the progressions and the script
// projects' names, and the maps' sources (LevelCheck.cpp).
bool CheckLevelSources(const SContentBuild& _Build);
bool CheckMapSources(const SContentBuild& _Build);
// The instruction sets and the style sheets (GuiCheck.cpp).
bool CheckGuiSources(const SContentBuild& _Build);
// The texts: each identifier once a language, no empty text (TextCheck.cpp).
bool CheckTextSources(const SContentBuild& _Build);
// The sound mix: entries, keys and values the game reads (SoundMixCheck.cpp).
bool CheckSoundMixSources(const SContentBuild& _Build);
// The scripts: every string closed on its line, every achievement unlocked
// by name one the game makes (ScriptCheck.cpp).
bool CheckScriptSources(const SContentBuild& _Build);
// A call of a script function: its line (1-based) and its arguments as
// written, blanks around them trimmed.
struct SScriptCall
{
    int m_iLine = 0;
    std::vector<std::string> m_Arguments;
};
// The calls of the function in the script's code (its comments and strings
// left out), with what their parentheses hold; a declaration of the
// function is one too (its arguments are no values).
std::vector<SScriptCall> FindScriptCalls(const std::string& _strText, const std::string& _strFunction);
// The value of an argument written as one plain string ("HINT_L01_BUILD");
// false for anything else.
bool ReadStringLiteral(const std::string& _strArgument, std::string& _strValue);
// The play files of the build's m_Plays against the maps and the kinds
// (PlayCheck.cpp).
bool CheckPlays(const SContentBuild& _Build);
} // namespace Tools

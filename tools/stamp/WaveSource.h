#pragma once

// A level's waves as a designer writes them. Besides the game's "Entry"
// blocks (Time, EntranceID, TemplateID), a wave of a level's source
// (Data/Levels/<Level>/<Level>.tvklevel under the sources) may hold lines
// that each send a group of creeps:
//
//   Send [<count>] <creep kind> at <seconds> [every <seconds>] [from main | from side <n>]
//
//   Send 4 Grunt at 10 every 3          four grunts at 10, 13, 16 and 19 s
//   Send Clown at 15 from side 1        one clown from the first side road
//
// <count> creeps of the kind (1 when not given; every one after the first
// needs "every"), the first <seconds> after the wave's start (a wave starts
// when the one before has sent its last creep), from the main entrance (the
// default) or the n-th secondary entrance of the level's map (Maps/<Level>.txt:
// 1 is the first in reading order of its grid, row by row). The kind is a
// creep's name as in Kinds/Creeps.txt. Keywords may be written in any case.
//
// The stamp step expands each line into the game's entries, in the line's
// place; the kind's template takes the row of "AlienTemplates" that names it,
// or a new row after the others (a new block before "Waves" when the level
// has none). A line that does not read fails the build naming the source
// file and line (Fail, ContentSteps.h), with the nearest creep's name for a
// misspelt one.

#include <filesystem>
#include <string>

namespace Tools
{
// Expands the "Send" lines of the level source's text in place. _strName is
// the source's path under the sources' root _Sources ("Data/Levels/L01/L01.tvklevel");
// the map source of its "Map" is read from _Sources to count the side roads.
// False after a message naming the file and line.
bool ExpandWaves(const std::filesystem::path& _Sources, const std::string& _strName, std::string& _strText);
} // namespace Tools

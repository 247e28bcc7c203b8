#pragma once

// The story's end follows the story line: winning its last level (the last
// "Step" of Data/Levels/StoryLine.tvkprogression) opens the challenges. The
// stamp step gives that level's info the "LevelUnlocked" the game reads, the
// level file of the first level of the first challenge category
// (Challenges.tvkprogression, its first step's progression, that one's first
// level info). A level info of the story that names its own "LevelUnlocked"
// keeps it, and the story's end then adds none.
//
// (The achievement of the story's end goes with the same last level: the
// levels' common script asks the story line which level is its last.)

#include <filesystem>
#include <string>

namespace Tools
{
struct SStoryEnd
{
    // The source of the story's last level info ("Data/Levels/L05/L05.tvklevelinfo"),
    // empty when the story line has no level.
    std::string m_strLastInfo;
    // The level file its win unlocks ("Data/Levels/C01/C01.tvklevel"), empty
    // when there is no challenge level or a story level unlocks one itself.
    std::string m_strUnlocked;
};

// Read from the sources (<sources>/Data/Levels/...); what cannot be read
// counts as absent (the lint tells what is missing from the built set).
SStoryEnd ReadStoryEnd(const std::filesystem::path& _Sources);

// The level info's text with the story's unlock when it is the story's last
// level info (_strName under the sources, as m_strLastInfo).
void AddStoryEndUnlock(const SStoryEnd& _End, const std::string& _strName, std::string& _strText);
} // namespace Tools

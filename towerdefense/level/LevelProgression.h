#pragma once

// TD::CLevelProgression: a progression whose steps are levels (TD::CTDLevelInfo):
// the story line, and the level list of each challenge category.
// TD::CChallengeCategories: the progression of the challenge categories (plain
// steps, whose step file is the category's progression file), each with its
// own CLevelProgression, kept by file name for the categories' life: a
// rebuild keeps the progressions of the file names it has seen (with their
// locks and counters), and two steps naming one file share one progression.

#include "towerdefense/level/TDLevelInfo.h"

#include "game/Progression.h"

#include "foundation/FileName.h"

#include <map>

namespace TD
{
class CLevelProgression : public Game::CProgression
{
    ZK_DECLARE_TYPE(CLevelProgression, Game::CProgression)

    CLevelProgression() = default;
    ~CLevelProgression() override = default;

    // The current level, or null when the current index is past the last step.
    CTDLevelInfo* GetCurrentLevelInfo() const;
    // The level at the index, or null (with a warning) past the last one.
    CTDLevelInfo* GetLevelInfo(uint32_t _uIndex) const;

protected:
    // A CTDLevelInfo over the step's level info data.
    Game::CProgressionStep* CreateStep(const Game::CProgressionData::StepHandle& _Data) override;
};

class CChallengeCategories : public Game::CProgression
{
    ZK_DECLARE_TYPE(CChallengeCategories, Game::CProgression)

    CChallengeCategories() = default;
    // Deletes every category's progression.
    ~CChallengeCategories() override;

    // The base's rebuild, then a progression for each category file not seen
    // before, its data requested through the resource manager.
    void Rebuild() override;
    // The progression of the category file, or null.
    CLevelProgression* GetChallengeCategory(const Base::CFileName& _FileName) const;
    const std::map<Base::CFileName, CLevelProgression*>& GetCategories() const { return m_Categories; }

private:
    std::map<Base::CFileName, CLevelProgression*> m_Categories;
};
} // namespace TD

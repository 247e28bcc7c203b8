#pragma once

// TD::CTDLevelInfo: a level step of a progression, with the level's play
// counters (zero at first), which the statistics update and the profile saves
// and restores (all but the previous best score), and the elements last
// chosen in the level's barn, kept for the run (a retry or a restart opens
// the barn with them; the profile does not keep them).

#include "towerdefense/formats/TDLevelInfoData.h"

#include "game/Progression.h"

#include <cstdint>

namespace TD
{
class CTDLevelInfo : public Game::CProgressionStep
{
    ZK_DECLARE_TYPE(CTDLevelInfo, Game::CProgressionStep)

    explicit CTDLevelInfo(const Engine::CTypedResourceHandle<CTDLevelInfoData>& _Data)
        : Game::CProgressionStep(_Data), m_LevelInfoData(_Data)
    {
    }
    ~CTDLevelInfo() override = default;

    // The level data's values (empty or 0 while it is not loaded).
    const Base::CFileName& GetMenuRtcName() const;
    uint32_t GetCowCount() const;
    const Base::CString& GetCategory() const;
    const Base::CString& GetWinRtcIdentifier() const;
    const Base::CString& GetLoseRtcIdentifier() const;
    const Base::CFileName& GetLevelUnlocked() const;
    // The level file (the step file).
    const Base::CFileName& GetLevelName() const { return GetStepFileName(); }
    const Engine::CTypedResourceHandle<CTDLevelInfoData>& GetLevelInfoData() const { return m_LevelInfoData; }
    // The barn's elements chosen at the level's last start, a bit per
    // element in the barn's order (0: none yet).
    uint32_t GetBarnChoice() const { return m_uBarnChoice; }
    void SetBarnChoice(uint32_t _uChoice) { m_uBarnChoice = _uChoice; }

    // Times started, lost and won.
    uint16_t m_PlayCount = 0;
    uint16_t m_LostCount = 0;
    uint16_t m_WonCount = 0;
    // Creeps killed; cogs collected, lost with uncollected gears, spent.
    uint32_t m_KilledCount = 0;
    uint32_t m_CogCollected = 0;
    uint32_t m_CogDecayed = 0;
    uint32_t m_CogSpent = 0;
    // Microseconds played in the level (not while paused).
    uint64_t m_TimePlayed = 0;
    // The best number of cows kept at a win, and the best before the last end.
    uint8_t m_BestScore = 0;
    uint8_t m_LastBestScore = 0;

private:
    Engine::CTypedResourceHandle<CTDLevelInfoData> m_LevelInfoData;
    uint32_t m_uBarnChoice = 0;
};
} // namespace TD

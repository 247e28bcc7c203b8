#pragma once

// TD::CTDLevelInfoData ("tvklevelinfo"): a level step of the story line or of
// a challenge category: the progression step's data (the level file is its
// step file) and what the menus and the level's end need of the level.

#include "game/ProgressionData.h"

#include "foundation/FileName.h"
#include "foundation/String.h"

#include <cstdint>

namespace TD
{
class CTDLevelInfoData : public Game::CProgressionStepData
{
    ZK_DECLARE_TYPE(CTDLevelInfoData, Game::CProgressionStepData)

    CTDLevelInfoData() = default;
    ~CTDLevelInfoData() override = default;
    static CTDLevelInfoData* CreateResource() { return new CTDLevelInfoData(); }

    // The Rtc scene the menus show for the level (stored, not loaded).
    const Base::CFileName& GetMenuRtcName() const { return m_MenuRtc; }
    void SetMenuRtcName(const Base::CFileName& _FileName) { m_MenuRtc = _FileName; }
    // The level file of the challenge level that winning this level unlocks
    // (empty: none).
    const Base::CFileName& GetLevelUnlocked() const { return m_LevelUnlocked; }
    void SetLevelUnlocked(const Base::CFileName& _FileName) { m_LevelUnlocked = _FileName; }
    const Base::CString& GetCategory() const { return m_strCategory; }
    void SetCategory(const Base::CString& _strCategory) { m_strCategory = _strCategory; }
    const Base::CString& GetWinRtcIdentifier() const { return m_strWinRtcIdentifier; }
    void SetWinRtcIdentifier(const Base::CString& _strIdentifier) { m_strWinRtcIdentifier = _strIdentifier; }
    const Base::CString& GetLoseRtcIdentifier() const { return m_strLoseRtcIdentifier; }
    void SetLoseRtcIdentifier(const Base::CString& _strIdentifier) { m_strLoseRtcIdentifier = _strIdentifier; }
    // The level's starting number of cows; 0 by default.
    uint32_t GetCowCount() const { return m_uCowCount; }
    void SetCowCount(uint32_t _uCount) { m_uCowCount = _uCount; }

private:
    Base::CFileName m_MenuRtc;
    Base::CFileName m_LevelUnlocked;
    Base::CString m_strCategory;
    Base::CString m_strWinRtcIdentifier;
    Base::CString m_strLoseRtcIdentifier;
    uint32_t m_uCowCount = 0;
};
} // namespace TD

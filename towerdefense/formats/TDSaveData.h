#pragma once

// TD::CTDSaveData ("pvkvunsave"): one profile's data, read from and written
// to its save file by the resource manager: the name the player typed, the
// records of the unlocked levels, the unlocked achievements, the total running
// time, the statistics counters and the options.

#include "engine/resources/Resource.h"

#include "foundation/String.h"

#include <cstdint>
#include <vector>

namespace TD
{
class CTDSaveData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CTDSaveData, Engine::IResource)

    // A level's play counters, keyed by the CRC-32 of the level's full file
    // name text (exactly as stored, no case folding).
    struct CLevelRecord
    {
        uint32_t uLevelId = 0;
        uint16_t uPlayCount = 0;
        uint16_t uLostCount = 0;
        uint16_t uWonCount = 0;
        uint32_t uKilledCount = 0;
        uint32_t uCogCollected = 0;
        uint32_t uCogDecayed = 0;
        uint32_t uCogSpent = 0;
        uint64_t uTimePlayed = 0;
        uint8_t uBestScore = 0;

        bool operator==(const CLevelRecord&) const = default;
    };

    CTDSaveData() = default;
    ~CTDSaveData() override = default;
    static CTDSaveData* CreateResource() { return new CTDSaveData(); }

    Base::CString m_Name;
    // Carried by the file; the game neither reads nor changes it.
    uint32_t m_uTimeValue = 0;
    // Story line first, then the challenge levels.
    std::vector<CLevelRecord> m_LevelRecords;
    // CRC-32 of each unlocked achievement's name.
    std::vector<uint32_t> m_UnlockedAchievements;
    // The application's total running time, in microseconds.
    uint64_t m_uPlayTime = 0;
    // The statistics counters (StatManager.h).
    uint16_t m_uTowersOverclocked = 0;
    uint32_t m_uElementsBuilt = 0;
    uint32_t m_uElementsScrapped = 0;
    uint16_t m_uZapperBreaks = 0;
    uint32_t m_uCowsKept = 0;
    uint32_t m_uCowsLost = 0;
    uint32_t m_uPauses = 0;
    uint32_t m_uBestBombKills = 0;
    uint64_t m_uCowWalkDistance = 0;
    uint64_t m_uCowRunDistance = 0;
    uint64_t m_uCowFlightDistance = 0;
    uint64_t m_uZappingTime = 0;
    // The general volumes of Music and FX, and the renderer's full screen.
    float m_fMusicVolume = 1.0f;
    float m_fFxVolume = 1.0f;
    bool m_bFullScreen = true;
};
} // namespace TD

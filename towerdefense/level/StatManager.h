#pragma once

// TD::CStatManager: the game's play statistics, counted per profile and per
// level. The game makes it at Init, updates it every frame and deletes it at
// shutdown. The counters and what feeds them are not built yet.

#include "foundation/TypeId.h"

#include <cstdint>

namespace TD
{
class CStatManager
{
    ZK_DECLARE_ROOT_TYPE(CStatManager)

    CStatManager() = default;
    CStatManager(const CStatManager&) = delete;
    CStatManager& operator=(const CStatManager&) = delete;
    virtual ~CStatManager() = default;

    // The per-frame update; nothing yet.
    void Update(float /*_fDt*/) {}

    // The game-wide counters (the profile reads and writes them directly).
    uint16_t m_uTowersOverclocked = 0;
    uint32_t m_uElementsBuilt = 0;
    uint32_t m_uElementsScrapped = 0;
    uint32_t m_uCowsKept = 0;
    uint32_t m_uCowsLost = 0;
    uint32_t m_uPauses = 0;
    uint32_t m_uBestBombKills = 0;
    uint16_t m_uZapperBreaks = 0;
    uint64_t m_uCowWalkDistance = 0;
    uint64_t m_uCowRunDistance = 0;
    uint64_t m_uCowFlightDistance = 0;
    uint64_t m_uZappingTime = 0;
};
} // namespace TD

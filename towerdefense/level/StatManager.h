#pragma once

// TD::CStatManager: the game's play statistics, counted per profile and per
// level. The game makes it at Init, updates it every frame and deletes it at
// shutdown. The counters and what feeds them are not built yet.

#include "foundation/TypeId.h"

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
};
} // namespace TD

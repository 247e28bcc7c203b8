#pragma once

// TD::CObstacle: a field object standing on a tile (haystacks, rocks,
// mushrooms, portals, graves...).

#include "towerdefense/actors/TDObject.h"

#include <cstdint>

namespace TD
{
class CObstacle : public CTDObject
{
    ZK_DECLARE_TYPE(CObstacle, CTDObject)

    using CTDObject::CTDObject;
    ~CObstacle() override = default;

    // Stores the growth level; the kinds that grow apply it.
    virtual void SetGrowthLevel(int32_t _iLevel) { m_iGrowthLevel = _iLevel; }
    int32_t GetGrowthLevel() const { return m_iGrowthLevel; }

private:
    int32_t m_iGrowthLevel = 0;
};
} // namespace TD

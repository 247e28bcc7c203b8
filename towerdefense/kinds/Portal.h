#pragma once

// TD::CPortal: an alien portal on a "PortalDummy" tile, open or closed.

#include "towerdefense/kinds/Obstacle.h"

namespace TD
{
class CPortal : public CObstacle
{
    ZK_DECLARE_TYPE(CPortal, CObstacle)

    using CObstacle::CObstacle;
    ~CPortal() override = default;

    void Open() { m_bOpen = true; }
    void Close() { m_bOpen = false; }
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen = false;
};
} // namespace TD

#pragma once

// TD::CPortal: an alien portal on a "PortalDummy" tile (factory name
// "Portal"). Closed at first; creeps open all portals of the map at once
// (CMap::OpenAllPortals), and creeps and cows that come within 4 units of an
// open portal teleport through it. An open portal counts its open time; at
// game parameter 64 seconds, or when the zapper brings it to its maximum
// level 1, the map closes all portals again. A closed portal plays its
// animations under their names + "Closed", is a miss for the zapper and
// drops any level it gains; a portal is never removed (its destruction
// returns it to idle).

#include "towerdefense/kinds/farm/AlienObject.h"
#include "towerdefense/kinds/farm/ObstacleStates.h"

namespace TD
{
class CPortal : public CAlienObject
{
    ZK_DECLARE_TYPE(CPortal, CAlienObject)

    explicit CPortal(const ObstacleTemplateHandle& _Template) : CAlienObject(_Template) {}
    ~CPortal() override = default;

    // The obstacle's update; the open time grows while open and at game
    // parameter 64 the level goes to its maximum.
    bool Update(float _fDt) override;
    // Open: the name; closed: name + "Closed".
    Base::CString GetVariantName(const Base::CString& _strName) const override;
    // Open: "Idle", "BeingDestroyed", "Open", "Close"; closed: "Idle" and its
    // destruction's.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // The alien object's key, bits 31, 30 and 14 to 17 cleared, 30 and 16 set.
    void UpdateRenderDepth() override;
    // Not removed: back to idle, open time 0.
    void Remove() override;
    // Closed: a miss. Open: a hit (which only a portal the zapper destroys
    // acts on).
    bool OnZapped() override;
    // Open and at the maximum level: all portals close. Closed: back to 0.
    void OnLevelChanged() override;

    // Open, the open state, the key (the open time goes on).
    void Open();
    // The close state, closed, the key, open time 0.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    float GetOpenTime() const { return m_fOpenTime; }

private:
    bool m_bOpen = false;
    float m_fOpenTime = 0.0f;
};

using CPortalFactory = CTDActorFactoryOf<CPortal, CObstacleTemplate>;

class CPortalStateParams : public CObstacleStateParams
{
    ZK_DECLARE_TYPE(CPortalStateParams, CObstacleStateParams)

    explicit CPortalStateParams(CPortal* _pPortal = nullptr)
        : CObstacleStateParams(_pPortal), m_pPortal(_pPortal)
    {
    }
    ~CPortalStateParams() override = default;

    CPortal* m_pPortal = nullptr;
};

// A portal state plays its animation, then the portal goes back to idle.
class CPortalState : public CObstacleState
{
    ZK_DECLARE_TYPE(CPortalState, CObstacleState)

    // The obstacle state's Init; the parameters must be portal-state parameters.
    bool Init(const Base::CStateParams* _pParams) override;
    bool Update(float _fDt) override;
};

// "Open" (the portal is open already), then idle.
class CPortalOpenState : public CPortalState
{
    ZK_DECLARE_TYPE(CPortalOpenState, CPortalState)
    const char* GetAnimationName() const override { return "Open"; }
};

// "Close" (the portal is still open when it starts), then idle.
class CPortalCloseState : public CPortalState
{
    ZK_DECLARE_TYPE(CPortalCloseState, CPortalState)
    const char* GetAnimationName() const override { return "Close"; }
};

// The first portal among the objects of a "PortalDummy" tile of the map, or null.
CPortal* GetPortalOnTile(const CMap& _Map, uint8_t _uRow, uint8_t _uColumn);
// Opens every portal registered on the map.
void OpenAllPortals(const CMap& _Map);
// Closes every open portal registered on the map and has the map raise
// PortalClosed for it.
void CloseAllPortals(CMap& _Map);
} // namespace TD

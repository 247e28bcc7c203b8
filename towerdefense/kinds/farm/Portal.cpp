/*
 * Opens and closes the portals of a map together, with the level as the signal to close. Whether
 * the open time runs out or the zapper wears a portal down, its level reaches the maximum and
 * OnLevelChanged closes every open portal. Closing leaves that one portal's level at the maximum,
 * so the obstacle states take it through Destruction, which sets the level to 0 and ends in the
 * Remove below. The open flag selects the animation names, so its order against the state changes
 * matters.
 */
#include "towerdefense/kinds/farm/Portal.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/field/TileFlag.h"

#include "game/Game.h"

#include "foundation/Assert.h"

#include <vector>

namespace TD
{
bool CPortal::Update(float _fDt)
{
    if (!CAlienObject::Update(_fDt))
        return false;
    if (m_bOpen)
    {
        m_fOpenTime += _fDt;
        // SetLevel runs OnLevelChanged, which ends in Close; that clears the flag and the time, so
        // one opening runs out only once.
        if (m_fOpenTime >= GetGameParam(64))
            SetLevel(GetMaxLevel());
    }
    return true;
}

namespace
{
Base::CString PortalClosedVariant(const Base::CString& _strName)
{
    return _strName + "Closed";
}
} // namespace

Base::CString CPortal::GetVariantName(const Base::CString& _strName) const
{
    return m_bOpen ? _strName : PortalClosedVariant(_strName);
}

// Lists the names for both conditions whatever the present one. The closed names get their suffix
// by hand, since GetVariantName follows the current flag.
void CPortal::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    AppendStateAnimations<CObstacleIdleState, CObstacleBeingDestroyedState, CPortalOpenState,
                          CPortalCloseState>(_Names);
    std::vector<Base::CString> closed;
    AppendStateAnimations<CObstacleIdleState, CObstacleDestructionState>(closed);
    for (const Base::CString& strName : closed)
        _Names.push_back(PortalClosedVariant(strName));
}

void CPortal::UpdateRenderDepth()
{
    CAlienObject::UpdateRenderDepth();
    // The old bits must go before the new ones are set, or the two would mix: 0x8003C005 becomes
    // 0x00000005 here and 0x40010005 after the next line. The other bits keep the base's value.
    m_uRenderDepth &= ~(0xC0000000u | 0x3C000u);
    m_uRenderDepth |= 0x40000000u | 0x10000u;
}

void CPortal::Remove()
{
    ChangeState<CObstacleIdleState>(CObstacleStateParams(this));
    m_fOpenTime = 0.0f;
}

bool CPortal::OnZapped()
{
    if (!m_bOpen)
        return false;
    // The base's answer is dropped: an open portal reports a hit even when its template does not
    // let the zapper destroy it.
    CAlienObject::OnZapped();
    return true;
}

void CPortal::OnLevelChanged()
{
    if (m_bOpen)
    {
        if (GetLevel() == GetMaxLevel())
        {
            if (CMap* pMap = GetMap())
                CloseAllPortals(*pMap);
            else
                Close();
        }
    }
    else if (GetLevel() != 0)
    {
        // Calls this method once more, now at level 0, where neither branch does anything.
        SetLevel(0);
    }
}

void CPortal::Open()
{
    // Set before the state change, so that "Open" plays under its plain name and not as
    // "OpenClosed".
    m_bOpen = true;
    ChangeState<CPortalOpenState>(CPortalStateParams(this));
    UpdateRenderDepth();
}

void CPortal::Close()
{
    ChangeState<CPortalCloseState>(CPortalStateParams(this));
    // Cleared only after the close state has started, so that "Close" plays under its plain name;
    // the idle that follows uses the closed one.
    m_bOpen = false;
    UpdateRenderDepth();
    m_fOpenTime = 0.0f;
}

bool CPortalState::Init(const Base::CStateParams* _pParams)
{
    if (!CObstacleState::Init(_pParams))
        return false;
    return Base::DynamicCast<CPortalStateParams>(_pParams, true) != nullptr;
}

bool CPortalState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CObstacleIdleState>();
    return true;
}

CPortal* GetPortalOnTile(const CMap& _Map, uint8_t _uRow, uint8_t _uColumn)
{
    const std::vector<CTDObject*>& objects = _Map.GetObjectsOnTile(_uRow, _uColumn);
    const CTile* pTile = _Map.GetTile(_uRow, _uColumn);
    if (!pTile || !pTile->HasFlag(GetTileFlagPortalDummy()))
        return nullptr;
    for (CTDObject* pObject : objects)
    {
        if (pObject->IsKindOf(CPortal::StaticTypeId()))
            return static_cast<CPortal*>(pObject);
    }
    return nullptr;
}

void OpenAllPortals(const CMap& _Map)
{
    std::vector<CTDObject*> objects;
    _Map.GetAllObjects(objects);
    for (CTDObject* pObject : objects)
    {
        // A portal that is open already plays "Open" again but keeps its open time, so opening
        // again does not prolong it.
        if (pObject->IsKindOf(CPortal::StaticTypeId()))
            static_cast<CPortal*>(pObject)->Open();
    }
}

void CloseAllPortals(CMap& _Map)
{
    std::vector<CTDObject*> objects;
    _Map.GetAllObjects(objects);
    // The open portals are gathered before the first one closes, so neither Close nor a
    // PortalClosed subscriber can change which are handled.
    std::vector<CPortal*> open;
    for (CTDObject* pObject : objects)
    {
        if (pObject->IsKindOf(CPortal::StaticTypeId()) && static_cast<CPortal*>(pObject)->IsOpen())
            open.push_back(static_cast<CPortal*>(pObject));
    }
    for (CPortal* pPortal : open)
    {
        pPortal->Close();
        _Map.RaisePortalClosed(pPortal);
    }
}
} // namespace TD

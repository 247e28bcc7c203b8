/*
 * Turns a left release into the scrapping of what stands on the tile under the pointer. The
 * release stores the pointer's position and tile, then goes through Action to OnAction, which
 * reads both back to pick its targets. Each target's Accept calls back into a Visit method, and
 * that asks the target for its cog.
 */
#include "towerdefense/kinds/player/Wrench.h"

#include "towerdefense/actors/LoadGameResourceNow.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/towers/Tower.h"

#include "ui/Cursor.h"
#include "ui/GuiManager.h"

#include "engine/platform/Mouse.h"

#include <vector>

namespace TD
{
bool CWrench::OnMouseButtonUp(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    if (_eButton != Engine::MouseButton::LeftButton)
        return false;
    m_vPointerPosition = _Mouse.GetPosition();
    const CMap* pMap = GetLevelMap();
    if (!pMap)
        return true;
    m_PointerTile = pMap->GetTileCoordinates(m_vPointerPosition, false);
    if (pMap->IsInside(m_PointerTile))
        Action();
    return true;
}

void CWrench::OnGrabbed()
{
    CPlayerSkill::OnGrabbed();
    if (IsLocked())
        return;
    m_CursorSkin = LoadGameResourcePath(ResourcePath::ScrapperCursorSkin);
    m_CursorAnimation = LoadGameResourcePath(ResourcePath::ScrapperCursorAnim);
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    if (GUI::CCursor* pCursor = pGui ? pGui->GetCursor() : nullptr)
    {
        pCursor->SetSkin(m_CursorSkin);
        pCursor->SetAnimation(m_CursorAnimation);
    }
}

void CWrench::VisitTower(CTower* _pTower)
{
    _pTower->GenerateCog();
}

void CWrench::VisitDeckObject(CDeckObject* _pDeckObject)
{
    _pDeckObject->GenerateCog();
}

void CWrench::OnAction()
{
    const CMap* pMap = GetLevelMap();
    if (!pMap || !pMap->IsInside(m_PointerTile))
        return;
    // The tile pair is (column, row) while the map's queries take the row first: the tile (3, 1)
    // is asked for as row 1, column 3.
    const uint8_t uRow = m_PointerTile.second;
    const uint8_t uColumn = m_PointerTile.first;
    if (pMap->IsTileFree(uRow, uColumn))
        return;
    // Copies: scrapping spawns gears and starts destructions while the tile's
    // lists are walked.
    bool bTowerTaken = false;
    const std::vector<CTower*> towers = pMap->GetTowersOnTile(uRow, uColumn);
    for (CTower* pTower : towers)
    {
        if (pTower->HasCollisionData() && !pTower->ContainsPoint(m_vPointerPosition))
            continue;
        pTower->Accept(this);
        bTowerTaken = true;
        // Raised whatever the visit led to, since the outcome of GenerateCog isn't looked at.
        RaiseScrapped();
    }
    if (bTowerTaken)
        return;
    // Deck objects get no point test, and a tower that the pointer missed doesn't keep them from
    // being taken.
    const std::vector<CDeckObject*> objects = pMap->GetDeckObjectsOnTile(uRow, uColumn);
    for (CDeckObject* pObject : objects)
    {
        pObject->Accept(this);
        RaiseScrapped();
    }
}
} // namespace TD

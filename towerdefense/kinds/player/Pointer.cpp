/*
 * Routes mouse input to the player's tools and to pick-ups lying on the map. Two pointers hold the
 * state: the tool in hand and the tool set aside while the mouse is over a pick-up; the toggles,
 * the pause pair and the hover check all work by moving tools between them. Mouse events arrive
 * only between RegisterToEvents and UnregisterFromEvents, while Update runs the tools and repeats
 * the hover check each frame. Nearly every change of tool passes through DropCurrentTool, which
 * empties both pointers and brings back the default cursor.
 */
#include "towerdefense/kinds/player/Pointer.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/Grabbable.h"
#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/actors/TDObject.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/player/CowBell.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Wrench.h"
#include "towerdefense/kinds/player/Zapper.h"

#include "ui/Cursor.h"
#include "ui/GuiManager.h"

#include "engine/app/Application.h"
#include "engine/platform/Mouse.h"
#include "engine/resources/ResourceManager.h"

namespace TD
{
namespace
{
GUI::CCursor* PointerCursor()
{
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    return pGui ? pGui->GetCursor() : nullptr;
}

// Gives an empty handle when there is no resource manager, so callers test IsValid before relying
// on the result.
Engine::CResourceHandle Load(const Base::CFileName& _File)
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    if (!pManager)
        return Engine::CResourceHandle();
    return pManager->LoadResource(_File);
}
} // namespace

CPointer::CPointer(CVUNPlayer* _pPlayer)
    : m_MouseMoveSubscriber(this, &CPointer::OnMouseMove),
      m_ButtonUpSubscriber(this, &CPointer::OnMouseButtonUp),
      m_ButtonDownSubscriber(this, &CPointer::OnMouseButtonDown),
      m_ElementBuiltSubscriber(this, &CPointer::OnElementBuilt),
      m_ScrappedSubscriber(this, &CPointer::OnScrapped),
      m_pPlayer(_pPlayer)
{
}

CPointer::~CPointer()
{
    // The subscribers are members of this object, so they must leave the events before they are
    // destroyed.
    UnregisterFromEvents();
    m_DefaultSkin.Release();
    m_DefaultAnimation.Release();
}

CMap* CPointer::GetCurrentMap() const
{
    ILevelServices* pLevel = m_pPlayer ? m_pPlayer->GetLevelServices() : nullptr;
    return pLevel ? pLevel->GetMap() : nullptr;
}

void CPointer::Update(float _fDt)
{
    if (!m_pPlayer)
        return;
    // All four tools are updated whether in hand or not. The casts give the list one element type.
    for (CPlayerSkill* pTool :
         {static_cast<CPlayerSkill*>(m_pPlayer->GetCowBellTool()), static_cast<CPlayerSkill*>(m_pPlayer->GetBuildTowerTool()),
          static_cast<CPlayerSkill*>(m_pPlayer->GetZapperTool()), static_cast<CPlayerSkill*>(m_pPlayer->GetScrapperTool())})
    {
        if (pTool)
            pTool->Update(_fDt);
    }
    // Hover is checked each frame as well as on moves, because a pick-up can appear or vanish
    // under a mouse that stays still. It runs before the inspection, which depends on whether the
    // hand is empty.
    UpdateHover();
    UpdateInspect();
}

void CPointer::RegisterToEvents()
{
    // A repeated call does nothing, so each subscriber is registered once.
    if (m_bSubscribed)
        return;
    if (m_pPlayer && m_pPlayer->GetBuildTowerTool())
        m_pPlayer->GetBuildTowerTool()->RegisterToEventElementBuilt(&m_ElementBuiltSubscriber);
    if (m_pPlayer && m_pPlayer->GetScrapperTool())
        m_pPlayer->GetScrapperTool()->RegisterToEventScrapped(&m_ScrappedSubscriber);
    if (Engine::CApplication* pApplication = Engine::CApplication::GetInstance())
    {
        pApplication->RegisterToEventMouseMove(&m_MouseMoveSubscriber);
        pApplication->RegisterToEventMouseButtonUp(&m_ButtonUpSubscriber);
        pApplication->RegisterToEventMouseButtonDown(&m_ButtonDownSubscriber);
    }
    m_bSubscribed = true;
}

void CPointer::UnregisterFromEvents()
{
    if (!m_bSubscribed)
        return;
    if (m_pPlayer && m_pPlayer->GetBuildTowerTool())
        m_pPlayer->GetBuildTowerTool()->UnregisterFromEventElementBuilt(&m_ElementBuiltSubscriber);
    if (m_pPlayer && m_pPlayer->GetScrapperTool())
        m_pPlayer->GetScrapperTool()->UnregisterFromEventScrapped(&m_ScrappedSubscriber);
    if (Engine::CApplication* pApplication = Engine::CApplication::GetInstance())
    {
        pApplication->UnregisterFromEventMouseButtonUp(&m_ButtonUpSubscriber);
        pApplication->UnregisterFromEventMouseButtonDown(&m_ButtonDownSubscriber);
        pApplication->UnregisterFromEventMouseMove(&m_MouseMoveSubscriber);
    }
    m_bSubscribed = false;
}

void CPointer::RestoreDefaultCursor()
{
    // Without a default skin the cursor keeps its present look, animation included.
    if (!m_DefaultSkin.IsValid())
        return;
    if (GUI::CCursor* pCursor = PointerCursor())
    {
        pCursor->SetSkin(m_DefaultSkin);
        pCursor->SetAnimation(m_DefaultAnimation);
    }
}

void CPointer::DropCurrentTool()
{
    // The pause memory goes too, so PutDownForPause has to fill it after calling this, not before.
    m_pPutDownTool = nullptr;
    m_PutDownElement.Release();
    // Forgotten first: a Dropped handler may ask the hand again.
    CPlayerSkill* pInHand = m_pToolInHand;
    // Both tools are copied before either Drop runs, so what a handler does to the members cannot
    // change which tools get dropped here.
    CPlayerSkill* pSetAside = m_pSetAsideTool;
    if (pInHand)
        pInHand->Drop();
    if (pSetAside)
        pSetAside->Drop();
    m_pToolInHand = nullptr;
    m_pSetAsideTool = nullptr;
    RestoreDefaultCursor();
}

bool CPointer::ToggleTool(CPlayerSkill* _pTool)
{
    if (!_pTool || _pTool->IsLocked())
        return false;
    // Taken before the set-aside tool is moved into the hand below. With the bell in hand,
    // toggling the bell finds old equal to new and only drops it; with the bell set aside, old is
    // null, so the same call drops it and grabs it again. RetakePreviousTool relies on the second
    // case.
    CPlayerSkill* pOld = m_pToolInHand;
    if (m_pSetAsideTool && m_pSetAsideTool != _pTool && !m_pToolInHand)
    {
        m_pToolInHand = m_pSetAsideTool;
        m_pSetAsideTool = nullptr;
    }
    DropCurrentTool();
    if (_pTool != pOld)
    {
        // Set before Grab, so code run by the grab already finds the tool in hand.
        m_pToolInHand = _pTool;
        _pTool->Grab();
    }
    m_pSetAsideTool = nullptr;
    return true;
}

void CPointer::ToggleZapper()
{
    if (m_pPlayer)
        ToggleTool(m_pPlayer->GetZapperTool());
}

void CPointer::ToggleCowBell()
{
    if (m_pPlayer)
        ToggleTool(m_pPlayer->GetCowBellTool());
}

void CPointer::ToggleScrapper()
{
    if (m_pPlayer)
        ToggleTool(m_pPlayer->GetScrapperTool());
}

void CPointer::ToggleBuildTower(const TemplateHandle& _Template)
{
    CBuildTower* pBuilder = m_pPlayer ? m_pPlayer->GetBuildTowerTool() : nullptr;
    if (!pBuilder)
        return;
    bool bRearm = false;
    if (m_pToolInHand && m_pToolInHand == pBuilder)
    {
        CBuildTower* pInHand = Base::DynamicCast<CBuildTower>(m_pToolInHand, true);
        if (!pInHand)
            return;
        // Compared before SetTemplate overwrites the old template. With the builder in hand on A,
        // choosing A gives false and the toggle puts it away; choosing B gives true and the
        // builder is grabbed again below.
        bRearm = pInHand->GetTemplate() != _Template;
    }
    // The template must be in place before the toggle, since the builder may be grabbed there and
    // makes its preview from it.
    pBuilder->SetTemplate(_Template);
    ToggleTool(pBuilder);
    // ToggleTool saw the builder as the tool already in hand and only dropped it, so it is put
    // back here with the new template.
    if (bRearm)
    {
        m_pToolInHand = pBuilder;
        pBuilder->Grab();
    }
}

void CPointer::RetakePreviousTool()
{
    // A locked tool is refused by ToggleTool and stays set aside, so the hover check tries again
    // later.
    if (m_pSetAsideTool)
        ToggleTool(m_pSetAsideTool);
}

void CPointer::SetAsideCurrentTool()
{
    if (!m_pToolInHand)
        return;
    CPlayerSkill* pTool = m_pToolInHand;
    // Both pointers are updated before Use, so code it runs finds an empty hand. The cursor is
    // restored last, after the tool has had its turn.
    m_pSetAsideTool = pTool;
    m_pToolInHand = nullptr;
    pTool->Use();
    RestoreDefaultCursor();
}

void CPointer::PutDownForPause()
{
    // A tool set aside over a pick-up counts as held, so pausing there does not lose it.
    CPlayerSkill* pTool = m_pToolInHand ? m_pToolInHand : m_pSetAsideTool;
    TemplateHandle element;
    CBuildTower* pBuilder = m_pPlayer ? m_pPlayer->GetBuildTowerTool() : nullptr;
    if (pTool && pTool == pBuilder)
        element = TemplateHandle(pBuilder->GetTemplate());
    // Tool and element are read before this call and stored after it, because it clears the fields
    // they go into. Calling again with nothing held therefore leaves nothing to pick up.
    DropCurrentTool();
    m_pPutDownTool = pTool;
    m_PutDownElement = element;
}

void CPointer::PickUpAfterPause(const Engine::CMouse* _pMouse)
{
    // Copied and cleared first, so the memory serves one attempt only, even when the checks below
    // refuse it.
    CPlayerSkill* pTool = m_pPutDownTool;
    const TemplateHandle element = m_PutDownElement;
    m_pPutDownTool = nullptr;
    m_PutDownElement.Release();
    // A tool taken up in the meantime wins over the remembered one.
    if (!pTool || IsUsingTool() || !m_pPlayer || pTool->IsLocked())
        return;
    if (pTool == m_pPlayer->GetBuildTowerTool())
    {
        if (!element.IsValid())
            return;
        // The builder goes through its own toggle so that it is armed with the remembered element
        // again before the grab.
        ToggleBuildTower(element);
    }
    else
        ToggleTool(pTool);
    // Brings the stored position up to date without waiting for a real move. The hover check
    // inside may set the tool aside at once if a pick-up lies there.
    if (_pMouse)
        OnMouseMove(*_pMouse, Maths::C2DVector<float>(0.0f, 0.0f), false);
}

void CPointer::SetDefaultCursor(const Base::CFileName& _File)
{
    // Stored even when there is no cursor yet, for RestoreDefaultCursor to use later.
    m_DefaultSkin = Load(_File);
    GUI::CCursor* pCursor = PointerCursor();
    if (!pCursor)
        return;
    pCursor->SetSkin(m_DefaultSkin);
    if (m_DefaultAnimation.IsValid())
        pCursor->SetAnimation(m_DefaultAnimation);
}

void CPointer::SetDefaultCursorAnim(const Base::CFileName& _File)
{
    m_DefaultAnimation = Load(_File);
    // Until a default skin is set the animation is only stored; SetDefaultCursor then applies it
    // along with the skin.
    if (!m_DefaultSkin.IsValid())
        return;
    if (GUI::CCursor* pCursor = PointerCursor())
        pCursor->SetAnimation(m_DefaultAnimation);
}

IGrabbable* CPointer::FindGrabbable(const Maths::CFloat2& _vPosition) const
{
    const CMap* pMap = GetCurrentMap();
    if (!pMap)
        return nullptr;
    // Not clamped to the grid, unlike the bell's lookup, so a position off the map finds nothing
    // instead of a pick-up on the border tile.
    const CMapData::TileCoordinates tile = pMap->GetTileCoordinates(_vPosition, false);
    if (!pMap->IsInside(tile))
        return nullptr;
    // The lookup takes the pair's second value first; keep that order here and in UpdateInspect.
    // The first object that passes every test is returned.
    for (CTDObject* pObject : pMap->GetObjectsOnTile(tile.second, tile.first))
    {
        // Gears and crates; the interface is a second base, reached across.
        if (!pObject->IsKindOf(IGrabbable::StaticTypeId()))
            continue;
        IGrabbable* pGrabbable = dynamic_cast<IGrabbable*>(pObject);
        if (!pGrabbable)
            continue;
        // An object without collision data counts as hit anywhere on its tile.
        if (pObject->HasCollisionData() && !pObject->ContainsPoint(_vPosition))
            continue;
        // A gear already picked up (growing, flying to the counter, or
        // pressed while it still springs out) or on its way out (fading, or
        // in the vacuum's pull) cannot be taken: the press is for a gear
        // lying under it, such as Barney's next one on the same spot, or
        // else for the tool in hand.
        const CGear* pGear = Base::DynamicCast<CGear>(pObject, false);
        // The cast gives null for pick-ups that are not gears, which skip this test.
        if (pGear && !pGear->CanBeTaken())
            continue;
        return pGrabbable;
    }
    return nullptr;
}

void CPointer::UpdateHover()
{
    // Nothing to pick up here, so a tool set aside earlier returns to the hand.
    if (!FindGrabbable(m_vPointerPosition))
    {
        if (m_pSetAsideTool)
            RetakePreviousTool();
        return;
    }
    if (!m_pToolInHand || !m_pPlayer)
        return;
    const CZapper* pZapper = m_pPlayer->GetZapperTool();
    // The hand is not empty at this point, so a match also proves that the zapper exists. A zapper
    // that is not firing is set aside like other tools.
    if (m_pToolInHand == pZapper && pZapper->IsZapping())
        return;
    // The builder stays in hand over pick-ups, so its preview is not lost in passing.
    if (m_pToolInHand == m_pPlayer->GetBuildTowerTool())
        return;
    SetAsideCurrentTool();
}

void CPointer::UpdateInspect()
{
    // Only the hand is tested: a tool set aside does not stop the inspection.
    if (m_pToolInHand || !m_bRightButtonDown)
        return;
    const CMap* pMap = GetCurrentMap();
    if (!pMap)
        return;
    const CMapData::TileCoordinates tile = pMap->GetTileCoordinates(m_vPointerPosition, false);
    if (!pMap->IsInside(tile))
        return;
    // There is no early exit: every tower on the tile that contains the pointer shows its range,
    // and one without collision data counts as hit anywhere on the tile.
    for (CTower* pTower : pMap->GetTowersOnTile(tile.second, tile.first))
    {
        if (!pTower->HasCollisionData() || pTower->ContainsPoint(m_vPointerPosition))
            pTower->ShowRange();
    }
}

bool CPointer::OnMouseMove(const Engine::CMouse& _Mouse, const Maths::C2DVector<float>& _vDelta, bool /*_bFlag*/)
{
    m_vPointerPosition = _Mouse.GetPosition();
    // May set aside or take back a tool, so the tool that receives the move is chosen only
    // afterwards.
    UpdateHover();
    if (m_pToolInHand)
        return m_pToolInHand->OnMouseMove(_Mouse, _vDelta);
    return false;
}

bool CPointer::OnMouseButtonDown(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton, bool /*_bFlag*/)
{
    // Read from the mouse and not from the event's button, so a left press while the right button
    // is held keeps the inspection going.
    m_bRightButtonDown = _Mouse.IsRightButtonDown();
    if (IGrabbable* pGrabbable = FindGrabbable(_Mouse.GetPosition()))
    {
        pGrabbable->Grab();
        // The release belonging to this press must not reach a tool. With the builder in hand over
        // a gear, the press takes the gear, and its release would otherwise build a tower there. A
        // set-aside tool counts too, since it can be back in hand before the button comes up.
        if (IsUsingTool())
            m_bSwallowNextRelease = true;
        return true;
    }
    if (m_pToolInHand)
        return m_pToolInHand->OnMouseButtonDown(_Mouse, _eButton);
    return false;
}

bool CPointer::OnMouseButtonUp(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton, bool /*_bFlag*/)
{
    m_bRightButtonDown = _Mouse.IsRightButtonDown();
    // With an empty hand the swallow flag is left alone and waits for a later release.
    if (!m_pToolInHand)
        return false;
    if (!m_bSwallowNextRelease)
    {
        if (_eButton == Engine::MouseButton::LeftButton)
            return m_pToolInHand->OnMouseButtonUp(_Mouse, Engine::MouseButton::LeftButton);
        if (_eButton == Engine::MouseButton::RightButton)
        {
            DropCurrentTool();
            return true;
        }
    }
    // Reached by a swallowed release of any button, or by a button other than left and right; both
    // are reported as not handled.
    m_bSwallowNextRelease = false;
    return false;
}

void CPointer::OnElementBuilt(CBuildTower* /*_pTool*/, CTDActorFromDeck* /*_pElement*/)
{
    // Runs while the builder is still raising its event, so the builder is dropped before its own
    // release handling has returned. Each further element needs the builder to be armed again.
    DropCurrentTool();
}

void CPointer::OnScrapped(CWrench* /*_pTool*/)
{
    // One scrapping ends the tool's turn in hand, just as one building does for the builder.
    DropCurrentTool();
}
} // namespace TD

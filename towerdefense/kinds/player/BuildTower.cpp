/*
 * Lets the player carry an element from the deck over the map and build it. OnGrabbed creates a
 * real actor as the preview; mouse events record the tile under the pointer, and CheckPlacement
 * moves the preview there and decides whether building is allowed. On a build, VisitTile turns
 * that same actor into the finished element and takes its cost, while dropping it goes through
 * DestroyPreview. The preview, the pointer tile and the permission flag are shared by these steps
 * and cleared together by ForgetPlacement.
 */
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/actors/LevelServices.h"

#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/kinds/player/VUNPlayer.h"

#include "ui/Cursor.h"
#include "ui/GuiManager.h"

#include "engine/platform/Mouse.h"
#include "engine/render/Renderable.h"

#include "foundation/Assert.h"

namespace TD
{
namespace
{
GUI::CCursor* BuilderCursor()
{
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    return pGui ? pGui->GetCursor() : nullptr;
}
} // namespace

// The builder's element in hand, as the GUI draws it above its panels.
class CHeldElementDrawing : public Engine::IRenderable
{
    ZK_DECLARE_TYPE(CHeldElementDrawing, Engine::IRenderable)

    explicit CHeldElementDrawing(const CBuildTower& _Builder) : m_Builder(_Builder) {}
    void Render(Engine::CRenderer& _Renderer) override
    {
        // The preview is asked for anew at each draw, so nothing is drawn once the builder has let
        // go of it.
        if (CTDActorFromDeck* pPreview = m_Builder.GetPreview())
            pPreview->RenderHeld(_Renderer);
    }

private:
    const CBuildTower& m_Builder;
};

CBuildTower::CBuildTower() = default;

CBuildTower::~CBuildTower()
{
    // The GUI may still hold a raw pointer to the drawing, which dies with the builder, so it has
    // to be withdrawn first.
    StopHeldDrawing();
}

void CBuildTower::ShowHeldAbovePanels()
{
    // Created on first use and kept for later grabs; StopHeldDrawing withdraws it from the GUI
    // without freeing it.
    if (!m_pHeldDrawing)
        m_pHeldDrawing = std::make_unique<CHeldElementDrawing>(*this);
    if (GUI::CGuiManager* pGui = GUI::GetGuiManager())
        pGui->SetHeldDrawing(m_pHeldDrawing.get());
}

void CBuildTower::StopHeldDrawing()
{
    if (!m_pHeldDrawing)
        return;
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    // Clears the GUI's slot only if it still holds this builder's drawing, so one set by someone
    // else is left alone.
    if (pGui && pGui->GetHeldDrawing() == m_pHeldDrawing.get())
        pGui->SetHeldDrawing(nullptr);
}

CTDActorFromDeck* CBuildTower::GetPreview() const
{
    return m_pPreview.Get();
}

bool CBuildTower::Update(float _fDt)
{
    const bool bUpdated = CPlayerSkill::Update(_fDt);
    // Checked on each successful update, not just on mouse moves, because what stands on the tile
    // can change while the pointer rests.
    if (bUpdated)
        CheckPlacement();
    return bUpdated;
}

void CBuildTower::Reset()
{
    CPlayerSkill::Reset();
    StopHeldDrawing();
    m_pPreview.Reset();
    m_bCanBuild = false;
    m_PointerTile = {NoTile, NoTile};
}

bool CBuildTower::OnMouseMove(const Engine::CMouse& _Mouse, const Maths::CFloat2& /*_vDelta*/)
{
    // Unclamped, so a pointer beyond the grid is not mistaken for one on a border tile. The
    // placement itself is judged later, in CheckPlacement.
    if (const CMap* pMap = GetLevelMap())
        m_PointerTile = pMap->GetTileCoordinates(_Mouse.GetPosition(), false);
    m_vPosition = _Mouse.GetPosition();
    return true;
}

bool CBuildTower::OnMouseButtonUp(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    if (_eButton == Engine::MouseButton::LeftButton)
    {
        // A move and a click between two frames: the release is judged on
        // the tile under it, not on the one the last frame checked.
        if (const CMap* pMap = GetLevelMap())
            m_PointerTile = pMap->GetTileCoordinates(_Mouse.GetPosition(), false);
        m_vPosition = _Mouse.GetPosition();
        CheckPlacement();
        Action();
        return true;
    }
    // A right button release reports true although nothing is done for it here; other buttons
    // report false.
    return _eButton == Engine::MouseButton::RightButton;
}

void CBuildTower::OnGrabbed()
{
    CPlayerSkill::OnGrabbed();
    // A locked skill gets no preview and its state machine is not started.
    if (IsLocked())
        return;
    ZK_CHECK_AS(m_Template.IsValid(), "m_CurrentElementTemplate.IsValidHandle()",
                "Tower template have to be set before using BuildTowerSkill");
    if (!m_Template.IsValid())
        return;
    CreatePreview();
    Base::CStateMachine::Activate();
}

void CBuildTower::CreatePreview()
{
    if (GUI::CCursor* pCursor = BuilderCursor())
    {
        pCursor->SetSkin(m_Template->GetSkin());
        pCursor->SetAnimation(m_Template->GetAnimation(Base::CString(CTDActorFromDeck::CursorAnimation)));
    }
    ILevelServices* pLevel = GetLevelServices();
    CTDActorManager* pActors = pLevel ? pLevel->GetActorManager() : nullptr;
    CMap* pMap = pLevel ? pLevel->GetMap() : nullptr;
    if (!pActors || !pMap)
        return;
    CTDActorFromDeck* pPreview = pActors->CreateActorFromDeck(m_Template);
    if (!pPreview)
        return;
    // Without a tile under the pointer, the preview waits at the off-map position until
    // CheckPlacement finds one.
    pPreview->SetPosition(pMap->IsInside(m_PointerTile)
                              ? pMap->GetTileCenter(m_PointerTile.second, m_PointerTile.first)
                              : Maths::CFloat2(OffMapCoordinate, OffMapCoordinate));
    // The map is needed before any placement test: CWaterCan, for one, looks for its tower through
    // its own map and refuses every tile without one.
    pPreview->SetMap(pMap);
    pPreview->SetHeld(true);
    pLevel->AddActor(pPreview);
    m_pPreview = pPreview;
    ShowHeldAbovePanels();
}

// Expects a live preview and a tile inside the map, both of which CheckPlacement makes sure of
// before calling.
bool CBuildTower::IsTileAllowed(const CMap& _Map, const CMapData::TileCoordinates& _Tile) const
{
    const CTDActorFromDeck* pPreview = m_pPreview.Get();
    const CTile* pTile = _Map.GetTile(_Tile.second, _Tile.first);
    if (!pTile || !m_Template.IsValid())
        return false;
    const uint32_t uFlags = pTile->GetFlags().GetValue();
    // One shared flag is enough to allow the tile, and one forbidden flag is enough to refuse it.
    // With allowed 0110 and forbidden 1000, a tile of 0010 passes both tests, while 1010 passes
    // the first and fails the second.
    if ((m_Template->GetCanBeBuiltOn().GetValue() & uFlags) == 0)
        return false;
    if ((m_Template->GetCannotBeBuiltOn().GetValue() & uFlags) != 0)
        return false;
    if (m_Template->IsBuiltOnEmptyTile())
    {
        const Maths::CRect rect = _Map.GetTileRect(_Tile.second, _Tile.first);
        for (const CTDActor* pActor : _Map.GetActorsOnTile(_Tile.second, _Tile.first))
        {
            // The preview has already been moved to this tile's centre, so without this exception
            // it could block itself.
            if (pActor == pPreview || pActor->IsBuildableOver())
                continue;
            const Maths::CFloat2& vPosition = pActor->GetPosition();
            // An actor can be filed on the tile while its position lies outside the rectangle;
            // such an actor does not block. The edges count as inside.
            const bool bInside = vPosition.x >= rect.m_Min.x && vPosition.x <= rect.m_Max.x &&
                                 vPosition.y >= rect.m_Min.y && vPosition.y <= rect.m_Max.y;
            if (bInside)
                return false;
        }
    }
    return pPreview->CanBePlacedOnTile(_Tile, uint8_t(uFlags));
}

void CBuildTower::CheckPlacement()
{
    // Cleared first, so that the early return below leaves building forbidden.
    m_bCanBuild = false;
    CTDActorFromDeck* pPreview = m_pPreview.Get();
    const CMap* pMap = GetLevelMap();
    if (!pPreview || !pMap || !pMap->IsInside(m_PointerTile))
    {
        if (pPreview)
        {
            pPreview->SetPosition(Maths::CFloat2(OffMapCoordinate, OffMapCoordinate));
            // Off the map there is no tile to refuse, so the refusal mark is taken off as well.
            pPreview->ShowRefusal(false);
        }
        return;
    }
    pPreview->SetPosition(pMap->GetTileCenter(m_PointerTile.second, m_PointerTile.first));
    m_bCanBuild = IsTileAllowed(*pMap, m_PointerTile);
    pPreview->ShowRefusal(!m_bCanBuild);
    if (m_bCanBuild)
    {
        pPreview->SetAnimation(Base::CString(CTDActorFromDeck::SnapOnAnimation));
        pPreview->ShowRange();
    }
    else
    {
        pPreview->SetAnimation(Base::CString(CTDActorFromDeck::SnapOffAnimation));
        pPreview->HideRange();
    }
}

// Lets go of the preview without destroying the actor. VisitTile depends on this, since the actor
// lives on as the built element.
void CBuildTower::ForgetPlacement()
{
    StopHeldDrawing();
    m_pPreview.Reset();
    m_bCanBuild = false;
    m_PointerTile = {NoTile, NoTile};
}

void CBuildTower::DestroyPreview()
{
    CTDActorFromDeck* pPreview = m_pPreview.Get();
    // After a successful build the preview is already forgotten, so a later OnDropped or OnUsed
    // ends here and the new element stays.
    if (!pPreview)
        return;
    // Deactivated and taken from its parent first, then handed to the actor manager that created
    // it.
    pPreview->Deactivate();
    if (Base::CActor* pParent = pPreview->GetParent())
        pParent->RemoveChild(pPreview);
    ILevelServices* pLevel = GetLevelServices();
    if (CTDActorManager* pActors = pLevel ? pLevel->GetActorManager() : nullptr)
        pActors->DestroyActor(pPreview);
    ForgetPlacement();
}

void CBuildTower::OnDropped()
{
    DestroyPreview();
    // Repeated here because DestroyPreview returns before clearing these when there is no preview.
    m_bCanBuild = false;
    m_PointerTile = {NoTile, NoTile};
    Base::CStateMachine::Deactivate();
}

void CBuildTower::OnUsed()
{
    DestroyPreview();
    Base::CStateMachine::Deactivate();
}

void CBuildTower::Deactivate()
{
    Base::CStateMachine::Deactivate();
    ForgetPlacement();
    // The next grab needs a template set again. OnDropped, OnUsed and VisitTile call the base
    // Deactivate directly and so keep the template.
    m_Template.Release();
}

void CBuildTower::OnAction()
{
    if (!m_bCanBuild)
        return;
    const CMap* pMap = GetLevelMap();
    if (!pMap || !pMap->IsInside(m_PointerTile))
        return;
    if (CTile* pTile = pMap->GetTile(m_PointerTile.second, m_PointerTile.first))
        VisitTile(pTile);
}

void CBuildTower::VisitTile(CTile* /*_pTile*/)
{
    // The tile argument is not needed: CheckPlacement has already put the element at the centre of
    // the pointer's tile.
    CTDActorFromDeck* pElement = m_pPreview.Get();
    if (!m_bCanBuild || !pElement)
        return;
    pElement->SetHeld(false);
    // From here on the preview is an ordinary element of the level: no longer held, active, and
    // sent to its default state.
    pElement->Activate();
    pElement->ChangeToDefaultState();
    ILevelServices* pLevel = GetLevelServices();
    if (CVUNPlayer* pPlayer = pLevel ? pLevel->GetPlayer() : nullptr)
        pPlayer->RemoveCogs(m_Template.IsValid() ? m_Template->GetCost() : 0);
    // Done before the event is raised, so whoever reacts to it finds the builder without a preview
    // and with building forbidden.
    ForgetPlacement();
    RaiseElementBuilt(nullptr);
    Base::CStateMachine::Deactivate();
}
} // namespace TD

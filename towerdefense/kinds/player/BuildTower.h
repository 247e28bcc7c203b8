#pragma once

// TD::CBuildTower: the tower builder, which places deck elements (towers and
// deck objects) on the field. The hand arms it with a deck template
// (CPointer::ToggleBuildTower) and puts it in hand: it then keeps a preview of
// the element on the current level's map (a child of the level, inactive)
// that snaps to the tile under the pointer each frame and plays "SnapOn" with
// its range shown where it may stand, "SnapOff" with its refusal shown (the
// tile drawn red, CTDActorFromDeck::ShowRefusal) where it may not. A left
// release on an allowed tile builds it: the preview is activated and put in
// its first state, the template's cost is taken from the player's cogs (a
// player short of cogs keeps them and gets the element all the same),
// ElementBuilt(builder, null) is raised (the hand drops the builder) and the
// builder goes inactive. The release checks the tile under it again first
// (a move may have come since the frame's check). Dropping the builder
// destroys the preview.
//
// A tile allows the element when its flags meet "CanBeBuiltOn", miss
// "CannotBeBuiltOn", and, for an element built on empty tiles, every other
// actor registered on the tile can be built over or stands outside the tile
// (an actor on the tile's edge stands inside); last, the element's own rule
// for the tile (CTDActorFromDeck::CanBePlacedOnTile) must agree.
//
// The preview is the element in hand: it is held (CTDActorFromDeck::SetHeld)
// and the builder has the GUI draw it above every panel and under the cursor
// (GUI::CGuiManager::SetHeldDrawing), so that a hint over the lower rows of
// the field never hides where it would go; a built element is no longer held.
//
// Grabbing the builder without a template fails the check "Tower template have
// to be set before using BuildTowerSkill". Deactivate (Lock calls it) forgets
// the preview, which stays with the level, and empties the template.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/field/MapData.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Event.h"
#include "foundation/WeakPtr.h"

#include <memory>

namespace TD
{
class CMap;
class CTDActorFromDeck;
class CHeldElementDrawing;

class CBuildTower : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CBuildTower, CPlayerSkill)

    using ElementBuiltSignature = void(CBuildTower*, CTDActorFromDeck*);
    using ElementBuiltSubscriber = Base::CEventSubscriber<ElementBuiltSignature>;
    using DeckTemplateHandle = Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>;

    // Where the preview waits while the pointer is off the grid.
    static constexpr float OffMapCoordinate = -500.0f;
    // The pointer tile when there is none.
    static constexpr uint8_t NoTile = 255;

    CBuildTower();
    ~CBuildTower() override;

    // The base update; while it answers true, the placement check.
    bool Update(float _fDt) override;
    // The base reset; no preview, no build, no pointer tile.
    void Reset() override;
    bool OnMouseMove(const Engine::CMouse& _Mouse, const Maths::CFloat2& _vDelta) override;
    // Left: builds (Action) where the last move put the pointer; right:
    // handled (the hand drops the builder); others: not handled.
    bool OnMouseButtonUp(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    void OnGrabbed() override;
    void OnDropped() override;
    void OnUsed() override;
    void Deactivate() override;
    void OnAction() override;
    void VisitTile(CTile* _pTile) override;

    ZK_EVENT_ACCESSORS(ElementBuilt, ElementBuiltSubscriber)
    void RaiseElementBuilt(CTDActorFromDeck* _pElement) { m_EventElementBuilt.Raise(this, _pElement); }

    void SetTemplate(const DeckTemplateHandle& _Template) { m_Template = _Template; }
    const DeckTemplateHandle& GetTemplate() const { return m_Template; }

    // Makes the preview of the template on the current level's map.
    void CreatePreview();

    CTDActorFromDeck* GetPreview() const;
    bool CanBuild() const { return m_bCanBuild; }
    const CMapData::TileCoordinates& GetPointerTile() const { return m_PointerTile; }
    const Maths::CFloat2& GetPosition() const { return m_vPosition; }

private:
    // The placement check of a frame.
    void CheckPlacement();
    // Whether the template's rules allow the preview on the tile.
    bool IsTileAllowed(const CMap& _Map, const CMapData::TileCoordinates& _Tile) const;
    // The preview leaves the level and is destroyed.
    void DestroyPreview();
    void ForgetPlacement();
    // The GUI draws the preview above the panels / no longer.
    void ShowHeldAbovePanels();
    void StopHeldDrawing();

    Base::CEvent<ElementBuiltSignature> m_EventElementBuilt;
    DeckTemplateHandle m_Template;
    Maths::CFloat2 m_vPosition;
    CMapData::TileCoordinates m_PointerTile{NoTile, NoTile};
    // The element lives with the level; it may go before the builder hears of it.
    Base::CWeakPtr<CTDActorFromDeck> m_pPreview;
    std::unique_ptr<CHeldElementDrawing> m_pHeldDrawing;
    bool m_bCanBuild = false;
};
} // namespace TD

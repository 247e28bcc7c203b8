#pragma once

// TD::CTDActorFromDeck: the base of everything the player places from the
// deck: towers and deck objects. It adds to the game actor the deck template
// (cost, interface texts, placement rules, the gear given back), the range
// overlay, the cog given back when the element is scrapped, and removal.
//
// Range overlay: ShowRange keeps it for the current frame only (the next
// update takes the timer below 0), so the hand and the tower builder repeat
// it for as long as they want it. While shown, the element draws the tiles
// within its range first (additive "DefaultMaterial" quads over the tiles
// whose centre lies within tile width x (range + 0.5), in world coordinates),
// then itself. A range of 0, no map or no "DefaultMaterial" draws no overlay.
//
// Refusal: while the builder holds the element over a tile that does not take
// it (ShowRefusal(true)), the element draws that tile (the one under its
// position) as a translucent red "DefaultMaterial" quad first, then itself:
// the refusal reads as red whatever the element's own colours (the "SnapOff"
// tint alone leaves a dark element dark). No map or no "DefaultMaterial", or
// a position off the grid, draws none.
//
// Held (SetHeld, the builder's element in hand): the field's pass draws only
// the range overlay; the element with its refusal is drawn by RenderHeld,
// which its holder calls above the interface, so that no panel over the
// field hides where it would go.
//
// GenerateCog (the scrapper, the boss): with a valid gear template, an
// element that answers CanGenerateCog, an active state machine (a builder's
// preview takes no part in play) and a parent, a gear is made at the
// element's position in the spawn-from-tower state as the last child of the
// element's parent, then the element is destroyed (Destroy). Otherwise
// nothing happens at all.
//
// Remove (the kinds' destruction states, when done): the states are popped,
// OnRemoved runs, and the parent destroys the element (after the parent's
// loop when it is updating its children, otherwise at once: nothing of the
// element may be used after the call).

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/field/MapData.h"

#include "foundation/FileName.h"

namespace TD
{
class CTDActorFromDeckTemplate;

class CTDActorFromDeck : public CTDActor
{
    ZK_DECLARE_TYPE(CTDActorFromDeck, CTDActor)

    using DeckTemplateHandle = Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>;

    // The actor part is built from the same template.
    explicit CTDActorFromDeck(const DeckTemplateHandle& _Template);
    ~CTDActorFromDeck() override;

    // The actor's update; then the range timer runs down.
    bool Update(float _fDt) override;
    // The refusal and the range overlay while shown, then the actor.
    void Render(Engine::CRenderer& _Renderer) override;

    // The overlay for this frame / no overlay.
    virtual void ShowRange() { m_fRangeTimer = 0.0f; }
    virtual void HideRange() { m_fRangeTimer = -1.0f; }
    // The builder's refusal on or off (see the file comment).
    void ShowRefusal(bool _bShown) { m_bRefusalShown = _bShown; }
    bool IsRefusalShown() const { return m_bRefusalShown; }
    void SetHeld(bool _bHeld) { m_bHeld = _bHeld; }
    bool IsHeld() const { return m_bHeld; }
    // A held element's drawing, through its map's transformation (nothing
    // when it is not held).
    void RenderHeld(Engine::CRenderer& _Renderer);
    // The kind's own rule for the tile the builder places it on; true here.
    virtual bool CanBePlacedOnTile(const CMapData::TileCoordinates& _Tile, uint8_t _uFlags) const;
    // Range in tiles.
    virtual uint32_t GetRange() const = 0;
    // Towers and deck objects set the being-destroyed flag and enter their
    // destruction state; nothing here.
    virtual void Destroy() {}
    // The element's last word before its parent destroys it.
    virtual void OnRemoved() {}
    // Whether scrapping gives a cog back.
    virtual bool CanGenerateCog() const { return true; }
    // The deck's five below (plain); the kinds add their own.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;

    // The animations the deck's screens play of every element: the barn's,
    // the deck slot's preview, the builder's cursor, and the builder's
    // preview over a tile it may or may not stand on.
    static constexpr const char* BarnAnimation = "IdleBarn";
    static constexpr const char* PreviewAnimation = "IdlePreview";
    static constexpr const char* CursorAnimation = "CursorAnim";
    static constexpr const char* SnapOnAnimation = "SnapOn";
    static constexpr const char* SnapOffAnimation = "SnapOff";

    const DeckTemplateHandle& GetDeckTemplate() const { return m_DeckTemplate; }
    // The template's cost (0 without template).
    uint32_t GetCost() const;
    bool IsBeingDestroyed() const { return m_bBeingDestroyed; }
    bool IsRangeShown() const { return m_fRangeTimer >= 0.0f; }

    // See the file comment.
    void Remove();
    void GenerateCog();
    void RenderRangeOverlay(Engine::CRenderer& _Renderer);
    void RenderRefusal(Engine::CRenderer& _Renderer);

    // The localized texts of the template's identifiers; the empty text for
    // an empty identifier (the localizer is not asked) or without template.
    const Base::CString& GetName() const;
    const Base::CString& GetDescription() const;
    const Base::CString& GetDamageText() const;
    const Base::CString& GetRangeText() const;
    const Base::CString& GetRateText() const;
    const Base::CString& GetCooldownText() const;
    const Base::CString& GetCostText() const;
    // The file of the template's skin data.
    const Base::CFileName& GetSkinName() const;
    // The file of the template's "IdlePreview" animation; empty without one.
    const Base::CFileName& GetPreviewAnimationName() const;

protected:
    void SetBeingDestroyed() { m_bBeingDestroyed = true; }

private:
    bool m_bBeingDestroyed = false;
    float m_fRangeTimer = -1.0f;
    bool m_bRefusalShown = false;
    bool m_bHeld = false;
    bool m_bRenderingHeld = false;
    DeckTemplateHandle m_DeckTemplate;
};
} // namespace TD

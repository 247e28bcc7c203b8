#pragma once

// TD::CTDActorFromDeckTemplate: the template of what the player places from
// the deck (towers and deck objects): its price, cool-down, deck picture, the
// tile flags that allow or forbid placing it, the modifiers it places and the
// identifiers of its interface texts.

#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/TDActorTemplate.h"

#include "game/ModifierData.h"

#include "engine/render/Material.h"

namespace TD
{
class CTDActorFromDeckTemplate : public CTDActorTemplate
{
    ZK_DECLARE_TYPE(CTDActorFromDeckTemplate, CTDActorTemplate)

    using ModifierHandle = Engine::CTypedResourceHandle<Game::CModifierData>;

    // The gear template is the resource of game resource path 7 when the
    // running game's path manager holds that id (loaded through the resource
    // manager, deferred or not as it is set); otherwise it stays empty.
    CTDActorFromDeckTemplate();
    ~CTDActorFromDeckTemplate() override = default;
    static CTDActorFromDeckTemplate* CreateResource() { return new CTDActorFromDeckTemplate(); }

    // The text of an identifier in the current language: the empty text for
    // an empty identifier or without a localizer.
    static const Base::CString& Localize(const Base::CString& _strIdentifier);

    // Identifiers of localized texts.
    const Base::CString& GetNameIdentifier() const { return m_strNameIdentifier; }
    void SetNameIdentifier(const Base::CString& _strIdentifier) { m_strNameIdentifier = _strIdentifier; }
    const Base::CString& GetDescriptionIdentifier() const { return m_strDescriptionIdentifier; }
    void SetDescriptionIdentifier(const Base::CString& _strIdentifier)
    {
        m_strDescriptionIdentifier = _strIdentifier;
    }
    const Base::CString& GetDamageIdentifier() const { return m_strDamageIdentifier; }
    void SetDamageIdentifier(const Base::CString& _strIdentifier) { m_strDamageIdentifier = _strIdentifier; }
    const Base::CString& GetRangeIdentifier() const { return m_strRangeIdentifier; }
    void SetRangeIdentifier(const Base::CString& _strIdentifier) { m_strRangeIdentifier = _strIdentifier; }
    const Base::CString& GetRateIdentifier() const { return m_strRateIdentifier; }
    void SetRateIdentifier(const Base::CString& _strIdentifier) { m_strRateIdentifier = _strIdentifier; }
    const Base::CString& GetCooldownIdentifier() const { return m_strCooldownIdentifier; }
    void SetCooldownIdentifier(const Base::CString& _strIdentifier)
    {
        m_strCooldownIdentifier = _strIdentifier;
    }
    const Base::CString& GetCostIdentifier() const { return m_strCostIdentifier; }
    void SetCostIdentifier(const Base::CString& _strIdentifier) { m_strCostIdentifier = _strIdentifier; }

    // The gear the element gives back (no file key sets it).
    const Engine::CTypedResourceHandle<CGearTemplate>& GetGearTemplate() const { return m_GearTemplate; }
    void SetGearTemplate(const Engine::CTypedResourceHandle<CGearTemplate>& _GearTemplate)
    {
        m_GearTemplate = _GearTemplate;
    }

    // The element's picture in the deck and its slots.
    const Engine::CTypedResourceHandle<Engine::CMaterial>& GetDeckPreview() const { return m_DeckPreview; }
    void SetDeckPreview(const Engine::CTypedResourceHandle<Engine::CMaterial>& _Preview)
    {
        m_DeckPreview = _Preview;
    }

    // The modifiers the element applies to what it hits.
    const std::vector<ModifierHandle>& GetModifiersToPlace() const { return m_ModifiersToPlace; }
    void AddModifierToPlace(const ModifierHandle& _Modifier) { m_ModifiersToPlace.push_back(_Modifier); }

    // Cogs.
    uint32_t GetCost() const { return m_uCost; }
    void SetCost(uint32_t _uCost) { m_uCost = _uCost; }

    // The target tile must carry at least one of these flags.
    const CTileFlag& GetCanBeBuiltOn() const { return m_CanBeBuiltOn; }
    // ORs the flags in.
    void AddCanBeBuiltOn(const CTileFlag& _Flags) { m_CanBeBuiltOn |= _Flags; }
    // The target tile must carry none of these flags.
    const CTileFlag& GetCannotBeBuiltOn() const { return m_CannotBeBuiltOn; }
    void AddCannotBeBuiltOn(const CTileFlag& _Flags) { m_CannotBeBuiltOn |= _Flags; }

    // Seconds before the deck card can be used again.
    float GetCoolDownDuration() const { return m_fCoolDownDuration; }
    void SetCoolDownDuration(float _fDuration) { m_fCoolDownDuration = _fDuration; }

    // No other actor may stand in the target tile.
    bool IsBuiltOnEmptyTile() const { return m_bBuiltOnEmptyTile; }
    void SetBuiltOnEmptyTile(bool _bBuiltOnEmptyTile) { m_bBuiltOnEmptyTile = _bBuiltOnEmptyTile; }

private:
    Base::CString m_strNameIdentifier;
    Base::CString m_strDescriptionIdentifier;
    Base::CString m_strDamageIdentifier;
    Base::CString m_strRangeIdentifier;
    Base::CString m_strRateIdentifier;
    Base::CString m_strCooldownIdentifier;
    Base::CString m_strCostIdentifier;
    Engine::CTypedResourceHandle<CGearTemplate> m_GearTemplate;
    Engine::CTypedResourceHandle<Engine::CMaterial> m_DeckPreview;
    std::vector<ModifierHandle> m_ModifiersToPlace;
    uint32_t m_uCost = 0;
    CTileFlag m_CanBeBuiltOn;
    CTileFlag m_CannotBeBuiltOn;
    float m_fCoolDownDuration = 1.0f;
    bool m_bBuiltOnEmptyTile = true;
};
} // namespace TD

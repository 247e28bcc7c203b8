/*
 * Draws a deck element with its range and refusal overlays, swaps it for a gear when it is
 * scrapped, and answers interface queries from its deck template. ShowRange, ShowRefusal and
 * SetHeld only set fields; Render reads them to choose what to draw, and Update runs the range
 * timer down. A held element is drawn in two passes, told apart by m_bRenderingHeld. Both overlays
 * go through DrawOverlay, which borrows a material from the resource manager. Queries without a
 * valid template fall back to zero or to shared empty objects.
 */
#include "towerdefense/actors/TDActorFromDeck.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/GearStates.h"
#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"

#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Logger.h"

namespace TD
{
namespace
{
const Base::CString& DeckActorEmptyText()
{
    // The getters return references, so the empty result has to outlive the call; a function
    // static does, and it is built on first use.
    static const Base::CString s_Empty;
    return s_Empty;
}

const Base::CFileName& DeckActorEmptyFileName()
{
    static const Base::CFileName s_Empty;
    return s_Empty;
}

// The deck template's text of the identifier in the current language.
template <const Base::CString& (CTDActorFromDeckTemplate::*pIdentifier)() const>
const Base::CString& DeckText(const CTDActorFromDeck::DeckTemplateHandle& _Template)
{
    // The identifier getter is a template argument, so the seven text getters share this one
    // validity test and differ only in the member they name.
    return _Template.IsValid() ? CTDActorFromDeckTemplate::Localize((_Template.Get()->*pIdentifier)())
                               : DeckActorEmptyText();
}

Base::CString DeckActorTemplateName(const CTDActorFromDeck::DeckTemplateHandle& _Template)
{
    // Returned by value because the fallback is a temporary; it serves the log messages only.
    return _Template.IsValid() ? _Template->GetName() : Base::CString("(none)");
}

// The built-in one-texel white material, when the resource manager holds it.
Engine::CTypedResourceHandle<Engine::CMaterial> DeckActorOverlayMaterial()
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    if (!pManager)
        return Engine::CTypedResourceHandle<Engine::CMaterial>();
    // Looked up again on each draw, so no handle is kept here between frames. The type is tested
    // before the typed handle is made, so a resource of another class under this name gives an
    // empty handle and no overlay.
    const Engine::CResourceHandle handle = pManager->GetResource(Base::CString("DefaultMaterial"));
    if (!handle.IsValid() || !handle.Get()->IsKindOf(Engine::CMaterial::StaticTypeId()))
        return Engine::CTypedResourceHandle<Engine::CMaterial>();
    return Engine::CTypedResourceHandle<Engine::CMaterial>(handle);
}

// Runs _Draw(material) in world coordinates with the overlay material, its
// flags set to _uFlags for the call; nothing without the material.
template <typename TDraw>
void DrawOverlay(Engine::CRenderer& _Renderer, uint32_t _uFlags, TDraw _Draw)
{
    const Engine::CTypedResourceHandle<Engine::CMaterial> material = DeckActorOverlayMaterial();
    if (!material.IsValid())
        return;
    _Renderer.PushModelMatrix();
    // The callers pass positions taken from the map, so the current model matrix must not apply to
    // them; the push and pop give it back to the element's own drawing.
    _Renderer.SetModelMatrix(Maths::CMatrix4x4::GetIdentity());
    material->SetFlags(_uFlags);
    _Draw(material);
    // The material is a shared resource, so the flags must not stay set for its other users. They
    // go back to 0, not to the value they had before the call.
    material->SetFlags(0);
    _Renderer.PopModelMatrix();
}
} // namespace

CTDActorFromDeck::CTDActorFromDeck(const DeckTemplateHandle& _Template)
    : CTDActor(TemplateHandle(_Template)), m_DeckTemplate(_Template)
{
}

// Defined here, where the deck template's full definition is included; the header only
// forward-declares it.
CTDActorFromDeck::~CTDActorFromDeck() = default;

bool CTDActorFromDeck::Update(float _fDt)
{
    // When the actor's update answers false the timer is left as it was, and the false is passed
    // on.
    if (!CTDActor::Update(_fDt))
        return false;
    // ShowRange sets 0, so a step of 0.016 gives -0.016 and the overlay ends. Once negative the
    // timer is no longer lowered, and a step of 0 leaves the overlay shown.
    if (m_fRangeTimer >= 0.0f)
        m_fRangeTimer -= _fDt;
    return true;
}

void CTDActorFromDeck::Render(Engine::CRenderer& _Renderer)
{
    if (m_bHeld)
    {
        // The field's pass: the range, under what covers the field; the
        // element and its tile come above it all (RenderHeld).
        if (!m_bRenderingHeld)
        {
            // The second pass does not draw the range again, so this is the only place a held
            // element shows it.
            if (m_fRangeTimer >= 0.0f)
                RenderRangeOverlay(_Renderer);
            return;
        }
        if (m_bRefusalShown)
            RenderRefusal(_Renderer);
        CTDActor::Render(_Renderer);
        return;
    }
    if (m_bRefusalShown)
        RenderRefusal(_Renderer);
    if (m_fRangeTimer >= 0.0f)
        RenderRangeOverlay(_Renderer);
    CTDActor::Render(_Renderer);
}

void CTDActorFromDeck::RenderHeld(Engine::CRenderer& _Renderer)
{
    // The second test stops a nested call from starting the pass again while Render is running
    // below.
    if (!m_bHeld || m_bRenderingHeld)
        return;
    _Renderer.PushModelMatrix();
    // The map's transformation is multiplied in here because the holder calls this outside the
    // field's pass. Without a map the current matrix is used as it is.
    if (const CMap* pMap = GetMap())
        _Renderer.SetModelMatrix(_Renderer.GetModelMatrix() * pMap->GetTransform());
    m_bRenderingHeld = true;
    // Render is virtual, so a kind's override takes part in this pass too; the flag sends the base
    // version past its early return.
    Render(_Renderer);
    m_bRenderingHeld = false;
    _Renderer.PopModelMatrix();
}

bool CTDActorFromDeck::CanBePlacedOnTile(const CMapData::TileCoordinates& /*_Tile*/, uint8_t /*_uFlags*/) const
{
    return true;
}

uint32_t CTDActorFromDeck::GetCost() const
{
    return m_DeckTemplate.IsValid() ? m_DeckTemplate->GetCost() : 0u;
}

void CTDActorFromDeck::Remove()
{
    // The states are left first, while the element is whole, and OnRemoved runs before the parent
    // may delete it. Without a parent both have still run, but the element stays and only a
    // warning is logged.
    PopAllStates();
    OnRemoved();
    if (Base::CActor* pParent = GetParent())
    {
        pParent->DestroyChild(this);
        return;
    }
    Base::CLogger::GetInstance().Log("A deck element of the template \"" + DeckActorTemplateName(m_DeckTemplate) +
                                         "\" is removed without a parent to destroy it",
                                     Base::LogLevel::Warning);
}

void CTDActorFromDeck::GenerateCog()
{
    if (!IsActive() || !m_DeckTemplate.IsValid() || !m_DeckTemplate->GetGearTemplate().IsValid() ||
        !CanGenerateCog())
        return;
    Base::CActor* pParent = GetParent();
    ILevelServices* pLevel = GetLevelServices();
    CTDActorManager* pManager = pLevel ? pLevel->GetActorManager() : nullptr;
    if (!pParent || !pManager)
    {
        // Names the parent when both are missing, and the actor manager only when the parent is
        // there.
        Base::CLogger::GetInstance().Log("The deck element of \"" + DeckActorTemplateName(m_DeckTemplate) +
                                             "\" has no " + (pParent ? "actor manager" : "parent") +
                                             ": no gear is given back",
                                         Base::LogLevel::Warning);
        return;
    }
    // Without a gear the element is not destroyed, so a failed creation leaves it in play.
    CGear* pGear = pManager->CreateGear(m_DeckTemplate->GetGearTemplate());
    if (!pGear)
        return;
    pParent->AddChild(pGear);
    pGear->SetPosition(GetPosition());
    pGear->Activate();
    pGear->SetMap(GetMap());
    // Entered after the gear has its parent, position and map, so the state can rely on them.
    // Destroy comes last because the position and the map are read from this element.
    pGear->ChangeState<CGearSpawnFromTowerState>(CGearStateParams(pGear));
    Destroy();
}

void CTDActorFromDeck::RenderRangeOverlay(Engine::CRenderer& _Renderer)
{
    const uint32_t uRange = GetRange();
    CMap* pMap = GetMap();
    if (uRange == 0 || !pMap)
        return;
    // Quads are built from the tile centre outwards: a 64 by 48 tile gives a half of (32, 24), so
    // a centre at (96, 72) fills (64, 48) to (128, 96).
    const Maths::CFloat2 vHalfTile(pMap->GetTileWidth() * 0.5f, pMap->GetTileHeight() * 0.5f);
    const Maths::CColor color(0.2f, 0.2f, 0.3f, 0.2f);
    DrawOverlay(_Renderer, 1,
                [&](const Engine::CTypedResourceHandle<Engine::CMaterial>& _Material)
                {
                    // The rows and columns are walked in signed arithmetic, clipped to the grid.
                    pMap->ForEachTileInRadius(GetPosition(), float(uRange),
                                              [&](uint8_t _uColumn, uint8_t _uRow)
                                              {
                                                  // The walk hands over the column first, while
                                                  // GetTileCenter takes the row first.
                                                  const Maths::CFloat2 vCenter = pMap->GetTileCenter(_uRow, _uColumn);
                                                  _Renderer.DrawQuad(
                                                      Maths::CRect(vCenter - vHalfTile, vCenter + vHalfTile),
                                                      _Material, color);
                                              });
                });
}

void CTDActorFromDeck::RenderRefusal(Engine::CRenderer& _Renderer)
{
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    const CMapData::TileCoordinates tile = pMap->GetTileCoordinates(GetPosition(), false);
    // An element in hand can be off the grid, so the tile is tested before its rectangle is asked
    // for.
    if (!pMap->IsInside(tile))
        return;
    const Maths::CColor red(0.9f, 0.1f, 0.1f, 0.45f);
    DrawOverlay(_Renderer, 0,
                [&](const Engine::CTypedResourceHandle<Engine::CMaterial>& _Material)
                { _Renderer.DrawQuad(pMap->GetTileRect(tile.second, tile.first), _Material, red); });
}

const Base::CString& CTDActorFromDeck::GetName() const
{
    return DeckText<&CTDActorFromDeckTemplate::GetNameIdentifier>(m_DeckTemplate);
}

const Base::CString& CTDActorFromDeck::GetDescription() const
{
    return DeckText<&CTDActorFromDeckTemplate::GetDescriptionIdentifier>(m_DeckTemplate);
}

const Base::CString& CTDActorFromDeck::GetDamageText() const
{
    return DeckText<&CTDActorFromDeckTemplate::GetDamageIdentifier>(m_DeckTemplate);
}

const Base::CString& CTDActorFromDeck::GetRangeText() const
{
    return DeckText<&CTDActorFromDeckTemplate::GetRangeIdentifier>(m_DeckTemplate);
}

const Base::CString& CTDActorFromDeck::GetRateText() const
{
    return DeckText<&CTDActorFromDeckTemplate::GetRateIdentifier>(m_DeckTemplate);
}

const Base::CString& CTDActorFromDeck::GetCooldownText() const
{
    return DeckText<&CTDActorFromDeckTemplate::GetCooldownIdentifier>(m_DeckTemplate);
}

const Base::CString& CTDActorFromDeck::GetCostText() const
{
    return DeckText<&CTDActorFromDeckTemplate::GetCostIdentifier>(m_DeckTemplate);
}

const Base::CFileName& CTDActorFromDeck::GetSkinName() const
{
    if (!m_DeckTemplate.IsValid() || !m_DeckTemplate->GetSkin().IsValid())
        return DeckActorEmptyFileName();
    return m_DeckTemplate->GetSkin()->GetFileName();
}

void CTDActorFromDeck::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    // Names are appended, so what the caller or a derived kind has already listed is kept.
    for (const char* pName :
         {BarnAnimation, PreviewAnimation, CursorAnimation, SnapOnAnimation, SnapOffAnimation})
        _Names.emplace_back(pName);
}

const Base::CFileName& CTDActorFromDeck::GetPreviewAnimationName() const
{
    if (!m_DeckTemplate.IsValid())
        return DeckActorEmptyFileName();
    // The handle may be invalid when the template has no such animation, so it is tested before
    // the file name is read.
    const CTDActorTemplate::AnimationHandle& preview =
        m_DeckTemplate->GetAnimation(Base::CString(PreviewAnimation));
    return preview.IsValid() ? preview->GetFileName() : DeckActorEmptyFileName();
}
} // namespace TD

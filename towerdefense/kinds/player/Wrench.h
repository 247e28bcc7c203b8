#pragma once

// TD::CWrench: the scrapper, which takes placed deck elements apart. With the
// scrapper in hand, a left release over a tile of the grid scraps the towers
// registered there (those with collision data only when it holds the pointer),
// or, when no tower was taken, every deck object of the tile. Each element
// taken gives its cog back (CTDActorFromDeck::GenerateCog: a gear where it
// stood, then its destruction, unless it has no gear or refuses) and raises
// Scrapped once; the hand drops the scrapper on the first one.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/field/MapData.h"

#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Event.h"

namespace TD
{
class CWrench : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CWrench, CPlayerSkill)

    using ScrappedSignature = void(CWrench*);
    using ScrappedSubscriber = Base::CEventSubscriber<ScrappedSignature>;

    CWrench() = default;
    ~CWrench() override = default;

    // Left: scraps on the tile under the mouse (when it lies in the grid);
    // handled. Other buttons: not handled. Presses are not handled.
    bool OnMouseButtonUp(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    // The scrapper's cursor, unless locked.
    void OnGrabbed() override;
    void VisitTower(CTower* _pTower) override;
    void VisitDeckObject(CDeckObject* _pDeckObject) override;
    // Scraps on the pointer tile.
    void OnAction() override;

    // Raised once per element scrapped.
    ZK_EVENT_ACCESSORS(Scrapped, ScrappedSubscriber)
    void RaiseScrapped() { m_EventScrapped.Raise(this); }

    const CMapData::TileCoordinates& GetPointerTile() const { return m_PointerTile; }
    const Maths::CFloat2& GetPointerPosition() const { return m_vPointerPosition; }

private:
    Base::CEvent<ScrappedSignature> m_EventScrapped;
    CMapData::TileCoordinates m_PointerTile{255, 255};
    Maths::CFloat2 m_vPointerPosition;
    Engine::CTypedResourceHandle<Engine::CSkinData> m_CursorSkin;
    Engine::CTypedResourceHandle<Engine::CAnimation> m_CursorAnimation;
};
} // namespace TD

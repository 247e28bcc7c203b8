#pragma once

// TD::CDrill: the drill deck object (factory name "Drill"). It is put only
// on a tile holding an obstacle that the zapper cannot destroy and whose
// template names the drill's own template file as its "DestructingObject".
// After "Setup" it plays "Drilling" and starts that obstacle's hit flash,
// which the obstacle then keeps going by itself and which takes it apart
// step by step. When the obstacle is destroyed the drill goes through the
// deck object's destruction. Scrapped or vacuumed first, it stops the flash
// and lets the obstacle be (it keeps the levels it lost). An obstacle that
// is gone by the end of "Setup" leaves the drill without target.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/objects/DeckObject.h"

#include "foundation/Event.h"
#include "foundation/WeakPtr.h"

namespace TD
{
class CObstacle;
class CTDObject;

class CDrill : public CDeckObject
{
    ZK_DECLARE_TYPE(CDrill, CDeckObject)

    explicit CDrill(const DeckObjectTemplateHandle& _Template);
    // Leaves the obstacle's event.
    ~CDrill() override;

    // The deck object's; false while a state is current.
    bool Update(float _fDt) override;
    // Stops drilling.
    void OnVacuumed() override;
    // An obstacle on the tile that the drill may take apart.
    bool CanBePlacedOnTile(const CMapData::TileCoordinates& _Tile, uint8_t _uFlags) const override;
    // The deck object's, then stops drilling.
    void Destroy() override;
    // The base, "Drilling", then the target's flash.
    void OnSetupEnded() override;
    // The deck object's names and the ones it plays by name.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;

    // The target's Destroyed: the destruction state.
    void OnObstacleDestroyed();
    CObstacle* GetTarget() const { return m_pTarget.Get(); }

private:
    // The obstacle the drill may take apart, or null.
    CObstacle* AsDrillable(CTDObject* _pObject) const;
    CObstacle* FindDrillable(const CMapData::TileCoordinates& _Tile) const;
    // The flash stopped and the event left, when there is a target.
    void StopDrilling();

    Base::CEventMemberSubscriber<CDrill, void()> m_DestroyedSubscriber;
    Base::CWeakPtr<CObstacle> m_pTarget;
};

using CDrillFactory = CTDActorFactoryOf<CDrill, CDeckObjectTemplate>;
} // namespace TD

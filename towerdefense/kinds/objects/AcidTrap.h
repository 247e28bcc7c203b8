#pragma once

// TD::CAcidTrap: the acid trap deck object (factory name "AcidTrap"). After
// "Setup" it waits ("Idle") on its tile until a creep filed on that tile
// touches the tile with its footprint; then it leaves an acid zone
// (AcidZone.h) where it stands, plays "Explosion" and, once that has played,
// goes. It triggers once: creeps that come during "Explosion" make no second
// zone. Its timers run only while no state is current.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/objects/DeckObject.h"

namespace TD
{
class CAcidTrap : public CDeckObject
{
    ZK_DECLARE_TYPE(CAcidTrap, CDeckObject)

    explicit CAcidTrap(const DeckObjectTemplateHandle& _Template) : CDeckObject(_Template) {}
    ~CAcidTrap() override = default;

    bool Update(float _fDt) override;
    // The deck object's, then the tile under it (also when it is put on a map
    // where it stands).
    void OnAddedToMap() override;
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    // The base, then "Idle".
    void OnSetupEnded() override;
    // The deck object's names and the ones it plays by name.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;

    // Triggers the trap when a creep on its tile touches the tile.
    void CheckCreepOnTile();
    // The acid zone, "Explosion" and its length as the end timer.
    void Trigger();
    bool IsTriggered() const { return m_fEndTimer >= 0.0f; }
    const CMapData::TileCoordinates& GetTile() const { return m_Tile; }

private:
    float m_fEndTimer = -1.0f;
    CMapData::TileCoordinates m_Tile{0, 0};
};

using CAcidTrapFactory = CTDActorFactoryOf<CAcidTrap, CDeckObjectTemplate>;
} // namespace TD

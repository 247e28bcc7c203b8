#pragma once

// TD::CMine: a deck object that arms itself, rises out of the ground and then
// waits on its tile until a creep steps onto it; it damages that one creep
// (the nearest when several stand there) and disappears.
//
// Tuning (game parameters): 26 the arming time in seconds, read when the mine
// is made; 27 the damage dealt to the creep hit.
//
// Life: "Setup" (the deck object's), "Activating" while the arming time runs
// (drawn on the buried layer: the top two bits of its render key read 01),
// "Rising", "Activated" (waiting), "Explosion", then removed. A creep that
// crosses the mine before it is activated is not hit. Its kind timers run
// only while no state is current.

#include "towerdefense/field/MapData.h"
#include "towerdefense/kinds/objects/DeckObject.h"

#include "foundation/WeakPtr.h"

namespace TD
{
class CCreep;

class CMine : public CDeckObject
{
    ZK_DECLARE_TYPE(CMine, CDeckObject)

    explicit CMine(const DeckObjectTemplateHandle& _Template);
    ~CMine() override = default;

    // Arming, rising, waiting and the explosion; false once removed.
    bool Update(float _fDt) override;
    // The deck object's registration, then the tile under the mine.
    void OnAddedToMap() override;
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    // The deck object's key; on the buried layer until the mine has risen.
    void UpdateRenderDepth() override;
    // Base, then "Activating".
    void OnSetupEnded() override;
    // The deck object's names and the ones it plays by name.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;

    // The nearest creep on the mine's tile whose rectangle meets the tile
    // becomes the target and the mine explodes at once.
    void SeekTarget();
    // "Explosion" (its length becomes the animation timer) and game parameter
    // 27 dealt to the target.
    void Explode();

    bool IsActivated() const { return m_bActivated; }
    bool HasRisen() const { return m_bRisen; }
    float GetArmingTime() const { return m_fArmingTime; }
    const CMapData::TileCoordinates& GetTile() const { return m_Tile; }

private:
    void UpdateTile();

    float m_fArmingTime = 0.0f;
    // -1 when no timed animation runs.
    float m_fAnimationTime = -1.0f;
    Base::CWeakPtr<CCreep> m_pTarget;
    CMapData::TileCoordinates m_Tile{0, 0};
    bool m_bActivated = false;
    bool m_bRisen = false;
};
} // namespace TD

#pragma once

// TD::CExplosiveBarrel: a deck object the player sets off with the zapper.
// Zapped without a break for game parameter 58 seconds (its flash time), it
// explodes: it plays "Explosion", sends a shock wave (TD::CShockWave, the
// template of game resource path 12) along the path toward each neighbour
// tile that is a path tile (row - 1, row + 1, column - 1, column + 1) and
// raises Exploded with its chain depth (0 when the zapper set it off, n + 1
// when the wave of a depth-n explosion did). A creep that steps onto the
// barrel first knocks it over: the nearest creep on its tile is stunned for
// 0.2 s and the barrel plays "Destruction", without waves or event.
//
// Once it ends (explosion or knock-over) the barrel is removed when its end
// time, counted from the first ending, reaches the length of its latest end
// animation; a wave may set it off again meanwhile. A barrel whose state
// machine is inactive (the builder's preview) never explodes. Its kind
// timers run only while no state is current.

#include "towerdefense/field/MapData.h"
#include "towerdefense/kinds/objects/DeckObject.h"

#include "foundation/Event.h"

#include <cstdint>

namespace TD
{
class CExplosiveBarrel : public CDeckObject
{
    ZK_DECLARE_TYPE(CExplosiveBarrel, CDeckObject)

    using ExplodedSignature = void(CExplosiveBarrel*, uint32_t);
    using ExplodedSubscriber = Base::CEventSubscriber<ExplodedSignature>;

    explicit CExplosiveBarrel(const DeckObjectTemplateHandle& _Template);
    ~CExplosiveBarrel() override = default;

    // See the file comment; false once removed.
    bool Update(float _fDt) override;
    // The deck object's registration, then the tile under the barrel.
    void OnAddedToMap() override;
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    // The deck element, then the flash pass while zapped.
    void Render(Engine::CRenderer& _Renderer) override;
    // Base, then "Idle".
    void OnSetupEnded() override;
    // The deck object's names and the ones it plays by name.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // Starts the flash ("Zapped" on the first frame of a zap, unless the
    // barrel is ending); a hit.
    bool OnZapped() override;

    // See the file comment.
    void Explode(uint32_t _uChainDepth);
    // Knocks the barrel over when a creep stands on its tile.
    void CheckCreepOnTile();

    const CMapData::TileCoordinates& GetTile() const { return m_Tile; }
    // -1 until the barrel ends.
    float GetEndAnimationLength() const { return m_fEndAnimationLength; }
    float GetEndTime() const { return m_fEndTime; }

    ZK_EVENT_ACCESSORS(Exploded, ExplodedSubscriber)

private:
    void UpdateTile();
    void LaunchShockWaves(uint32_t _uChainDepth);
    // Toward the neighbour cell (a coordinate of -1 arrives as 255: outside).
    void LaunchShockWave(uint8_t _uColumn, uint8_t _uRow, uint32_t _uChainDepth);

    Base::CEvent<ExplodedSignature> m_EventExploded;
    CMapData::TileCoordinates m_Tile{0, 0};
    float m_fEndAnimationLength = -1.0f;
    float m_fEndTime = 0.0f;
};
} // namespace TD

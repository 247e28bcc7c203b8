#pragma once

// TD::CShockWave: the wave an exploding barrel sends along the path. Placed
// at the centre of the barrel's tile, it runs straight in its direction at
// game parameter 59 tiles per second. Each update it sweeps the stretch it
// covered since the last one: every creep there is zapped and takes game
// parameter 60 once, every obstacle on the tiles crossed is knocked to its
// last level, and every other barrel there is set off with the wave's chain
// depth + 1 (never the wave's own barrel). It is removed when its next step
// would leave the grid or the path. The tools ignore it; it draws as a game
// actor with the render key | 0x18000, and only its state machine and
// children run (no modifiers, no flash).

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/field/MapData.h"

#include <cstdint>
#include <set>

namespace TD
{
class CExplosiveBarrel;

class CShockWave : public CTDActor
{
    ZK_DECLARE_TYPE(CShockWave, CTDActor)

    using CTDActor::CTDActor;
    ~CShockWave() override = default;

    // See the file comment; false once removed.
    bool Update(float _fDt) override;
    void Accept(CPlayerSkill* /*_pTool*/) override {}
    void ChangeToDefaultState() override {}
    // At the centre of the start tile; joins the map's drawing list.
    void OnAddedToMap() override;
    void UpdateRenderDepth() override;

    void SetChainDepth(uint32_t _uChainDepth) { m_uChainDepth = _uChainDepth; }
    uint32_t GetChainDepth() const { return m_uChainDepth; }
    // Plays "Idle" followed by dx and dy ("Idle-10", "Idle10", "Idle0-1",
    // "Idle01") and keeps the source, the start tile and the direction (each
    // component -1, 0 or 1, one of them non-zero).
    void Launch(const CExplosiveBarrel* _pSource, const CMapData::TileCoordinates& _StartTile,
                const Maths::CFloat2& _vDirection);
    // The names of the four directions a barrel launches waves in (one to
    // each edge neighbour of its tile).
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;

    const Maths::CFloat2& GetDirection() const { return m_vDirection; }
    const CExplosiveBarrel* GetSource() const { return m_pSource; }

private:
    void HitTiles();
    void HitCreeps(uint8_t _uRow, uint8_t _uColumn, const Maths::CRect& _Swept);
    void HitObstacles(uint8_t _uRow, uint8_t _uColumn);
    void HitBarrels(uint8_t _uRow, uint8_t _uColumn);
    // Pops the states, leaves the map's drawing list and has the parent
    // destroy the wave.
    void Vanish();

    // Compared by identity only, never used.
    const CExplosiveBarrel* m_pSource = nullptr;
    std::set<const CTDActor*> m_HitSet;
    Maths::CFloat2 m_vPrevious;
    CMapData::TileCoordinates m_StartTile{0, 0};
    Maths::CFloat2 m_vDirection;
    uint32_t m_uChainDepth = 0;
};
} // namespace TD

#pragma once

// TD::CWaterCan: the water can deck object (factory name "WaterCan"). It is
// put only on a tile where exactly one tower stands and that tower is down;
// it has no setup state: activated, it plays "Water", and in every update
// while that one tower on its tile is down it ends the tower's down time.
// Once no down tower is left on its tile and "Water" has played, it goes.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/objects/DeckObject.h"

namespace TD
{
class CTower;

class CWaterCan : public CDeckObject
{
    ZK_DECLARE_TYPE(CWaterCan, CDeckObject)

    explicit CWaterCan(const DeckObjectTemplateHandle& _Template) : CDeckObject(_Template) {}
    ~CWaterCan() override = default;

    bool Update(float _fDt) override;
    // "Water", its length kept, elapsed 0.
    void OnActivate() override;
    // Nothing: no setup state.
    void ChangeToDefaultState() override {}
    // The deck object's names but "Setup" (it has none), and its own.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // The deck object's, then the tile under it (also when it is put on a map
    // where it stands).
    void OnAddedToMap() override;
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    // Exactly one tower stands on the tile and it is down.
    bool CanBePlacedOnTile(const CMapData::TileCoordinates& _Tile, uint8_t _uFlags) const override;

    float GetWaterLength() const { return m_fWaterLength; }
    float GetElapsed() const { return m_fElapsed; }

private:
    // The one tower of the tile (column, row) when it is down; else null.
    CTower* FindDownTower(const CMapData::TileCoordinates& _Tile) const;

    float m_fWaterLength = 0.0f;
    float m_fElapsed = 0.0f;
    CMapData::TileCoordinates m_Tile{0, 0};
};

using CWaterCanFactory = CTDActorFactoryOf<CWaterCan, CDeckObjectTemplate>;
} // namespace TD

#pragma once

// TD::TileUnder: the cell under a position, held inside the grid (the map's
// clamped tile query stops at the row and column counts, one past the last
// cell), and the creep nearest to a position among those filed on a cell
// whose rectangle overlaps it. Used by the deck objects that watch the tile
// they stand on.

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/creeps/Creep.h"

#include <algorithm>

namespace TD
{
inline CMapData::TileCoordinates TileUnder(const CMap& _Map, const Maths::CFloat2& _vPosition)
{
    const CMapData::TileCoordinates tile = _Map.GetTileCoordinates(_vPosition, true);
    const uint8_t uLastColumn = _Map.GetWidth() > 0 ? uint8_t(_Map.GetWidth() - 1) : 0;
    const uint8_t uLastRow = _Map.GetHeight() > 0 ? uint8_t(_Map.GetHeight() - 1) : 0;
    return {std::min(tile.first, uLastColumn), std::min(tile.second, uLastRow)};
}

// The first of the nearest, in the tile's order; null when none overlaps it.
inline CCreep* NearestCreepOnTile(const CMap& _Map, const CMapData::TileCoordinates& _Tile,
                                  const Maths::CFloat2& _vPosition)
{
    const uint8_t uRow = _Tile.second;
    const uint8_t uColumn = _Tile.first;
    const Maths::CRect tile = _Map.GetTileRect(uRow, uColumn);
    CCreep* pNearest = nullptr;
    float fNearest = 0.0f;
    for (CCreep* pCreep : _Map.GetCreepsOnTile(uRow, uColumn))
    {
        if (!pCreep->IntersectsWorldRect(tile))
            continue;
        const Maths::CFloat2 vOffset = pCreep->GetPosition() - _vPosition;
        const float fDistance = vOffset.x * vOffset.x + vOffset.y * vOffset.y;
        if (!pNearest || fDistance < fNearest)
        {
            pNearest = pCreep;
            fNearest = fDistance;
        }
    }
    return pNearest;
}
} // namespace TD

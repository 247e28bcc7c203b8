#pragma once

// TD::TileUnder: the cell under a position, held inside the grid (the map's
// clamped tile query stops at the row and column counts, one past the last
// cell). Used by the deck objects that watch the tile they stand on.

#include "towerdefense/level/Map.h"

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
} // namespace TD

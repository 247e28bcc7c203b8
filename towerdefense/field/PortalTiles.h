#pragma once

// The portal tiles of a map, where teleported cows and creeps come out.

#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"

#include <cstdint>

namespace TD
{
// Calls _Visit(row, column) for every tile flagged "PortalDummy", in row order,
// except the tile under _vOwn (the one the actor went in at, taken before the
// first call); stops at the first call that answers false.
template <class TVisit>
void ForEachOtherPortalTile(const CMap& _Map, const Maths::CFloat2& _vOwn, TVisit&& _Visit)
{
    const bool bOnGrid = _Map.GetTileAt(_vOwn) != nullptr;
    const CMap::TileCoordinates own = _Map.GetTileCoordinates(_vOwn, false);
    for (uint32_t uRow = 0; uRow < _Map.GetHeight(); ++uRow)
    {
        for (uint32_t uColumn = 0; uColumn < _Map.GetWidth(); ++uColumn)
        {
            if (bOnGrid && uRow == own.second && uColumn == own.first)
                continue;
            const CTile* pTile = _Map.GetTile(uint8_t(uRow), uint8_t(uColumn));
            if (!pTile || !pTile->HasFlag(GetTileFlagPortalDummy()))
                continue;
            if (!_Visit(uRow, uColumn))
                return;
        }
    }
}
} // namespace TD

#pragma once

// The portal tiles of a map, where teleported cows and creeps come out, and
// the way out a walker on the map's paths takes through them.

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

// Where a walker that goes into the portal at _vOwn comes out: the other
// portal tile that brings it nearest the end of its way. Escaping, its way
// is the ToMainEntrance path (to the exit); going in, any entrance's path (to
// the grab point they all end at). _fOwnLeft is the length of the way it
// still has to walk where it stands (infinite when it stands on no path of
// its way, as a carrier put on an inbound path does). A tile counts only
// when a path of that way lies under its centre and leaves less to walk than
// _fOwnLeft (by half a unit at least); of equals, the later tile in row
// order. False when no portal leads further (the walker does not go in).
struct SPortalWayOut
{
    const Maths::CLinearSpline* m_pPath = nullptr;
    // The distance on that path of the tile's centre.
    float m_fDistance = -1.0f;
    uint32_t m_uRow = 0;
    uint32_t m_uColumn = 0;
};
bool FindPortalWayOut(const CMap& _Map, const Maths::CFloat2& _vOwn, bool _bEscaping, float _fOwnLeft,
                      SPortalWayOut& _WayOut);

// What the walker on the path at the distance still has to walk of its way
// (escaping or going in, as FindPortalWayOut takes it): the rest of its path
// when that path is of its way, else infinite.
float PortalWayLeft(const CMap& _Map, const Maths::CLinearSpline* _pPath, float _fDistance, bool _bEscaping);
} // namespace TD

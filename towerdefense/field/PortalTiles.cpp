/*
 * Picks the portal tile from which a walker has the least way left, by measuring each tile's
 * centre along the paths that lead where it is going. The same measure, path length minus
 * distance, gives the walker's own remainder, so the two can be compared directly.
 */
#include "towerdefense/field/PortalTiles.h"

#include "towerdefense/field/MapData.h"

#include <limits>
#include <vector>

namespace TD
{
namespace
{
// A way out must save at least this much walk (a hair's rounding aside).
constexpr float WayOutMinimum = 0.5f;
} // namespace

// _WayOut is written only when a tile qualifies, so it keeps its old content when the answer is
// false.
bool FindPortalWayOut(const CMap& _Map, const Maths::CFloat2& _vOwn, bool _bEscaping, float _fOwnLeft,
                      SPortalWayOut& _WayOut)
{
    // The paths of the way: the road to the exit, or every entrance's.
    std::vector<const Maths::CLinearSpline*> paths;
    if (_bEscaping)
        paths.push_back(&_Map.GetToMainEntranceSpline());
    else
    {
        const CMapData& data = *_Map.GetMapData();
        // The count includes the main entrance: with two secondary ones, index 2 falls past them
        // and yields it.
        for (uint32_t i = 0; i < data.GetEntranceCount(); ++i)
            if (const Maths::CLinearSpline* pPath = data.FindPath(data.GetEntrance(i).GetID()))
                paths.push_back(pPath);
    }
    bool bFound = false;
    // A remainder of 10 sets the limit to 9.5; an infinite one stays infinite, so any tile on a
    // path qualifies.
    float fBestLeft = _fOwnLeft - WayOutMinimum;
    ForEachOtherPortalTile(
        _Map, _vOwn,
        [&](uint32_t _uRow, uint32_t _uColumn)
        {
            const Maths::CFloat2 vCentre = _Map.GetTileCenter(uint8_t(_uRow), uint8_t(_uColumn));
            for (const Maths::CLinearSpline* pPath : paths)
            {
                const float fDistance = pPath->GetDistanceOfPoint(vCentre);
                if (fDistance < 0.0f)
                    continue;
                const float fLeft = pPath->GetLength() - fDistance;
                // Only a longer rest is rejected, so an equal one replaces the earlier find.
                if (fLeft > fBestLeft)
                    continue;
                bFound = true;
                fBestLeft = fLeft;
                _WayOut = SPortalWayOut{pPath, fDistance, _uRow, _uColumn};
            }
            return true;
        });
    return bFound;
}

float PortalWayLeft(const CMap& _Map, const Maths::CLinearSpline* _pPath, float _fDistance, bool _bEscaping)
{
    // The path is recognised by address, so a copy of the ToMainEntrance path would count as an
    // entrance path.
    if (!_pPath || (_pPath == &_Map.GetToMainEntranceSpline()) != _bEscaping)
        return std::numeric_limits<float>::infinity();
    return _pPath->GetLength() - _fDistance;
}
} // namespace TD

#pragma once

// TD::IFieldOccupant: what the map asks of an actor it files on its tiles
// (CTDActor implements it): where it stands, the box its footprint is taken
// from, whether it is a creep objective, what the map draws of it, and the
// bookkeeping the map keeps in it while it is registered. The map knows the
// kinds (creeps, cows, towers, field and deck objects) only by name: it keeps
// their lists and never calls them.

#include "foundation/2DVector.h"
#include "foundation/Rect.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace TD
{
class CMap;
class CTDActor;
class ICreepObjective;
class IRenderableByMap;

class IFieldOccupant
{
public:
    // Kept by the map the occupant is registered on (registration runs at
    // every move, so the map finds the occupant's tiles here without a
    // look-up): that map, and the cells the footprint covers there, with the
    // span of tiles (first and last column and row) they were taken from.
    struct SRegistration
    {
        const CMap* m_pOn = nullptr;
        std::vector<uint32_t> m_Cells;
        std::pair<std::pair<uint8_t, uint8_t>, std::pair<uint8_t, uint8_t>> m_Span;
        bool m_bSpanValid = false;
    };

    virtual SRegistration& GetFieldRegistration() = 0;
    // The actor the map lists (GetActorsOnTile), draws and asks the rest of.
    virtual CTDActor* GetFieldActor() = 0;
    virtual IRenderableByMap* GetFieldRenderable() = 0;
    // Null when the occupant is no creep objective.
    virtual ICreepObjective* GetCreepObjective() = 0;
    virtual Maths::CFloat2 GetFieldPosition() const = 0;
    // False without collision data (the footprint is then the tile of the
    // position); else the bounding box and the pivot it is placed by.
    virtual bool GetFieldFootprint(Maths::CRect& _Box, Maths::CFloat2& _vPivot) const = 0;
    // A gear: the map raises CogGenerated when it is registered.
    virtual bool IsCog() const { return false; }

protected:
    ~IFieldOccupant() = default;
};
} // namespace TD

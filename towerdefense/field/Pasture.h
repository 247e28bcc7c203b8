#pragma once

// TD::CPasture: a tile where a cow grazes. The map builds one for every tile
// flagged "Pasture": the tile, its centre, its id (row x columns + column) and
// the cow that holds it (its creep-objective part; null while free).

#include "foundation/2DVector.h"
#include "foundation/TypeId.h"

#include <cstdint>

namespace TD
{
class CTile;
class ICreepObjective;

class CPasture
{
    ZK_DECLARE_ROOT_TYPE(CPasture)

    CPasture() = default;
    CPasture(const CPasture&) = default;
    CPasture& operator=(const CPasture&) = default;
    virtual ~CPasture() = default;

    // id := row x columns + column.
    void SetCoordinates(uint8_t _uRow, uint8_t _uColumn, uint8_t _uColumns)
    {
        m_uId = uint32_t(_uRow) * _uColumns + _uColumn;
    }
    uint32_t GetID() const { return m_uId; }

    CTile* GetTile() const { return m_pTile; }
    void SetTile(CTile* _pTile) { m_pTile = _pTile; }
    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    void SetPosition(const Maths::CFloat2& _vPosition) { m_vPosition = _vPosition; }
    ICreepObjective* GetOccupant() const { return m_pOccupant; }
    void SetOccupant(ICreepObjective* _pOccupant) { m_pOccupant = _pOccupant; }

private:
    CTile* m_pTile = nullptr;
    Maths::CFloat2 m_vPosition;
    ICreepObjective* m_pOccupant = nullptr;
    uint32_t m_uId = 0;
};
} // namespace TD

#pragma once

// TD::CMapEntrance: an entrance of the map, where creeps come in: the entrance
// tile, the world position of its centre and its id (row x columns + column),
// by which entrances are ordered and their paths are keyed.

#include "foundation/2DVector.h"
#include "foundation/TypeId.h"

#include <cstdint>

namespace TD
{
class CTile;

class CMapEntrance
{
    ZK_DECLARE_ROOT_TYPE(CMapEntrance)

    CMapEntrance() = default;
    CMapEntrance(const CMapEntrance&) = default;
    CMapEntrance& operator=(const CMapEntrance&) = default;
    virtual ~CMapEntrance() = default;

    // id := row x columns + column; the entrance counts as set from then on.
    void SetCoordinates(uint8_t _uRow, uint8_t _uColumn, uint8_t _uColumns)
    {
        m_uId = uint32_t(_uRow) * _uColumns + _uColumn;
        m_bSet = true;
    }
    bool IsSet() const { return m_bSet; }
    uint32_t GetID() const { return m_uId; }

    CTile* GetTile() const { return m_pTile; }
    void SetTile(CTile* _pTile) { m_pTile = _pTile; }
    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    void SetPosition(const Maths::CFloat2& _vPosition) { m_vPosition = _vPosition; }

    bool operator<(const CMapEntrance& _Other) const { return m_uId < _Other.m_uId; }

private:
    CTile* m_pTile = nullptr;
    Maths::CFloat2 m_vPosition;
    bool m_bSet = false;
    uint32_t m_uId = 0;
};
} // namespace TD

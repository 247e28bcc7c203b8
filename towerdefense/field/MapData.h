#pragma once

// TD::CMapData ("tvkmap"): the map resource of a level. A grid of tiles laid
// over the world rectangle from the position to position + size (x to the
// right, y downwards), the background drawn under everything, an optional
// fence drawn over the actors, the main and secondary entrances and the path
// of each (keyed by entrance id), and the ToMainEntrance path.
//
// Cells are addressed (row, column); a cell's index is row x columns + column.
// A tile is size.x / columns wide and size.y / rows high. A position converts
// to a (column, row) pair of bytes.
//
// Entrances are chosen by index wherever the game picks one: -1 is the main
// entrance, k the k-th secondary entrance in ascending id order.
//
// A cell outside the grid given to GetTile, CreateTile or DestroyTile fails a
// check naming the cell; so does an entrance index or path that does not exist.

#include "towerdefense/field/MapEntrance.h"
#include "towerdefense/field/Tile.h"

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Rect.h"
#include "foundation/Spline.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{
class CMaterial;
}

namespace TD
{
class CMapData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CMapData, Engine::IResource)

    using MaterialHandle = Engine::CTypedResourceHandle<Engine::CMaterial>;
    // (column, row).
    using TileCoordinates = std::pair<uint8_t, uint8_t>;

    // 1 x 1 grid with its one cell empty; everything else zero or empty.
    CMapData();
    ~CMapData() override;
    static CMapData* CreateResource() { return new CMapData(); }

    // Whether every cell holds a tile.
    virtual bool IsGridComplete() const;

    // Rows (along y) and columns (along x).
    uint8_t GetHeight() const { return m_uRows; }
    uint8_t GetWidth() const { return m_uColumns; }

    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    void SetPosition(const Maths::CFloat2& _vPosition) { m_vPosition = _vPosition; }
    void SetPositionX(float _fX) { m_vPosition.x = _fX; }
    void SetPositionY(float _fY) { m_vPosition.y = _fY; }
    const Maths::CFloat2& GetSize() const { return m_vSize; }
    void SetSize(const Maths::CFloat2& _vSize) { m_vSize = _vSize; }
    void SetSizeX(float _fX) { m_vSize.x = _fX; }
    void SetSizeY(float _fY) { m_vSize.y = _fY; }
    float GetTileWidth() const { return m_vSize.x / float(m_uColumns); }
    float GetTileHeight() const { return m_vSize.y / float(m_uRows); }

    const MaterialHandle& GetBackground() const { return m_Background; }
    void SetBackground(const MaterialHandle& _Material) { m_Background = _Material; }
    // The name of the background material; empty when there is none.
    Base::CString GetBackgroundName() const;
    const Maths::CRect& GetBackgroundRect() const { return m_BackgroundRect; }
    // The rectangle's maximum corner becomes its minimum corner + the size.
    void SetBackgroundSize(const Maths::CFloat2& _vSize)
    {
        m_BackgroundRect.m_Max = m_BackgroundRect.m_Min + _vSize;
    }

    // The fence is drawn only when its material is valid.
    const MaterialHandle& GetFence() const { return m_Fence; }
    void SetFence(const MaterialHandle& _Material) { m_Fence = _Material; }
    const Maths::CRect& GetFenceRect() const { return m_FenceRect; }
    void SetFenceRect(const Maths::CRect& _Rect) { m_FenceRect = _Rect; }

    // Paths and entrances.
    const Maths::CLinearSpline& GetToMainEntranceSpline() const { return m_ToMainEntrance; }
    // Replaces the ToMainEntrance path's keys with the other spline's.
    void SetToMainEntranceSpline(const Maths::CSpline& _Spline);
    // -1: the index that names the main entrance.
    static int32_t GetMainEntranceIndex() { return -1; }
    const CMapEntrance& GetMainEntrance() const { return m_MainEntrance; }
    const Maths::CFloat2& GetMainEntrancePosition() const { return m_MainEntrance.GetPosition(); }
    // The main entrance becomes a copy of the record; its path a copy of the spline.
    void SetMainEntrance(const CMapEntrance& _Entrance, const Maths::CLinearSpline& _Path);
    // Inserts the record in id order (an id already present is not added
    // again); the path stored under its id becomes a copy of the spline.
    void AddSecondaryEntrance(const CMapEntrance& _Entrance, const Maths::CLinearSpline& _Path);
    uint32_t GetSecondaryEntranceCount() const { return uint32_t(m_SecondaryEntrances.size()); }
    // The secondary entrances and the main one.
    uint32_t GetEntranceCount() const { return GetSecondaryEntranceCount() + 1; }
    // The index-th secondary entrance in ascending id order (below the count).
    const CMapEntrance& GetSecondaryEntrance(uint32_t _uIndex) const;
    // The index-th secondary entrance; any index at or past the count (-1
    // among them) gives the main entrance.
    const CMapEntrance& GetEntrance(uint32_t _uIndex) const;
    // The paths stored under the main entrance's id and under the index-th
    // secondary entrance's id; an entrance without a path fails a check.
    const Maths::CLinearSpline& GetMainEntranceSpline() const;
    const Maths::CLinearSpline& GetSecondaryEntranceSpline(uint32_t _uIndex) const;
    // The path stored under an entrance id, or null.
    const Maths::CLinearSpline* FindPath(uint32_t _uEntranceId) const;
    // Empties the ToMainEntrance path, the paths and the secondary entrances
    // (the main entrance record stays).
    void ClearPaths();
    // The path on which the point lies, and the point's distance along it (-1
    // when none; the out argument may be null). With _bToMainEntranceFirst the
    // ToMainEntrance path is asked first; then the entrance paths in ascending
    // entrance id.
    const Maths::CLinearSpline* FindSplineAt(const Maths::CFloat2& _vPoint, float* _pDistance,
                                             bool _bToMainEntranceFirst) const;

    // Tiles.
    // The tile of the cell, or null for an empty cell.
    CTile* GetTile(uint8_t _uRow, uint8_t _uColumn) const;
    // The number of non-empty cells.
    int32_t GetTileCount() const { return m_iTileCount; }
    // A new tile in the cell, which must be empty.
    CTile* CreateTile(uint8_t _uRow, uint8_t _uColumn);
    // Deletes the cell's tile; nothing for an empty cell. Destroying the last
    // tile empties the cell table altogether (rows and columns are kept).
    void DestroyTile(uint8_t _uRow, uint8_t _uColumn);
    // The grid becomes rows x columns empty cells (the tiles it held are deleted).
    void SetLogicSize(uint8_t _uRows, uint8_t _uColumns);
    // Grid editing: a row or column of empty cells is added at the end, or the
    // last one is dropped (its cells must be empty).
    void AddRow();
    void RemoveRow();
    void AddColumn();
    void RemoveColumn();

    // Conversions (single-precision floats, truncation toward zero).
    // The (column, row) under the point: a negative offset gives 255, or 0 with
    // clamping; otherwise the truncated value kept to its low 8 bits, limited
    // to the count (one past the last cell) with clamping.
    TileCoordinates GetTileCoordinates(const Maths::CFloat2& _vPoint, bool _bClamp) const;
    // row x columns + column of the truncated offsets; not checked against the grid.
    uint32_t GetTileIndexAt(const Maths::CFloat2& _vPoint) const;
    // Whether the point lies on the grid (from the position, inclusive, to
    // position + size, exclusive).
    bool IsPointInside(const Maths::CFloat2& _vPoint) const;
    Maths::CFloat2 GetTileCenter(uint8_t _uRow, uint8_t _uColumn) const;
    Maths::CRect GetTileRect(uint8_t _uRow, uint8_t _uColumn) const;

private:
    // The cell's index; a cell outside the cell table fails a check naming it.
    size_t CheckedIndex(uint8_t _uRow, uint8_t _uColumn) const;

    Maths::CRect m_FenceRect;
    MaterialHandle m_Fence;
    CMapEntrance m_MainEntrance;
    // In ascending id order, ids unique.
    std::vector<CMapEntrance> m_SecondaryEntrances;
    std::map<uint32_t, Maths::CLinearSpline> m_Paths;
    Maths::CLinearSpline m_ToMainEntrance;
    std::vector<std::unique_ptr<CTile>> m_Tiles;
    Maths::CFloat2 m_vPosition;
    Maths::CFloat2 m_vSize;
    Maths::CRect m_BackgroundRect;
    MaterialHandle m_Background;
    uint8_t m_uRows = 1;
    uint8_t m_uColumns = 1;
    int32_t m_iTileCount = 0;
};

// How the map's messages name a cell: "(row R, column C)".
Base::CString CellText(uint8_t _uRow, uint8_t _uColumn);
} // namespace TD

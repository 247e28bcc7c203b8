/*
 * Keeps a level's grid as one flat, row-major table of owned tiles, together with the entrances
 * and the paths creeps walk. Calls that address a cell pass through one bounds check, and a
 * running tile count follows each creation and deletion. Entrances stay sorted by id, and their
 * paths sit in a map under the same ids, so an entrance leads to its path by lookup. World points
 * turn into cells by scaling their offset from the grid's corner by cell count over size.
 */
#include "towerdefense/field/MapData.h"

#include "engine/render/Material.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"

#include <algorithm>
#include <cmath>

namespace TD
{
namespace
{
// The cell along one axis of an offset from the grid's corner (see
// GetTileCoordinates): the offset scaled to cells, truncated toward zero.
// Offsets too far for a 32-bit count give 255.
uint8_t ToCoordinate(float _fOffset, uint8_t _uCount, float _fSize, bool _bClamp)
{
    // The negated test also catches NaN, which fails every ordered comparison.
    if (!(_fOffset >= 0.0f))
        return _bClamp ? 0 : 255;
    // With 10 columns over a width of 100, an offset of 25 gives 2.5 and so cell 2.
    const float fCells = _fOffset * float(_uCount) / _fSize;
    uint8_t uCell = 255;
    // Infinity and NaN, as a zero size produces, fail this test and keep 255; the bound also keeps
    // the integer conversion defined.
    if (fCells < 2147483648.0f)
        uCell = uint8_t(int64_t(fCells) & 0xFF);
    if (_bClamp && uCell > _uCount)
        uCell = _uCount;
    return uCell;
}

// Truncation toward zero that never leaves the 64-bit range (NaN gives 0).
int64_t Truncate(float _fValue)
{
    if (!(_fValue == _fValue))
        return 0;
    // Converting a float beyond the 64-bit range is undefined, so both ends are cut off just
    // inside 2^63, about 9.22e18.
    if (_fValue >= 9.2e18f)
        return INT64_MAX;
    if (_fValue <= -9.2e18f)
        return INT64_MIN;
    return int64_t(_fValue);
}
} // namespace

Base::CString CellText(uint8_t _uRow, uint8_t _uColumn)
{
    return "(row " + Base::ConvertToString(_uRow) + ", column " + Base::ConvertToString(_uColumn) + ")";
}

CMapData::CMapData()
{
    // Matches the initial one row and one column, so cell (0, 0) passes CheckedIndex from the
    // start.
    m_Tiles.resize(1);
}

CMapData::~CMapData() = default;

bool CMapData::IsGridComplete() const
{
    return m_iTileCount == int32_t(m_uRows) * int32_t(m_uColumns);
}

Base::CString CMapData::GetBackgroundName() const
{
    return m_Background.IsValid() ? m_Background->GetName() : Base::CString();
}

void CMapData::SetToMainEntranceSpline(const Maths::CSpline& _Spline)
{
    // AppendKeys adds to the keys already there, so the old ones must go first.
    m_ToMainEntrance.Clear();
    m_ToMainEntrance.AppendKeys(_Spline);
}

void CMapData::SetMainEntrance(const CMapEntrance& _Entrance, const Maths::CLinearSpline& _Path)
{
    m_MainEntrance = _Entrance;
    // Overwrites a path already stored under this id; the path of an earlier main entrance with
    // another id stays until ClearPaths.
    m_Paths[_Entrance.GetID()] = _Path;
}

void CMapData::AddSecondaryEntrance(const CMapEntrance& _Entrance, const Maths::CLinearSpline& _Path)
{
    // Finds the first record whose id is not below the new one. With ids 3 and 7, adding 5 inserts
    // before 7; adding 7 again keeps the old record and replaces only its path.
    auto it = std::lower_bound(m_SecondaryEntrances.begin(), m_SecondaryEntrances.end(), _Entrance);
    if (it == m_SecondaryEntrances.end() || it->GetID() != _Entrance.GetID())
        m_SecondaryEntrances.insert(it, _Entrance);
    m_Paths[_Entrance.GetID()] = _Path;
}

const CMapEntrance& CMapData::GetSecondaryEntrance(uint32_t _uIndex) const
{
    ZK_CHECK_AS(_uIndex < m_SecondaryEntrances.size(), "_uIndex < GetSecondaryEntranceCount()",
                "No secondary entrance " + Base::ConvertToString(_uIndex) + " on a map of " +
                    Base::ConvertToString(GetSecondaryEntranceCount()));
    return m_SecondaryEntrances[_uIndex];
}

const CMapEntrance& CMapData::GetEntrance(uint32_t _uIndex) const
{
    // An index of -1 arrives as 4294967295, which is past any count and so selects the main
    // entrance.
    return _uIndex < m_SecondaryEntrances.size() ? m_SecondaryEntrances[_uIndex] : m_MainEntrance;
}

const Maths::CLinearSpline* CMapData::FindPath(uint32_t _uEntranceId) const
{
    auto it = m_Paths.find(_uEntranceId);
    // Map nodes do not move when other paths are added, so the pointer holds until ClearPaths.
    return it != m_Paths.end() ? &it->second : nullptr;
}

const Maths::CLinearSpline& CMapData::GetMainEntranceSpline() const
{
    const Maths::CLinearSpline* pPath = FindPath(m_MainEntrance.GetID());
    ZK_CHECK_AS(pPath != nullptr, "m_Paths.find(GetMainEntrance().GetID()) != m_Paths.end()",
                "The map has no path for its main entrance (id " +
                    Base::ConvertToString(m_MainEntrance.GetID()) + ")");
    return *pPath;
}

const Maths::CLinearSpline& CMapData::GetSecondaryEntranceSpline(uint32_t _uIndex) const
{
    const uint32_t uId = GetSecondaryEntrance(_uIndex).GetID();
    const Maths::CLinearSpline* pPath = FindPath(uId);
    ZK_CHECK_AS(pPath != nullptr, "m_Paths.find(id) != m_Paths.end()",
                "The map has no path for its secondary entrance " + Base::ConvertToString(uId));
    return *pPath;
}

void CMapData::ClearPaths()
{
    m_ToMainEntrance.Clear();
    // This drops the main entrance's path too, so GetMainEntranceSpline fails its check until
    // SetMainEntrance stores one again.
    m_Paths.clear();
    m_SecondaryEntrances.clear();
}

const Maths::CLinearSpline* CMapData::FindSplineAt(const Maths::CFloat2& _vPoint, float* _pDistance,
                                                   bool _bToMainEntranceFirst) const
{
    float fDistance = -1.0f;
    const Maths::CLinearSpline* pResult = nullptr;
    if (_bToMainEntranceFirst)
    {
        fDistance = m_ToMainEntrance.GetDistanceOfPoint(_vPoint);
        if (fDistance != -1.0f)
            pResult = &m_ToMainEntrance;
    }
    // The loop does not run if the ToMainEntrance path already matched, and otherwise stops at the
    // first path that gives a distance other than -1.
    for (auto it = m_Paths.begin(); fDistance == -1.0f && it != m_Paths.end(); ++it)
    {
        fDistance = it->second.GetDistanceOfPoint(_vPoint);
        if (fDistance != -1.0f)
            pResult = &it->second;
    }
    if (_pDistance)
        *_pDistance = fDistance;
    return pResult;
}

size_t CMapData::CheckedIndex(uint8_t _uRow, uint8_t _uColumn) const
{
    // Row and column need their own tests: with 10 columns, (0, 12) would give index 12, which is
    // cell (1, 2). The test against the table size catches a table emptied by DestroyTile.
    const size_t uIndex = size_t(_uRow) * m_uColumns + _uColumn;
    ZK_CHECK_AS(_uRow < m_uRows && _uColumn < m_uColumns && uIndex < m_Tiles.size(),
                "_uRow < GetHeight() && _uColumn < GetWidth()",
                "The cell " + CellText(_uRow, _uColumn) + " is outside the map's grid of " +
                    Base::ConvertToString(m_uRows) + " rows and " + Base::ConvertToString(m_uColumns) +
                    " columns" + (m_Tiles.empty() ? Base::CString(" (its tiles are all destroyed)") : ""));
    return uIndex;
}

CTile* CMapData::GetTile(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_Tiles[CheckedIndex(_uRow, _uColumn)].get();
}

CTile* CMapData::CreateTile(uint8_t _uRow, uint8_t _uColumn)
{
    std::unique_ptr<CTile>& pCell = m_Tiles[CheckedIndex(_uRow, _uColumn)];
    ZK_CHECK_AS(pCell == nullptr, "GetTile(_uRow, _uColumn) == NULL",
                "The cell " + CellText(_uRow, _uColumn) + " already holds a tile");
    // The cell owns the tile. Column edits move only the owning pointers, so the address returned
    // stays good until the tile is destroyed.
    pCell = std::make_unique<CTile>();
    ++m_iTileCount;
    return pCell.get();
}

void CMapData::DestroyTile(uint8_t _uRow, uint8_t _uColumn)
{
    // With no tiles left the table may be empty, and CheckedIndex would then fail even for a cell
    // within the grid.
    if (m_iTileCount == 0)
        return;
    std::unique_ptr<CTile>& pCell = m_Tiles[CheckedIndex(_uRow, _uColumn)];
    if (!pCell)
        return;
    pCell.reset();
    // After this, GetTile and CreateTile fail their check until the table is sized again, as
    // SetLogicSize does.
    if (--m_iTileCount == 0)
        m_Tiles.clear();
}

void CMapData::SetLogicSize(uint8_t _uRows, uint8_t _uColumns)
{
    m_uRows = _uRows;
    m_uColumns = _uColumns;
    // Resizing alone would keep the tiles at the front of the table, so it is cleared first.
    m_Tiles.clear();
    m_Tiles.resize(size_t(_uRows) * _uColumns);
    m_iTileCount = 0;
}

void CMapData::AddRow()
{
    ZK_CHECK(m_uRows < 255, "A map has at most 255 rows");
    ++m_uRows;
    // Rows lie one after another, so a new last row only lengthens the table and no tile changes
    // index.
    m_Tiles.resize(size_t(m_uRows) * m_uColumns);
}

void CMapData::RemoveRow()
{
    ZK_CHECK(m_uRows > 0, "The map has no row to remove");
    // For 4 rows of 5 columns this is 15, and cells 15 to 19 must be empty.
    const size_t uKept = size_t(m_uRows - 1) * m_uColumns;
    for (size_t i = uKept; i < m_Tiles.size(); ++i)
        ZK_CHECK(m_Tiles[i] == nullptr, "The tiles of the row to remove must be destroyed first");
    --m_uRows;
    // The minimum keeps a table already emptied by DestroyTile from growing again.
    m_Tiles.resize(std::min(uKept, m_Tiles.size()));
}

void CMapData::AddColumn()
{
    ZK_CHECK(m_uColumns < 255, "A map has at most 255 columns");
    // Without columns there are no cells to copy, and the remainder below would divide by zero.
    if (m_uColumns == 0)
    {
        m_Tiles.resize(m_uRows);
        m_uColumns = 1;
        return;
    }
    std::vector<std::unique_ptr<CTile>> tiles;
    tiles.reserve(size_t(m_uRows) * (m_uColumns + 1));
    for (size_t i = 0; i < m_Tiles.size(); ++i)
    {
        tiles.push_back(std::move(m_Tiles[i]));
        // An empty cell follows the last one of each row: with 3 columns, after indices 2 and 5,
        // so 6 cells become 8.
        if ((i + 1) % m_uColumns == 0)
            tiles.emplace_back();
    }
    m_Tiles = std::move(tiles);
    ++m_uColumns;
}

void CMapData::RemoveColumn()
{
    ZK_CHECK(m_uColumns > 0, "The map has no column to remove");
    std::vector<std::unique_ptr<CTile>> tiles;
    for (size_t i = 0; i < m_Tiles.size(); ++i)
    {
        // Picks the last cell of each row, which must be empty and is left out; the others close
        // up in order.
        if ((i + 1) % m_uColumns == 0)
            ZK_CHECK(m_Tiles[i] == nullptr, "The tiles of the column to remove must be destroyed first");
        else
            tiles.push_back(std::move(m_Tiles[i]));
    }
    m_Tiles = std::move(tiles);
    --m_uColumns;
}

CMapData::TileCoordinates CMapData::GetTileCoordinates(const Maths::CFloat2& _vPoint, bool _bClamp) const
{
    return {ToCoordinate(_vPoint.x - m_vPosition.x, m_uColumns, m_vSize.x, _bClamp),
            ToCoordinate(_vPoint.y - m_vPosition.y, m_uRows, m_vSize.y, _bClamp)};
}

uint32_t CMapData::GetTileIndexAt(const Maths::CFloat2& _vPoint) const
{
    const int64_t iRow = Truncate((_vPoint.y - m_vPosition.y) * float(m_uRows) / m_vSize.y);
    const int64_t iColumn = Truncate((_vPoint.x - m_vPosition.x) * float(m_uColumns) / m_vSize.x);
    // Unsigned arithmetic wraps instead of overflowing. With 10 columns, row 2 and column 3 give
    // 23. An offset less than one cell below zero truncates to 0, so the index alone does not tell
    // whether the point is on the grid.
    return uint32_t(uint64_t(iRow) * m_uColumns + uint64_t(iColumn));
}

bool CMapData::IsPointInside(const Maths::CFloat2& _vPoint) const
{
    const float fDx = _vPoint.x - m_vPosition.x;
    const float fDy = _vPoint.y - m_vPosition.y;
    // Scales in the same order as ToCoordinate, so rounding at the far edge agrees: a point
    // accepted here truncates to a cell below the count.
    return fDx >= 0.0f && fDy >= 0.0f && fDx * float(m_uColumns) / m_vSize.x < float(m_uColumns) &&
           fDy * float(m_uRows) / m_vSize.y < float(m_uRows);
}

Maths::CFloat2 CMapData::GetTileCenter(uint8_t _uRow, uint8_t _uColumn) const
{
    // The half cell moves from corner to middle: column 2 of 10 over a width of 100 is centred 25
    // from the position.
    return m_vPosition + Maths::CFloat2(m_vSize.x / float(m_uColumns) * (float(_uColumn) + 0.5f),
                                        m_vSize.y / float(m_uRows) * (float(_uRow) + 0.5f));
}

Maths::CRect CMapData::GetTileRect(uint8_t _uRow, uint8_t _uColumn) const
{
    const float fWidth = m_vSize.x / float(m_uColumns);
    const float fHeight = m_vSize.y / float(m_uRows);
    const Maths::CFloat2 vMin =
        m_vPosition + Maths::CFloat2(fWidth * float(_uColumn), fHeight * float(_uRow));
    return Maths::CRect(vMin, vMin + Maths::CFloat2(fWidth, fHeight));
}
} // namespace TD
